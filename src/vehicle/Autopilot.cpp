#include "vehicle/Autopilot.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "vehicle/GameInput.h"
#include "vehicle/Transmisi.h"

#include <algorithm>
#include <cmath>

namespace {

// Steering: full lock for this heading error, degrees; the look-ahead along the leg, seconds
// of travel (at least kMinLookAhead metres).
constexpr float kFullLockError = 25.0f;
constexpr float kLookAheadTime = 1.0f;
constexpr float kMinLookAhead = 7.0f;
// Speed: throttle per m/s short of the speed held; brake beyond this margin over it.
constexpr float kThrottleGain = 0.35f;
constexpr float kBrakeMargin = 1.5f;
constexpr float kStandSpeed = 0.5f;
// Traffic ahead: the layer the traffic cars are on, the gap kept behind one standing, metres.
constexpr int kTrafficLayerMask = 1 << 15;
constexpr float kGapBehindTraffic = 6.0f;

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void Autopilot::Reflect(engine::Reflector<Autopilot>& r) {
    r.field("route", &Autopilot::route);
    r.field("speed", &Autopilot::speed);
    r.field("arriveRadius", &Autopilot::arriveRadius);
    r.field("controls", &Autopilot::controls);
    r.field("transmisi", &Autopilot::transmisi);
    r.field("driving", &Autopilot::driving);
    r.field("arrived", &Autopilot::arrived);
    r.field("leg", &Autopilot::leg);
    r.operation("Go", &Autopilot::Go);
    r.operation("Stop", &Autopilot::Stop);
}

void Autopilot::Go() {
    engine::GameObject* player = engine::FindWithTag("Player");
    if (!player || route.empty()) {
        engine::Log::Warning("Autopilot: {}; not driving", player ? "no route" : "no vehicle tagged \"Player\"");
        return;
    }
    if (engine::SettingsStore::Instance().GetString(StoreKeys::Setir) != "Tombol") {
        engine::Log::Warning("Autopilot: the control mode is not \"Tombol\"; its steering is not what the vehicle reads");
    }
    if (transmisi) transmisi->buttonD();
    legStart_ = player->transform().position();
    leg = 0;
    arrived = false;
    driving = true;
}

void Autopilot::Stop() {
    driving = false;
    if (holding_) GameInput::Release();
    holding_ = false;
}

void Autopilot::OnFrame() {
    if (!driving) return;
    engine::GameObject* player = engine::FindWithTag("Player");
    if (!player) return Stop();
    if (controls && !controls->activeInHierarchy()) {
        // The game holds the vehicle; its own hold sets the targets.
        holding_ = false;
        return;
    }
    const engine::Vec3 at = player->transform().position();
    const engine::Vec3 forward = Flat(player->transform().rotation() * engine::Axis::Forward);
    const auto* body = player->GetComponent<engine::RigidBody>();
    const float v = body ? glm::dot(body->velocity(), engine::Normalized(forward)) : 0.0f;

    // The leg: from legStart_ to route[leg]; move on once the look-ahead passes its end.
    const float lookAhead = std::max(kMinLookAhead, std::abs(v) * kLookAheadTime);
    const bool last = leg + 1 >= static_cast<int>(route.size());
    engine::Vec3 end = route[static_cast<std::size_t>(leg)];
    if (!last && engine::Magnitude(Flat(at - end)) < lookAhead) {
        legStart_ = end;
        ++leg;
        end = route[static_cast<std::size_t>(leg)];
    }
    const engine::Vec3 along = Flat(end - legStart_);
    const float length = engine::Magnitude(along);
    engine::Vec3 aim = end;
    if (length > 0.01f) {
        const engine::Vec3 dir = along / length;
        const float s = std::clamp(glm::dot(Flat(at - legStart_), dir) + lookAhead, 0.0f, length);
        aim = legStart_ + dir * s;
    }
    const float remaining = engine::Magnitude(Flat(at - route.back()));
    if (last && remaining < arriveRadius) {
        GameInput::accelAmount = 0;
        GameInput::steerAmount = 0;
        GameInput::brakeAmount = 1;
        holding_ = true;
        if (std::abs(v) < 0.3f) {
            // Parked, as a player leaves it at a stop: P holds it, and every target is let
            // go so the next control (a key, a button, the next route) starts from nothing.
            arrived = true;
            if (transmisi) transmisi->buttonP();
            Stop();
        }
        return;
    }

    const float error = engine::SignedAngle(forward, Flat(aim - at), engine::Axis::Up);
    GameInput::steerAmount = std::clamp(error / kFullLockError, -1.0f, 1.0f);
    // Slow for the stop at the end, and for sharp bends.
    float wanted = speed;
    if (last) wanted = std::min(wanted, std::sqrt(2.0f * kStopDeceleration * std::max(0.0f, remaining - arriveRadius * 0.5f)));
    wanted *= std::clamp(1.0f - std::abs(error) / 90.0f, 0.3f, 1.0f);
    // A car ahead on the line: slow to stop the gap short of it, as a player would.
    engine::RaycastHit hit;
    const engine::Vec3 dir = engine::Normalized(Flat(aim - at));
    const float sight = v * v / (2.0f * kStopDeceleration) + kGapBehindTraffic + 10.0f;
    if (engine::Physics::SphereCast(at + engine::Vec3{0, 1.2f, 0} + dir * 3.0f, 1.0f, dir, sight, hit, kTrafficLayerMask,
                                    engine::QueryTriggers::Ignore)) {
        wanted = std::min(wanted, std::sqrt(2.0f * kStopDeceleration * std::max(0.0f, hit.distance - kGapBehindTraffic)));
    }
    GameInput::accelAmount = std::clamp((wanted - v) * kThrottleGain, 0.0f, 1.0f);
    // Standing (a car close ahead) is held on the brake, not left to creep.
    GameInput::brakeAmount = wanted < kStandSpeed           ? 1.0f
                             : v > wanted + kBrakeMargin ? std::clamp((v - wanted) * 0.3f, 0.0f, 1.0f)
                                                         : 0.0f;
    GameInput::handbrakeAmount = 0;
    holding_ = true;
}

ENGINE_REGISTER_TYPE(Autopilot)
