#include "ambience/CharacterWalk.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WaypointFollower.h"

void CharacterWalk::Reflect(engine::Reflector<CharacterWalk>& r) {
    r.field("waypointMover", &CharacterWalk::waypointMover);
    r.field("anim", &CharacterWalk::anim);
    r.field("sound", &CharacterWalk::sound);
    r.field("source", &CharacterWalk::source);
    r.field("inSpecialAction", &CharacterWalk::inSpecialAction);
    r.operation("Hilang", &CharacterWalk::Hilang);
    r.operation("PlaySound", &CharacterWalk::PlaySound);
    r.operation("Run", &CharacterWalk::Run);
    r.operation("Sit", &CharacterWalk::Sit);
    r.operation("Idle", &CharacterWalk::Idle);
    r.operation("Move", &CharacterWalk::Move);
}

void CharacterWalk::OnStart() {
    anim = gameObject().GetComponent<engine::AnimationController>();
    if (!waypointMover) waypointMover = gameObject().GetComponent<engine::WaypointFollower>();
    source = gameObject().GetComponent<engine::SoundSource>();
}

void CharacterWalk::OnFrame() {
    if (!anim) return;
    if (inSpecialAction) {
        if (anim->currentStateName(0) == "idle1") inSpecialAction = false;
        return;
    }
    anim->Play(waypointMover && waypointMover->inMove() ? "walk" : "idle1");
}

void CharacterWalk::Hilang() { gameObject().SetActive(false); }

void CharacterWalk::PlaySound() {
    if (source && sound) source->PlayOneShot(*sound);
}

void CharacterWalk::Run() {
    if (anim) anim->Play("run");
}

void CharacterWalk::Sit() {
    inSpecialAction = true;
    if (anim) anim->Play("sit");
}

void CharacterWalk::Idle() {
    if (anim) anim->Play("idle1");
}

void CharacterWalk::Move() {
    if (anim) anim->Play("walk");
}

ENGINE_REGISTER_TYPE(CharacterWalk)
