#include "cameras/CameraController.h"

#include "core/GameManager.h"
#include "engine/app/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicles/VehicleController.h"
#include "vehicle/VehicleView.h"

#include <cmath>
#include <limits>

using engine::Transform;
using engine::Vec3;

namespace {

bool Alive(const engine::Object* object) { return object && engine::Object::IsAlive(object); }

void Show(engine::GameObject* object, bool shown) {
    if (Alive(object)) object->SetActive(shown);
}

// Heading about +y in degrees: 0 faces +z, 90 faces +x.
float Heading(const Transform& t) { return t.eulerAngles().y; }

// Euler angles read back in 0..360; a camera tilted up reads 350, not −10.
float Signed180(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// The cinematic points of a tile folder. The list lives in the folder's "Cinema" record (its
// field "cinematic", a list of transforms); it is read through the reflection table so the
// rig works whichever system owns that record. A folder without the record offers its
// direct children as the points.
std::vector<Transform*> CinematicPointsOf(const engine::GameObject& folder) {
    std::vector<Transform*> points;
    for (const auto& c : folder.components()) {
        const engine::TypeInfo* type = c ? c->type() : nullptr;
        if (!type || type->name() != "Cinema" || !Alive(c.get())) continue;
        const engine::FieldInfo* list = type->field("cinematic");
        if (!list || list->kind != engine::FieldKind::List || list->elementKind != engine::FieldKind::Reference) {
            engine::Log::Warning("Cinema on \"{}\" has no list of points \"cinematic\"; the cinematic camera "
                                 "uses the folder's children",
                                 folder.name());
            break;
        }
        std::vector<const engine::Object*> refs;
        list->save(type->Self(c.get()), [&refs](const engine::Object* o) {
            refs.push_back(o);
            return engine::Json(refs.size() - 1);
        });
        for (const engine::Object* o : refs) {
            auto* object = const_cast<engine::Object*>(o);
            if (auto* t = dynamic_cast<Transform*>(object)) points.push_back(t);
            else if (auto* g = dynamic_cast<engine::GameObject*>(object)) points.push_back(&g->transform());
            else if (auto* comp = dynamic_cast<engine::Component*>(object)) points.push_back(&comp->transform());
        }
        return points;
    }
    for (Transform* child : folder.transform().children()) points.push_back(child);
    return points;
}

}  // namespace

// ---- the mode base ------------------------------------------------------------------------

void CameraMode::Enter(Transform&, Transform*, const Vec3&) {}
void CameraMode::Reset(Transform&, Transform*, const Vec3&) {}
void CameraMode::Step(Transform&, Transform*, const Vec3&) {}
void CameraMode::Leave(Transform&, Transform*, const Vec3&) {}

// ---- driver's seat ------------------------------------------------------------------------

void CameraAttachTo::Reflect(engine::Reflector<CameraAttachTo>& r) { r.field("attachTarget", &CameraAttachTo::attachTarget); }

void CameraAttachTo::SetViewConfig(VehicleView& view) {
    attachTarget = view.driverView;
    Spion_ = view.Spion;
}

void CameraAttachTo::Initialize(Transform& self) { camera_ = self.gameObject().GetComponentInChildren<engine::Camera>(true); }

void CameraAttachTo::Enter(Transform&, Transform*, const Vec3&) { Show(Spion_, true); }

void CameraAttachTo::Step(Transform& self, Transform* target, const Vec3&) {
    Transform* point = Alive(attachTarget) ? attachTarget : target;
    if (!Alive(point)) return;
    if (Alive(camera_)) camera_->fieldOfView = kFieldOfView;
    self.SetPositionAndRotation(point->position(), point->rotation());
}

// ---- chase --------------------------------------------------------------------------------

void CameraSmoothFollow::Reflect(engine::Reflector<CameraSmoothFollow>& r) {
    r.field("distance", &CameraSmoothFollow::distance);
    r.field("height", &CameraSmoothFollow::height);
    r.field("viewHeightRatio", &CameraSmoothFollow::viewHeightRatio);
    r.field("heightDamping", &CameraSmoothFollow::heightDamping);
    r.field("rotationDamping", &CameraSmoothFollow::rotationDamping);
    r.field("followVelocity", &CameraSmoothFollow::followVelocity);
    r.field("velocityDamping", &CameraSmoothFollow::velocityDamping);
}

void CameraSmoothFollow::SetViewConfig(VehicleView& view) {
    distance = view.viewDistance;
    height = view.viewHeight;
    Spion_ = view.Spion;
}

void CameraSmoothFollow::Enter(Transform&, Transform*, const Vec3&) { Show(Spion_, false); }

void CameraSmoothFollow::Reset(Transform&, Transform* target, const Vec3& offset) {
    if (!Alive(target)) return;
    lastTargetPosition_ = target->position() + offset;
    // A small push along the nose, so the first frames of a slow start turn the right way.
    smoothedVelocity_ = target->forward() * 2.0f;
    heading_ = Heading(*target);
}

void CameraSmoothFollow::Step(Transform& self, Transform* target, const Vec3& offset) {
    if (!Alive(target)) return;
    const float dt = engine::Time::delta();
    const Vec3 targetPosition = target->position() + offset;

    if (dt > 0.0f) {
        Vec3 velocity = (targetPosition - lastTargetPosition_) / dt;
        velocity.y = 0.0f;
        lastTargetPosition_ = targetPosition;
        if (engine::Magnitude(velocity) > kMinTurnSpeed) {
            smoothedVelocity_ = engine::Lerp(smoothedVelocity_, velocity, std::min(1.0f, velocityDamping * dt));
            heading_ = std::atan2(smoothedVelocity_.x, smoothedVelocity_.z) * engine::kRadToDeg;
        }
    }
    if (!followVelocity) heading_ = Heading(*target);

    const float cameraHeading = engine::LerpAngle(Heading(self), heading_, rotationDamping * dt);
    // Not scaled by dt: with the default damping of 2 the height follows at once.
    const float cameraHeight = engine::Lerp(self.position().y, targetPosition.y + height, engine::Clamp01(heightDamping));

    Vec3 position = targetPosition - (engine::AngleAxis(cameraHeading, engine::Axis::Up) * engine::Axis::Forward) * distance;
    position.y = cameraHeight;
    self.setPosition(position);
    self.LookAt(targetPosition + engine::Axis::Up * (height * viewHeightRatio));
}

// ---- touch orbit --------------------------------------------------------------------------

void CameraMouseOrbit::Reflect(engine::Reflector<CameraMouseOrbit>& r) {
    r.field("distance", &CameraMouseOrbit::distance);
    r.field("distanceMin", &CameraMouseOrbit::distanceMin);
    r.field("distanceMax", &CameraMouseOrbit::distanceMax);
    r.field("pivotHeight", &CameraMouseOrbit::pivotHeight);
    r.field("rotation", &CameraMouseOrbit::rotation);
    r.field("velocityX", &CameraMouseOrbit::velocityX);
    r.field("velocityY", &CameraMouseOrbit::velocityY);
    r.field("eventSystem", &CameraMouseOrbit::eventSystem);
}

void CameraMouseOrbit::SetViewConfig(VehicleView& view) {
    distance = view.viewDistance;
    pivotHeight = 0.5f * view.viewHeight;
    Spion_ = view.Spion;
}

Vec3 CameraMouseOrbit::Pivot(const Transform& target) const { return target.position() + engine::Axis::Up * pivotHeight; }

void CameraMouseOrbit::Initialize(Transform& self) {
    controller_ = self.GetComponent<CameraController>();
    camera_ = self.gameObject().GetComponentInChildren<engine::Camera>(true);
    const Vec3 e = self.eulerAngles();
    rotationYAxis_ = e.y;
    rotationXAxis_ = Signed180(e.x);
    orbitDistance_ = distance;
    if (!Alive(eventSystem)) {
        const auto canvases = engine::UiSystem::RootCanvases();
        eventSystem = canvases.empty() ? nullptr : canvases.front();
    }
}

void CameraMouseOrbit::Enter(Transform&, Transform*, const Vec3&) { Show(Spion_, false); }

void CameraMouseOrbit::Reset(Transform&, Transform* target, const Vec3&) {
    vehicle_ = Alive(target) ? target->GetComponent<engine::VehicleController>() : nullptr;
}

bool CameraMouseOrbit::PointerOverUi() const {
    // The mouse is touch 0 on the desktop; fingers 0 to 2 are the ones the orbit reads.
    for (int id = 0; id < 3; ++id) {
        if (engine::UiEvents::IsPointerOverUi(id)) return true;
    }
    return false;
}

void CameraMouseOrbit::Place(Transform& self, Transform& target) {
    const Vec3 origin = Pivot(target);
    const bool collide = Alive(vehicle_) && Alive(controller_) && controller_->cameraCollisions;
    if (!collide) {
        self.setPosition(origin + rotation * Vec3(0, 0, -orbitDistance_));
        return;
    }
    const Vec3 back = -(rotation * engine::Axis::Forward);
    const int mask = controller_->collisionMask;
    // The vehicle's own body never pushes the camera in.
    std::vector<engine::Collider*> own = target.gameObject().GetComponentsInChildren<engine::Collider>(true);
    engine::RaycastHit hit;
    // Trigger zones (sensors, stops, finish) are invisible; the camera passes through them.
    constexpr auto kTriggers = engine::QueryTriggers::Ignore;
    if (Alive(camera_)) {
        const float nearClip = camera_->nearClip;
        const float radius = nearClip * std::tan(camera_->fieldOfView * 0.5f * engine::kDegToRad) + 0.05f;
        const float length = std::max(0.0f, orbitDistance_ - nearClip);
        const float reach =
            engine::Physics::SphereCast(origin, radius, back, length, hit, mask, kTriggers, own) ? hit.distance : length;
        self.setPosition(origin + back * reach);
    } else {
        const bool blocked = engine::Physics::Raycast(origin, back, orbitDistance_, hit, mask, kTriggers, own);
        self.setPosition(blocked ? hit.point : origin + back * orbitDistance_);
    }
}

void CameraMouseOrbit::Step(Transform& self, Transform* target, const Vec3&) {
    if (!Alive(target)) return;
    const float dt = engine::Time::delta();

    rotationYAxis_ += velocityX;
    rotationXAxis_ -= velocityY;
    velocityX = engine::Lerp(velocityX, 0.0f, dt * 5.0f);
    velocityY = engine::Lerp(velocityY, 0.0f, dt * 5.0f);
    orbitDistance_ = engine::Lerp(orbitDistance_, distance, dt * 5.0f);
    rotationXAxis_ = engine::Clamp(rotationXAxis_, kMinPitch, kMaxPitch);

    rotation = engine::Euler(rotationXAxis_, rotationYAxis_, 0.0f);
    self.setRotation(rotation);
    Place(self, *target);

    // Touches read now steer the next frame.
    if (!Alive(eventSystem)) {
        eventSystem = nullptr;
        if (engine::Input::touchCount() > 0) {
            const auto canvases = engine::UiSystem::RootCanvases();
            if (!canvases.empty()) eventSystem = canvases.front();
        }
    }
    if (eventSystem) uiBlocking_ = PointerOverUi();
    if (uiBlocking_) return;

    const auto& touches = engine::Input::touches();
    if (touches.size() == 1) {
        const engine::Touch& t = touches[0];
        const float factor = dt / (t.deltaTime + 0.001f);
        velocityX += t.deltaPosition.x * factor * 0.03f;
        velocityY += t.deltaPosition.y * factor * 0.03f;
    } else if (touches.size() == 2) {
        const engine::Touch& a = touches[0];
        const engine::Touch& b = touches[1];
        const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float now = glm::length(a.position - b.position);
        // The huge gain makes any pinch drive the distance to one of its limits.
        const float wanted = engine::Clamp(distance + (before - now) * 100000.0f * 3.0f, distanceMin, distanceMax);
        distance = engine::Lerp(distance, wanted, dt * 1.5f);
    }
}

// ---- cinematic ----------------------------------------------------------------------------

void CameraCinematic::Reflect(engine::Reflector<CameraCinematic>& r) {
    r.field("gameManager", &CameraCinematic::gameManager);
    r.field("CinematicParent", &CameraCinematic::CinematicParent);
    r.field("cameraPositions", &CameraCinematic::cameraPositions);
}

void CameraCinematic::SetViewConfig(VehicleView& view) { Spion_ = view.Spion; }

void CameraCinematic::Initialize(Transform& self) { camera_ = self.gameObject().GetComponentInChildren<engine::Camera>(true); }

void CameraCinematic::Enter(Transform&, Transform*, const Vec3&) {
    Show(Spion_, false);
    if (!Alive(gameManager)) {
        engine::GameObject* controller = engine::FindWithTag("GameController");
        gameManager = controller ? controller->GetComponent<GameManager>() : nullptr;
    }
    // The drive controller always names the folder of the tile loaded last.
    if (gameManager) CinematicParent = gameManager->CinematicParent;
    if (Alive(CinematicParent)) cameraPositions = CinematicPointsOf(*CinematicParent);
}

Transform* CameraCinematic::GetClosestCameraPosition(const Transform& target) {
    const Vec3 at = target.position();
    float best = std::numeric_limits<float>::infinity();
    Transform* found = nullptr;
    for (Transform* point : cameraPositions) {
        if (!Alive(point)) continue;
        const Vec3 d = point->position() - at;
        const float squared = glm::dot(d, d);
        if (squared < best) {   // strictly: the earlier point wins a tie
            best = squared;
            found = point;
        }
    }
    if (found) closest_ = found;
    if (!Alive(closest_)) closest_ = nullptr;
    return closest_;
}

void CameraCinematic::Step(Transform& self, Transform* target, const Vec3&) {
    if (!Alive(target)) return;
    if (Transform* point = GetClosestCameraPosition(*target)) self.setPosition(point->position());
    self.LookAt(target->position());
    if (!Alive(camera_)) return;
    const float distance = engine::Magnitude(target->position() - self.position());
    const float t = distance > 0.0f ? kZoomDistance / distance : 1.0f;
    const float wanted = engine::Lerp(kFarFieldOfView, kNearFieldOfView, t);
    camera_->fieldOfView = engine::Lerp(camera_->fieldOfView, wanted, engine::Time::unscaledDelta());
}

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

CameraMode& CameraController::ActiveMode() {
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= kModeCount) {
        engine::Log::Warning("CameraController on \"{}\": mode {} is not a camera mode (0 to 3); using the chase mode",
                             name(), index);
        mode = Mode::Follow;
    }
    CameraMode* modes[kModeCount] = {&Driver, &Follow, &Orbit, &Cinematic};
    return *modes[static_cast<int>(mode)];
}

void CameraController::CameraSopir() { mode = Mode::Driver; }

void CameraController::CameraFollow() { mode = Mode::Follow; }

void CameraController::CameraOrbit() {
    mode = Mode::Orbit;
    Show(CameraLooks, false);
}

void CameraController::NextCameraMode() {
    if (!isActiveAndEnabled()) return;
    (void)ActiveMode();   // a bad stored value reads as the chase mode first
    mode = static_cast<Mode>((static_cast<int>(mode) + 1) % kModeCount);
    Show(CameraLooks, mode == Mode::Driver);
}

void CameraController::ResetCamera() {
    if (!isActiveAndEnabled() || !self_) return;
    ActiveMode().Reset(*self_, Alive(player) ? player : nullptr, Vec3(0));
}

void CameraController::SetViewConfig(VehicleView& view) {
    for (CameraMode* m : modes_) {
        if (m) m->SetViewConfig(view);
    }
}

void CameraController::AdquireTarget() {
    if (Alive(player)) {
        if (VehicleView* view = player->GetComponent<VehicleView>()) SetViewConfig(*view);
    }
    ResetCamera();
}

void CameraController::OnEnable() {
    self_ = &transform();
    modes_ = {&Driver, &Follow, &Orbit, &Cinematic};
    for (CameraMode* m : modes_) m->Initialize(*self_);
    AdquireTarget();
    previousTarget_ = player;
    Transform* target = Alive(player) ? player : nullptr;
    ActiveMode().Enter(*self_, target, Vec3(0));
    ActiveMode().Reset(*self_, target, Vec3(0));
    previousMode_ = mode;
}

void CameraController::OnStart() {
    if (Alive(player)) return;
    if (engine::GameObject* vehicle = engine::FindWithTag("Player")) player = &vehicle->transform();
}

void CameraController::OnLateFrame() {
    if (!Alive(player)) player = nullptr;
    if (player != previousTarget_) {
        AdquireTarget();
        previousTarget_ = player;
    }
    if (engine::Input::GetKeyDown("c") || engine::Input::GetKeyDown("joystick 1 button 10") ||
        engine::Input::GetKeyDown("joystick 2 button 7")) {
        NextCameraMode();
    }
    CameraMode& active = ActiveMode();
    if (mode != previousMode_) {
        modes_[static_cast<std::size_t>(previousMode_)]->Leave(*self_, player, Vec3(0));
        active.Enter(*self_, player, Vec3(0));
        active.Reset(*self_, player, Vec3(0));
        previousMode_ = mode;
    }
    active.Step(*self_, player, Vec3(0));
}

void CameraController::OnDisable() {
    if (self_) ActiveMode().Leave(*self_, Alive(player) ? player : nullptr, Vec3(0));
}

ENGINE_REGISTER_TYPE(CameraAttachTo)
ENGINE_REGISTER_TYPE(CameraSmoothFollow)
ENGINE_REGISTER_TYPE(CameraMouseOrbit)
ENGINE_REGISTER_TYPE(CameraCinematic)
ENGINE_REGISTER_TYPE(CameraController)
