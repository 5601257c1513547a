// The driving camera rig: the mode base's empty hooks and the controller that keeps one mode
// active, switches between them and moves the camera in the late tick. Each mode has its own
// file: camera_driver.cpp, camera_follow.cpp, camera_orbit.cpp, camera_cinematic.cpp.
#include "cameras/CameraController.h"

#include "engine/app/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "vehicle/VehicleView.h"

using engine::Object;
using engine::Transform;
using engine::Vec3;

// The controller calls these hooks through CameraMode, so a mode without its own version of one
// does nothing at that point.
void CameraMode::Enter(Transform&, Transform*, const Vec3&) {}
void CameraMode::Reset(Transform&, Transform*, const Vec3&) {}
void CameraMode::Step(Transform&, Transform*, const Vec3&) {}
void CameraMode::Leave(Transform&, Transform*, const Vec3&) {}

// ---- the controller -----------------------------------------------------------------------

void CameraController::Reflect(engine::Reflector<CameraController>& r) {
    r.field("mode", &CameraController::mode);
    r.field("player", &CameraController::player);
    r.field("Driver", &CameraController::Driver);
    r.field("Cinematic", &CameraController::Cinematic);
    r.field("Follow", &CameraController::Follow);
    r.field("Orbit", &CameraController::Orbit);
    r.field("CameraLooks", &CameraController::CameraLooks);
    r.field("cameraCollisions", &CameraController::cameraCollisions);
    r.field("collisionMask", &CameraController::collisionMask);
    r.operation("CameraSopir", &CameraController::CameraSopir);
    r.operation("CameraFollow", &CameraController::CameraFollow);
    r.operation("CameraOrbit", &CameraController::CameraOrbit);
    r.operation("NextCameraMode", &CameraController::NextCameraMode);
    r.operation("ResetCamera", &CameraController::ResetCamera);
    r.operation("AdquireTarget", &CameraController::AdquireTarget);
}

// Turns the mode value into the mode object. An out-of-range value is corrected in the field
// itself, so the warning is not repeated every frame.
CameraMode& CameraController::ActiveMode() {
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= kModeCount) {
        engine::Log::Warning("CameraController on \"{}\": mode {} is not a camera mode (0 to 3); using the chase mode",
                             name(), index);
        mode = Mode::Follow;
    }
    // The order must match the one in modes_, because OnLateFrame finds the mode to leave there by
    // the same number.
    CameraMode* modes[kModeCount] = {&Driver, &Follow, &Orbit, &Cinematic};
    return *modes[static_cast<int>(mode)];
}

// Only the value changes here; the next OnLateFrame sees that it differs from previousMode_ and
// does the Leave, Enter and Reset.
void CameraController::CameraSopir() { mode = Mode::Driver; }

void CameraController::CameraFollow() { mode = Mode::Follow; }

void CameraController::CameraOrbit() {
    mode = Mode::Orbit;
    engine::Show(CameraLooks, false);
}

void CameraController::NextCameraMode() {
    if (!isActiveAndEnabled()) return;
    (void)ActiveMode();   // a bad stored value reads as the chase mode first
    // The modes run Driver 0, Follow 1, Orbit 2, Cinematic 3; after Cinematic, (3 + 1) % 4 leads
    // back to Driver.
    mode = static_cast<Mode>((static_cast<int>(mode) + 1) % kModeCount);
    engine::Show(CameraLooks, mode == Mode::Driver);
}

void CameraController::ResetCamera() {
    // self_ is set in OnEnable; before that there is no transform to reset.
    if (!isActiveAndEnabled() || !self_) return;
    ActiveMode().Reset(*self_, Object::IsAlive(player) ? player : nullptr, Vec3(0));
}

void CameraController::SetViewConfig(VehicleView& view) {
    for (CameraMode* m : modes_) {
        if (m) m->SetViewConfig(view);
    }
}

// Hands the vehicle's view settings to the modes before resetting the active one, so the reset can
// use them. A player without a VehicleView leaves the modes' settings as they were.
void CameraController::AdquireTarget() {
    if (Object::IsAlive(player)) {
        if (VehicleView* view = player->GetComponent<VehicleView>()) SetViewConfig(*view);
    }
    ResetCamera();
}

// The modes are initialised before AdquireTarget, which already passes them settings and resets
// the active one. Storing previousTarget_ and previousMode_ keeps the first OnLateFrame from
// repeating this work when nothing has changed.
void CameraController::OnEnable() {
    self_ = &transform();
    modes_ = {&Driver, &Follow, &Orbit, &Cinematic};
    for (CameraMode* m : modes_) m->Initialize(*self_);
    AdquireTarget();
    previousTarget_ = player;
    Transform* target = Object::IsAlive(player) ? player : nullptr;
    ActiveMode().Enter(*self_, target, Vec3(0));
    ActiveMode().Reset(*self_, target, Vec3(0));
    previousMode_ = mode;
}

void CameraController::OnStart() {
    if (Object::IsAlive(player)) return;
    // A player found here differs from previousTarget_, so the next OnLateFrame takes it up as a
    // new target.
    if (engine::GameObject* vehicle = engine::FindWithTag("Player")) player = &vehicle->transform();
}

void CameraController::OnLateFrame() {
    // Clearing a dead player makes its loss count as a change of target, and the modes below get
    // null instead of a stale pointer.
    if (!Object::IsAlive(player)) player = nullptr;
    if (player != previousTarget_) {
        AdquireTarget();
        previousTarget_ = player;
    }
    if (engine::Input::GetKeyDown("c") || engine::Input::GetKeyDown("joystick 1 button 10") ||
        engine::Input::GetKeyDown("joystick 2 button 7")) {
        NextCameraMode();
    }
    // Fetched before the comparison because ActiveMode may correct mode, and that correction has
    // to count as a switch too.
    CameraMode& active = ActiveMode();
    if (mode != previousMode_) {
        // The old mode leaves before the new one enters. previousMode_ is stored after ActiveMode
        // has checked mode, so it is a valid index here.
        modes_[static_cast<std::size_t>(previousMode_)]->Leave(*self_, player, Vec3(0));
        active.Enter(*self_, player, Vec3(0));
        active.Reset(*self_, player, Vec3(0));
        previousMode_ = mode;
    }
    active.Step(*self_, player, Vec3(0));
}

void CameraController::OnDisable() {
    if (self_) ActiveMode().Leave(*self_, Object::IsAlive(player) ? player : nullptr, Vec3(0));
}

ENGINE_REGISTER_TYPE(CameraController)
