// What a component's OnCollision(Collision&) receives when two solid colliders start to
// touch. World frame, metres, m/s. "This" is the side receiving the event, "other" the
// collider it touched.
#pragma once
#include "engine/math/Math.h"

#include <array>
#include <span>

namespace engine {

class Collider;
class RigidBody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0};        // world position, midway between the two surfaces
    Vec3 normal{0, 1, 0}; // unit, points from the other collider toward this one
    float separation = 0; // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 4;  // a contact manifold holds at most four points

    Collider* collider = nullptr;      // the other collider
    RigidBody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    Collider* thisCollider = nullptr;
    // Velocity of this side relative to the other at the first contact point, m/s, taken
    // from the velocities before the step that brought them together (the impact speed).
    Vec3 relativeVelocity{0};
    // Total impulse the solver applied to this side in that step, N·s.
    Vec3 impulse{0};
    std::array<ContactPoint, kMaxContacts> points{};
    int pointCount = 0;

    std::span<const ContactPoint> contacts() const { return {points.data(), static_cast<std::size_t>(pointCount)}; }
    GameObject& gameObject() const;   // the other collider's object
    Transform& transform() const;
};

}  // namespace engine
