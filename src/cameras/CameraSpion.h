// The mirrors of the player vehicle (found by the tag "Player"): three cameras flipped left
// to right (CamInvert) on the left and right door mirrors and the interior mirror, drawn
// into small textures that the HUD's mirror strip shows. Like the vehicle's own mirror set
// they belong to the driver's seat: the cameras draw and the strip shows only while the
// camera rig (on "MainCamera") is in its Driver mode, so the other views pay nothing for
// them.
//
// Mounts, in the vehicle's frame: the door mirrors at the outer ends of the vehicle's mirror
// set ("SpionSet", VehicleView.Spion), at its height and length along the body, looking back
// and `outward` degrees away from the body's side; the interior mirror on the middle line
// above and ahead of the driver's-seat point, looking straight back. A vehicle without a
// mirror set has the door mirrors at the sides of its body's bounds, at the driver's eye.
//
// Units and frames: metres and degrees, vehicle frame (+z ahead, +x right, y up).
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "cameras/CameraPicture.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <memory>

namespace engine {
class Camera;
class GameObject;
class RawImage;
class Transform;
}  // namespace engine

class CameraController;

class CameraSpion : public engine::Behaviour {
public:
    engine::Camera* spionKiri = nullptr;     // left door mirror
    engine::Camera* spionKanan = nullptr;    // right door mirror
    engine::Camera* spionTengah = nullptr;   // interior mirror (tengah: middle)
    engine::RawImage* gambarKiri = nullptr;  // the HUD pictures (gambar: picture)
    engine::RawImage* gambarKanan = nullptr;
    engine::RawImage* gambarTengah = nullptr;
    engine::GameObject* PanelSpion = nullptr;   // the HUD's mirror strip
    CameraController* rig = nullptr;            // the main camera's rig, found on start if unset
    float outward = 12.0f;                      // degrees the door mirrors look away from the body
    engine::Vec3 interiorOffset{0, 0.25f, 0.6f};   // interior mirror from the seat point, metres
    engine::Vec2 sideResolution{128, 96};       // pixels of each door mirror's texture
    engine::Vec2 interiorResolution{160, 96};
    int qualityLevel = 0;
    // Each mirror draws on one frame in drawInterval, the three on frames after each other
    // (offsets drawOffset, + 1, + 2): by default each at 15 Hz, and the fourth frame left
    // for the minimap, so a frame draws at most one of the small pictures.
    int drawInterval = 4;
    int drawOffset = 0;

    static void Reflect(engine::Reflector<CameraSpion>& r);

    struct Mount {
        engine::Vec3 position{0};   // vehicle frame
        float heading = 180;        // degrees, vehicle frame
    };
    // The three mounts (left, right, interior) for `vehicle`.
    std::array<Mount, 3> Mounts(engine::Transform& vehicle) const;

    bool shown() const { return shown_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    void Show(bool shown);
    std::array<engine::Camera*, 3> cameras() const { return {spionKiri, spionKanan, spionTengah}; }

    engine::Transform* player_ = nullptr;
    std::array<Mount, 3> mounts_{};
    std::array<std::unique_ptr<CameraPicture>, 3> targets_;
    bool shown_ = true;
};
