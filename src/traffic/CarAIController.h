// The AI driver of a traffic car, added by the spawner with the path follower (MovePath)
// and stripped again when the car goes back to the pool. It steers the front wheels for its
// lane a short reach ahead (the follower's target point tells it where it is on the lane),
// gives the simple car controller (CarMove) its throttle and holds the car's speed under the
// command, slows for the bends ahead, stops behind vehicles and at red lamps, and gives the
// car back to the pool when it is no longer of use.
//
// Frame tick: ray origins, obstacle scan (PushRay), throttle, then the discard checks (far
// from the player, pointing away from the target, standing without a reason, held by a
// vehicle too long). Physics tick: advance the target (GetPath), drive (Drive), then bend
// braking. Once the car has given itself back, nothing of it runs again.
//
// Frames and units: world frame (left-handed, y up), metres, seconds, degrees, m/s.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "traffic/IPooledObject.h"

#include <string>

namespace engine {
class BoxCollider;
class CarMove;
class GameObject;
class RigidBody;
}  // namespace engine
class CarWheels;
class MovePath;

class CarAIController : public engine::Behaviour, public Kavra::IPooledObject {
public:
    // A car held by a vehicle ahead (not by a red lamp) gives up after this long: two cars
    // stopped for each other, or a car behind a parked player, would otherwise wait forever.
    // A car queued behind cars that wait at a red lamp waits with them (WaitsForRedLamp).
    static constexpr float kHeldByVehicleLimit = 20.0f;   // s
    static constexpr float kRayLength = 15.0f;             // m, the obstacle rays
    static constexpr float kStopDistance = 5.0f;           // m: any vehicle nearer stops the car
    static constexpr float kFarFromPlayer = 500.0f;        // m
    static constexpr float kOffCourseAngle = 60.0f;        // degrees
    static constexpr float kOffCourseLimit = 10.0f;        // s
    static constexpr float kStandingSpeed = 1.0f;          // m/s
    static constexpr float kStandingLimit = 5.0f;          // s
    static constexpr float kOverturnLimit = 5.0f;          // s with fewer than 3 wheels down
    static constexpr float kMaxSteer = 20.0f;              // degrees
    static constexpr float kBendSpeedShare = 0.6f;         // cruise speed kept after a sharp bend
    // Bends ahead: the car takes a bend of radius R at no more than sqrt(kBendSideAccel·R)
    // and brakes for it at kBendDecel, looking kBendLookAhead metres along its lane.
    static constexpr float kBendSideAccel = 4.0f;          // m/s², about 0.4 g round a bend
    static constexpr float kBendDecel = 4.0f;              // m/s² of braking before a bend
    static constexpr float kBendLookAhead = 80.0f;         // m along the lane
    // The car steers for the point of its lane this far ahead: the distance it covers in
    // kSteerReachTime, between kSteerReachMin and walkPointThreshold metres.
    static constexpr float kSteerReachTime = 0.5f;         // s
    static constexpr float kSteerReachMin = 4.0f;          // m

    std::string poolTag;                  // pool tag of the car, written by the spawner
    bool isActive = false;                // handed out by the pool
    engine::RigidBody* rigbody = nullptr;
    engine::BoxCollider* bc = nullptr;
    MovePath* movePath = nullptr;
    engine::CarMove* carMove = nullptr;
    engine::Vec3 fwdVector{0};            // origin of the centre ray: front of the car, 1 m up
    engine::Vec3 LRVector{0};             // base point of the two side rays
    float startSpeed = 0;                 // cruise speed at start, m/s
    float curMoveSpeed = 0;               // current speed command, m/s
    float angleBetweenPoint = 0;          // last measured angle, degrees
    float upTurnTimer = 0;                // s with fewer than three wheels on the ground
    bool moveBrake = false;               // bend braking, latched for the rest of the drive
    bool tempStop = false;                // must stop now: obstacle or red lamp ahead
    engine::GameObject* player = nullptr; // the player's vehicle (tag "Player")
    float waktuStop = 0;                  // s nearly standing without a reason (waktu = time)
    float waktu = 0;                      // s pointing away from the target
    float moveSpeed = 0;                  // cruise speed command, m/s, set by the spawner
    float maxAngleToMoveBreak = 10;       // bend angle that latches bend braking, degrees
    float walkPointThreshold = 10;        // arrival distance, m
    bool heldByVehicle = false;           // tempStop comes from a vehicle ahead
    bool heldByLamp = false;              // tempStop comes from a red lamp ahead
    float waktuTahan = 0;                 // s held by a vehicle ahead (tahan = held)

    static void Reflect(engine::Reflector<CarAIController>& r);

    float MOVE_SPEED() const { return moveSpeed; }
    void MOVE_SPEED(float v) { moveSpeed = v; }
    float START_SPEED() const { return startSpeed; }
    float MaxAngle() const { return maxAngleToMoveBreak; }
    void MaxAngle(float v) { maxAngleToMoveBreak = v; }
    bool TEMP_STOP() const { return tempStop; }
    // True while the car stands for a red lamp, itself or queued behind cars that do.
    bool WaitsForRedLamp() const { return heldByLamp || waitsInLampQueue_; }
    bool discarded() const { return discarded_; }

    // Degrees in −180..180 from v1 to v2 about n: atan2(n · (v1 × v2), v1 · v2). With n up,
    // positive when v2 lies to the right of v1. Zero for a zero vector.
    static float AngleSigned(const engine::Vec3& v1, const engine::Vec3& v2, const engine::Vec3& n);

    void OnRequestedFromPool() override;
    void DiscardToPool() override;

    // Steps of the ticks, public for the tests.
    void SetRayOrigins();
    void PushRay();
    void GetPath();
    void Drive();
    // The highest speed command, m/s, from which the car can still take every bend within
    // kBendLookAhead of it along its lane; no limit (infinity) on a straight road.
    float BendSpeedLimit() const;
    // The point the car steers for: where its lane, followed from the leg into its target
    // on, leaves the circle of walkPointThreshold round the car. The target itself when the
    // car stands on it or the lane does not leave that circle within a few legs.
    engine::Vec3 SteerPoint() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    // Reads one hit of the obstacle rays into tempStop.
    void ReadHit(const engine::GameObject& hit, const engine::RigidBody* hitBody, float distance);
    engine::Vec3 position() const;

    CarWheels* wheels_ = nullptr;
    bool discarded_ = false;
    bool waitsInLampQueue_ = false;   // the vehicle ahead is a car that waits for a red lamp
};
