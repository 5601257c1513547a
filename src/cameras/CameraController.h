// The driving scene's camera rig, on the object "MainCamera": four camera modes in a fixed
// order (driver's seat, chase, touch orbit, roadside cinematic cameras), one of them active.
// The active mode moves the camera in the late tick, after every frame tick and routine, so
// it sees the vehicle where the frame left it.
//
// Per-vehicle settings come from the followed vehicle's VehicleView: the driver's-seat
// point, the chase distance and height and the mirror set, which only the driver's seat
// shows. HUD buttons bind to CameraSopir, CameraFollow, CameraOrbit and NextCameraMode by
// name; the key C and the joystick buttons "joystick 1 button 10" and "joystick 2 button 7"
// cycle the modes as well.
//
// The shared rig (the mode base, the controller) is CameraController.cpp; each mode has its
// own file: camera_driver.cpp, camera_follow.cpp, camera_orbit.cpp, camera_cinematic.cpp.
//
// Units and frames: world metres and degrees, headings about +y (0 faces +z, 90 faces +x),
// fields of view vertical, in degrees.
#pragma once
#include "engine/math/Math.h"
#include "engine/physics/Layers.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Transform;
class VehicleController;
}  // namespace engine

class CameraController;
class GameManager;
class VehicleView;

// One way of placing the camera. The controller calls the hooks with the camera's own
// transform, the followed vehicle's transform (null while there is none) and a target
// offset, which the controller always passes as zero.
class CameraMode {
public:
    virtual ~CameraMode() = default;

    virtual void SetViewConfig(VehicleView& view) { (void)view; }
    virtual void Initialize(engine::Transform& self) { (void)self; }
    virtual void Enter(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset);
    virtual void Reset(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset);
    virtual void Step(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset);
    virtual void Leave(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset);
};

// Driver's seat: the camera sits on the vehicle's "CameraSopir" point with an 85° view and
// the mirror set shown.
class CameraAttachTo : public CameraMode {
public:
    engine::Transform* attachTarget = nullptr;   // driver's-seat point; null: the vehicle itself

    static constexpr float kFieldOfView = 85.0f;

    static void Reflect(engine::Reflector<CameraAttachTo>& r);

    void SetViewConfig(VehicleView& view) override;
    void Initialize(engine::Transform& self) override;
    void Enter(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;
    void Step(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;

private:
    engine::GameObject* Spion_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

// Chase: behind and above the vehicle, turning toward the direction the vehicle travels
// (not where its nose points), so reversing swings the camera round; below 1 m/s the
// heading holds.
class CameraSmoothFollow : public CameraMode {
public:
    float distance = 10.0f;          // metres behind the target
    float height = 5.0f;             // metres above the target
    float viewHeightRatio = 0.5f;    // looks at height × ratio above the target
    float heightDamping = 2.0f;      // fraction per frame (not per second), limited to 0..1
    float rotationDamping = 3.0f;    // per second
    bool followVelocity = true;      // false: heading follows the vehicle's nose
    float velocityDamping = 5.0f;    // per second

    // Below this ground speed (m/s) the smoothed heading holds.
    static constexpr float kMinTurnSpeed = 1.0f;

    static void Reflect(engine::Reflector<CameraSmoothFollow>& r);

    void SetViewConfig(VehicleView& view) override;
    void Enter(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;
    void Reset(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;
    void Step(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;

    // The heading (degrees) the camera is turning toward.
    float smoothedHeading() const { return heading_; }

private:
    engine::Vec3 lastTargetPosition_{0};
    engine::Vec3 smoothedVelocity_{0};   // m/s
    float heading_ = 0.0f;               // degrees
    engine::GameObject* Spion_ = nullptr;
};

// Touch orbit: one finger drags the camera round the vehicle, two fingers pinch the
// distance toward one of its limits. Touches that belong to the UI (a HUD button) do
// neither. With the controller's cameraCollisions the camera stays in front of obstacles.
// The orbit turns about a point pivotHeight above the vehicle's origin, which sits on the
// ground: a collision cast from the origin itself would start in the road and, at a low
// pitch, pull the camera down under the vehicle.
class CameraMouseOrbit : public CameraMode {
public:
    float distance = 10.0f;          // metres, wanted orbit distance
    // Metres above the target's origin the orbit turns about and casts from; a vehicle's
    // VehicleView sets it to half its chase height (where the chase camera looks).
    float pivotHeight = 1.5f;
    float distanceMin = 3.0f;
    float distanceMax = 50.0f;
    engine::Quat rotation{1, 0, 0, 0};   // the orbit's rotation, world frame
    float velocityX = 0.0f;          // degrees of yaw added per frame
    float velocityY = 0.0f;          // degrees of pitch taken away per frame
    // The UI root whose touches block orbiting; taken on Initialize when there is one.
    engine::Canvas* eventSystem = nullptr;

    static constexpr float kMinPitch = 2.0f;     // degrees
    static constexpr float kMaxPitch = 80.0f;

    static void Reflect(engine::Reflector<CameraMouseOrbit>& r);

    void SetViewConfig(VehicleView& view) override;
    void Initialize(engine::Transform& self) override;
    void Enter(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;
    void Reset(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;
    void Step(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;

    float yaw() const { return rotationYAxis_; }     // degrees
    float pitch() const { return rotationXAxis_; }   // degrees
    float orbitDistance() const { return orbitDistance_; }
    // The point the orbit turns about, world frame.
    engine::Vec3 Pivot(const engine::Transform& target) const;
    bool uiBlocking() const { return uiBlocking_; }

private:
    bool PointerOverUi() const;
    void Place(engine::Transform& self, engine::Transform& target);

    CameraController* controller_ = nullptr;
    engine::VehicleController* vehicle_ = nullptr;
    engine::Camera* camera_ = nullptr;
    float rotationYAxis_ = 0.0f;
    float rotationXAxis_ = 0.0f;
    float orbitDistance_ = 10.0f;
    bool uiBlocking_ = false;
    engine::GameObject* Spion_ = nullptr;
};

// Roadside cameras: the camera jumps to the tile's cinematic point nearest the vehicle and
// watches it, zooming in from 60° toward 40° as the vehicle comes within 70 m. The points
// are the current tile's, read from the GameManager's CinematicParent on entering the mode.
// With no points the camera holds where it is and keeps watching the vehicle.
class CameraCinematic : public CameraMode {
public:
    GameManager* gameManager = nullptr;              // found by the tag "GameController" if unset
    engine::GameObject* CinematicParent = nullptr;   // the tile's cinematic-points folder
    std::vector<engine::Transform*> cameraPositions;

    static constexpr float kFarFieldOfView = 60.0f;    // degrees
    static constexpr float kNearFieldOfView = 40.0f;
    static constexpr float kZoomDistance = 70.0f;      // metres

    static void Reflect(engine::Reflector<CameraCinematic>& r);

    void SetViewConfig(VehicleView& view) override;
    void Initialize(engine::Transform& self) override;
    void Enter(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;
    void Step(engine::Transform& self, engine::Transform* target, const engine::Vec3& offset) override;

    // The point nearest `target` (the earlier one on a tie), remembered; an empty list
    // returns the point remembered last (null before any).
    engine::Transform* GetClosestCameraPosition(const engine::Transform& target);

private:
    engine::Transform* closest_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::GameObject* Spion_ = nullptr;
};

class CameraController : public engine::Behaviour {
public:
    // Stored as int; the value is also the index into the mode list.
    enum class Mode { Driver = 0, Follow = 1, Orbit = 2, Cinematic = 3 };
    static constexpr int kModeCount = 4;

    Mode mode = Mode::Follow;
    engine::Transform* player = nullptr;   // found by the tag "Player" on start if unset
    CameraAttachTo Driver;
    CameraCinematic Cinematic;
    CameraSmoothFollow Follow;
    CameraMouseOrbit Orbit;
    // Shown when cycling reaches the driver's seat, hidden when it reaches another mode and
    // by CameraOrbit.
    engine::GameObject* CameraLooks = nullptr;
    bool cameraCollisions = true;          // the orbit camera stays out of obstacles
    int collisionMask = ~engine::Layers::Bit(engine::Layers::kIgnoreRaycast);

    static void Reflect(engine::Reflector<CameraController>& r);

    // HUD buttons. CameraFollow is also what the tile streaming calls after a tile load.
    void CameraSopir();
    void CameraFollow();
    void CameraOrbit();
    // Next mode, wrapping from Cinematic to Driver; only while enabled.
    void NextCameraMode();
    // Reset of the active mode; only while enabled.
    void ResetCamera();
    void SetViewConfig(VehicleView& view);
    // Takes the followed vehicle's VehicleView (if it has one), then ResetCamera. The name
    // is spelled so: the HUD binds it.
    void AdquireTarget();

    CameraMode& ActiveMode();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    engine::Transform* self_ = nullptr;
    Mode previousMode_ = Mode::Follow;
    std::array<CameraMode*, kModeCount> modes_{};
    engine::Transform* previousTarget_ = nullptr;
};
