// The held controls of the driving HUD, touched by a real finger: the two pedals, the brake,
// the steering buttons and the wheel. Whatever happens to a control under the finger (a gear
// change hides the pedal, the finish hides the whole panel, a group greys it out), lifting
// the finger lets it go: no target stays pressed and the wheel does not stay held.
#include "engine/ui/UiScene.h"

#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"
#include "vehicle/Transmisi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using engine::EventTrigger;
using engine::GameObject;
using engine::Vec2;

namespace {

// The HUD's controls as the driving scene lays them out: each pedal and steering button an
// EventTrigger that passes its amount on the down and 0 on the up; the forward and reverse
// pedals under the selector's Maju and Mundur; the wheel image under its panel.
struct Hud {
    explicit Hud(uitest::UiScene& ui) {
        GameObject& inputObject = ui.world.Object("GameInput");
        inputObject.AddComponent<GameInput>();
        controls = &ui.Box("PanelKontrol", {0, 0, 1280, 720});
        controls->AddComponent<engine::PanelGroup>();

        GameObject& gearPanel = ui.Box("Transmisi", {870, 300, 88, 400}, controls);
        gears = &gearPanel.AddComponent<Transmisi>();
        GameObject& pedals = ui.Box("Pedals", {980, 16, 276, 210}, controls);
        gears->Maju = &ui.Box("Maju", {146, 0, 130, 210}, &pedals);
        gears->Mundur = &ui.Box("Mundur", {146, 0, 130, 210}, &pedals);
        gears->Netral = &ui.Box("Netral", {146, 0, 130, 210}, &pedals);
        gas = &Hold(ui, "Gas", {0, 0, 130, 210}, *gears->Maju, inputObject, "GameInput.VehicleAccel", "1");
        reverse = &Hold(ui, "GasMundur", {0, 0, 130, 210}, *gears->Mundur, inputObject, "GameInput.VehicleAccel", "-1");
        brake = &Hold(ui, "Rem", {0, 0, 130, 170}, pedals, inputObject, "GameInput.VehicleBrake", "1");
        GameObject& buttons = ui.Box("KontrolTombol", {24, 360, 340, 150}, controls);
        left = &Hold(ui, "TombolKiri", {0, 0, 150, 150}, buttons, inputObject, "GameInput.VehicleSteer", "-1");
        right = &Hold(ui, "TombolKanan", {180, 0, 150, 150}, buttons, inputObject, "GameInput.VehicleSteer", "1");

        GameObject& wheelPanel = ui.Box("KontrolSetir", {24, 16, 320, 320}, controls);
        wheelImage = &ui.Box("Setir", {10, 10, 300, 300}, &wheelPanel);
        wheelImage->AddComponent<engine::Image>();
        wheelImage->AddComponent<EventTrigger>();
        wheelImage->AddComponent<engine::PanelGroup>();
        wheel = &wheelPanel.AddComponent<Setir>();
        wheel->setir = wheelImage->GetComponent<engine::Image>();
        ui.world.RunFrames(1);   // starts: the wheel registers its handlers
        gears->buttonD();
        ui.world.RunFrames(1);
    }

    static GameObject& Hold(uitest::UiScene& ui, const char* name, engine::Vec4 box, GameObject& parent, GameObject& target,
                            const char* operation, const char* down) {
        GameObject& o = ui.Box(name, box, &parent);
        o.AddComponent<engine::Image>();
        auto& trigger = o.AddComponent<EventTrigger>();
        trigger.entries.push_back({engine::PointerEventType::Down, &target, operation, down});
        trigger.entries.push_back({engine::PointerEventType::Up, &target, operation, "0"});
        return o;
    }

    GameObject* controls = nullptr;
    Transmisi* gears = nullptr;
    GameObject *gas = nullptr, *reverse = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr;
    GameObject* wheelImage = nullptr;
    Setir* wheel = nullptr;
};

TEST(HeldControls, LiftingTheFingerLetsEveryHeldControlGoWhateverHappenedToItMeanwhile) {
    struct Control {
        const char* name;
        std::function<GameObject&(Hud&)> object;
        std::function<void(Hud&)> before;   // gets the control shown
        std::function<float()> value;       // what it holds: a target, or the wheel's angle
        float held;                         // its value while the finger is on it
    };
    const Control controls[] = {
        {"gas pedal", [](Hud& h) -> GameObject& { return *h.gas; }, {}, [] { return GameInput::accelAmount; }, 1},
        {"reverse pedal", [](Hud& h) -> GameObject& { return *h.reverse; }, [](Hud& h) { h.gears->buttonR(); },
         [] { return GameInput::accelAmount; }, -1},
        {"brake", [](Hud& h) -> GameObject& { return *h.brake; }, {}, [] { return GameInput::brakeAmount; }, 1},
        {"left button", [](Hud& h) -> GameObject& { return *h.left; }, {}, [] { return GameInput::steerAmount; }, -1},
        {"right button", [](Hud& h) -> GameObject& { return *h.right; }, {}, [] { return GameInput::steerAmount; }, 1},
        {"wheel", [](Hud& h) -> GameObject& { return *h.wheelImage; }, {}, [] { return Setir::GetInput(); }, 0.2f},
    };
    struct Meanwhile {
        const char* what;
        std::function<void(Hud&, GameObject&)> act;
    };
    const Meanwhile meanwhiles[] = {
        {"nothing", [](Hud&, GameObject&) {}},
        {"the gear changes to N", [](Hud& h, GameObject&) { h.gears->buttonN(); }},
        {"the gear changes to R or D", [](Hud& h, GameObject&) {
             if (h.gears->Maju->activeSelf()) h.gears->buttonR();
             else h.gears->buttonD();
         }},
        {"the control is hidden", [](Hud&, GameObject& o) { o.SetActive(false); }},
        {"the driving panel is hidden (finish)", [](Hud& h, GameObject&) { h.controls->SetActive(false); }},
        {"its trigger is switched off", [](Hud&, GameObject& o) { o.GetComponent<EventTrigger>()->setEnabled(false); }},
        {"the driving panel is greyed out", [](Hud& h, GameObject&) { h.controls->GetComponent<engine::PanelGroup>()->interactable = false; }},
    };
    for (const Control& c : controls) {
        for (const Meanwhile& m : meanwhiles) {
            SCOPED_TRACE(std::string(c.name) + ", " + m.what);
            uitest::UiScene ui;
            Hud hud(ui);
            if (c.before) c.before(hud);
            GameObject& control = c.object(hud);
            ASSERT_TRUE(control.activeInHierarchy());
            // Down just right of the top, then 100 degrees clockwise round the centre: the
            // wheel turns by that (0.2); the pedals and buttons only hold.
            const engine::Rect box = control.GetComponent<engine::UiRect>()->WorldRect();
            const float r = 0.4f * std::min(box.size().x, box.size().y);
            const auto around = [&](float degrees) {
                const float a = degrees * engine::kDegToRad;
                return box.center() + r * Vec2(std::sin(a), std::cos(a));
            };
            ui.Down(1, around(0.5f));
            ui.Move(1, around(100.5f));
            ASSERT_NEAR(c.value(), c.held, 2e-3f);
            m.act(hud, control);
            ui.Up(1);
            // Shown again, the wheel runs back to centre by itself within a second.
            hud.controls->SetActive(true);
            control.SetActive(true);
            control.GetComponent<EventTrigger>()->setEnabled(true);
            ui.world.RunFrames(60);
            EXPECT_EQ(c.value(), 0.0f);
            EXPECT_FALSE(hud.wheel->isPressed());
        }
    }
}

}  // namespace
