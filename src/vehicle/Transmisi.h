// The on-screen automatic gear selector (P, R, N, D) with the handbrake toggle and its two
// warning pop-ups. It shifts nothing inside the vehicle: each position shows one of three
// control objects (Maju in D, Mundur in R, Netral in P and N), and the accelerator on the
// visible one decides the direction. In P, or with the handbrake engaged, it holds the
// player vehicle by writing the vehicle controller's handbrake input itself.
//
// The driving input pipeline writes the same input every physics step, so the hold is
// written in every physics step as well as every frame, and HandbrakeHold tells the
// pipeline what to hand the vehicle instead of its own value while the hold is on: that
// way the hold is what the vehicle brakes with in each step, whatever order the
// components tick in.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <optional>

namespace engine {
class GameObject;
class Image;
class VehicleController;
}  // namespace engine

class Transmisi : public engine::Behaviour {
public:
    engine::Image* IndParkir = nullptr;             // parking-brake lamp on the dashboard
    engine::GameObject* warningGear = nullptr;      // gear warning pop-up
    engine::GameObject* warningBrake = nullptr;     // handbrake warning pop-up
    engine::GameObject* handBrake = nullptr;        // handbrake button, with an image
    // Selector positions, each with an image ("perseneleng": the gear lever, spelled so).
    engine::GameObject* persenelengP = nullptr;
    engine::GameObject* persenelengR = nullptr;
    engine::GameObject* persenelengN = nullptr;
    engine::GameObject* persenelengD = nullptr;
    engine::GameObject* Maju = nullptr;             // forward controls, shown in D
    engine::GameObject* Mundur = nullptr;           // reverse controls, shown in R
    engine::GameObject* Netral = nullptr;           // no accelerator, shown in P and N

    // Handbrake input while held: P alone, and the handbrake (which wins over P).
    static constexpr float kParkHold = 0.8f;
    static constexpr float kHandbrakeHold = 1.0f;

    static void Reflect(engine::Reflector<Transmisi>& r);

    // Button handlers.
    void buttonP();
    void buttonR();
    void buttonN();
    void buttonD();
    void tombolHandbrake();
    void tombolWarningHandbrake();
    void showWarningGear();

    // The handbrake input this selector holds on its vehicle now, or none.
    std::optional<float> hold() const;
    // The hold an enabled selector puts on `vehicle`, or none: the input pipeline hands
    // this to the vehicle instead of its own handbrake value.
    static std::optional<float> HandbrakeHold(const engine::VehicleController& vehicle);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    // The hold is an input too: written before the vehicle steps.
    int physicsStepOrder() const override { return engine::PhysicsStepOrder::kInput; }
    void OnFrame() override;

private:
    enum class Posisi { P, R, N, D };
    void Select(Posisi posisi);
    void ApplyHold();

    engine::GameObject* player_ = nullptr;
    engine::VehicleController* vehicle_ = nullptr;
    bool RemStatus = false;     // P selected
    bool isHandbrake = false;   // handbrake engaged
};
