// The roadside cinematic camera mode: the tile's camera point nearest the vehicle watches it.
// The points come from the drive controller's CinematicParent (the tile loaded last).
#include "cameras/CameraController.h"

#include "core/GameManager.h"
#include "engine/app/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "vehicle/VehicleView.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

using engine::Object;
using engine::Transform;
using engine::Vec3;

namespace {

// The cinematic points of a tile folder. The list lives in the folder's "Cinema" record (its
// field "cinematic", a list of transforms); it is read through the reflection table so the
// rig works whichever system owns that record. A folder without the record offers its
// direct children as the points.
std::vector<Transform*> CinematicPointsOf(const engine::GameObject& folder) {
    std::vector<Transform*> points;
    for (const auto& c : folder.components()) {
        const engine::TypeInfo* type = c ? c->type() : nullptr;
        if (!type || type->name() != "Cinema" || !Object::IsAlive(c.get())) continue;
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

void CameraCinematic::Reflect(engine::Reflector<CameraCinematic>& r) {
    r.field("gameManager", &CameraCinematic::gameManager);
    r.field("CinematicParent", &CameraCinematic::CinematicParent);
    r.field("cameraPositions", &CameraCinematic::cameraPositions);
}

void CameraCinematic::SetViewConfig(VehicleView& view) { Spion_ = view.Spion; }

void CameraCinematic::Initialize(Transform& self) { camera_ = self.gameObject().GetComponentInChildren<engine::Camera>(true); }

void CameraCinematic::Enter(Transform&, Transform*, const Vec3&) {
    engine::Show(Spion_, false);
    if (!Object::IsAlive(gameManager)) {
        engine::GameObject* controller = engine::FindWithTag("GameController");
        gameManager = controller ? controller->GetComponent<GameManager>() : nullptr;
    }
    // The drive controller always names the folder of the tile loaded last.
    if (gameManager) CinematicParent = gameManager->CinematicParent;
    if (Object::IsAlive(CinematicParent)) cameraPositions = CinematicPointsOf(*CinematicParent);
}

Transform* CameraCinematic::GetClosestCameraPosition(const Transform& target) {
    const Vec3 at = target.position();
    float best = std::numeric_limits<float>::infinity();
    Transform* found = nullptr;
    for (Transform* point : cameraPositions) {
        if (!Object::IsAlive(point)) continue;
        const Vec3 d = point->position() - at;
        const float squared = glm::dot(d, d);
        if (squared < best) {   // strictly: the earlier point wins a tie
            best = squared;
            found = point;
        }
    }
    if (found) closest_ = found;
    if (!Object::IsAlive(closest_)) closest_ = nullptr;
    return closest_;
}

void CameraCinematic::Step(Transform& self, Transform* target, const Vec3&) {
    if (!Object::IsAlive(target)) return;
    if (Transform* point = GetClosestCameraPosition(*target)) self.setPosition(point->position());
    self.LookAt(target->position());
    if (!Object::IsAlive(camera_)) return;
    const float distance = engine::Magnitude(target->position() - self.position());
    const float t = distance > 0.0f ? kZoomDistance / distance : 1.0f;
    const float wanted = engine::Lerp(kFarFieldOfView, kNearFieldOfView, t);
    camera_->fieldOfView = engine::Lerp(camera_->fieldOfView, wanted, engine::Time::unscaledDelta());
}

ENGINE_REGISTER_TYPE(CameraCinematic)
