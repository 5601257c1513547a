/*
 * Edits the lean of four wheels and a ride height from three sliders. TakeVehicle finds the
 * vehicle, the index its values are stored under and the values themselves, and loads the sliders
 * from them; after that OnFrame reads the sliders and poses the vehicle from them through Pose.
 * The sliders alone hold edits not yet saved, so taking a vehicle again replaces them with what is
 * stored, and SaveCamber reads the sliders, not the vehicle.
 */
#include "menu/CamberManager.h"

#include "core/StoreKeys.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"
#include "menu/OnShow.h"
#include "menu/VehicleCamber.h"

#include <fmt/format.h>

ENGINE_REGISTER_TYPE(CamberManager)

namespace {

// A slider that is not bound counts as 0, both in the live pose and in what SaveCamber stores.
float ValueOf(const engine::Slider* s) { return s ? s->value() : 0.0f; }

void SetText(engine::Text* t, std::string text) {
    if (t) t->text = std::move(text);
}

}  // namespace

void CamberManager::Reflect(engine::Reflector<CamberManager>& r) {
    r.field("menuManager", &CamberManager::menuManager);
    r.field("player", &CamberManager::player);
    r.field("carID", &CamberManager::carID);
    r.field("airSusSlider", &CamberManager::airSusSlider);
    r.field("frontChamberSlider", &CamberManager::frontChamberSlider);
    r.field("rearChamberSlider", &CamberManager::rearChamberSlider);
    r.field("airSusValueText", &CamberManager::airSusValueText);
    r.field("frontValueText", &CamberManager::frontValueText);
    r.field("rearValueText", &CamberManager::rearValueText);
    r.field("AirSus", &CamberManager::AirSus);
    r.field("WheelFL", &CamberManager::WheelFL);
    r.field("WheelFR", &CamberManager::WheelFR);
    r.field("WheelRL", &CamberManager::WheelRL);
    r.field("WheelRR", &CamberManager::WheelRR);
    r.field("vehicleCamber", &CamberManager::vehicleCamber);
    r.operation("SaveCamber", &CamberManager::SaveCamber);
}

void CamberManager::OnEnable() { TakeVehicle(); }

void CamberManager::TakeVehicle() {
    player = VehicleOnShow();
    vehicleCamber = player ? player->GetComponent<VehicleCamber>() : nullptr;
    // The vehicle's own index keys its values (it is the menu's ID for the vehicle on show).
    if (vehicleCamber) carID = vehicleCamber->carID;
    else if (menuManager) carID = menuManager->ID;
    if (vehicleCamber) {
        AirSus = vehicleCamber->AirSus;
        WheelFL = vehicleCamber->WheelFL;
        WheelFR = vehicleCamber->WheelFR;
        WheelRL = vehicleCamber->WheelRL;
        WheelRR = vehicleCamber->WheelRR;
    }
    const auto& store = engine::SettingsStore::Instance();
    using W = StoreKeys::Wheel;
    const float fl = store.GetFloat(StoreKeys::CamberKey(W::FL, carID));
    const float fr = store.GetFloat(StoreKeys::CamberKey(W::FR, carID));
    const float rl = store.GetFloat(StoreKeys::CamberKey(W::RL, carID));
    const float rr = store.GetFloat(StoreKeys::CamberKey(W::RR, carID));
    const float height = store.GetFloat(StoreKeys::AirSusKey(carID));
    if (airSusSlider) airSusSlider->SetValueWithoutNotify(height);
    // The left wheel's value stands for its axle, since SaveCamber stores the right one as its
    // negative. Setting it without notice keeps loading from counting as an edit.
    if (frontChamberSlider) frontChamberSlider->SetValueWithoutNotify(fl);
    if (rearChamberSlider) rearChamberSlider->SetValueWithoutNotify(rl);
    Pose(fl, fr, rl, rr, height);
    ShowValues();
}

void CamberManager::Pose(float fl, float fr, float rl, float rr, float height) {
    if (vehicleCamber) {
        vehicleCamber->CamberFL = fl;
        vehicleCamber->CamberFR = fr;
        vehicleCamber->CamberRL = rl;
        vehicleCamber->CamberRR = rr;
        vehicleCamber->AirSusValue = height;
        vehicleCamber->Apply();
        return;
    }
    // No camber component: the scene's own parts, set outright.
    const std::pair<engine::GameObject*, float> wheels[] = {{WheelFL, fl}, {WheelFR, fr}, {WheelRL, rl}, {WheelRR, rr}};
    // Only the z angle and the y position carry a value. The other components are written as 0, so
    // nothing of the part's earlier rotation or offset is kept.
    for (const auto& [wheel, lean] : wheels)
        if (wheel) wheel->transform().setLocalEulerAngles({0, 0, lean});
    if (AirSus) AirSus->transform().setLocalPosition({0, height, 0});
}

void CamberManager::OnFrame() {
    // Checked before the sliders are read: they still hold the former vehicle's values, which
    // would otherwise be put on the new one and replace its stored pose.
    if (VehicleOnShow() != player) TakeVehicle();
    const float f = ValueOf(frontChamberSlider), r = ValueOf(rearChamberSlider), h = ValueOf(airSusSlider);
    // The right wheel turns the opposite way about its z axis, so the pair mirrors: a front slider
    // at 3 poses FL at 3 and FR at -3.
    Pose(f, -f, r, -r, h);
    ShowValues();
}

void CamberManager::ShowValues() {
    SetText(frontValueText, fmt::format("{:+.1f}°", ValueOf(frontChamberSlider)));
    SetText(rearValueText, fmt::format("{:+.1f}°", ValueOf(rearChamberSlider)));
    // The height is kept in metres and shown in millimetres: 0.05 reads "+50 mm".
    SetText(airSusValueText, fmt::format("{:+.0f} mm", ValueOf(airSusSlider) * 1000.0f));
}

void CamberManager::SaveCamber() {
    const float f = ValueOf(frontChamberSlider), r = ValueOf(rearChamberSlider), h = ValueOf(airSusSlider);
    auto& store = engine::SettingsStore::Instance();
    using W = StoreKeys::Wheel;
    // These are the keys TakeVehicle reads, with the signs OnFrame poses, so a saved vehicle comes
    // back as it was shown.
    store.SetFloat(StoreKeys::CamberKey(W::FL, carID), f);
    store.SetFloat(StoreKeys::CamberKey(W::FR, carID), -f);
    store.SetFloat(StoreKeys::CamberKey(W::RL, carID), r);
    store.SetFloat(StoreKeys::CamberKey(W::RR, carID), -r);
    store.SetFloat(StoreKeys::AirSusKey(carID), h);
}
