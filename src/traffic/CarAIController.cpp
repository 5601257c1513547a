#include "traffic/CarAIController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/vehicles/CarMove.h"
#include "engine/vehicles/WheelCollider.h"
#include "traffic/MovePath.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"
#include "vehicle/CarWheels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kRayHeight = 1.0f;   // m above the car's origin
constexpr float kSideRayOffset = 1.0f;   // m either side of the centre ray
constexpr int kMinGroundedWheels = 3;

bool IsVehicleTag(const engine::GameObject& o) {
    return o.CompareTag("Player") || o.CompareTag("Trailer") || o.CompareTag("Car");
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void CarAIController::Reflect(engine::Reflector<CarAIController>& r) {
    r.field("poolTag", &CarAIController::poolTag);
    r.field("isActive", &CarAIController::isActive);
    r.field("rigbody", &CarAIController::rigbody);
    r.field("bc", &CarAIController::bc);
    r.field("movePath", &CarAIController::movePath);
    r.field("carMove", &CarAIController::carMove);
    r.field("fwdVector", &CarAIController::fwdVector);
    r.field("LRVector", &CarAIController::LRVector);
    r.field("startSpeed", &CarAIController::startSpeed);
    r.field("curMoveSpeed", &CarAIController::curMoveSpeed);
    r.field("angleBetweenPoint", &CarAIController::angleBetweenPoint);
    r.field("upTurnTimer", &CarAIController::upTurnTimer);
    r.field("moveBrake", &CarAIController::moveBrake);
    r.field("tempStop", &CarAIController::tempStop);
    r.field("player", &CarAIController::player);
    r.field("waktuStop", &CarAIController::waktuStop);
    r.field("waktu", &CarAIController::waktu);
    r.field("moveSpeed", &CarAIController::moveSpeed);
    r.field("maxAngleToMoveBreak", &CarAIController::maxAngleToMoveBreak);
    r.field("walkPointThreshold", &CarAIController::walkPointThreshold);
    r.field("heldByVehicle", &CarAIController::heldByVehicle);
    r.field("heldByLamp", &CarAIController::heldByLamp);
    r.field("waktuTahan", &CarAIController::waktuTahan);
    r.operation("DiscardToPool", &CarAIController::DiscardToPool);
}

float CarAIController::AngleSigned(const engine::Vec3& v1, const engine::Vec3& v2, const engine::Vec3& n) {
    const float y = glm::dot(n, glm::cross(v1, v2));
    const float x = glm::dot(v1, v2);
    // A zero (or broken) direction has no angle: 0, never NaN.
    if (!std::isfinite(x) || !std::isfinite(y) || (x == 0.0f && y == 0.0f)) return 0.0f;
    return std::atan2(y, x) * kRadiansToDegrees;
}

void CarAIController::OnCreate() {
    rigbody = GetComponent<engine::RigidBody>();
    movePath = GetComponent<MovePath>();
    carMove = GetComponent<engine::CarMove>();
    wheels_ = GetComponent<CarWheels>();
}

void CarAIController::OnStart() {
    player = engine::FindWithTag("Player");
    startSpeed = moveSpeed;
    bc = GetComponent<engine::BoxCollider>();
}

void CarAIController::OnDestroy() {
    if (movePath && engine::Object::IsAlive(movePath->trafficManager)) movePath->trafficManager->Forget(this);
}

void CarAIController::OnRequestedFromPool() { isActive = true; }

void CarAIController::DiscardToPool() {
    if (discarded_) return;
    discarded_ = true;
    if (movePath && engine::Object::IsAlive(movePath->trafficManager)) movePath->trafficManager->Forget(this);
    Kavra::ObjectPooler* pool = Kavra::ObjectPooler::_instance;
    if (engine::Object::IsAlive(pool) && pool->IsHandedOut(poolTag, &gameObject())) {
        pool->ReturnToPool(poolTag, &gameObject());
    } else if (carMove) {
        // No pool takes this car: it stays where it is, throttle off and handbrake on.
        carMove->Move(0, 0, 1, 0);
    }
    isActive = false;
}

engine::Vec3 CarAIController::position() const { return transform().position(); }

void CarAIController::SetRayOrigins() {
    const engine::Vec3 p = position();
    const engine::Vec3 f = transform().forward();
    const float length = bc ? bc->size().z * std::fabs(transform().lossyScale().z) : 0.0f;
    fwdVector = {p.x + f.x * length * 0.5f, p.y + kRayHeight, p.z + f.z * length * 0.5f};
    LRVector = fwdVector;
}

void CarAIController::OnFrame() {
    if (discarded_) return;
    SetRayOrigins();
    PushRay();
    if (carMove) carMove->Move(curMoveSpeed, 0, 0, 0);

    const engine::Vec3 p = position();
    if (player && glm::length(player->transform().position() - p) > kFarFromPlayer) {
        DiscardToPool();
        return;
    }

    const float dt = engine::Time::delta();
    if (movePath) {
        angleBetweenPoint = engine::Angle(Flat(movePath->finishPos - p), Flat(transform().forward()));
        if (angleBetweenPoint > kOffCourseAngle) {
            waktu += dt;
            if (waktu > kOffCourseLimit) {
                DiscardToPool();
                return;
            }
        } else {
            waktu = 0;
        }
    }

    const float speed = rigbody ? glm::length(rigbody->velocity()) : 0.0f;
    if (speed < kStandingSpeed && !tempStop) {
        waktuStop += dt;
        if (waktuStop > kStandingLimit) {
            DiscardToPool();
            return;
        }
    } else {
        waktuStop = 0;
    }

    // Only a red lamp holds a car without limit: one standing for a vehicle ahead gives up
    // after a while, unless that vehicle is a car queued at a red lamp itself.
    if (tempStop && heldByVehicle && !waitsInLampQueue_ && speed < kStandingSpeed) {
        waktuTahan += dt;
        if (waktuTahan > kHeldByVehicleLimit) {
            DiscardToPool();
            return;
        }
    } else {
        waktuTahan = 0;
    }
}

void CarAIController::PushRay() {
    const engine::Vec3 dir = transform().forward();
    const engine::Vec3 right = transform().right() * kSideRayOffset;
    const engine::Vec3 origins[3] = {fwdVector, LRVector - right, LRVector + right};
    std::span<engine::Collider* const> own;
    if (rigbody) own = rigbody->attachedColliders();
    engine::RaycastHit hit;
    for (const engine::Vec3& origin : origins) {
        if (!engine::Physics::Raycast(origin, dir, kRayLength, hit, engine::Layers::kDefaultRaycastLayers,
                                      engine::QueryTriggers::Hit, own))
            continue;
        if (!hit.collider) continue;
        const engine::GameObject* tagged = &hit.collider->gameObject();
        // A collider on a child of a vehicle body answers for the body.
        if (!IsVehicleTag(*tagged) && !tagged->CompareTag("LampuMerah") && hit.rigidbody)
            tagged = &hit.rigidbody->gameObject();
        ReadHit(*tagged, hit.rigidbody, glm::length(hit.point - fwdVector));
        return;
    }
    tempStop = false;
    heldByVehicle = heldByLamp = waitsInLampQueue_ = false;
}

void CarAIController::ReadHit(const engine::GameObject& hit, const engine::RigidBody* hitBody, float distance) {
    if (IsVehicleTag(hit)) {
        if (distance < kStopDistance) {
            tempStop = true;
        } else if (distance > kStopDistance) {
            // A vehicle without a body of its own is taken for standing.
            const float theirs = hitBody ? glm::length(hitBody->velocity()) : 0.0f;
            const float ours = rigbody ? glm::length(rigbody->velocity()) : 0.0f;
            tempStop = theirs < ours;
        }
        heldByVehicle = tempStop;
        heldByLamp = false;
        const auto* ahead = hit.GetComponent<CarAIController>();
        waitsInLampQueue_ = tempStop && ahead && ahead != this && ahead->WaitsForRedLamp();
    } else if (hit.CompareTag("LampuMerah")) {
        tempStop = true;
        heldByLamp = true;
        heldByVehicle = waitsInLampQueue_ = false;
    } else {
        tempStop = false;
        heldByVehicle = heldByLamp = waitsInLampQueue_ = false;
    }
}

void CarAIController::OnPhysicsStep() {
    if (discarded_) return;
    GetPath();
    if (discarded_) return;
    Drive();
    if (discarded_) return;
    if (moveBrake) moveSpeed = startSpeed * kBendSpeedShare;
}

void CarAIController::GetPath() {
    TrafficManager* path = movePath ? movePath->trafficManager : nullptr;
    // The path went with its tile (its manager gives its cars back then) or never had a grid.
    if (!engine::Object::IsAlive(path) || path->points.empty()) {
        DiscardToPool();
        return;
    }
    MovePath& m = *movePath;
    const engine::Vec3 p = position();
    const float d = glm::length(Flat(m.finishPos - p));
    if (d < walkPointThreshold && m.nextFinishPos != engine::Vec3(0)) {
        angleBetweenPoint = engine::Angle(m.nextFinishPos - p, transform().forward());
        if (angleBetweenPoint > maxAngleToMoveBreak) moveBrake = true;
    }
    if (d > walkPointThreshold) return;

    int& t = m.targetPoint;
    const int n = m.targetPointsTotal;
    if (m.forward) {
        if (t >= n) {
            if (!m.loop) {
                DiscardToPool();   // the end of the path
                return;
            }
            m.finishPos = path->getStartPoint(m.w);
            t = 0;
        } else {
            ++t;
            m.finishPos = path->getNextPoint(m.w, t);
            if (t != n) m.nextFinishPos = path->getNextPoint(m.w, t + 1);
        }
    } else {
        if (t >= 1) {
            --t;
            m.finishPos = path->getNextPoint(m.w, t);
            if (t >= 1) m.nextFinishPos = path->getNextPoint(m.w, t - 1);
        } else {
            if (!m.loop) {
                DiscardToPool();
                return;
            }
            m.finishPos = path->getNextPoint(m.w, n);
            t = n;
        }
    }
}

float CarAIController::BendSpeedLimit() const {
    float limit = std::numeric_limits<float>::infinity();
    const TrafficManager* path = movePath ? movePath->trafficManager : nullptr;
    if (!engine::Object::IsAlive(path) || path->points.empty()) return limit;
    const MovePath& m = *movePath;
    const int last = m.targetPointsTotal;
    const int step = m.forward ? 1 : -1;
    // The lane ahead: the car, then its target and the points after it. At each point the
    // turn between the leg into it and the leg out of it, over their mean length, is the
    // bend's curvature there.
    engine::Vec3 before = Flat(position());
    engine::Vec3 at = Flat(m.finishPos);
    float along = glm::length(at - before);
    int column = m.targetPoint;
    while (along < kBendLookAhead) {
        int next = column + step;
        if (next > last || next < 1) {
            if (!m.loop) break;
            next = next > last ? 1 : last;
        }
        const engine::Vec3 after = Flat(path->getNextPoint(m.w, next));
        const engine::Vec3 in = at - before, out = after - at;
        const float a = glm::length(in), b = glm::length(out);
        if (a > 0.01f && b > 0.01f) {
            const float turn = std::acos(engine::Clamp(glm::dot(in, out) / (a * b), -1.0f, 1.0f));
            if (turn > 0.01f) {
                const float radius = 0.5f * (a + b) / turn;
                // The target moves on once the car is walkPointThreshold from it, so the
                // bends nearer than that were judged before: the car is down to a bend's
                // speed by the time the bend's point is that near.
                const float v2 = kBendSideAccel * radius + 2.0f * kBendDecel * std::max(0.0f, along - walkPointThreshold);
                limit = std::min(limit, std::sqrt(v2));
            }
        }
        if (b > 0.01f) before = at;
        at = after;
        along += b;
        column = next;
    }
    return limit;
}

engine::Vec3 CarAIController::SteerPoint() const {
    const MovePath& m = *movePath;
    const TrafficManager* path = m.trafficManager;
    if (!engine::Object::IsAlive(path) || path->points.empty()) return m.finishPos;
    const engine::Vec3 p = Flat(position());
    if (glm::length(Flat(m.finishPos) - p) < 0.01f) return m.finishPos;
    // Steering straight at a target up to 16 m ahead on a bend cuts the chord, far into the
    // other lane on the outside of a bend; steering at the lane a short reach ahead (a
    // pursuit) keeps the car on the bend's own radius. The lane is walked from a few points
    // behind the target (on a tight bend the target lies several points ahead of the car)
    // to a few past it; the first leg that leaves the circle of the reach round the car
    // holds the point.
    constexpr int kLegsBack = 8, kLegsPast = 4;
    const int step = m.forward ? 1 : -1;
    const int columns = path->getPointsTotal(0);   // every lane has the columns of lane 0
    const auto column = [&](int c) { return Flat(path->getNextPoint(m.w, std::clamp(c, 0, columns - 1))); };
    const float speed = rigbody ? glm::length(Flat(rigbody->velocity())) : 0.0f;
    const float reach = std::clamp(kSteerReachTime * speed, kSteerReachMin, walkPointThreshold);
    int c = std::clamp(m.targetPoint - step * kLegsBack, 0, columns - 1);
    engine::Vec3 a = column(c);
    for (int leg = 0; leg < kLegsBack + kLegsPast; ++leg) {
        const int next = c + step;
        if (next < 0 || next >= columns) break;
        const engine::Vec3 b = next == m.targetPoint ? Flat(m.finishPos) : column(next);
        // Where a + t·(b − a), t in 0..1, leaves the circle: the larger root of
        // |a − p + t·(b − a)|² = reach².
        const engine::Vec3 ab = b - a, pa = a - p;
        const float len2 = glm::dot(ab, ab);
        if (len2 > 1e-6f) {
            const float half = glm::dot(pa, ab);
            const float disc = half * half - len2 * (glm::dot(pa, pa) - reach * reach);
            if (disc >= 0) {
                const float t = (-half + std::sqrt(disc)) / len2;
                if (t >= 0 && t <= 1) {
                    const engine::Vec3 aim = a + ab * t;
                    return {aim.x, position().y, aim.z};
                }
            }
        }
        c = next;
        a = b;
    }
    return m.finishPos;
}

void CarAIController::Drive() {
    const float dt = engine::Time::physicsStep();
    if (tempStop) {
        curMoveSpeed = engine::Lerp(curMoveSpeed, 0.0f, 2.0f * dt);
        if (curMoveSpeed < 0.2f) curMoveSpeed = 0;
    } else {
        // Toward the cruise speed, but slowing for a bend ahead at the braking rate and
        // never above what the bend allows.
        const float bend = BendSpeedLimit();
        if (curMoveSpeed > bend) {
            curMoveSpeed = std::max(bend, curMoveSpeed - kBendDecel * dt);
        } else {
            curMoveSpeed = std::min(engine::Lerp(curMoveSpeed, moveSpeed, dt), bend);
        }
    }

    if (wheels_) {
        int grounded = 0;
        for (const engine::WheelCollider* w : wheels_->WheelColliders) grounded += (w && w->isGrounded()) ? 1 : 0;
        if (grounded >= kMinGroundedWheels) {
            upTurnTimer = 0;
        } else {
            upTurnTimer += dt;
            if (upTurnTimer > kOverturnLimit) {
                DiscardToPool();
                return;
            }
        }
        if (movePath) {
            const float s = engine::Clamp(AngleSigned(transform().forward(), SteerPoint() - position(), engine::Axis::Up),
                                          -kMaxSteer, kMaxSteer);
            for (engine::WheelCollider* w : wheels_->WheelColliders) {
                if (w && w->transform().localPosition().z > 0) w->setSteerAngle(s);
            }
        }
    }

    // The cap holds the speed along the road; the vertical part (falling, a bump) is left to
    // the simulation, so a car on a grade is not held in the air or pressed into the road.
    if (rigbody) {
        const engine::Vec3 v = rigbody->velocity();
        const engine::Vec3 flat = Flat(v);
        const float horizontal = glm::length(flat);
        if (horizontal > curMoveSpeed) {
            const engine::Vec3 capped = horizontal > 0 ? flat * (curMoveSpeed / horizontal) : engine::Vec3(0);
            rigbody->setVelocity({capped.x, v.y, capped.z});
        }
    }
}

ENGINE_REGISTER_TYPE(CarAIController)
