// The fuel gauge of the driving HUD (the drive controller's `fuelSystem`): the tank, its
// consumption with engine speed, the level texts, the low-fuel alarm and blinking gauge, the
// fuel-limit offers, and the empty-tank hold.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class GameObject;
class SoundSource;
class Text;
}  // namespace engine

class Blinker;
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
    Blinker* blinker = nullptr; // flashes the level while low; on start, the one on fuelTxt's object or above

    // Tank levels at which the gauge reacts: the low-fuel warning at or below kLow, the
    // fuel-limit offer at or below kFirstOffer and again at or below kSecondOffer.
    static constexpr float kLow = 25;
    static constexpr float kFirstOffer = 140;
    static constexpr float kSecondOffer = 20;

    // Units per second the engine burns at the doubled engine speed `r` (|2 × rpm|): idling
    // and cruising up to 2000, a working engine up to 4000, a racing one above. The exact
    // gaps 0, 2000 and 4000 burn nothing.
    static float ConsumptionRate(float r);
    // The level as the gauge writes it: rounded to a whole unit, at least three digits.
    static std::string LevelText(float level);

    static void Reflect(engine::Reflector<FuelSystem>& r);

    void resetFuel();           // a full tank
    void freeUnlimitedFuel();   // the ad's reward: full and frozen for the rest of the drive
    void TombolFuelUnlimited();         // opens the unlimited-fuel offer
    void TombolCancelFuelUnlimited();   // closes it
    // True while the tank is empty and the controls are held.
    bool emptyHold() const { return empty_; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Warning(bool low);   // the alarm, the red icon and the blinking level on or off
    void ReleaseHold();       // the empty-tank panel away, the controls back

    bool empty_ = false;
};
