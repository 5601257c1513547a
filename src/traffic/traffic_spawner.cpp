// TrafficManager: the spawner of a path. The start routine fills the path around the player
// once, then adds cars every spawnPeriod seconds in a ring 400 to 500 m from the player,
// taking them from the one pool of the driving scene (Kavra::ObjectPooler).
#include "core/GameManager.h"
#include "core/LajurTraffic.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "traffic/CarAIController.h"
#include "traffic/MovePath.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"

#include <algorithm>
#include <string>

namespace {
// Distance from a point to a box, 0 inside it.
float DistanceToBox(const engine::Vec3& p, const engine::Bounds& b) {
    const engine::Vec3 nearest = glm::clamp(p, b.min(), b.max());
    return glm::length(p - nearest);
}
}  // namespace

void TrafficManager::CarInitializeFast(CarAIController& car) { car.moveSpeed = engine::Clamp(24.0f, 0.0f, 30.0f); }
void TrafficManager::CarInitializeMid(CarAIController& car) { car.moveSpeed = engine::Clamp(15.0f, 0.0f, 50.0f); }
void TrafficManager::CarInitializeSlow(CarAIController& car) { car.moveSpeed = engine::Clamp(14.0f, 0.0f, 50.0f); }

bool TrafficManager::LaneForward(int lane) const {
    // Lanes with a positive offset lie left of the increasing direction: under keep-left the
    // even lanes run forward, under keep-right the odd ones.
    const bool keepRight = engine::Object::IsAlive(gameManager) && gameManager->lajurTraffic == LajurTraffic::LajurKanan;
    return keepRight ? lane % 2 == 1 : lane % 2 == 0;
}

void TrafficManager::OnStart() { StartRoutine(StartRoutine_()); }

engine::Routine TrafficManager::StartRoutine_() {
    if (engine::GameObject* controller = engine::FindWithTag("GameController"))
        gameManager = controller->GetComponent<GameManager>();
    // The player's vehicle may come a few frames after the tile.
    while (!FindPlayer()) co_await engine::Wait::NextFrame();
    SpawnAwal();
    for (;;) {
        SpawnTraffic();
        co_await engine::Wait::Seconds(engine::Time::delta() + spawnPeriod);
    }
}

bool TrafficManager::FindPlayer() {
    if (!engine::Object::IsAlive(player)) player = engine::FindWithTag("Player");
    return player != nullptr;
}

// A later point of the same pass sees the cars placed earlier in it: the overlap query takes
// in new colliders and moved transforms first (the physics settings' autoSyncTransforms, or
// the sync below when a scene turned that off), so the clearance radius is a minimum spacing
// along the lane. The player's vehicle is not on the traffic layer; it is tested on its own,
// so a car is never put into it.
bool TrafficManager::PointIsFree(const engine::Vec3& point, float radius) {
    if (!engine::Physics::settings().autoSyncTransforms) engine::Physics::SyncTransforms();
    if (engine::Physics::AnyInSphere(point, radius, overlaps_, layerMask)) return false;
    if (const auto* body = player ? player->GetComponent<engine::RigidBody>() : nullptr) {
        for (const engine::Collider* c : body->attachedColliders()) {
            if (c && DistanceToBox(point, c->bounds()) <= radius) return false;
        }
    }
    return true;
}

CarAIController* TrafficManager::PlaceCar(int lane, int column, bool slow, SpeedClass speed) {
    const std::vector<std::string>& tags = slow ? slowTags_ : fastTags_;
    if (tags.empty()) return nullptr;
    std::uniform_int_distribution<std::size_t> pick(0, tags.size() - 1);
    const std::string& tag = tags[pick(random_)];
    const engine::Vec3 at = getNextPoint(lane, column);
    Kavra::ObjectPooler& pool = Kavra::ObjectPooler::Instance();
    engine::GameObject* car = pool.GetFromPool(tag, at, engine::Quat(1, 0, 0, 0));
    if (!car) return nullptr;

    auto& follower = car->AddComponent<MovePath>();
    auto& driver = car->AddComponent<CarAIController>();
    driver.poolTag = tag;
    switch (speed) {
    case SpeedClass::Fast: CarInitializeFast(driver); break;
    case SpeedClass::Mid: CarInitializeMid(driver); break;
    case SpeedClass::Slow: CarInitializeSlow(driver); break;
    }
    const bool forward = LaneForward(lane);
    follower.trafficManager = this;
    follower.InitStartPosition(lane, column, loopPath, forward);
    // A forward car faces its first target (on a closed path placed at the last point, that
    // is the first point, not the end copy); a backward one the point behind it, which at
    // column 1 is its own point: then it keeps the rotation it was given.
    car->transform().LookAt(forward ? follower.finishPos : getNextPoint(lane, column - 1));
    pool.AttachPooled(*car);
    cars_.push_back(&driver);
    return &driver;
}

void TrafficManager::SpawnAwal() {
    if (points.empty()) DrawCurved(true);
    const int n = getPointsTotal(0) - 2;
    if (n < 2 || points.empty() || !FindPlayer()) return;
    // The initial fill puts fast cars on the inner lanes and slow ones on the outer pair of
    // a four-lane path, whatever the lane count; it never uses the last point.
    for (int k = 0; k < numberOfWays && k < 4; ++k) {
        const LaneRule rule = k < 2 ? LaneRule{false, 30.0f, SpeedClass::Fast} : LaneRule{true, 5.0f, SpeedClass::Slow};
        const engine::Vec3 from = player->transform().position();
        for (int j = 1; j <= n - 1; ++j) {
            const engine::Vec3& point = points[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
            if (glm::length(point - from) < kSpawnRing && PointIsFree(point, rule.radius))
                PlaceCar(k, j, rule.slow, rule.speed);
        }
    }
}

void TrafficManager::SpawnTraffic() {
    if (points.empty()) DrawCurved(true);
    // A closed path also uses its last point: the car there drives on to the first.
    const int m = getPointsTotal(0) - 2 + (loopPath ? 1 : 0);
    if (m < 2 || points.empty() || !FindPlayer()) return;
    for (int k = 0; k < numberOfWays; ++k) {
        LaneRule rule;
        if (numberOfWays <= 2) {
            rule = k == 0 ? LaneRule{false, 8.0f, SpeedClass::Mid} : LaneRule{false, 5.0f, SpeedClass::Mid};
        } else if (numberOfWays == 4) {
            rule = k < 2 ? LaneRule{false, 25.0f, SpeedClass::Fast} : LaneRule{true, 8.0f, SpeedClass::Slow};
        } else {
            return;
        }
        const engine::Vec3 from = player->transform().position();
        for (int j = 1; j <= m - 1; ++j) {
            const engine::Vec3& point = points[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
            const float d = glm::length(point - from);
            if (d > kPeriodicInner && d < kSpawnRing && PointIsFree(point, rule.radius))
                PlaceCar(k, j, rule.slow, rule.speed);
        }
    }
}
