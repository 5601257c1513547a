/*
 * Picks the animator state from the path follower each frame, and lets named operations override
 * that choice. A sit, or a run when runHolds_ is set, raises inSpecialAction, and the frame tick
 * then leaves the animator alone until layer 0 reports the standing state again. Move, Idle and a
 * run that does not hold last only until the next frame tick chooses.
 */
#include "trips/FigureAnimator.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WaypointFollower.h"

void FigureAnimator::Reflect(engine::Reflector<FigureAnimator>& r) {
    r.field("waypointMover", &FigureAnimator::waypointMover);
    r.field("anim", &FigureAnimator::anim);
    r.field("sound", &FigureAnimator::sound);
    r.field("source", &FigureAnimator::source);
    r.field("inSpecialAction", &FigureAnimator::inSpecialAction);
    r.operation("Sit", &FigureAnimator::Sit);
    r.operation("Run", &FigureAnimator::Run);
    r.operation("Move", &FigureAnimator::Move);
    r.operation("Idle", &FigureAnimator::Idle);
    r.operation("Hilang", &FigureAnimator::Hilang);
    r.operation("PlaySound", &FigureAnimator::PlaySound);
}

void FigureAnimator::OnStart() {
    anim = gameObject().GetComponent<engine::AnimationController>();
    if (!waypointMover) waypointMover = gameObject().GetComponent<engine::WaypointFollower>();
    source = gameObject().GetComponent<engine::SoundSource>();
}

void FigureAnimator::OnFrame() {
    if (!anim) return;
    if (inSpecialAction) {
        // The return follows even on the frame that lowers the flag, so walking can resume one
        // frame later at the earliest.
        if (anim->currentStateName(0) == standing_) inSpecialAction = false;
        return;
    }
    // A figure without a follower stands.
    anim->Play(waypointMover && waypointMover->inMove() ? "walk" : standing_);
}

void FigureAnimator::Sit() {
    inSpecialAction = true;
    if (anim) anim->Play("sit");
}

void FigureAnimator::Run() {
    if (runHolds_) inSpecialAction = true;
    if (anim) anim->Play("run");
}

void FigureAnimator::Move() {
    if (anim) anim->Play("walk");
}

void FigureAnimator::Idle() {
    if (anim) anim->Play(standing_);
}

void FigureAnimator::Hilang() { gameObject().SetActive(false); }

void FigureAnimator::PlaySound() {
    if (source && sound) source->PlayOneShot(*sound);
}
