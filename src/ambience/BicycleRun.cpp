/*
 * Picks the cyclist's clip from its follower's movement each frame; the named operations play a
 * clip directly, until OnFrame chooses again.
 */
#include "ambience/BicycleRun.h"

#include "engine/animation/AnimationController.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WaypointFollower.h"

void BicycleRun::Reflect(engine::Reflector<BicycleRun>& r) {
    r.field("waypointMover", &BicycleRun::waypointMover);
    r.field("anim", &BicycleRun::anim);
    r.operation("Run", &BicycleRun::Run);
    r.operation("Idle", &BicycleRun::Idle);
    r.operation("Move", &BicycleRun::Move);
}

void BicycleRun::OnStart() {
    // Replaces any anim set beforehand, whereas a waypointMover already set is kept.
    anim = gameObject().GetComponent<engine::AnimationController>();
    if (!waypointMover) waypointMover = gameObject().GetComponent<engine::WaypointFollower>();
}

void BicycleRun::OnFrame() {
    // With no follower the cyclist counts as standing, so "idle1" plays.
    if (anim) anim->Play(waypointMover && waypointMover->inMove() ? "Take 001" : "idle1");
}

void BicycleRun::Run() {
    if (anim) anim->Play("run");
}

void BicycleRun::Idle() {
    if (anim) anim->Play("idle1");
}

void BicycleRun::Move() {
    if (anim) anim->Play("Take 001");
}

ENGINE_REGISTER_TYPE(BicycleRun)
