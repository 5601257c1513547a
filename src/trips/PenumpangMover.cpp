#include "trips/PenumpangMover.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WaypointFollower.h"

void PenumpangMover::Reflect(engine::Reflector<PenumpangMover>& r) {
    r.field("waypointMover", &PenumpangMover::waypointMover);
    r.field("anim", &PenumpangMover::anim);
    r.field("sound", &PenumpangMover::sound);
    r.field("source", &PenumpangMover::source);
    r.field("inSpecialAction", &PenumpangMover::inSpecialAction);
    r.operation("Sit", &PenumpangMover::Sit);
    r.operation("Run", &PenumpangMover::Run);
    r.operation("Move", &PenumpangMover::Move);
    r.operation("Idle", &PenumpangMover::Idle);
    r.operation("Hilang", &PenumpangMover::Hilang);
    r.operation("PlaySound", &PenumpangMover::PlaySound);
}

void PenumpangMover::OnStart() {
    anim = gameObject().GetComponent<engine::AnimationController>();
    if (!waypointMover) waypointMover = gameObject().GetComponent<engine::WaypointFollower>();
    source = gameObject().GetComponent<engine::SoundSource>();
}

void PenumpangMover::OnFrame() {
    if (!anim) return;
    if (inSpecialAction) {
        if (anim->currentStateName(0) == "idle") inSpecialAction = false;
        return;
    }
    anim->Play(waypointMover && waypointMover->inMove() ? "walk" : "idle");
}

void PenumpangMover::Sit() {
    inSpecialAction = true;
    if (anim) anim->Play("sit");
}

void PenumpangMover::Run() {
    inSpecialAction = true;
    if (anim) anim->Play("run");
}

void PenumpangMover::Move() {
    if (anim) anim->Play("walk");
}

void PenumpangMover::Idle() {
    if (anim) anim->Play("idle");
}

void PenumpangMover::Hilang() { gameObject().SetActive(false); }

void PenumpangMover::PlaySound() {
    if (source && sound) source->PlayOneShot(*sound);
}

ENGINE_REGISTER_TYPE(PenumpangMover)
