#include "vehicle/hornSensor.h"

#include "engine/audio/SoundSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <random>

namespace {

struct Ray {
    engine::Vec3 origin;      // sensor's local frame, metres
    engine::Vec3 direction;   // sensor's local frame
};

// One generator for every sensor: traffic cars come and go by the dozen.
std::mt19937& Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

constexpr Ray kRays[] = {
    {{-1, 0, 0}, {-1, 0, 8}},   // left
    {{0, 0, 0}, {0, 0, 8}},     // centre
    {{1, 0, 0}, {1, 0, 8}},     // right
};

}  // namespace

void hornSensor::Reflect(engine::Reflector<hornSensor>& r) {
    r.field("raycastPoint", &hornSensor::raycastPoint);
    r.field("layerMask", &hornSensor::layerMask);
    r.field("horn", &hornSensor::horn);
}

void hornSensor::OnStart() {
    own_ = transform().root().gameObject().GetComponentsInChildren<engine::Collider>(true);
}

bool hornSensor::SomethingAhead() {
    if (!raycastPoint || !engine::Object::IsAlive(raycastPoint)) return false;
    std::erase_if(own_, [](engine::Collider* c) { return !engine::Object::IsAlive(c); });
    for (const Ray& ray : kRays) {
        const engine::Vec3 origin = raycastPoint->TransformPoint(ray.origin);
        const engine::Vec3 direction = raycastPoint->TransformDirection(ray.direction);
        engine::RaycastHit hit;
        // Trigger zones are not obstacles: nobody honks at a bus stop's zone.
        if (engine::Physics::Raycast(origin, direction, lentgh_, hit, layerMask, engine::QueryTriggers::Ignore, own_) &&
            hit.distance < lentgh_) {
            return true;
        }
    }
    return false;
}

void hornSensor::OnFrame() {
    // While the wait runs nothing can sound, so the rays are not cast at all.
    if (waktuTunggu_ <= 0.0f && SomethingAhead()) {
        waktuTunggu_ = std::uniform_real_distribution<float>(kMinWait, kMaxWait)(Random());
        if (horn && engine::Object::IsAlive(horn)) horn->Play();
    }
    if (waktuTunggu_ > 0.0f) waktuTunggu_ = std::max(0.0f, waktuTunggu_ - engine::Time::delta());
}

ENGINE_REGISTER_TYPE(hornSensor)
