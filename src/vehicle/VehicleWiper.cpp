/*
 * Looks up a vehicle's wiper parts by name, stores them and moves the assembly to the front of the
 * body box; on creation it switches the sound object off. A part that is not found leaves its
 * field as it was.
 */
#include "vehicle/VehicleWiper.h"

#include "engine/app/Log.h"
#include "engine/math/Bounds.h"
#include "engine/scene/GameObject.h"
#include "vehicle/RigParts.h"

namespace {
constexpr float kAssemblyHeight = 1.0f;   // metres above the ground
}

void VehicleWiper::Reflect(engine::Reflector<VehicleWiper>& r) {
    r.field("Wiper", &VehicleWiper::Wiper);
    r.field("WiperKiri", &VehicleWiper::WiperKiri);
    r.field("WiperKanan", &VehicleWiper::WiperKanan);
    r.field("SuaraWiper", &VehicleWiper::SuaraWiper);
    r.operation("Generate", &VehicleWiper::Generate);
}

void VehicleWiper::Generate() {
    if (engine::GameObject* assembly = RigParts::Find("Wiper")) {
        Wiper = assembly;
        engine::Bounds box;
        if (RigParts::BodyBox(gameObject(), box)) {
            // Extents are half sizes, so centre plus extents is the front face: centre z 0.5 and
            // extents z 4 give (0, 1, 4.5).
            assembly->transform().setPosition({0, kAssemblyHeight, box.center.z + box.extents.z});
        } else {
            // Only the placing is skipped; the Wiper reference is already stored.
            engine::Log::Warning("vehicle '{}': no box collider to place the wiper by; it stays where it is",
                                 gameObject().name());
        }
    }
    if (engine::GameObject* left = RigParts::Find("wiper-kiri")) WiperKiri = left;
    if (engine::GameObject* right = RigParts::Find("wiper-kanan")) WiperKanan = right;
    if (engine::GameObject* sound = RigParts::Find("wiper_Suara")) SuaraWiper = sound;
}

void VehicleWiper::OnCreate() {
    // The wipers start parked and silent.
    if (SuaraWiper) SuaraWiper->SetActive(false);
}

ENGINE_REGISTER_TYPE(VehicleWiper)
