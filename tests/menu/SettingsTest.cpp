// The desktop settings on the settings panel: changing a driving key (the next key pressed,
// Escape to cancel, a swap said on the status line, a refused key that keeps the wait),
// the reset, the UI size, fullscreen and the volumes reaching the engine and the store, the
// stored values put back at start, and bad stored values falling back with a warning.
#include "menu/DesktopSettings.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/SoundSource.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "menu/MenuManager.h"
#include "support/World.h"
#include "vehicle/KeyBindings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Drives DesktopSettings the way the settings screen does and checks the same change in up to
// three places: the texts on the panel, the SettingsStore, and engine-wide state such as the UI
// scale, full screen and the audio mix. Panel builds the component inside a test::World, and key
// presses reach it as input held over a frame. The store and engine state are shared singletons or
// statics, so a World is set up before anything is stored. Later tests run the other way, from
// stored values through ReadStored and ApplyStored back into the engine.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Looks through the whole history, so a warning from any earlier step counts too; a caller clears
// the history just before the step it wants to judge.
bool Warned() {
    for (const auto& line : engine::Log::History())
        if (line.level == engine::LogLevel::Warning) return true;
    return false;
}

// The panel in small: the component with a text per key slot and the status line.
struct Panel {
    explicit Panel(test::World& w) : world(&w) {
        desk = &w.Add<DesktopSettings>("CanvasSettings");
        // The order of the texts matters: text i must be the one for slot number i as Slot()
        // computes it.
        for (int i = 0; i < KeyBindings::kActions * KeyBindings::kSlots; ++i)
            desk->bindingTexts.push_back(&w.Add<engine::Text>("Ubah" + std::to_string(i)));
        desk->bindingStatus = &w.Add<engine::Text>("Status");
        // The texts are attached before this frame, so the component can fill in the current keys;
        // the first test reads "S" with nothing else done.
        w.RunFrames(1);
    }
    // Held for one frame and released for another, so the component sees the key go down and the
    // next press starts from a key that is up.
    void Press(const std::string& key) {
        engine::Input::SetKey(key, true);
        world->RunFrames(1);
        engine::Input::SetKey(key, false);
        world->RunFrames(1);
    }
    const std::string& Shown(DriveAction a, BindSlot s) const {
        return desk->bindingTexts[static_cast<std::size_t>(Slot(a, s))]->text;
    }
    // Slots are numbered action by action: an action of value 2 and a slot of value 1 give 2 * 3 +
    // 1 = 7. The 3 has to match KeyBindings::kSlots, which sizes the list of texts.
    static int Slot(DriveAction a, BindSlot s) { return static_cast<int>(a) * 3 + static_cast<int>(s); }
    const std::string& status() const { return desk->bindingStatus->text; }

    // Not owned: the World has to outlive the Panel, so each test declares it first.
    test::World* world;
    DesktopSettings* desk = nullptr;
};

TEST(DesktopSettings, TheNextKeyPressedTakesTheSlotAndIsStored) {
    test::World world;
    Panel p(world);
    EXPECT_EQ(p.Shown(DriveAction::Rem, BindSlot::Key1), "S");

    p.desk->UbahTombol(Panel::Slot(DriveAction::Rem, BindSlot::Key1));
    EXPECT_EQ(p.Shown(DriveAction::Rem, BindSlot::Key1), "...");
    // Frames without a key press must not end the wait.
    world.RunFrames(2);
    EXPECT_EQ(p.desk->waitingSlot(), Panel::Slot(DriveAction::Rem, BindSlot::Key1)) << "waits for a key";

    p.Press("j");
    EXPECT_EQ(p.desk->waitingSlot(), -1);
    EXPECT_EQ(p.Shown(DriveAction::Rem, BindSlot::Key1), "J");
    // The store keeps the input name in lower case, while the label shows it as "J".
    EXPECT_EQ(Store().GetString("KeyRem1"), "j");
    EXPECT_EQ(KeyBindings::Load(Store()).Get(DriveAction::Rem, BindSlot::Key1), "j") << "what the drive reads";
}

TEST(DesktopSettings, ATakenKeyIsSwappedARefusedOneKeepsTheWaitAndEscapeCancels) {
    test::World world;
    Panel p(world);
    // Gas holds W and Rem holds S at this point, so pressing S trades them: Gas gets S, Rem gets
    // W, and the other side of the swap is stored as well.
    p.desk->UbahTombol(Panel::Slot(DriveAction::Gas, BindSlot::Key1));
    p.Press("s");
    EXPECT_EQ(p.Shown(DriveAction::Gas, BindSlot::Key1), "S");
    EXPECT_EQ(p.Shown(DriveAction::Rem, BindSlot::Key1), "W");
    EXPECT_NE(p.status().find("ditukar"), std::string::npos) << p.status();
    EXPECT_EQ(Store().GetString("KeyRem1"), "w");

    p.desk->UbahTombol(Panel::Slot(DriveAction::Kiri, BindSlot::Key1));
    p.Press("c");   // the camera's key
    EXPECT_EQ(p.desk->waitingSlot(), Panel::Slot(DriveAction::Kiri, BindSlot::Key1)) << "still asking";
    EXPECT_NE(p.status().find("tidak bisa"), std::string::npos) << p.status();
    p.Press("escape");
    EXPECT_EQ(p.desk->waitingSlot(), -1);
    EXPECT_EQ(p.Shown(DriveAction::Kiri, BindSlot::Key1), "A");
    // This key was never changed, yet the store holds it: the refused "c" left no trace there.
    EXPECT_EQ(Store().GetString("KeyKiri1"), "a");

    // A pad button for the pad column, whatever else is pressed with it.
    p.desk->UbahTombol(Panel::Slot(DriveAction::GigiN, BindSlot::Pad));
    // Both go down before the same frame, so the pad slot has to choose by the kind of input and
    // pass over "k".
    engine::Input::SetKey("k", true);
    engine::Input::SetKey("joystick 1 button 13", true);
    world.RunFrames(1);
    EXPECT_EQ(Store().GetString("PadGigiN"), "joystick 1 button 13");

    // Tapping the waiting box again cancels too.
    p.desk->UbahTombol(Panel::Slot(DriveAction::Kanan, BindSlot::Key2));
    p.desk->UbahTombol(Panel::Slot(DriveAction::Kanan, BindSlot::Key2));
    // With the wait cancelled, this key has no slot to go to and the default stays.
    p.Press("m");
    EXPECT_EQ(p.Shown(DriveAction::Kanan, BindSlot::Key2), "Right");
}

TEST(DesktopSettings, ResetPutsEveryKeyBackAndForgetsTheStoredOnes) {
    test::World world;
    Panel p(world);
    p.desk->UbahTombol(Panel::Slot(DriveAction::RemTangan, BindSlot::Key1));
    p.Press("b");
    // Makes sure there is something to forget, or the HasKey checks below would pass without the
    // reset doing anything.
    ASSERT_TRUE(Store().HasKey("KeyRemTangan1"));
    p.desk->ResetTombol();
    for (int a = 0; a < KeyBindings::kActions; ++a)
        for (BindSlot s : {BindSlot::Key1, BindSlot::Key2, BindSlot::Pad}) {
            const auto action = static_cast<DriveAction>(a);
            EXPECT_FALSE(Store().HasKey(KeyBindings::StoreKey(action, s)));
            // A default-constructed KeyBindings supplies the expected keys, so this follows any
            // change to the defaults.
            EXPECT_EQ(p.Shown(action, s), KeyBindings::DisplayName(KeyBindings().Get(action, s)));
        }
}

TEST(DesktopSettings, UiSizeWindowAndVolumesReachTheEngineAndTheStore) {
    test::World world;
    Panel p(world);
    auto& canvas = world.Add<engine::Canvas>("Menu");
    // Percentages as asked and as kept: 87 lands on 85, while 130 and 10 are held to the ends, 100
    // and 70.
    const struct {
        float asked;
        int stored;
    } sizes[] = {{87, 85}, {70, 70}, {130, 100}, {10, 70}};
    for (const auto& c : sizes) {
        p.desk->SetUiScale(c.asked);
        EXPECT_EQ(Store().GetInt("UiScale"), c.stored) << c.asked;
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), static_cast<float>(c.stored) / 100.0f) << c.asked;
    }

    ASSERT_FALSE(engine::Screen::fullScreen());
    p.desk->GantiLayar();
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_EQ(Store().GetInt("Fullscreen"), 1);

    auto& engineLoop = world.Add<engine::SoundSource>("EngineLoop");
    engineLoop.group = engine::SoundGroup::Engine;
    auto& music = world.Add<engine::SoundSource>("Radio");
    music.group = engine::SoundGroup::Music;
    auto& click = world.Add<engine::SoundSource>("Click");
    p.desk->SetMasterVolume(50);
    p.desk->SetEngineVolume(40);
    p.desk->SetMusicVolume(150);   // past the end of the slider: all of it
    // Master times group: 0.5 * 0.4 = 0.2. The click was given no group here and follows the
    // master alone, at 0.5.
    EXPECT_FLOAT_EQ(engineLoop.effectiveVolume(), 0.2f);
    EXPECT_FLOAT_EQ(music.effectiveVolume(), 0.5f);
    EXPECT_FLOAT_EQ(click.effectiveVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Store().GetFloat("VolumeMaster"), 0.5f);
    EXPECT_FLOAT_EQ(Store().GetFloat("VolumeEngine"), 0.4f);
    EXPECT_FLOAT_EQ(Store().GetFloat("VolumeMusic"), 1.0f);

    // The slider of the scene calls the same operation, and follows a value set elsewhere.
    auto& slider = world.Add<engine::Slider>("VolumeMesin");
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    slider.target = &p.desk->gameObject();
    slider.onValueChanged = "DesktopSettings.SetEngineVolume";
    // This link lets SetEngineVolume move the slider; target and onValueChanged above carry a drag
    // the other way.
    p.desk->engineSlider = &slider;
    p.desk->SetEngineVolume(30);
    EXPECT_FLOAT_EQ(slider.value(), 30);
    slider.SetValue(70);
    EXPECT_FLOAT_EQ(Store().GetFloat("VolumeEngine"), 0.7f);
    // 0.5 * 0.7 = 0.35, with the master still at half.
    EXPECT_FLOAT_EQ(engineLoop.effectiveVolume(), 0.35f);

    // The next start puts the same back, from the store alone.
    engine::AudioMix::Reset();
    engine::UiSystem::SetUserScale(1);
    // Called before ApplyStored, this must leave the stored 1 alone, since full screen is expected
    // back below. The same call after ApplyStored does write to the store.
    engine::Screen::NoteFullScreen(false);
    DesktopSettings::ApplyStored();
    EXPECT_FLOAT_EQ(engineLoop.effectiveVolume(), 0.35f);
    EXPECT_FLOAT_EQ(music.effectiveVolume(), 0.5f);
    // 0.7 comes from the last entry of the sizes table, where 10 was stored as 70.
    EXPECT_FLOAT_EQ(engine::UiSystem::userScale(), 0.7f);
    EXPECT_TRUE(engine::Screen::fullScreen());

    // The window's own F11 is kept as the player's choice too.
    engine::Screen::NoteFullScreen(false);
    EXPECT_EQ(Store().GetInt("Fullscreen"), 0);
}

TEST(DesktopSettings, BadStoredValuesFallBackToTheDefaultsWithAWarning) {
    using Values = DesktopSettings::Values;
    // A bad value gives the default, not the nearest allowed one: 69 reads as 100 rather than 70,
    // and a volume of -0.1 as 1 rather than 0. A missing value gives the default without a
    // warning.
    const struct {
        const char* what;
        void (*store)();
        bool warns;
        int uiScale;
        bool fullscreen;
        float master;
    } cases[] = {
        {"nothing stored", [] {}, false, 100, false, 1},
        {"good values", [] { Store().SetInt("UiScale", 90); Store().SetInt("Fullscreen", 1); Store().SetFloat("VolumeMaster", 0.3f); },
         false, 90, true, 0.3f},
        {"a UI size too large", [] { Store().SetInt("UiScale", 150); }, true, 100, false, 1},
        {"a UI size too small", [] { Store().SetInt("UiScale", 69); }, true, 100, false, 1},
        {"a UI size as a word", [] { Store().SetString("UiScale", "besar"); }, true, 100, false, 1},
        {"fullscreen neither 0 nor 1", [] { Store().SetInt("Fullscreen", 2); }, true, 100, false, 1},
        {"a volume above 1", [] { Store().SetFloat("VolumeMaster", 1.5f); }, true, 100, false, 1},
        {"a negative volume", [] { Store().SetFloat("VolumeMaster", -0.1f); }, true, 100, false, 1},
        {"an infinite volume", [] { Store().SetFloat("VolumeMaster", std::numeric_limits<float>::infinity()); }, true, 100,
         false, 1},
        {"a volume as a word", [] { Store().SetString("VolumeMaster", "keras"); }, true, 100, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new World per case, set up before the values are stored: the cases after "good values"
        // expect windowed mode although that one stored full screen.
        test::World world;
        c.store();
        // Cleared after storing, so only warnings from ReadStored are counted.
        engine::Log::ClearHistory();
        const Values v = DesktopSettings::ReadStored(Store());
        EXPECT_EQ(Warned(), c.warns);
        EXPECT_EQ(v.uiScalePercent, c.uiScale);
        EXPECT_EQ(v.fullscreen, c.fullscreen);
        EXPECT_FLOAT_EQ(v.master, c.master);
        DesktopSettings::ApplyStored();
        EXPECT_FLOAT_EQ(engine::UiSystem::userScale(), static_cast<float>(c.uiScale) / 100.0f);
        EXPECT_FLOAT_EQ(engine::AudioMix::master(), c.master);
    }
}

TEST(DesktopSettings, TheWipeTakesTheDesktopSettingsBackToTheirDefaults) {
    test::World world;
    Panel p(world);
    // Both values are moved off their defaults first, so the checks at the end can tell that the
    // wipe restored them.
    p.desk->SetUiScale(70);
    p.desk->SetEngineVolume(0);
    engine::GameObject& controller = world.Object("MenuManager");
    // Switched off before the component is added, so MenuManager does not start up with its fields
    // unset.
    controller.SetActive(false);   // only its wipe is wanted here
    controller.AddComponent<MenuManager>().HapusYa();
    EXPECT_FALSE(Store().HasKey("UiScale"));
    // ApplyStored is not called here, so the wipe itself has to reset the running engine as well
    // as the store.
    EXPECT_FLOAT_EQ(engine::UiSystem::userScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioMix::group(engine::SoundGroup::Engine), 1.0f);
}

}  // namespace
