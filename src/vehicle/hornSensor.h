// Sounds a vehicle's horn when something is close in front of it: three rays fan forward
// from `raycastPoint` (1 m left, centre, 1 m right, each angled a little outward), 8 m long.
// After a blast the sensor waits 2 to 5 seconds (random) before it may sound again.
#pragma once
#include "engine/physics/Layers.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class Collider;
class SoundSource;
class Transform;
}  // namespace engine

class hornSensor : public engine::Behaviour {
public:
    engine::Transform* raycastPoint = nullptr;   // origin and orientation of the rays
    int layerMask = engine::Layers::kDefaultRaycastLayers;
    engine::SoundSource* horn = nullptr;

    static constexpr float kMinWait = 2.0f;   // seconds
    static constexpr float kMaxWait = 5.0f;

    static void Reflect(engine::Reflector<hornSensor>& r);

    // Seconds before the horn may sound again (0: ready).
    float waitingTime() const { return waktuTunggu_; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool SomethingAhead();

    float waktuTunggu_ = 0.0f;
    float lentgh_ = 8.0f;   // metres, how far ahead it looks (spelled so)
    std::vector<engine::Collider*> own_;   // the vehicle's own colliders, never an obstacle
};
