/*
 * Moves a train by one step per physics tick: it counts down a wait, or on reaching an end turns
 * round and starts a wait, or else sets a speed and advances along the straight line to its
 * target.
 */
#include "traffic/KeretaApi.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

void KeretaApi::Reflect(engine::Reflector<KeretaApi>& r) {
    r.field("Ujung1", &KeretaApi::Ujung1);
    r.field("Ujung2", &KeretaApi::Ujung2);
    r.field("menujuUjung2", &KeretaApi::menujuUjung2);
    r.field("kecepatanMaks", &KeretaApi::kecepatanMaks);
    r.field("percepatan", &KeretaApi::percepatan);
    r.field("waktuTunggu", &KeretaApi::waktuTunggu);
    r.field("kecepatan", &KeretaApi::kecepatan);
    r.field("tunggu", &KeretaApi::tunggu);
}

// Inverse of the speed cap in OnPhysicsStep: 16 m/s at 0.5 m/s² needs 256 m, and the cap at 256 m
// is 16 m/s again.
float KeretaApi::StoppingDistance(float speed, float braking) { return braking > 0 ? speed * speed / (2.0f * braking) : 0.0f; }

void KeretaApi::OnStart() { body_ = GetComponent<engine::RigidBody>(); }

void KeretaApi::OnPhysicsStep() {
    const float dt = engine::Time::kPhysicsStep;
    if (tunggu > 0) {
        tunggu = std::max(0.0f, tunggu - dt);
        return;
    }
    const engine::Vec3 from = transform().position();
    const engine::Vec3 target = menujuUjung2 ? Ujung2 : Ujung1;
    const engine::Vec3 toTarget = target - from;
    const float left = glm::length(toTarget);
    // The floor keeps a zero or negative setting from holding the speed at 0 and the train in
    // place.
    const float a = std::max(percepatan, 0.01f);
    // Returning here also keeps the division by left further down away from zero.
    if (left < 1e-3f) {
        kecepatan = 0;
        tunggu = std::max(waktuTunggu, 0.0f);
        menujuUjung2 = !menujuUjung2;
        return;
    }
    // No faster than lets it stop at the end: v² = 2·a·d.
    kecepatan = std::min({kecepatan + a * dt, std::max(kecepatanMaks, 0.0f), std::sqrt(2.0f * a * left)});
    const float step = std::min(kecepatan * dt, left);
    MoveTo(step >= left ? target : from + toTarget * (step / left));
}

void KeretaApi::MoveTo(const engine::Vec3& at) {
    if (engine::Object::IsAlive(body_) && body_->isKinematic() && body_->isActiveAndEnabled()) {
        body_->MovePosition(at);
    } else {
        transform().setPosition(at);
    }
}

ENGINE_REGISTER_TYPE(KeretaApi)
