// The fuel gauge of the driving HUD (the drive controller's `fuelSystem`): the tank, its
// consumption with engine speed, the level texts, the low-fuel alarm and blinking gauge, the
// fuel-limit offers, and the empty-tank hold.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class SoundSource;
class Text;
}  // namespace engine

class VehicleSound;

class FuelSystem : public engine::Behaviour {
public:
    engine::GameObject* player = nullptr;          // the player's vehicle, found on start
    VehicleSound* vehicleAudio = nullptr;          // its engine speed
    engine::GameObject* PanelKontrol = nullptr;    // the driving controls
    engine::GameObject* PanelFuelEmpty = nullptr;  // empty tank
    engine::GameObject* PanelFuelLimit = nullptr;  // the fuel-limit offer with its countdown
    engine::GameObject* PanelFuelUnlimited = nullptr;   // the unlimited-fuel offer
    engine::Text* fuelTxt = nullptr;               // the level on the gauge (carries a Blinker)
    engine::Text* fuelSisa = nullptr;              // the level remaining ("sisa")
    engine::GameObject* fuelIcon = nullptr;        // red while low
    engine::GameObject* fuelText = nullptr;        // the level display, hidden with unlimited fuel
    engine::GameObject* fuelUnlimitedIcon = nullptr;
    engine::GameObject* ButtonFuelUnlimited = nullptr;
    float current = 0;          // fuel in the tank
    float kapasitas = 150;      // tank capacity ("kapasitas")
    float currentRPM = 0;       // the engine-speed reading used last
    bool adsSatu = false;       // the fuel-limit panel has shown at the first threshold ("satu": one)
    bool adsDua = false;        // ... at the second ("dua": two)
    bool unlimited = false;     // unlimited fuel granted
    engine::SoundSource* audioSource = nullptr;    // the low-fuel alarm
    bool notification = false;  // low-fuel warning on

    static void Reflect(engine::Reflector<FuelSystem>& r);

    void resetFuel();           // a full tank
    void freeUnlimitedFuel();   // the ad's reward: full and frozen for the rest of the drive
    void TombolFuelUnlimited();         // opens the unlimited-fuel offer
    void TombolCancelFuelUnlimited();   // closes it

protected:
    void OnStart() override;
    void OnFrame() override;
};
