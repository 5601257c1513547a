// Turns the camera on its object into a mirror: its picture is flipped left to right, as a
// rear-view mirror shows the road behind (text and signs read reversed).
//
// Every frame, before the cameras draw, the projection is made afresh from the camera's
// own (so a change of its field of view or target size is followed) and multiplied by a
// flip of the camera frame's x axis. The flip turns every triangle's winding round on the
// picture, so the camera also culls the other side (Camera::invertCulling): the faces drawn
// are the ones that face the mirror, not their backs. Disabling the component gives the
// camera back its plain projection and culling.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
}

class CamInvert : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<CamInvert>& r) { (void)r; }

    // `projection` flipped along the camera frame's x axis.
    static engine::Mat4 Mirrored(const engine::Mat4& projection);

    // Sets the mirrored projection now (the late tick does it every frame).
    void Apply();

protected:
    void OnStart() override;
    void OnLateFrame() override { Apply(); }
    void OnDisable() override;

private:
    engine::Camera* camera_ = nullptr;
};
