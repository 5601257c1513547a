/*
 * Plays an animation state each frame according to whether the waypoint follower is moving, and
 * offers operations that play a state by hand or switch the object off. OnFrame makes its choice
 * afresh every time, so a state set through Run, Idle or Move holds only until then.
 */
#include "ambience/SapiWalk.h"

#include "engine/animation/AnimationController.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WaypointFollower.h"

void SapiWalk::Reflect(engine::Reflector<SapiWalk>& r) {
    r.field("waypointMover", &SapiWalk::waypointMover);
    r.field("anim", &SapiWalk::anim);
    r.operation("Hilang", &SapiWalk::Hilang);
    r.operation("Run", &SapiWalk::Run);
    r.operation("Idle", &SapiWalk::Idle);
    r.operation("Move", &SapiWalk::Move);
}

void SapiWalk::OnStart() {
    // This replaces a controller set through the field, while waypointMover is looked up only when
    // unset.
    anim = gameObject().GetComponent<engine::AnimationController>();
    if (!waypointMover) waypointMover = gameObject().GetComponent<engine::WaypointFollower>();
}

void SapiWalk::OnFrame() {
    // Without a follower the animal counts as standing and eats.
    if (anim) anim->Play(waypointMover && waypointMover->inMove() ? "walk" : "eat");
}

void SapiWalk::Hilang() { gameObject().SetActive(false); }

void SapiWalk::Run() {
    if (anim) anim->Play("run");
}

void SapiWalk::Idle() {
    if (anim) anim->Play("eat");
}

void SapiWalk::Move() {
    if (anim) anim->Play("walk");
}

ENGINE_REGISTER_TYPE(SapiWalk)
