/*
 * Ties the desktop settings panel to the settings store, the key bindings, the window and the
 * sound mix. ApplyStored brings the stored values into force, and the panel then shows what the
 * running systems report, not what the store holds. The setters store and apply a value, then
 * redraw through ShowScreenAndSound. Changing a key takes two stages: UbahTombol notes the box in
 * waiting_, and OnFrame hands the next keys pressed to TakeKey, which binds one, saves and ends
 * the wait, or keeps waiting when the key is refused.
 */
#include "menu/DesktopSettings.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioMix.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int kSlots = KeyBindings::kSlots;

// The control names the key table shows, in KeyBindings order.
constexpr std::string_view kActionNames[KeyBindings::kActions] = {"Gas",    "Rem",    "Kiri",   "Kanan", "Rem tangan",
                                                                   "Gigi P", "Gigi R", "Gigi N", "Gigi D"};

// Rounds to the nearest whole percent, halves upwards: 0.625 gives "63%".
std::string Percent(float gain) { return std::to_string(static_cast<int>(std::lround(gain * 100.0f))) + "%"; }

// A stored volume: absent, the default; of another kind, not a number or outside 0..1, the
// default with a warning.
float ReadVolume(const engine::SettingsStore& store, std::string_view key) {
    if (!store.HasKey(key)) return 1.0f;
    // NaN as the fallback marks an entry that cannot be read as a number; a fallback within 0 to 1
    // would pass for a real volume. It needs its own test below, because NaN compares false with
    // both bounds.
    const float v = store.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(v) || v < 0.0f || v > 1.0f) {
        engine::Log::Warning("settings: stored \"{}\" is no volume from 0 to 1; 1 instead", key);
        return 1.0f;
    }
    return v;
}

int RoundScale(float percent) {
    const int step = DesktopSettings::kUiScaleStep;
    // Goes to the nearest multiple of the step; if the step were 5, 112 would give 22.4, then 22,
    // then 110. The limits come last, so the result always lies in the range ReadStored accepts.
    const int p = static_cast<int>(std::lround(percent / static_cast<float>(step))) * step;
    return std::clamp(p, DesktopSettings::kMinUiScale, DesktopSettings::kMaxUiScale);
}

}  // namespace

void DesktopSettings::Reflect(engine::Reflector<DesktopSettings>& r) {
    r.field("pages", &DesktopSettings::pages);
    r.field("tabs", &DesktopSettings::tabs);
    r.field("tabOn", &DesktopSettings::tabOn);
    r.field("tabOff", &DesktopSettings::tabOff);
    r.field("bindingTexts", &DesktopSettings::bindingTexts);
    r.field("bindingStatus", &DesktopSettings::bindingStatus);
    r.field("uiScaleSlider", &DesktopSettings::uiScaleSlider);
    r.field("uiScaleText", &DesktopSettings::uiScaleText);
    r.field("fullscreenText", &DesktopSettings::fullscreenText);
    r.field("masterSlider", &DesktopSettings::masterSlider);
    r.field("engineSlider", &DesktopSettings::engineSlider);
    r.field("musicSlider", &DesktopSettings::musicSlider);
    r.field("masterText", &DesktopSettings::masterText);
    r.field("engineText", &DesktopSettings::engineText);
    r.field("musicText", &DesktopSettings::musicText);
    r.operation("TombolHalaman", &DesktopSettings::TombolHalaman);
    r.operation("UbahTombol", &DesktopSettings::UbahTombol);
    r.operation("ResetTombol", &DesktopSettings::ResetTombol);
    r.operation("SetUiScale", &DesktopSettings::SetUiScale);
    r.operation("GantiLayar", &DesktopSettings::GantiLayar);
    r.operation("SetMasterVolume", &DesktopSettings::SetMasterVolume);
    r.operation("SetEngineVolume", &DesktopSettings::SetEngineVolume);
    r.operation("SetMusicVolume", &DesktopSettings::SetMusicVolume);
}

// ---- stored values -------------------------------------------------------------------------

DesktopSettings::Values DesktopSettings::ReadStored(const engine::SettingsStore& store) {
    // Each entry is judged by itself, so one bad value falls back alone and the others are still
    // used.
    Values v;
    if (store.HasKey(StoreKeys::UiScale)) {
        const int p = store.GetInt(StoreKeys::UiScale, -1);
        if (p < kMinUiScale || p > kMaxUiScale) {
            engine::Log::Warning("settings: stored \"UiScale\" is no size from {} to {} percent; {} instead", kMinUiScale,
                                 kMaxUiScale, kDefaultUiScale);
        } else {
            v.uiScalePercent = p;
        }
    }
    if (store.HasKey(StoreKeys::Fullscreen)) {
        // The fallback -1 is neither of the two valid values, so an entry that cannot be read as a
        // whole number ends in the warning as well.
        const int f = store.GetInt(StoreKeys::Fullscreen, -1);
        if (f != 0 && f != 1) {
            engine::Log::Warning("settings: stored \"Fullscreen\" is neither 0 nor 1; a window instead");
        } else {
            v.fullscreen = f == 1;
        }
    }
    v.master = ReadVolume(store, StoreKeys::VolumeMaster);
    v.engine = ReadVolume(store, StoreKeys::VolumeEngine);
    v.music = ReadVolume(store, StoreKeys::VolumeMusic);
    return v;
}

// Works from the store alone and touches no field of the panel. The listener it installs captures
// nothing either, so a switch of the window is stored whether or not a panel exists.
void DesktopSettings::ApplyStored() {
    const Values v = ReadStored(engine::SettingsStore::Instance());
    engine::UiSystem::SetUserScale(static_cast<float>(v.uiScalePercent) / 100.0f);
    engine::Screen::SetFullScreen(v.fullscreen);
    // F11 switches the window by itself: the choice is kept as if made on the panel.
    engine::Screen::SetFullScreenListener(
        [](bool on) { engine::SettingsStore::Instance().SetInt(StoreKeys::Fullscreen, on ? 1 : 0); });
    engine::AudioMix::SetMaster(v.master);
    engine::AudioMix::SetGroup(engine::SoundGroup::Engine, v.engine);
    engine::AudioMix::SetGroup(engine::SoundGroup::Music, v.music);
}

// ---- hooks ---------------------------------------------------------------------------------

void DesktopSettings::OnStart() {
    // Loaded before the first drawing, since ShowBindings reads the key names out of bindings_.
    bindings_ = KeyBindings::Load(engine::SettingsStore::Instance());
    ShowPage(0);
    ShowBindings();
    ShowScreenAndSound();
}

void DesktopSettings::OnDisable() {
    // Leaving the page mid-change cancels it: no key is taken while nothing asks for one.
    if (waiting_ >= 0) {
        waiting_ = -1;
        ShowBindings();
    }
}

void DesktopSettings::OnFrame() {
    if (waiting_ < 0) return;
    // The frame the wait began may hold the key that pressed the box.
    if (static_cast<std::int64_t>(engine::Time::frameCount()) <= waitingSince_) return;
    const std::vector<std::string> pressed = engine::Input::KeysDown();
    if (!pressed.empty()) TakeKey(pressed);
}

// ---- pages ---------------------------------------------------------------------------------

void DesktopSettings::TombolHalaman(int index) {
    if (!ShowPage(index)) return;
    SndPlayer::playClick();
}

bool DesktopSettings::ShowPage(int index) {
    // Checked before anything changes, so a bad index leaves the present page open, and
    // TombolHalaman then makes no click.
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        engine::Show(pages[i], static_cast<int>(i) == index);
        // There may be fewer tabs than pages, and a tab may be unbound; the page itself is
        // switched all the same.
        if (i < tabs.size() && tabs[i]) tabs[i]->color = static_cast<int>(i) == index ? tabOn : tabOff;
    }
    return true;
}

// ---- keys ----------------------------------------------------------------------------------

void DesktopSettings::UbahTombol(int index) {
    // A box number packs the control and its column: index / kSlots is the action, index % kSlots
    // the slot. Were kSlots 3, box 7 would be action 2 ("Kiri"), slot 1. TakeKey and ShowBindings
    // unpack it the same way.
    if (index < 0 || index >= KeyBindings::kActions * kSlots) return;
    SndPlayer::playClick();
    if (waiting_ == index) {
        waiting_ = -1;
        Status("Dibatalkan.");   // cancelled
        ShowBindings();
        return;
    }
    // Pressing another box during a wait simply moves the wait there; ShowBindings then gives the
    // former box its key name back.
    waiting_ = index;
    // With a wait begun in frame 100, OnFrame first looks for keys in frame 101.
    waitingSince_ = static_cast<std::int64_t>(engine::Time::frameCount());
    const bool pad = index % kSlots == static_cast<int>(BindSlot::Pad);
    Status(std::string(pad ? "Tekan tombol gamepad untuk " : "Tekan tombol keyboard untuk ") +
           std::string(kActionNames[index / kSlots]) + " (Esc: batal).");
    ShowBindings();
}

void DesktopSettings::TakeKey(const std::vector<std::string>& pressed) {
    // OnFrame calls this only during a wait and with at least one key down; the division here and
    // front() below rely on that.
    const auto action = static_cast<DriveAction>(waiting_ / kSlots);
    const auto slot = static_cast<BindSlot>(waiting_ % kSlots);
    // Looked for among all the keys, before anything is bound, so Escape cancels even when another
    // key goes down with it.
    if (std::find(pressed.begin(), pressed.end(), "escape") != pressed.end()) {
        waiting_ = -1;
        Status("Dibatalkan.");
        ShowBindings();
        return;
    }
    // Of several keys down at once, one that fits the column (a pad button for the pad).
    std::string name = pressed.front();
    // When none of them fits, the first key still goes to Bind, and its result decides what the
    // player is told.
    for (const std::string& p : pressed) {
        if (slot == BindSlot::Pad ? KeyBindings::IsPadButton(p) : KeyBindings::IsKeyName(p)) {
            name = p;
            break;
        }
    }
    const KeyBindings::Result r = bindings_.Bind(action, slot, name);
    const std::string shown = KeyBindings::DisplayName(name);
    const std::string actionName(kActionNames[static_cast<std::size_t>(action)]);
    // Looked up for every outcome, though only a swap or a move uses it, so r.other has to be a
    // valid action in every result.
    const std::string otherName(kActionNames[static_cast<std::size_t>(r.other)]);
    switch (r.change) {
    case KeyBindings::Change::Refused:
        // The wait goes on: the player can try another key or cancel.
        Status(shown + " tidak bisa dipakai: " + r.reason + ".");
        return;
    case KeyBindings::Change::Same:
        Status(shown + " sudah untuk " + actionName + ".");
        break;
    case KeyBindings::Change::Bound:
        Status(shown + " sekarang untuk " + actionName + ".");
        break;
    case KeyBindings::Change::Swapped:
        // Bind has already made the exchange, so reading the other control's slot now gives the
        // key it received.
        Status(shown + " sekarang untuk " + actionName + "; " + otherName + " mendapat " +
               KeyBindings::DisplayName(bindings_.Get(r.other, r.otherSlot)) + " (ditukar).");
        break;
    case KeyBindings::Change::Moved:
        Status(shown + " dipindah dari " + otherName + " ke " + actionName + ".");
        break;
    }
    // The wait ends before the redraw, or the box would still show "..." in place of its key.
    waiting_ = -1;
    bindings_.Save(engine::SettingsStore::Instance());
    ShowBindings();
    SndPlayer::playClick();
}

void DesktopSettings::ResetTombol() {
    waiting_ = -1;
    // A newly built KeyBindings stands for the initial keys. The stored ones must go too, or
    // OnStart would load the player's old choice again the next time.
    KeyBindings::ClearStored(engine::SettingsStore::Instance());
    bindings_ = KeyBindings();
    Status("Semua tombol kembali seperti semula.");   // every key as it was
    ShowBindings();
    SndPlayer::playClick();
}

void DesktopSettings::ShowBindings() {
    // The texts must be bound in the order of the box numbers, all slots of one action before the
    // next action. Unbound texts and those past the last box are passed over.
    for (std::size_t i = 0; i < bindingTexts.size(); ++i) {
        engine::Text* t = bindingTexts[i];
        if (!t || i >= static_cast<std::size_t>(KeyBindings::kActions * kSlots)) continue;
        if (static_cast<int>(i) == waiting_) {
            t->text = "...";
            continue;
        }
        t->text = KeyBindings::DisplayName(
            bindings_.Get(static_cast<DriveAction>(i / kSlots), static_cast<BindSlot>(i % kSlots)));
    }
}

void DesktopSettings::Status(const std::string& text) {
    if (bindingStatus) bindingStatus->text = text;
}

// ---- screen and sound ----------------------------------------------------------------------

void DesktopSettings::SetUiScale(float percent) {
    // NaN has no nearest step, and rounding it would store a meaningless size.
    if (std::isnan(percent)) return;
    const int p = RoundScale(percent);
    engine::SettingsStore::Instance().SetInt(StoreKeys::UiScale, p);
    engine::UiSystem::SetUserScale(static_cast<float>(p) / 100.0f);
    ShowScreenAndSound();   // the slider, too, when the size came from elsewhere
}

void DesktopSettings::GantiLayar() {
    engine::Screen::SetFullScreen(!engine::Screen::fullScreen());
    // What the window reached is stored, so a refused switch is not retried at every start.
    engine::SettingsStore::Instance().SetInt(StoreKeys::Fullscreen, engine::Screen::fullScreen() ? 1 : 0);
    ShowScreenAndSound();
    SndPlayer::playClick();
}

namespace {
// Shared by the three volume setters. `apply` is a plain function pointer, so the lambdas passed
// to it cannot capture anything.
void SetVolume(std::string_view key, float percent, void (*apply)(float)) {
    // std::clamp lets NaN through, so without this test it would reach both the store and the mix.
    if (std::isnan(percent)) return;
    // The sliders work in percent, the store and the mix in a gain: 45 becomes 0.45 and 130 is
    // held at 1, which keeps to the range ReadVolume accepts.
    const float gain = std::clamp(percent / 100.0f, 0.0f, 1.0f);
    engine::SettingsStore::Instance().SetFloat(key, gain);
    apply(gain);
}
}  // namespace

void DesktopSettings::SetMasterVolume(float percent) {
    SetVolume(StoreKeys::VolumeMaster, percent, [](float g) { engine::AudioMix::SetMaster(g); });
    ShowScreenAndSound();
}
void DesktopSettings::SetEngineVolume(float percent) {
    SetVolume(StoreKeys::VolumeEngine, percent, [](float g) { engine::AudioMix::SetGroup(engine::SoundGroup::Engine, g); });
    ShowScreenAndSound();
}
void DesktopSettings::SetMusicVolume(float percent) {
    SetVolume(StoreKeys::VolumeMusic, percent, [](float g) { engine::AudioMix::SetGroup(engine::SoundGroup::Music, g); });
    ShowScreenAndSound();
}

void DesktopSettings::ShowScreenAndSound() {
    // Rounded, not cut, because a percent divided by 100 in float need not come back as a whole
    // number.
    const int scale = static_cast<int>(std::lround(engine::UiSystem::userScale() * 100.0f));
    // The setters end by calling this method, so the sliders are set without notice; otherwise a
    // slider bound to a setter would call it again from within its own change.
    if (uiScaleSlider) uiScaleSlider->SetValueWithoutNotify(static_cast<float>(scale));
    if (uiScaleText) uiScaleText->text = std::to_string(scale) + "%";
    if (fullscreenText) fullscreenText->text = engine::Screen::fullScreen() ? "Layar penuh" : "Jendela";
    // One row for each volume, read from the mix, so a value the setter clamped shows as it took
    // effect. A further volume needs its row here and its line in ReadStored and ApplyStored.
    const struct {
        engine::Slider* slider;
        engine::Text* text;
        float gain;
    } volumes[] = {{masterSlider, masterText, engine::AudioMix::master()},
                   {engineSlider, engineText, engine::AudioMix::group(engine::SoundGroup::Engine)},
                   {musicSlider, musicText, engine::AudioMix::group(engine::SoundGroup::Music)}};
    for (const auto& v : volumes) {
        if (v.slider) v.slider->SetValueWithoutNotify(v.gain * 100.0f);
        if (v.text) v.text->text = Percent(v.gain);
    }
}

ENGINE_REGISTER_TYPE(DesktopSettings)
