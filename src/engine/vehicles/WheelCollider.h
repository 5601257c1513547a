// One wheel of a vehicle: a ray-cast suspension and a tyre, attached to the nearest
// RigidBody on its own object or a parent (the vehicle's body). It has no shape of its own:
// each physics step casts a ray from the wheel's object origin down the body's −up, pushes
// the body up with a spring and damper, and passes drive, brake and grip forces through the
// contact patch. The body's own colliders should sit above the wheels' lowest reach.
//
// Geometry (the body's frame, metres): the object's origin is the top of the travel — where
// the wheel centre is with the suspension fully compressed; fully extended, the centre is
// `suspensionDistance` below it.
//
// Tyre: grip along each direction follows a slip curve (FrictionCurve) times the load on
// the wheel and the ground's friction relative to a normal road surface (the engine's
// default collider friction 0.6 counts as 1). Below the curve's peak the tyre force grows
// with slip; past it the tyre slides with the asymptote grip. Forward and sideways demand
// share one friction circle, so a locked or spinning wheel loses side grip.
//
// Units: N·m for torques, N/m and N·s/m for the suspension, kg, degrees for steerAngle
// (positive turns toward +x, a right turn when facing +z). Setters refuse non-finite
// values with a warning naming the object.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace engine {

class Collider;
class RigidBody;
class WheelSystem;

// Tyre grip as a function of slip (forward: slip ratio; sideways: tangent of the slip
// angle; both dimensionless). Rises linearly from 0 to the extremum, eases to the
// asymptote, then stays flat. Values are friction coefficients on a normal road,
// multiplied by `stiffness`.
struct FrictionCurve {
    float extremumSlip = 0.2f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;   // |slip| is used
    static void Reflect(Reflector<FrictionCurve>& r);
};

// Where and how hard the wheel touches the ground (world frame).
struct WheelHit {
    Vec3 point{0};            // contact point on the ground
    Vec3 normal{0, 1, 0};     // ground normal there
    Vec3 forwardDir{0, 0, 1}; // rolling direction along the ground
    Vec3 sidewaysDir{1, 0, 0};
    float force = 0;          // N, suspension load pressing the wheel on the ground
    float forwardSlip = 0;    // slip ratio: > 0 spinning faster than the ground moves
    float sidewaysSlip = 0;   // tan(slip angle): > 0 sliding toward sidewaysDir
    Collider* collider = nullptr;
};

class WheelCollider final : public Behaviour {
public:
    WheelCollider();
    ~WheelCollider() override;

    // Tyre and suspension, in the wheel's and body's frame (metres, not scaled).
    float radius() const { return radius_; }
    void setRadius(float metres);
    float suspensionDistance() const { return suspensionDistance_; }   // travel, m
    void setSuspensionDistance(float metres);
    float spring() const { return spring_; }              // N/m
    void setSpring(float newtonsPerMetre);
    float damper() const { return damper_; }              // N·s/m
    void setDamper(float newtonSecondsPerMetre);
    // Rest point of the spring along the travel, 0 = fully extended, 1 = fully compressed.
    // The load sinks the wheel further by weight / spring.
    float targetPosition() const { return targetPosition_; }
    void setTargetPosition(float fraction);
    float mass() const { return mass_; }                  // kg, wheel and tyre (spin inertia)
    void setMass(float kg);
    const FrictionCurve& forwardFriction() const { return forward_; }
    void setForwardFriction(const FrictionCurve& c);
    const FrictionCurve& sidewaysFriction() const { return sideways_; }
    void setSidewaysFriction(const FrictionCurve& c);

    // Inputs, read every physics step.
    float motorTorque() const { return motorTorque_; }    // N·m, > 0 drives forward
    void setMotorTorque(float newtonMetres);
    float brakeTorque() const { return brakeTorque_; }    // N·m, ≥ 0
    void setBrakeTorque(float newtonMetres);
    float steerAngle() const { return steerAngle_; }      // degrees about the body's up
    void setSteerAngle(float degrees);

    // State after the latest physics step.
    float rpm() const { return rpm_; }                    // wheel spin, rev/min, > 0 forward
    bool isGrounded() const { return grounded_; }
    // The contact of the latest step; false (hit untouched) in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre and rotation in the world, with suspension travel, steering and spin:
    // what a wheel model placed at the centre should show.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // Suspension compression, 0 = fully extended .. suspensionDistance (metres).
    float compression() const { return compression_; }

    // The body this wheel pushes (null when there is none), and the wheel's origin in that
    // body's object frame, metres.
    RigidBody* attachedRigidbody() const { return body_; }
    Vec3 bodyLocalPosition() const;

    static void Reflect(Reflector<WheelCollider>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool ticks() const override { return false; }

private:
    friend class WheelSystem;

    bool Finite(const char* what, float v);

    float radius_ = 0.35f;
    float suspensionDistance_ = 0.25f;
    float spring_ = 35000.0f;
    float damper_ = 4500.0f;
    float targetPosition_ = 0.5f;
    float mass_ = 20.0f;
    FrictionCurve forward_;
    FrictionCurve sideways_{0.15f, 1.0f, 0.6f, 0.8f, 1.0f};
    float motorTorque_ = 0, brakeTorque_ = 0, steerAngle_ = 0;

    // Simulation state (written by WheelSystem).
    RigidBody* body_ = nullptr;
    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0;          // m
    float angularVelocity_ = 0;      // rad/s about the axle, > 0 rolling forward
    float spinDegrees_ = 0;          // 0..360
    float rpm_ = 0;
    bool warned_ = false;            // a refused value was reported

    // Per-step solver scratch (no allocation per step).
    Vec3 mountWorld_{0}, upWorld_{0, 1, 0};
    float load_ = 0;                 // N
    float gripScale_ = 1;            // ground friction relative to a road
    float forwardImpulse_ = 0, sideImpulse_ = 0, brakeImpulse_ = 0;
    float driveDelivered_ = 0;       // N·s of the drive that reached the ground
    const void* groundObject_ = nullptr;   // btRigidBody of a dynamic ground, or null
};

}  // namespace engine
