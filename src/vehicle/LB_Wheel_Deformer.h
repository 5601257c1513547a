// Ruts under a wheel (on the wheel collider's object): while the vehicle moves faster than
// 0.5 m/s and the wheel touches a deformable ground (a TerrainDeformer), it presses the
// ground at the contact point, at most once every `updateDelay` seconds whatever the frame
// rate. The rut is as wide as the tyre (the WheelMesh's width) plus `widthMultiplier`, and its
// depth factor is the speed over `intensityDivide` (the ground caps the depth).
//
// The ground is `terrain` when it is set, else the deformable ground the wheel stands on, so
// a vehicle template needs no reference into the tile it drives on.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class MeshRenderer;
class RigidBody;
class WheelCollider;
}  // namespace engine
class TerrainDeformer;

class LB_Wheel_Deformer : public engine::Behaviour {
public:
    static constexpr float kSlowest = 0.5f;   // m/s: at or below it no rut is pressed

    engine::MeshRenderer* WheelMesh = nullptr;   // the tyre; its width gives the rut's
    float updateDelay = 0.1f;                    // s between presses
    float widthMultiplier = 0;                   // m added to the tyre width
    float intensityDivide = 10;                  // m/s of speed per unit of depth factor
    TerrainDeformer* terrain = nullptr;          // the ground to press (null: the one under the wheel)
    bool updateTexture = false;                  // also paint the track

    static void Reflect(engine::Reflector<LB_Wheel_Deformer>& r);

    // Metres across the rut: the tyre's width (its mesh across the wheel's x) plus the extra.
    float RutWidth() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::WheelCollider* wheel_ = nullptr;
    engine::RigidBody* body_ = nullptr;
    double nextPress_ = 0;   // game time, s
};
