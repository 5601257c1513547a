// The cockpit keys above the steering wheel: lamps, turn signals and hazard lights, wiper,
// horns and strobe, and the four doors. The brake pedal also switches the brake lights, the
// reverse pedal the reverse light, and the two gauge faces follow the headlights between
// their day and night colours.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/ColorImg.h"
#include "engine/app/Log.h"
#include "engine/ui/EventTrigger.h"

#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {

void WriteCockpitControls(GameObject& controls, GameObject& controller, const HudPictures& pics) {
    // Three rows between the wheel and the top bar, five keys wide, so the middle of the
    // screen (where the chase camera shows the vehicle) stays clear: lamps and signals
    // nearest the thumb, then wiper, horns and strobe, then the doors.
    constexpr float kStep = 96;   // an 88-pixel key and an 8-pixel gap
    GameObject& cockpit = ui::At("Kokpit", controls, {12, 332}, {4 * kStep + 88, 2 * kStep + 88});
    const auto at = [&](int column, int row) {
        return Vec2(kStep * static_cast<float>(column), kStep * static_cast<float>(row));
    };
    const std::string gmOp = "GameManager.";
    // A key with a picture instead of a word.
    const auto pictureKey = [&](const char* name, int column, const char* operation, engine::Texture* picture,
                                const char* caption) {
        GameObject& key =
            ui::KeyButton(name, cockpit, at(column, 0), {88, 88}, pics.key, "", 0, &controller, gmOp + operation);
        ui::Icon(key, picture, caption);
    };

    pictureKey("TombolLampu", 0, "TombolLampuUtama", pics.lamp, "Lampu");
    // The high beam flashes while held.
    GameObject& beam = ui::TouchKey("TombolLampuJauh", cockpit, at(1, 0), pics.key, &controller, gmOp + "TombolLampuJauh",
                                    gmOp + "TombolLampuJauhMati");
    ui::Icon(beam, pics.beam, "Jauh");
    pictureKey("TombolRetingKiri", 2, "TombolLampuKiri", pics.left, "");
    pictureKey("TombolHazard", 3, "TombolLampuHazard", pics.hazard, "Hazard");
    pictureKey("TombolRetingKanan", 4, "TombolLampuKanan", pics.right, "");

    const auto key = [&](const char* name, int column, int row, const char* text, float fontSize, const char* operation) {
        ui::KeyButton(name, cockpit, at(column, row), {88, 88}, pics.key, text, fontSize, &controller, gmOp + operation);
    };
    key("TombolWiper", 0, 1, "Wiper", 22, "TombolWiper");
    ui::Label(ui::TouchKey("TombolKlakson", cockpit, at(1, 1), pics.key, &controller, gmOp + "TombolHorn"), "Klakson", 19);
    ui::Label(ui::TouchKey("TombolTelolet", cockpit, at(2, 1), pics.key, &controller, gmOp + "TombolSpecialHorn"),
              "Telolet", 19);
    key("TombolStrobo", 3, 1, "Strobo", 21, "TombolLampuStrobo");

    key("TombolPintuKiri", 0, 2, "Pintu\nKiri", 19, "BukaPintuKiri");
    key("TombolPintuKanan", 1, 2, "Pintu\nKanan", 19, "BukaPintuKanan");
    key("TombolPintuMesin", 2, 2, "Mesin", 21, "BukaPintuAtas");
    key("TombolPintuBagasi", 3, 2, "Bagasi", 21, "BukaPintuBawah");

    // The brake pedal lights the brake lamps while it is held; the reverse pedal the
    // reverse lamp (the automatic gearbox reverses only on that pedal).
    const auto alsoOnPedal = [&](const char* path, const char* down, const char* up) {
        engine::Transform* pedal = controls.transform().Find(path);
        auto* trigger = pedal ? pedal->gameObject().GetComponent<engine::EventTrigger>() : nullptr;
        if (!trigger) {
            engine::Log::Warning("Play scene: no pedal \"{}\" for the {} lamp", path, down);
            return;
        }
        trigger->entries.push_back({engine::PointerEventType::Down, &controller, gmOp + down, ""});
        trigger->entries.push_back({engine::PointerEventType::Up, &controller, gmOp + up, ""});
    };
    alsoOnPedal("Pedals/Rem", "TombolLampuRem", "TombolLampuRemMati");
    alsoOnPedal("Pedals/Mundur/GasMundur", "TombolLampuMundur", "TombolLampuMundurMati");

    // Gauge faces: white by day, a cool blue backlight once the headlights are on.
    for (const char* path : {"Dashboard/Speedometer", "Dashboard/RevCounter"}) {
        engine::Transform* face = controls.transform().Find(path);
        if (!face) {
            engine::Log::Warning("Play scene: no gauge face \"{}\" for the night colours", path);
            continue;
        }
        auto& colors = face->gameObject().AddComponent<ColorImg>();
        colors.isActive = true;
        colors.updateOnEnable = true;
        colors.colors = {Color::White(), Color::Bytes(150, 205, 255)};
    }
}

}  // namespace world
