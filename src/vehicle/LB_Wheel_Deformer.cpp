/*
 * Presses a rut into the ground under a rolling wheel. At intervals OnFrame takes the body's speed
 * and the wheel's ground contact, finds the TerrainDeformer to act on and passes it the contact
 * point, a width from the wheel mesh and a depth-like intensity that grows with speed.
 */
#include "vehicle/LB_Wheel_Deformer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicles/WheelCollider.h"
#include "vehicle/TerrainDeformer.h"

#include <cmath>

void LB_Wheel_Deformer::Reflect(engine::Reflector<LB_Wheel_Deformer>& r) {
    r.field("WheelMesh", &LB_Wheel_Deformer::WheelMesh);
    r.field("updateDelay", &LB_Wheel_Deformer::updateDelay);
    r.field("widthMultiplier", &LB_Wheel_Deformer::widthMultiplier);
    r.field("intensityDivide", &LB_Wheel_Deformer::intensityDivide);
    r.field("terrain", &LB_Wheel_Deformer::terrain);
    r.field("updateTexture", &LB_Wheel_Deformer::updateTexture);
}

void LB_Wheel_Deformer::OnStart() {
    wheel_ = GetComponent<engine::WheelCollider>();
    body_ = GetComponentInParent<engine::RigidBody>();
}

float LB_Wheel_Deformer::RutWidth() const {
    float width = 0;
    if (WheelMesh && engine::Object::IsAlive(WheelMesh) && WheelMesh->mesh && engine::Object::IsAlive(WheelMesh->mesh)) {
        width = WheelMesh->mesh->bounds().size().x * std::abs(WheelMesh->transform().lossyScale().x);
    }
    // widthMultiplier is added, not multiplied: a 0.3 wide mesh with 0.1 gives 0.4.
    return width + widthMultiplier;
}

void LB_Wheel_Deformer::OnFrame() {
    const double now = engine::Time::time();
    if (now < nextPress_) return;
    // Set before the checks below, so a try that presses nothing also waits the full delay; zero
    // or less tries every frame.
    nextPress_ = now + static_cast<double>(std::max(updateDelay, 0.0f));
    if (!wheel_ || !body_) return;
    const float speed = engine::Magnitude(body_->velocity());
    // Written as a negated comparison so that a NaN speed also returns.
    if (!(speed > kSlowest)) return;
    engine::WheelHit hit;
    if (!wheel_->GetGroundHit(hit)) return;
    TerrainDeformer* ground = terrain && engine::Object::IsAlive(terrain) ? terrain : nullptr;
    // Looked up per contact, so the target follows the wheel from one ground object to the next.
    if (!ground && hit.collider) ground = hit.collider->gameObject().GetComponent<TerrainDeformer>();
    if (!ground) return;
    const float width = RutWidth();
    if (!(width > 0) || !(intensityDivide > 0)) return;
    ground->DestroyTerrain(hit.point, width, speed / intensityDivide, updateTexture);
}

ENGINE_REGISTER_TYPE(LB_Wheel_Deformer)
