// A simulated body: its colliders (on its object and on children that have no nearer body)
// form one compound shape that Bullet moves under gravity, forces and contacts.
//
// Units: kg, metres, seconds, newtons. Velocities are in the world frame: velocity in m/s,
// angular velocity in radians per second (the unit torque and inertia work in; the rest of
// the engine's angles are degrees). The body's Transform follows the simulation after every
// physics step. Setting the Transform from outside teleports the body at the next step,
// keeping its velocity; Teleport does it at once and lets the caller drop the velocity.
//
// A kinematic body is moved by the game, not by forces: MovePosition / MoveRotation move it
// during the next step with the velocity that move implies, so it pushes dynamic bodies out
// of its way; setting its Transform places it without pushing.
//
// Bullet's btRigidBody is exposed (bulletBody) for the vehicle package's raycast vehicle.
#pragma once
#include "engine/math/Math.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // N, spread over the next step, scaled by mass
    Acceleration,    // m/s², spread over the next step, independent of mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, independent of mass
};

// Stored for scene data; the body's Transform is written once per physics step either way.
// With frames shorter than the 0.02 s step an object may appear to stutter at high speed;
// cameras that follow a body smooth their own motion.
enum class Interpolation { None, Interpolate, Extrapolate };

// Axes the simulation may not move or turn the body about, world axes; combine with |.
enum RigidBodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }              // kg, > 0
    void setMass(float kg);
    // Linear drag: velocity shrinks by 1 / (1 + drag · dt) each step (1/s, 0 = none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }  // same law for the spin
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    Interpolation interpolation() const { return interpolation_; }
    void setInterpolation(Interpolation i) { interpolation_ = i; }
    int constraints() const { return constraints_; }   // RigidBodyConstraints bits
    void setConstraints(int constraints);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void setFreezeRotation(bool freeze);

    // World frame. Refused with a warning when not finite.
    Vec3 velocity() const;                    // m/s
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;             // rad/s
    void setAngularVelocity(const Vec3& w);
    // Velocity of a world point carried by the body, m/s.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // Centre of mass in the object's local frame, metres. Automatic (the volume-weighted
    // centre of the colliders) until set; ResetCenterOfMass goes back to automatic.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    bool automaticCenterOfMass() const { return !customCenterOfMass_; }
    void setAutomaticCenterOfMass(bool automatic);   // false keeps the current centre as set
    Vec3 worldCenterOfMass() const;

    // Where the simulation has the object's origin, world frame.
    Vec3 position() const;
    Quat rotation() const;

    // Forces and torques act at the centre of mass unless a position is given (world frame).
    // Torque is in N·m (Force), rad/s² (Acceleration), N·m·s (Impulse), rad/s (VelocityChange).
    // Kinematic bodies ignore them. Non-finite values are refused with a warning.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic: moves there during the next physics step, pushing what is in the way.
    // Dynamic: a teleport at the next step that keeps the velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    // Places the body (and its Transform) now; keepVelocity false also stops it.
    void Teleport(const Vec3& position, const Quat& rotation, bool keepVelocity = false);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Solid colliders of the compound (after the latest sync).
    const std::vector<Collider*>& colliders() const { return solids_; }
    // Every collider that belongs to the body, triggers included.
    const std::vector<Collider*>& attachedColliders() const { return attached_; }

    // The Bullet body, for the vehicle package; in the world while this component is active.
    btRigidBody* bulletBody() const { return record_.object.get(); }

    static void Reflect(Reflector<RigidBody>& r);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool ticks() const override { return false; }

private:
    friend class PhysicsWorld;
    friend class Collider;

    bool Refuse(const char* what, const Vec3& v) const;
    void ApplyDamping();
    void ApplyFactors();
    void MarkChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Interpolation interpolation_ = Interpolation::None;
    int constraints_ = kFreezeNone;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{0};   // local, in use (custom or computed)

    // Physics world bookkeeping.
    PhysicsObject record_;
    physics_detail::BulletPtr<btCollisionShape> compound_;
    std::vector<Collider*> attached_;   // every collider that belongs here
    std::vector<Collider*> solids_;     // compound children, by child index
    int index_ = -1;                    // slot in the world's body list
    bool pending_ = false;              // compound or mass setup to rebuild
    std::uint32_t syncedVersion_ = 0;
    bool hasMovePosition_ = false, hasMoveRotation_ = false, movedThisStep_ = false;
    Vec3 movePosition_{0};
    Quat moveRotation_{1, 0, 0, 0};
    Vec3 preStepVelocity_{0}, preStepAngular_{0};
    bool belowFloor_ = false;
};

}  // namespace engine
