#include "vehicle/VehicleLamp.h"

#include "engine/app/Log.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "vehicle/RigParts.h"

namespace {
// Beams sit this far beyond the body's front and rear faces (metres), so the lamp glass
// does not shadow them; the high beam a little further out than the low beam.
constexpr float kLowBeamAhead = 0.1f;
constexpr float kHighBeamAhead = 0.2f;
constexpr float kGlowBehind = 0.1f;
// Heights above the ground (metres) of the front beams and of the rear glow.
constexpr float kFrontLightHeight = 1.0f;
constexpr float kRearGlowHeight = 0.8f;

struct RendererPart {
    const char* name;
    engine::MeshRenderer* VehicleLamp::*field;
};
}  // namespace

void VehicleLamp::Reflect(engine::Reflector<VehicleLamp>& r) {
    r.field("LampuDepan", &VehicleLamp::LampuDepan);
    r.field("LampuBelakang", &VehicleLamp::LampuBelakang);
    r.field("LampuRetingKanan", &VehicleLamp::LampuRetingKanan);
    r.field("LampuRetingKiri", &VehicleLamp::LampuRetingKiri);
    r.field("LampuBelakangG", &VehicleLamp::LampuBelakangG);
    r.field("LampuRetingKananG", &VehicleLamp::LampuRetingKananG);
    r.field("LampuRetingKiriG", &VehicleLamp::LampuRetingKiriG);
    r.field("StroboLamp", &VehicleLamp::StroboLamp);
    r.field("StroboList", &VehicleLamp::StroboList);
    r.field("LampuNyalaDepan", &VehicleLamp::LampuNyalaDepan);
    r.field("LampuNyalaBelakang", &VehicleLamp::LampuNyalaBelakang);
    r.field("LampuJauh", &VehicleLamp::LampuJauh);
    r.field("Reting", &VehicleLamp::Reting);
    r.field("LampuMati", &VehicleLamp::LampuMati);
    r.field("LampuKuning", &VehicleLamp::LampuKuning);
    r.field("LampuMerah", &VehicleLamp::LampuMerah);
    r.field("LampuPutih", &VehicleLamp::LampuPutih);
    r.field("LampuStroboOff", &VehicleLamp::LampuStroboOff);
    r.field("LampuStroboOn", &VehicleLamp::LampuStroboOn);
    r.operation("Generate", &VehicleLamp::Generate);
}

void VehicleLamp::Generate() {
    // Every model has these; one that lacks a part keeps whatever was set by hand.
    static constexpr RendererPart kMain[] = {
        {"Lampu_Belakang", &VehicleLamp::LampuBelakang},
        {"Lampu_Depan", &VehicleLamp::LampuDepan},
        {"Lampu_Reting_Kanan", &VehicleLamp::LampuRetingKanan},
        {"Lampu_Reting_Kiri", &VehicleLamp::LampuRetingKiri},
    };
    for (const RendererPart& p : kMain) {
        if (engine::GameObject* part = RigParts::Find(p.name)) this->*p.field = part->GetComponent<engine::MeshRenderer>();
    }

    // Optional meshes: the cockpit switches them unconditionally, so a model without one
    // gets the dummy's renderer.
    static constexpr RendererPart kOptional[] = {
        {"LampuBelakangG", &VehicleLamp::LampuBelakangG},
        {"LampuRetingKananG", &VehicleLamp::LampuRetingKananG},
        {"LampuRetingKiriG", &VehicleLamp::LampuRetingKiriG},
        {"StroboLamp", &VehicleLamp::StroboLamp},
        {"StroboList", &VehicleLamp::StroboList},
    };
    for (const RendererPart& p : kOptional) {
        if (engine::GameObject* part = RigParts::FindOrDummy(p.name, gameObject()))
            this->*p.field = part->GetComponent<engine::MeshRenderer>();
    }

    engine::Bounds box;
    const bool hasBox = RigParts::BodyBox(gameObject(), box);
    const float zFront = box.center.z + box.extents.z;
    const float zRear = box.center.z - box.extents.z;
    auto place = [&](engine::GameObject* light, engine::Vec3 at) {
        if (hasBox) {
            light->transform().setPosition(at);
        } else {
            engine::Log::Warning("vehicle '{}': no box collider to place '{}' by; it stays where it is",
                                 gameObject().name(), light->name());
        }
    };
    if (engine::GameObject* beam = RigParts::Find("LampuDepan")) {
        LampuNyalaDepan = beam;
        place(beam, {0, kFrontLightHeight, zFront + kLowBeamAhead});
    }
    if (engine::GameObject* glow = RigParts::Find("LampuBelakang")) {
        LampuNyalaBelakang = glow;
        place(glow, {0, kRearGlowHeight, zRear - kGlowBehind});
    }
    if (engine::GameObject* high = RigParts::Find("LampuJauh")) {
        LampuJauh = high;
        place(high, {0, kFrontLightHeight, zFront + kHighBeamAhead});
    }
    if (engine::GameObject* signal = RigParts::Find("Reting")) Reting = signal;
}

void VehicleLamp::OnCreate() {
    // A vehicle starts with every light out; the cockpit switches them on.
    for (engine::GameObject* light : {LampuNyalaDepan, LampuNyalaBelakang, LampuJauh, Reting}) {
        if (light) light->SetActive(false);
    }
}

ENGINE_REGISTER_TYPE(VehicleLamp)
