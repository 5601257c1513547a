// What a desktop player sets beside the menu's own settings: the driving keys and pad
// buttons, the UI size, window or fullscreen, and three volumes. It sits on the settings
// panel, which it splits into pages ("Permainan", "Kontrol", "Layar & Suara").
//
// Every value is kept in the settings store and applied when it changes; ApplyStored puts
// the stored values into the engine when the game starts (and after the wipe):
//
//   setting      key              values                        default
//   UI size      "UiScale"        int percent 70..100, steps 5  100
//   fullscreen   "Fullscreen"     int 1 / 0 (F11 changes it too) 0 (a window)
//   volumes      "VolumeMaster",  float 0..1                    1
//                "VolumeEngine", "VolumeMusic"
//   keys         "Key…", "Pad…"   vehicle/KeyBindings.h         the built-in keys
//
// A stored value of the wrong kind, not a number, or out of range falls back to the default
// with a warning line.
//
// Changing a key: the player taps the key's box (UbahTombol), the box asks for a key, and
// the next key pressed (a pad button for the pad column) takes the place; Escape, or
// tapping the box again, cancels. A key another control uses is swapped with it, and the
// line under the table says so; a key that cannot drive is refused with the reason.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "vehicle/KeyBindings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class SettingsStore;
class Slider;
class Text;
}  // namespace engine

class DesktopSettings : public engine::Behaviour {
public:
    // The pages and their tab keys, in the same order; one page shows at a time.
    std::vector<engine::GameObject*> pages;
    std::vector<engine::Image*> tabs;
    engine::Color tabOn{0.0f, 0.58f, 1.0f, 1.0f};
    engine::Color tabOff{0.2f, 0.22f, 0.26f, 1.0f};

    // The key table: a text per slot, action by action (KeyBindings order), three slots each
    // (key, second key, pad button): index = action × 3 + slot.
    std::vector<engine::Text*> bindingTexts;
    engine::Text* bindingStatus = nullptr;   // the line under the table

    engine::Slider* uiScaleSlider = nullptr;   // 70..100 (percent)
    engine::Text* uiScaleText = nullptr;
    engine::Text* fullscreenText = nullptr;
    engine::Slider* masterSlider = nullptr;    // 0..100 (percent)
    engine::Slider* engineSlider = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Text* masterText = nullptr;
    engine::Text* engineText = nullptr;
    engine::Text* musicText = nullptr;

    static void Reflect(engine::Reflector<DesktopSettings>& r);

    // "halaman": page. Shows page `index` and lights its tab.
    void TombolHalaman(int index);
    // "ubah tombol": change a key. Starts waiting for the key of slot `index` (as in
    // bindingTexts); the same slot again cancels.
    void UbahTombol(int index);
    // Every key back to the built-in layout.
    void ResetTombol();
    void SetUiScale(float percent);
    void GantiLayar();   // "ganti layar": window <-> fullscreen
    void SetMasterVolume(float percent);
    void SetEngineVolume(float percent);
    void SetMusicVolume(float percent);

    // The slot waiting for a key; -1 when none.
    int waitingSlot() const { return waiting_; }

    // The stored UI size, fullscreen and volumes into the engine (the keys are read by the
    // drive itself). Bad values: the defaults, with a warning.
    static void ApplyStored();
    // The stored values, checked (what ApplyStored applies).
    struct Values {
        int uiScalePercent = kDefaultUiScale;
        bool fullscreen = false;
        float master = 1.0f, engine = 1.0f, music = 1.0f;
    };
    static Values ReadStored(const engine::SettingsStore& store);

    static constexpr int kDefaultUiScale = 100;
    static constexpr int kMinUiScale = 70;
    static constexpr int kMaxUiScale = 100;
    static constexpr int kUiScaleStep = 5;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    bool ShowPage(int index);   // false when there is no such page
    void ShowBindings();
    void ShowScreenAndSound();
    void TakeKey(const std::vector<std::string>& pressed);
    void Status(const std::string& text);

    KeyBindings bindings_;
    int waiting_ = -1;
    std::int64_t waitingSince_ = -1;   // the frame the wait began: its own keys do not count
};
