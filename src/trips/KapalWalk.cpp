/*
 * Runs the ferry as lying at a berth or sailing, with sailing_ and diTimur selecting the path and
 * the open quay. Berangkat starts a crossing and Hilang ends it; diTimur flips on arrival, so
 * during a crossing it still names the berth left behind. The frame tick rests the controls while
 * a vehicle is carried, and between crossings brings the marker back or sends the empty ferry
 * over.
 */
#include "trips/KapalWalk.h"

#include "engine/animation/AnimationController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "trips/ServedMarker.h"
#include "vehicle/GameInput.h"

#include <glm/geometric.hpp>

namespace {

// Height is dropped, so a difference between deck and road level does not count as distance.
float Flat(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

void KapalWalk::Reflect(engine::Reflector<KapalWalk>& r) {
    r.field("player", &KapalWalk::player);
    r.field("keTimur", &KapalWalk::keTimur);
    r.field("keBarat", &KapalWalk::keBarat);
    r.field("diTimur", &KapalWalk::diTimur);
    r.field("Tanda", &KapalWalk::Tanda);
    r.field("pintu", &KapalWalk::pintu);
    r.field("palangBarat", &KapalWalk::palangBarat);
    r.field("palangTimur", &KapalWalk::palangTimur);
    r.field("jarakTurun", &KapalWalk::jarakTurun);
    r.operation("Hilang", &KapalWalk::Hilang);
}

void KapalWalk::LetGo(engine::GameObject& vehicle, engine::Scene* home) {
    vehicle.transform().SetParent(nullptr, true);
    if (home) engine::MoveToScene(vehicle, *home);
    if (auto* body = vehicle.GetComponent<engine::RigidBody>()) {
        // The body turns dynamic before its velocities are zeroed, and boarding zeroes them before
        // making it kinematic, so neither writes them to a body it has just made kinematic.
        body->setIsKinematic(false);
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

engine::WaypointFollower* KapalWalk::Follower() { return gameObject().GetComponent<engine::WaypointFollower>(); }

engine::Vec3 KapalWalk::Berth(bool east) const {
    const std::vector<engine::Waypoint>& path = east ? keTimur : keBarat;
    // Trailing waypoints without a point are passed over: a path of A, B and an unset point gives
    // B.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (it->point) return it->point->position();
    }
    return transform().position();
}

void KapalWalk::OnStart() {
    player = engine::FindWithTag("Player");
    FindBarriers();
    doorTriggerHome_.clear();
    for (engine::GameObject* group : pintu) {
        engine::Transform* trigger = group ? group->transform().GetChild(0) : nullptr;
        // A missing group or trigger still adds an entry, so that index i here matches index i in
        // pintu when CloseDoors reads it back.
        doorTriggerHome_.push_back(trigger ? trigger->localPosition() : engine::Vec3{});
    }
    // The ferry lies still until Berangkat enables the follower.
    if (auto* follower = Follower()) follower->setEnabled(false);
    ShowBarriers();
}

void KapalWalk::FindBarriers() {
    // The barriers stand in the tile's last root, which may come in a few frames after the
    // ferry while the tile loads.
    if (!palangBarat) palangBarat = engine::FindByName("Palang Dermaga Barat");
    if (!palangTimur) palangTimur = engine::FindByName("Palang Dermaga Timur");
    // Zero ends the search early. Otherwise the frame tick retries for up to 600 frames, about 10
    // seconds at 60 frames a second.
    if (palangBarat && palangTimur) barrierSearch_ = 0;
}

void KapalWalk::MarkerAway(bool away) {
    // A repeated call with the same state does nothing, so Drop and Raise take turns.
    if (!Tanda || away == markerAway_) return;
    markerAway_ = away;
    if (away) {
        ServedMarker::Drop(Tanda);
    } else {
        ServedMarker::Raise(Tanda);
    }
}

void KapalWalk::CloseDoors() {
    for (std::size_t i = 0; i < pintu.size(); ++i) {
        engine::GameObject* group = pintu[i];
        if (!group) continue;
        // The door trigger the ramp-door button moved away comes back for the next berth.
        if (engine::Transform* trigger = group->transform().GetChild(0); trigger && i < doorTriggerHome_.size())
            trigger->setLocalPosition(doorTriggerHome_[i]);
        engine::Transform* door = group->transform().GetChild(1);
        auto* anim = door ? door->gameObject().GetComponent<engine::AnimationController>() : nullptr;
        // A door in another state is left alone, so a closed one does not play its closing again.
        if (anim && anim->currentStateName() == "Buka") anim->Play("Tutup");
    }
}

void KapalWalk::ShowBarriers() {
    // A quay is open only while the ferry lies at it.
    const bool westOpen = !sailing_ && !diTimur, eastOpen = !sailing_ && diTimur;
    // Equality here means the barrier is in the wrong state: shown at an open quay or hidden at a
    // closed one. While sailing both quays count as closed, so both barriers stand.
    if (palangBarat && palangBarat->activeSelf() == westOpen) palangBarat->SetActive(!westOpen);
    if (palangTimur && palangTimur->activeSelf() == eastOpen) palangTimur->SetActive(!eastOpen);
}

bool KapalWalk::Berangkat(engine::GameObject* vehicle) {
    engine::WaypointFollower* follower = Follower();
    // The refusals come before any change, so a false result leaves the ferry and the vehicle as
    // they were.
    if (sailing_ || !follower) return false;
    std::vector<engine::Waypoint>& path = diTimur ? keBarat : keTimur;
    if (path.empty()) return false;
    follower->waypoints = path;
    follower->Restart();
    follower->setEnabled(true);
    sailing_ = true;
    MarkerAway(true);
    CloseDoors();
    if (vehicle) {
        if (auto* body = vehicle->GetComponent<engine::RigidBody>()) {
            body->setVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
            body->setIsKinematic(true);
        }
        // The scene is noted before the vehicle becomes a child of the ferry, and by name, so that
        // Lepas looks it up afresh on landing.
        homeScene_ = vehicle->scene() ? vehicle->scene()->name() : std::string();
        vehicle->transform().SetParent(&transform(), true);
        carried_ = vehicle;
    }
    ShowBarriers();
    return true;
}

void KapalWalk::Lepas() {
    if (carried_ && engine::Object::IsAlive(carried_)) LetGo(*carried_, engine::SceneManager::GetScene(homeScene_));
    // Clearing this ends the hold on the controls in the frame tick, while sailing_ stays set.
    carried_ = nullptr;
}

void KapalWalk::Hilang() {
    // Without this test a stray call would flip diTimur with no crossing made.
    if (!sailing_) return;
    sailing_ = false;
    // The flip comes before ShowBarriers, which then opens the quay just reached.
    diTimur = !diTimur;
    if (auto* follower = Follower()) follower->setEnabled(false);
    Lepas();
    ShowBarriers();
}

void KapalWalk::OnFrame() {
    // Destroyed objects are dropped first, since the steps below use both pointers.
    if (carried_ && !engine::Object::IsAlive(carried_)) carried_ = nullptr;
    if (player && !engine::Object::IsAlive(player)) player = nullptr;
    if (!player) player = engine::FindWithTag("Player");
    if (barrierSearch_ > 0 && (!palangBarat || !palangTimur)) {
        --barrierSearch_;
        FindBarriers();
        ShowBarriers();
    }
    if (carried_) {
        // Carried, not driven: the controls rest until the far berth.
        GameInput::Release();
        return;
    }
    if (sailing_ || !player) return;
    // Both tests below need the vehicle more than jarakTurun away. With the ferry in the west and
    // the vehicle 40 metres from the east berth but 900 from the west one, the ferry leaves empty;
    // a vehicle 10 metres from its centre keeps it waiting.
    const engine::Vec3 here = transform().position(), at = player->transform().position();
    // The marker comes back once the vehicle has driven off the deck.
    if (markerAway_ && Flat(here, at) > jarakTurun) MarkerAway(false);
    // The vehicle on the far shore: the ferry goes over to fetch it.
    if (Flat(Berth(!diTimur), at) < Flat(Berth(diTimur), at) && Flat(here, at) > jarakTurun) Berangkat(nullptr);
}

ENGINE_REGISTER_TYPE(KapalWalk)
