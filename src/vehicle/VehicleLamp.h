// The lamps of a drivable vehicle: the glass meshes whose material shows a lamp's state,
// the light objects that throw the beams, and the materials the cockpit switches between.
// Generate fills the references from the model's part names while the template is
// assembled; at run time the component only puts the lights out when the vehicle is made.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

class VehicleLamp : public engine::Behaviour {
public:
    // Headlights on: one flag for the whole drive, kept by the cockpit.
    static inline bool LampuOn = false;

    // Lamp glass ("Lampu_Depan", "Lampu_Belakang", "Lampu_Reting_Kanan", "Lampu_Reting_Kiri").
    engine::MeshRenderer* LampuDepan = nullptr;
    engine::MeshRenderer* LampuBelakang = nullptr;
    engine::MeshRenderer* LampuRetingKanan = nullptr;
    engine::MeshRenderer* LampuRetingKiri = nullptr;
    // Second meshes switched with the ones above, and the strobe meshes; "Dummy" on models
    // without them.
    engine::MeshRenderer* LampuBelakangG = nullptr;
    engine::MeshRenderer* LampuRetingKananG = nullptr;
    engine::MeshRenderer* LampuRetingKiriG = nullptr;
    engine::MeshRenderer* StroboLamp = nullptr;
    engine::MeshRenderer* StroboList = nullptr;

    // Light objects: low beam, rear glow, high beam, turn signal.
    engine::GameObject* LampuNyalaDepan = nullptr;
    engine::GameObject* LampuNyalaBelakang = nullptr;
    engine::GameObject* LampuJauh = nullptr;
    engine::GameObject* Reting = nullptr;

    // Set on the template.
    engine::Material* LampuMati = nullptr;       // lamp off
    engine::Material* LampuKuning = nullptr;     // lit turn signal
    engine::Material* LampuMerah = nullptr;      // lit tail / brake lamp
    engine::Material* LampuPutih = nullptr;      // lit headlamp and reverse lamp
    engine::Material* LampuStroboOff = nullptr;
    engine::Material* LampuStroboOn = nullptr;

    static void Reflect(engine::Reflector<VehicleLamp>& r);

    // Authoring: finds the lamp parts by name and places the light objects just outside the
    // front and rear faces of the body collider. The template stands at the origin facing
    // +z while it is assembled, so the places are world coordinates.
    void Generate();

protected:
    void OnCreate() override;
    bool ticks() const override { return false; }
};
