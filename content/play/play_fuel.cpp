// The fuel part of the driving HUD: the gauge left of the screen's middle (icon, level, the
// unlimited mark once fuel is free), the unlimited-fuel key above it with its offer card,
// the empty-tank card, the fuel-limit card with its countdown, and the gauge's low-fuel
// alarm. The cards sit on their own canvas between the HUD and the other dialogs, so the
// shop and no-ad cards a fuel card's keys open come up over it.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "trips/FuelLimit.h"
#include "trips/FuelSystem.h"
#include "vehicle/Blinker.h"

using engine::GameObject;
using engine::TextAlignment;

namespace world {
namespace {

engine::SoundClip* Alarm() {
    const char* path = "Sounds/LowFuel";
    if (!engine::Resources::Exists(path)) {
        engine::Log::Warning("Play scene: no sound \"{}\": the low-fuel alarm stays silent", path);
        return nullptr;
    }
    return engine::Resources::Load<engine::SoundClip>(path);
}

// The gauge under the driving controls, in the column between the steering wheel (to x 364)
// and the clear middle of the screen (from x 490), under the cockpit keys: the icon over
// the level, and the unlimited-fuel key above them.
void Gauge(GameObject& controls, GameObject& fuelObject, FuelSystem& fuel, const HudPictures& pics) {
    GameObject& gauge = ui::At("FuelGauge", controls, {376, 16}, {108, 104});
    ui::Fill(gauge, ui::kPanel).raycastTarget = false;
    GameObject& icon = ui::At("FuelIcon", gauge, {22, 58}, {64, 40});
    ui::Fill(icon, {1, 1, 1, 1}, pics.key).raycastTarget = false;
    ui::Label(icon, "BBM", 18).color = engine::Color::Bytes(20, 24, 30);
    fuel.fuelIcon = &icon;
    // The level: hidden once fuel is unlimited, when the word for it stands there.
    GameObject& level = ui::At("FuelText", gauge, {4, 4}, {100, 52});
    fuel.fuelText = &level;
    fuel.fuelTxt = &ui::Label(level, "150", 34, TextAlignment::MiddleCenter, true, "Level");
    auto& blinker = level.AddComponent<Blinker>();
    blinker.flashing_Label = &fuel.fuelTxt->gameObject();
    fuel.blinker = &blinker;
    GameObject& unlimited = ui::At("FuelUnlimitedIcon", gauge, {4, 4}, {100, 52});
    ui::Label(unlimited, "BEBAS", 24, TextAlignment::MiddleCenter);
    unlimited.SetActive(false);
    fuel.fuelUnlimitedIcon = &unlimited;
    GameObject& key = ui::KeyButton("ButtonFuelUnlimited", controls, {386, 132}, {88, 88}, pics.key, "BBM\nbebas", 20,
                                    &fuelObject, "FuelSystem.TombolFuelUnlimited");
    fuel.ButtonFuelUnlimited = &key;
}

void Cards(GameObject& canvas, GameObject& controller, GameObject& fuelObject, GameManager& gm, FuelSystem& fuel,
           const HudPictures& pics) {
    GameObject* card = nullptr;

    // The offer of unlimited fuel, from the key above the gauge.
    fuel.PanelFuelUnlimited = &ui::Card("PanelFuelUnlimited", canvas, {640, 340}, "BBM tanpa batas",
                                        "Tonton iklan: tangki penuh sampai akhir perjalanan.", card);
    GameObject& rest = ui::At("Sisa", *card, {0, 118}, {640, 40});
    fuel.fuelSisa = &ui::Label(rest, "150", 24, TextAlignment::MiddleCenter, false, "Text");
    ui::KeyButton("TombolTonton", *card, {60, 24}, {240, 88}, pics.key, "Tonton", 30, &controller,
                  "GameManager.TombolUnlimitedBBM");
    ui::KeyButton("TombolBatal", *card, {340, 24}, {240, 88}, pics.key, "Batal", 30, &fuelObject,
                  "FuelSystem.TombolCancelFuelUnlimited");

    // The fuel-limit offer: a countdown, then the ad asks by itself; the player may watch at
    // once or close it.
    GameObject& limit = ui::Card("PanelFuelLimit", canvas, {640, 380}, "BBM terbatas",
                                 "Tonton iklan untuk BBM tanpa batas.", card);
    gm.PanelFuelLimit = fuel.PanelFuelLimit = &limit;
    auto& countdown = limit.AddComponent<FuelLimit>();
    countdown.gameManager = &gm;
    countdown.countdownTxt = &ui::Label(ui::At("Countdown", *card, {270, 118}, {100, 60}), "5", 44,
                                        TextAlignment::MiddleCenter, true, "Text");
    ui::KeyButton("TombolUnlimitedBBM", *card, {60, 24}, {240, 88}, pics.key, "Tonton", 30, &controller,
                  "GameManager.TombolUnlimitedBBM");
    ui::KeyButton("TombolTutup", *card, {340, 24}, {240, 88}, pics.key, "Tutup", 30, &limit, "FuelLimit.TombolTutup");

    // The empty tank. Its dimmed screen lets touches through to the top bar, whose rescue
    // teleport takes a vehicle that ran dry far from a station to a safe place; the card's
    // own key is the unlimited-fuel ad.
    GameObject& empty = ui::Card("PanelFuelEmpty", canvas, {640, 340}, "BBM habis",
                                 "Tangki kosong. Tonton iklan untuk BBM tanpa batas, atau pakai derek di atas.", card);
    empty.GetComponent<engine::Image>()->raycastTarget = false;
    ui::KeyButton("TombolUnlimitedBBM", *card, {200, 24}, {240, 88}, pics.key, "Tonton", 30, &controller,
                  "GameManager.TombolUnlimitedBBM");
    fuel.PanelFuelEmpty = &empty;
}

}  // namespace

void WriteFuel(std::vector<const GameObject*>& roots, GameObject& hud, GameObject& controller, GameManager& gm,
               const HudPictures& pics) {
    // The gauge's own object stays on while the controls hide, so the tank keeps its count.
    GameObject& fuelObject = Object("FuelSystem", &hud);
    auto& alarm = fuelObject.AddComponent<engine::SoundSource>();
    alarm.clip = Alarm();
    alarm.loop = true;
    alarm.playOnEnable = false;
    auto& fuel = fuelObject.AddComponent<FuelSystem>();
    fuel.audioSource = &alarm;
    fuel.PanelKontrol = gm.PanelKontrol;
    gm.fuelSystem = &fuel;

    Gauge(*gm.PanelKontrol, fuelObject, fuel, pics);

    GameObject& canvas = Object("FuelDialogs", nullptr);
    roots.push_back(&canvas);
    canvas.AddComponent<engine::Canvas>().sortOrder = 4;   // over the HUD, under the other cards
    Cards(canvas, controller, fuelObject, gm, fuel, pics);
}

}  // namespace world
