/*
 * Runs three mirror cameras on the player's vehicle while the rig is in the driver's seat. Start
 * finds the rig and gives the cameras their settings and textures. The late tick looks for the
 * vehicle, works out the mounts when it finds one, switches the mirrors on or off, and then moves
 * the cameras with the vehicle. Mounts are kept in the vehicle's frame, so they are worked out
 * once per vehicle found and only transformed afterwards.
 */
#include "cameras/CameraSpion.h"

#include "cameras/CameraController.h"
#include "cameras/CameraPicture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"
#include "vehicle/VehicleView.h"

#include <algorithm>
#include <limits>

using engine::Object;
using engine::Transform;
using engine::Vec3;

void CameraSpion::Reflect(engine::Reflector<CameraSpion>& r) {
    r.field("spionKiri", &CameraSpion::spionKiri);
    r.field("spionKanan", &CameraSpion::spionKanan);
    r.field("spionTengah", &CameraSpion::spionTengah);
    r.field("gambarKiri", &CameraSpion::gambarKiri);
    r.field("gambarKanan", &CameraSpion::gambarKanan);
    r.field("gambarTengah", &CameraSpion::gambarTengah);
    r.field("PanelSpion", &CameraSpion::PanelSpion);
    r.field("rig", &CameraSpion::rig);
    r.field("outward", &CameraSpion::outward);
    r.field("interiorOffset", &CameraSpion::interiorOffset);
    r.field("sideResolution", &CameraSpion::sideResolution);
    r.field("interiorResolution", &CameraSpion::interiorResolution);
    r.field("qualityLevel", &CameraSpion::qualityLevel);
    r.field("drawInterval", &CameraSpion::drawInterval);
    r.field("drawOffset", &CameraSpion::drawOffset);
}

namespace {

// The box round the meshes under `root` (hidden ones too) in `vehicle`'s frame; false when
// there are none.
bool LocalBounds(engine::GameObject& root, const Transform& vehicle, Vec3& lo, Vec3& hi) {
    // An inside-out box: the first mesh replaces both corners. It stays inside-out when there are
    // no meshes, so callers must check the result before using it.
    lo = Vec3(std::numeric_limits<float>::max());
    hi = -lo;
    bool any = false;
    // Measuring in the vehicle's frame keeps the box's sides along the body whatever way the
    // vehicle faces.
    const engine::Mat4 toVehicle = vehicle.worldToLocal();
    // Hidden meshes count because the mirror set may be hidden at this moment, outside the
    // driver's seat.
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->mesh) continue;
        const engine::Bounds b = engine::TransformBounds(r->mesh->bounds(), toVehicle * r->transform().localToWorld());
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
        any = true;
    }
    return any;
}

}  // namespace

// Takes the best source the vehicle offers. A mirror set spanning x −1.3 to 1.3 puts the side
// cameras at those two ends, at the set's middle height and depth. Without one they go 0.1 m
// outside the whole body at the driver's eye, and with no meshes at all 1 m to either side. The
// interior camera sits on the centre line at eye height, moved by interiorOffset.
std::array<CameraSpion::Mount, 3> CameraSpion::Mounts(Transform& vehicle) const {
    const VehicleView* view = vehicle.gameObject().GetComponent<VehicleView>();
    Vec3 eye{0, 1.2f, 0.5f};   // a car's driver, when the vehicle says nothing
    if (view && Object::IsAlive(view->driverView)) eye = vehicle.InverseTransformPoint(view->driverView->position());
    Vec3 lo, hi;
    Vec3 left, right;
    if (view && Object::IsAlive(view->Spion) && LocalBounds(*view->Spion, vehicle, lo, hi)) {
        const Vec3 mid = (lo + hi) * 0.5f;
        left = {lo.x, mid.y, mid.z};
        right = {hi.x, mid.y, mid.z};
    } else if (LocalBounds(vehicle.gameObject(), vehicle, lo, hi)) {
        left = {lo.x - 0.1f, eye.y, eye.z};
        right = {hi.x + 0.1f, eye.y, eye.z};
    } else {
        left = {-1.0f, eye.y, eye.z};
        right = {1.0f, eye.y, eye.z};
    }
    // Looking back (180) and turned away from the body: the left mirror toward -x, which
    // from a backward view is a turn to the right.
    return {Mount{left, 180.0f + outward}, Mount{right, 180.0f - outward},
            Mount{Vec3(0, eye.y, eye.z) + interiorOffset, 180.0f}};
}

void CameraSpion::OnStart() {
    if (!Object::IsAlive(rig)) {
        if (engine::GameObject* main = engine::FindWithTag("MainCamera")) rig = main->GetComponent<CameraController>();
    }
    // Pictures, sizes and names share one order with cameras(), targets_ and mounts_: left, right,
    // interior. A change to one must be made in the others.
    const std::array<engine::RawImage*, 3> pictures{gambarKiri, gambarKanan, gambarTengah};
    const std::array<engine::Vec2, 3> sizes{sideResolution, sideResolution, interiorResolution};
    const char* names[3] = {"mirror left", "mirror right", "mirror interior"};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Camera* c = cameras()[i];
        if (!c) continue;
        c->qualityLevel = qualityLevel;
        c->drawInterval = drawInterval;
        // Consecutive offsets spread the three drawings over different frames when the interval is
        // at least 3.
        c->drawOffset = drawOffset + static_cast<int>(i);
        targets_[i] = std::make_unique<CameraPicture>(c, pictures[i], sizes[i], names[i]);
    }
    Show(false);
}

void CameraSpion::Show(bool shown) {
    // The late tick calls this every frame, so cameras and panel are touched only on a change. A
    // camera or panel switched elsewhere stays that way until the next change.
    if (shown == shown_) return;
    shown_ = shown;
    for (engine::Camera* c : cameras()) {
        if (Object::IsAlive(c)) c->setEnabled(shown);
    }
    engine::Show(PanelSpion, shown);
}

void CameraSpion::OnLateFrame() {
    if (!Object::IsAlive(player_)) {
        engine::GameObject* p = engine::FindWithTag("Player");
        player_ = p ? &p->transform() : nullptr;
        // Changes to outward or interiorOffset after this point wait until a vehicle is looked up
        // again.
        if (player_) mounts_ = Mounts(*player_);
    }
    const bool seat = player_ && Object::IsAlive(rig) && rig->enabled() && rig->mode == CameraController::Mode::Driver;
    // Must come before Prepare, which skips disabled cameras: mirrors switched on now then get
    // their texture in the same frame.
    Show(seat);
    for (auto& t : targets_) {
        if (t) t->Prepare(engine::Time::frameCount());
    }
    if (!seat) return;
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Camera* c = cameras()[i];
        if (!Object::IsAlive(c)) continue;
        const Mount& m = mounts_[i];
        // The mount's heading is applied inside the vehicle's rotation, so the mirrors pitch and
        // roll with the body.
        c->transform().SetPositionAndRotation(player_->TransformPoint(m.position),
                                              player_->rotation() * engine::Euler({0, m.heading, 0}));
    }
}

ENGINE_REGISTER_TYPE(CameraSpion)
