#include "vehicle/CarWheels.h"

#include "engine/app/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/vehicles/CarMove.h"
#include "engine/vehicles/WheelCollider.h"

#include <algorithm>
#include <string>

namespace {
// Traffic cars share one layer and tag, so the AI drivers' obstacle rays and the spawner's
// clearance test recognise them.
constexpr const char* kCarTag = "Car";
constexpr int kCarLayer = 15;
constexpr float kMinBodyMass = 2000.0f;        // kg
constexpr float kSuspensionDistance = 0.05f;   // m: traffic cars barely need travel
constexpr float kWheelMass = 2000.0f;          // kg
// The collider is a little smaller than the tyre mesh, so the tyre sinks slightly into the
// road instead of floating over it.
constexpr float kRadiusShare = 0.92f;
constexpr const char* kColliderSuffix = "-WheelCollider";
constexpr std::size_t kWheelCount = 4;

// The transform fields in list order (front right, front left, rear right, rear left),
// with the model's names for them.
struct WheelSlot {
    const char* name;
    engine::Transform* CarWheelsTransform::*field;
};
constexpr WheelSlot kSlots[kWheelCount] = {
    {"WheelFR", &CarWheelsTransform::WheelFR},
    {"WheelFL", &CarWheelsTransform::WheelFL},
    {"WheelRR", &CarWheelsTransform::WheelRR},
    {"WheelRL", &CarWheelsTransform::WheelRL},
};
}  // namespace

void CarWheelsTransform::Reflect(engine::Reflector<CarWheelsTransform>& r) {
    r.field("WheelFR", &CarWheelsTransform::WheelFR);
    r.field("WheelFL", &CarWheelsTransform::WheelFL);
    r.field("WheelRR", &CarWheelsTransform::WheelRR);
    r.field("WheelRL", &CarWheelsTransform::WheelRL);
}

void CarWheels::Reflect(engine::Reflector<CarWheels>& r) {
    r.field("wheelsTransforms", &CarWheels::wheelsTransforms);
    r.field("wheel", &CarWheels::wheel);
    r.field("WheelColliders", &CarWheels::WheelColliders);
    r.field("useCustomCenterOfMass", &CarWheels::useCustomCenterOfMass);
    r.field("centerOfMassOffset", &CarWheels::centerOfMassOffset);
    r.operation("Configure", &CarWheels::Configure);
}

void CarWheels::RefillWheels() {
    wheel.resize(kWheelCount);
    for (std::size_t i = 0; i < kWheelCount; ++i) wheel[i] = wheelsTransforms.*kSlots[i].field;
}

void CarWheels::OnStart() {
    if (!useCustomCenterOfMass) return;
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->setCenterOfMass(centerOfMassOffset);
    } else {
        engine::Log::Warning("car '{}': no rigid body to give the centre of mass to", gameObject().name());
    }
}

void CarWheels::OnFrame() {
    RefillWheels();
    const std::size_t n = std::min(WheelColliders.size(), wheel.size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::WheelCollider* collider = WheelColliders[i];
        engine::Transform* mesh = wheel[i];
        if (!collider || !mesh) continue;
        engine::Vec3 position;
        engine::Quat rotation;
        collider->GetWorldPose(position, rotation);
        mesh->SetPositionAndRotation(position, rotation);
    }
}

void CarWheels::Configure() {
    engine::GameObject& car = gameObject();
    engine::Transform& root = transform();
    car.setTag(kCarTag);
    car.setLayer(kCarLayer);

    // Wheels not set by hand: the first object of the wheel's name anywhere below this car.
    // The search runs over the whole scene, so the root test keeps it off other cars' wheels.
    for (const WheelSlot& slot : kSlots) {
        engine::Transform*& field = wheelsTransforms.*slot.field;
        if (engine::Object::IsAlive(field)) continue;
        field = nullptr;
        for (engine::GameObject* o : engine::AllObjects()) {
            engine::Transform* parent = o->transform().parent();
            if (o->name() == slot.name && parent && &parent->root() == &root) {
                field = &o->transform();
                break;
            }
        }
    }

    auto* body = car.GetComponent<engine::RigidBody>();
    if (!body) body = &car.AddComponent<engine::RigidBody>();
    if (body->mass() < kMinBodyMass) body->setMass(kMinBodyMass);
    body->setInterpolation(engine::Interpolation::Interpolate);

    if (!car.GetComponent<engine::CarMove>()) car.AddComponent<engine::CarMove>();

    RefillWheels();
    WheelColliders.assign(kWheelCount, nullptr);
    for (std::size_t i = 0; i < kWheelCount; ++i) {
        engine::Transform* mesh = wheel[i];
        if (!mesh) {
            engine::Log::Warning("car '{}': no wheel '{}'; it gets no wheel collider", car.name(), kSlots[i].name);
            continue;
        }
        const std::string name = mesh->gameObject().name() + kColliderSuffix;
        // Every earlier collider of this wheel goes, so running this again replaces them.
        std::vector<engine::GameObject*> old;
        for (engine::Transform* child : root.children())
            if (child->gameObject().name() == name) old.push_back(&child->gameObject());
        for (engine::GameObject* o : old) engine::DestroyNow(o);

        engine::GameObject& holder = engine::GameObject::Create(name, &root);
        holder.transform().SetPositionAndRotation(mesh->position(), root.rotation());
        auto& collider = holder.AddComponent<engine::WheelCollider>();
        collider.setSuspensionDistance(kSuspensionDistance);
        const auto* renderer = mesh->GetComponent<engine::MeshRenderer>();
        if (renderer && renderer->mesh) {
            collider.setRadius(renderer->mesh->bounds().size().z * mesh->localScale().z * 0.5f * kRadiusShare);
        } else {
            engine::Log::Warning("car '{}': wheel '{}' has no mesh to size its collider by; radius {} m kept",
                                 car.name(), mesh->gameObject().name(), collider.radius());
        }
        collider.setMass(kWheelMass);
        WheelColliders[i] = &collider;
    }
}

ENGINE_REGISTER_TYPE(CarWheels)
