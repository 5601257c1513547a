// The driving controls of the HUD, all under "PanelKontrol" (hidden by the finish, faded by
// the hide key):
//
//   bottom left    the steering wheel, or the two steering buttons in "Tombol" mode
//   top centre     speedometer and rev counter under the bar, the dashboard lamps above them
//   right          the minimap under the bar (play_mirrors.cpp), the context buttons under it
//   bottom right   gear selector P R N D, handbrake, brake and the pedal of the gear
//   hidden         the gear and handbrake warnings, the context buttons
//
// The middle of the screen below the gauges (kClearCentre) holds none of them: the chase
// camera shows the vehicle there and the driver's seat the turning cab wheel.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "vehicle/KeyboardDriving.h"
#include "vehicle/Setir.h"
#include "vehicle/SpeedoMeter.h"
#include "vehicle/Transmisi.h"

#include <string>

using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::Vec2;

namespace world {
namespace {

// Bottom left: the wheel, or the steering buttons (PilihKemudi shows the panel of the stored mode).
Setir& SteeringControls(GameObject& controls, GameObject& input, GameManager& gm, const HudPictures& pics) {
    GameObject& wheelPanel = ui::At("KontrolSetir", controls, {24, 16}, {320, 320});
    gm.KontrolSetir = &wheelPanel;
    // Pivot at the centre: the image turns about its pivot, and a wheel turned about a
    // corner swings off the screen.
    GameObject& wheelImage = ui::Rect("Setir", wheelPanel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {160, 160}, {300, 300});
    auto& wheelPicture = ui::Fill(wheelImage, Color::White(), pics.wheel);
    wheelImage.AddComponent<engine::EventTrigger>();
    wheelImage.AddComponent<engine::PanelGroup>();
    auto& setir = wheelPanel.AddComponent<Setir>();
    setir.setir = &wheelPicture;

    GameObject& buttonPanel = ui::At("KontrolTombol", controls, {24, 24}, {340, 150});
    gm.KontrolTombol = &buttonPanel;
    ui::HoldButton("TombolKiri", buttonPanel, {0, 0}, {150, 150}, pics.key, "\u2190", 64, &input,
                   "GameInput.VehicleSteer", "-1", "0");
    ui::HoldButton("TombolKanan", buttonPanel, {180, 0}, {150, 150}, pics.key, "\u2192", 64, &input,
                   "GameInput.VehicleSteer", "1", "0");
    buttonPanel.SetActive(false);
    return setir;
}

// Under the top bar in the middle, between the cockpit keys and the gear selector: the
// speedometer and the rev counter with their needles, gear and rpm texts, where a cab's
// instruments sit. The top right corner is the minimap's.
void Gauges(GameObject& controls, const HudPictures& pics) {
    constexpr float kFace = 120;
    GameObject& dash = ui::At("Dashboard", controls, {556, 440}, {2 * kFace + 8, kFace});
    auto& speedo = dash.AddComponent<SpeedoMeter>();
    const auto gauge = [&](const char* name, float x, const char* caption) -> GameObject& {
        GameObject& face = ui::At(name, dash, {x, 0}, {kFace, kFace});
        ui::Fill(face, Color::White(), pics.gauge).raycastTarget = false;
        ui::Label(ui::Rect("Caption", face, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -29}, {90, 18}), caption, 12,
                  TextAlignment::MiddleCenter, false);
        return face;
    };
    GameObject& speedFace = gauge("Speedometer", 0, "km/j");
    GameObject& revFace = gauge("RevCounter", kFace + 8, "rpm");
    // Needles stand on the face's centre, pointing up at no turn; the meter turns them about z.
    const auto needle = [&](GameObject& face) -> GameObject& {
        GameObject& n = ui::Rect("Needle", face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.08f}, {0, 0}, {7, 54});
        ui::Fill(n, Color::White(), pics.needle).raycastTarget = false;
        n.transform().setLocalEulerAngles({0, 0, SpeedoMeter::kSpeedStartAngle});
        return n;
    };
    speedo.needleSpeed = &needle(speedFace);
    speedo.needleRPM = &needle(revFace);
    speedo.needleRPM->transform().setLocalEulerAngles({0, 0, SpeedoMeter::kRevStartAngle});
    speedo.GearText = &ui::Label(ui::Rect("Gear", revFace, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 31}, {60, 26}), "0", 22,
                                 TextAlignment::MiddleCenter, true, "Text");
    speedo.RPMText = &ui::Label(ui::Rect("Rpm", revFace, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {100, 18}), "0", 12,
                                TextAlignment::MiddleCenter, false, "Text");
}

// The dashboard lamps, a row over the gauges just under the top bar: turn arrows at the
// ends, headlamp, high beam and parking brake between. Returns the parking-brake lamp, which the
// gear selector lights.
engine::Image& DashboardLamps(GameObject& controls, GameManager& gm, const HudPictures& pics) {
    constexpr float kStep = 52;
    GameObject& lamps = ui::At("Indikator", controls, {556, 568}, {4 * kStep + 40, 40});
    const Color idle{0.5f, 0.52f, 0.56f, 0.8f};   // indicators out
    const auto indicator = [&](const char* name, float x, engine::Texture* picture) -> engine::Image& {
        engine::Image& i = ui::Fill(ui::At(name, lamps, {x, 0}, {40, 40}), idle, picture);
        i.raycastTarget = false;
        return i;
    };
    gm.IndRetingKiri = &indicator("IndRetingKiri", 0, pics.left);
    gm.IndLampu = &indicator("IndLampu", kStep, pics.lamp);
    gm.IndLampuJauh = &indicator("IndLampuJauh", 2 * kStep, pics.beam);
    // Tinted white while the handbrake is released (the selector's colour), red when engaged.
    engine::Image& parkir = indicator("IndParkir", 3 * kStep, pics.parking);
    parkir.color = Color::White();
    gm.IndRetingKanan = &indicator("IndRetingKanan", 4 * kStep, pics.right);
    return parkir;
}

// Bottom right: gear selector, handbrake, brake and the pedal of the gear; and the two
// warnings the selector shows.
Transmisi& GearsAndPedals(GameObject& controls, GameObject& input, engine::Image& parkir, const HudPictures& pics) {
    GameObject& gearPanel = ui::At("Transmisi", controls, {872, 16}, {88, 480});
    auto& gears = gearPanel.AddComponent<Transmisi>();
    GameObject* positions[4] = {};
    const char* gearNames[4] = {"P", "R", "N", "D"};
    const char* gearOps[4] = {"Transmisi.buttonP", "Transmisi.buttonR", "Transmisi.buttonN", "Transmisi.buttonD"};
    for (int i = 0; i < 4; ++i) {
        // P at the top, D nearest the thumb.
        positions[i] = &ui::KeyButton(std::string("Persneling") + gearNames[i], gearPanel,
                                      {0, 392.0f - 96.0f * static_cast<float>(i)}, {88, 88}, pics.key, gearNames[i], 40,
                                      &gearPanel, gearOps[i]);
        positions[i]->GetComponent<engine::Image>()->color = i == 3 ? ui::kAccent : Color::White();   // starts in D
    }
    gears.persenelengP = positions[0];
    gears.persenelengR = positions[1];
    gears.persenelengN = positions[2];
    gears.persenelengD = positions[3];
    gears.handBrake = &ui::KeyButton("HandBrake", gearPanel, {0, 0}, {88, 88}, pics.key, "REM\nTANGAN", 15, &gearPanel,
                                     "Transmisi.tombolHandbrake");
    gears.IndParkir = &parkir;

    GameObject& pedals = ui::At("Pedals", controls, {980, 16}, {276, 210});
    ui::HoldButton("Rem", pedals, {0, 0}, {130, 170}, pics.key, "REM", 28, &input, "GameInput.VehicleBrake", "1", "0");
    GameObject& maju = ui::At("Maju", pedals, {146, 0}, {130, 210});
    GameObject& gas = ui::HoldButton("Gas", maju, {0, 0}, {130, 210}, pics.key, "GAS", 28, &input,
                                     "GameInput.VehicleAccel", "1", "0");
    // Pressing the gas with the handbrake on shows its warning.
    gas.GetComponent<engine::EventTrigger>()->entries.push_back(
        {engine::PointerEventType::Down, &gearPanel, "Transmisi.tombolWarningHandbrake", ""});
    GameObject& mundur = ui::At("Mundur", pedals, {146, 0}, {130, 210});
    ui::HoldButton("GasMundur", mundur, {0, 0}, {130, 210}, pics.key, "MUNDUR", 21, &input, "GameInput.VehicleAccel",
                   "-1", "0")
        .GetComponent<engine::EventTrigger>()
        ->entries.push_back({engine::PointerEventType::Down, &gearPanel, "Transmisi.tombolWarningHandbrake", ""});
    mundur.SetActive(false);
    // In N the pedal is greyed and only says why it does nothing.
    GameObject& netral = ui::At("Netral", pedals, {146, 0}, {130, 210});
    GameObject& idlePedal = ui::At("GasNetral", netral, {0, 0}, {130, 210});
    ui::Fill(idlePedal, {1, 1, 1, 0.45f}, pics.key);
    idlePedal.AddComponent<engine::EventTrigger>().entries.push_back(
        {engine::PointerEventType::Down, &gearPanel, "Transmisi.showWarningGear", ""});
    ui::Label(idlePedal, "GAS", 28).color = {1, 1, 1, 0.5f};
    netral.SetActive(false);
    gears.Maju = &maju;
    gears.Mundur = &mundur;
    gears.Netral = &netral;
    // Between the cockpit keys (right edge 388 above their first row), the gear selector (P
    // from x 872, up to 496) and the context buttons (from x 980), over the gauges and the
    // mirror strip, not over a control.
    gears.warningGear = &ui::Warning("WarningGear", controls, {404, 502}, {560, 52}, "Pilih gigi D atau R untuk jalan");
    gears.warningBrake = &ui::Warning("WarningBrake", controls, {404, 444}, {456, 52}, "Rem tangan masih aktif");
    return gears;
}

// Shown while the vehicle is in reach of a stop, cargo, ferry or pump: two rows between the
// pedals (to y 226) and the minimap (from y 426).
void ContextButtons(GameObject& controls, GameObject& controller, GameManager& gm, const HudPictures& pics) {
    GameObject& context = ui::At("ContextButtons", controls, {980, 234}, {276, 184});
    gm.ButtonBukaPintu = &ui::KeyButton("ButtonBukaPintu", context, {0, 96}, {130, 88}, pics.key, "Naik", 26,
                                        &controller, "GameManager.AngkutPenumpang");
    gm.ButtonPickup = &ui::KeyButton("ButtonPickup", context, {146, 96}, {130, 88}, pics.key, "Muat", 26, &controller,
                                     "GameManager.PickupBarang");
    gm.ButtonKapal = &ui::KeyButton("ButtonKapal", context, {0, 0}, {130, 88}, pics.key, "Kapal", 26, &controller,
                                    "GameManager.TombolKapalMaju");
    gm.ButtonFuel = &ui::KeyButton("ButtonFuel", context, {146, 0}, {130, 88}, pics.key, "Isi BBM", 24, &controller,
                                   "GameManager.TombolIsiBBM");
    for (GameObject* b : {gm.ButtonBukaPintu, gm.ButtonPickup, gm.ButtonKapal, gm.ButtonFuel}) b->SetActive(false);
    // The ferry's ramp door, beside the ferry key in the cargo key's place (no harbour has a
    // cargo point): shown while the vehicle stands at the door.
    gm.ButtonPintuKapal = &ui::KeyButton("ButtonPintuKapal", context, {146, 96}, {130, 88}, pics.key, "Pintu", 26,
                                         &controller, "GameManager.TombolPintuKapal");
    gm.ButtonPintuKapal->SetActive(false);
}

}  // namespace

void WriteDrivingControls(GameObject& hud, GameObject& input, GameObject& controller, GameManager& gm,
                          const HudPictures& pics) {
    GameObject& controls = ui::Covering("PanelKontrol", hud);
    gm.PanelKontrol = &controls;
    gm.PanelSembunyi = &controls.AddComponent<engine::PanelGroup>();

    Setir& setir = SteeringControls(controls, input, gm, pics);
    Gauges(controls, pics);
    engine::Image& parkir = DashboardLamps(controls, gm, pics);
    Transmisi& gears = GearsAndPedals(controls, input, parkir, pics);

    auto& keyboard = hud.AddComponent<KeyboardDriving>();
    keyboard.transmisi = &gears;
    keyboard.setir = &setir;

    ContextButtons(controls, controller, gm, pics);
    WriteCockpitControls(controls, controller, pics);
}

}  // namespace world
