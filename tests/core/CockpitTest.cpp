// The cockpit buttons: the lamp state machine on the vehicle's lenses and light objects, the
// indicators' and the turn lamps' blinking, the brake and reverse lamps following whatever
// brakes or reverses, strobe, horns, brake sound, wipers parking at rest, and the
// dashboard's colour switches (ColorImg). The vehicle's rig is built in code with one material per lamp state,
// and stands in the scene as the player before the controller's creation and start run.
#include "core/GameManager.h"

#include "core/ColorImg.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/RawImage.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "vehicle/GameInput.h"
#include "vehicle/KeyboardDriving.h"
#include "vehicle/Transmisi.h"
#include "vehicle/VehicleLamp.h"
#include "vehicle/VehicleSound.h"
#include "vehicle/VehicleWiper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using nlohmann::json;

namespace {

// The colour the indicators are given before the controller starts. The controller takes its
// originalColor from them, so a test that finds kIdle after a switch-off knows the indicator went
// back to its own colour and not to some built-in default.
const Color kIdle{0.5f, 0.52f, 0.56f, 0.8f};

// The lamp materials the rig carries, one per state, owned by the test.
struct Materials {
    std::unique_ptr<engine::Material> off = std::make_unique<engine::Material>("Unlit", "Off");
    std::unique_ptr<engine::Material> yellow = std::make_unique<engine::Material>("Unlit", "Amber");
    std::unique_ptr<engine::Material> white = std::make_unique<engine::Material>("Unlit", "White");
    std::unique_ptr<engine::Material> red = std::make_unique<engine::Material>("Unlit", "Red");
    std::unique_ptr<engine::Material> strobeOff = std::make_unique<engine::Material>("Unlit", "StrobeOff");
    std::unique_ptr<engine::Material> strobeOn = std::make_unique<engine::Material>("Unlit", "StrobeOn");

    // One letter per material, so a table reads as the lamps look: o off, w white, r red,
    // y yellow, s strobe off, S strobe on.
    char Letter(const MeshRenderer& lens) const {
        // Materials are told apart by address, not by name or colour, so the letter is right only
        // while the lens wears the rig's own object. A lens with no material, or with one that is
        // not in the rig, reads as '?', which matches no table and fails the comparison visibly.
        const engine::Material* m = lens.sharedMaterial();
        if (m == off.get()) return 'o';
        if (m == yellow.get()) return 'y';
        if (m == white.get()) return 'w';
        if (m == red.get()) return 'r';
        if (m == strobeOff.get()) return 's';
        if (m == strobeOn.get()) return 'S';
        return '?';
    }
};

// Everything a test looks at on the vehicle. The raw pointers lead to objects and components that
// live in the world given to MakeCockpit, so they are good only as long as that world is; the
// materials and the sound clips belong to this struct. The blades and wiperSound stay null for a
// vehicle built without wipers.
struct Cockpit {
    Materials mats;
    GameManager* gm = nullptr;
    GameObject* bus = nullptr;
    VehicleSound* sound = nullptr;
    engine::SoundSource* engineSource = nullptr;
    engine::SoundSource* brakeSource = nullptr;
    std::unique_ptr<engine::SoundClip> hornClip, brakeClip, specialClip, brakeLoop;
    // depan, belakang, belakangG, retingKiri, retingKiriG, retingKanan, retingKananG
    MeshRenderer* lenses[7] = {};
    MeshRenderer* strobo[2] = {};
    GameObject* nyalaDepan = nullptr;
    GameObject* nyalaBelakang = nullptr;
    GameObject* jauh = nullptr;
    GameObject* reting = nullptr;
    engine::AnimationController* blades[2] = {};
    GameObject* wiperSound = nullptr;
};

// A mono clip of 4410 equal samples at 44100 Hz, so it lasts 0.1 s. Tests that count one-shots
// must therefore look within about six frames of the press, or the sound has already ended and the
// count drops.
std::unique_ptr<engine::SoundClip> Tone(const char* name) {
    return engine::SoundClip::FromSamples(std::vector<std::int16_t>(4410, 1000), 1, 44100, name);
}

// A bus with every lamp of the rig (lenses wearing the off material, light objects out),
// its sound with an engine source and a brake loop, wipers unless `withWipers` is false,
// and the controller with the four indicators.
void MakeCockpit(test::World& world, Cockpit& c, bool withWipers = true) {
    // The bus stands at x = 1500, and the start tile is the ceiling of x over 3000, here 1. The
    // scene of that tile has to exist because the drive loads it.
    world.WriteScene("Terrain 1", test::EmptyTileScene("Terrain 1"));
    c.bus = &world.Object("Bus", {1500, 0, 0});
    c.bus->setTag("Player");
    // The bus is kept inactive while it is put together, so no component's creation runs before
    // its fields are set. Switching it on earlier would let the lamps and wipers start from empty
    // references.
    c.bus->SetActive(false);
    const auto part = [&](const char* name) -> GameObject& { return world.Object(name, {}, &c.bus->transform()); };
    const char* lensNames[7] = {"Lampu_Depan", "Lampu_Belakang", "LampuBelakangG", "Lampu_Reting_Kiri",
                                "LampuRetingKiriG", "Lampu_Reting_Kanan", "LampuRetingKananG"};
    for (int i = 0; i < 7; ++i) {
        c.lenses[i] = &part(lensNames[i]).AddComponent<MeshRenderer>();
        c.lenses[i]->setSharedMaterial(c.mats.off.get());
    }
    c.strobo[0] = &part("StroboLamp").AddComponent<MeshRenderer>();
    c.strobo[1] = &part("StroboList").AddComponent<MeshRenderer>();
    // The strobe lenses have an off material of their own, so Letter can tell a resting strobe
    // ('s') from an ordinary lamp that is out ('o').
    for (MeshRenderer* s : c.strobo) s->setSharedMaterial(c.mats.strobeOff.get());
    c.nyalaDepan = &part("LampuDepan");
    c.nyalaBelakang = &part("LampuBelakang");
    c.jauh = &part("LampuJauh");
    // Nothing in this function hides the four light objects. The zeros that the tables expect for
    // lights no button touched therefore also check that the vehicle or the controller put them
    // out.
    c.reting = &part("Reting");

    auto& lamp = c.bus->AddComponent<VehicleLamp>();
    lamp.LampuDepan = c.lenses[0];
    lamp.LampuBelakang = c.lenses[1];
    lamp.LampuBelakangG = c.lenses[2];
    lamp.LampuRetingKiri = c.lenses[3];
    lamp.LampuRetingKiriG = c.lenses[4];
    lamp.LampuRetingKanan = c.lenses[5];
    lamp.LampuRetingKananG = c.lenses[6];
    lamp.StroboLamp = c.strobo[0];
    lamp.StroboList = c.strobo[1];
    lamp.LampuNyalaDepan = c.nyalaDepan;
    lamp.LampuNyalaBelakang = c.nyalaBelakang;
    lamp.LampuJauh = c.jauh;
    lamp.Reting = c.reting;
    lamp.LampuMati = c.mats.off.get();
    lamp.LampuKuning = c.mats.yellow.get();
    lamp.LampuPutih = c.mats.white.get();
    lamp.LampuMerah = c.mats.red.get();
    lamp.LampuStroboOff = c.mats.strobeOff.get();
    lamp.LampuStroboOn = c.mats.strobeOn.get();

    c.hornClip = Tone("Horn");
    c.brakeClip = Tone("BrakeRelease");
    c.specialClip = Tone("SpecialHorn");
    c.brakeLoop = Tone("BrakeLoop");
    GameObject& engineObject = part("SuaraMesin");
    c.engineSource = &engineObject.AddComponent<engine::SoundSource>();
    c.engineSource->playOnEnable = false;
    GameObject& brakeObject = part("SuaraRem");
    c.brakeSource = &brakeObject.AddComponent<engine::SoundSource>();
    // With playOnEnable left on, the source could start as the bus is switched on, and a later
    // isPlaying check would no longer show that the brake started it.
    c.brakeSource->playOnEnable = false;
    // The clip is 0.1 s long, so it has to loop to sound for as long as a pedal is held; isPlaying
    // then turns false because the brake was released, not because the clip ran out.
    c.brakeSource->loop = true;
    c.brakeSource->clip = c.brakeLoop.get();
    c.sound = &c.bus->AddComponent<VehicleSound>();
    c.sound->engineLoop = c.engineSource;
    c.sound->audioBrake = c.brakeSource;
    c.sound->hornClip = c.hornClip.get();
    c.sound->brakeClip = c.brakeClip.get();
    c.sound->specialClip = c.specialClip.get();

    if (withWipers) {
        auto& wiper = c.bus->AddComponent<VehicleWiper>();
        for (int i = 0; i < 2; ++i) {
            GameObject& blade = part(i == 0 ? "wiper-kiri" : "wiper-kanan");
            c.blades[i] = &blade.AddComponent<engine::AnimationController>();
            // The blade's sweep as the vehicles have it: 1.2 s a round, parked at both ends.
            engine::AnimationClip sweep;
            sweep.name = "Wiper";
            sweep.length = 1.2f;
            sweep.loop = true;
            engine::TransformTrack arm;
            // The arm swings from 0 to 75 degrees in 0.6 s and back by 1.2 s. With even
            // interpolation it stands at 37.5 degrees after 0.3 s and at 62.5 after 0.5 s, which
            // the parking test's thresholds of 20 degrees and 10 more leave room for.
            arm.rotation = {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, 75}}, {1.2f, {0, 0, 0}}};
            sweep.tracks.push_back(arm);
            c.blades[i]->states.push_back(sweep);
            c.blades[i]->defaultState = "Wiper";
            // The blades start switched off; the wiper button is what enables their animation, and
            // enabled() is how the tests see whether they run.
            c.blades[i]->setEnabled(false);
        }
        // The vehicle refers to the blade objects, and the controller finds the
        // AnimationController on each of them, so the animation must sit on the blade object
        // itself and not on a child.
        wiper.WiperKiri = &c.blades[0]->gameObject();
        wiper.WiperKanan = &c.blades[1]->gameObject();
        c.wiperSound = &part("wiper_Suara");
        wiper.SuaraWiper = c.wiperSound;
    }
    // Creation of the bus's components runs here, with every reference in place and before the
    // controller is started, which takes its own copies of the rig from them.
    c.bus->SetActive(true);

    test::DriveScene drive(world);
    drive.Spawns(1, [](int) { return engine::Vec3(1500, 0, 0); })
        .Player(*c.bus)
        .Indicators({&GameManager::IndRetingKiri, &GameManager::IndRetingKanan, &GameManager::IndLampu, &GameManager::IndLampuJauh},
                    kIdle);
    // The scene builder is local to this function, so the controller's pointer is copied out for
    // the tests.
    c.gm = drive.gm;
    drive.Start(1);   // and start: the idle colour and the rig's references are taken
}

// The driver's actions as plain values, so that a case can list a sequence of them. Down and Up
// are the two ends of a held button; the others are switches that a second press turns off again.
enum class Press { Lampu, JauhDown, JauhUp, RemDown, RemUp, MundurDown, MundurUp, Kiri, Kanan, Hazard };

// Calls the button's operation directly and lets no time pass. The caller decides how many frames
// run between two presses, which matters for anything that blinks.
void Do(GameManager& gm, Press p) {
    switch (p) {
        case Press::Lampu: gm.TombolLampuUtama(); break;
        case Press::JauhDown: gm.TombolLampuJauh(); break;
        case Press::JauhUp: gm.TombolLampuJauhMati(); break;
        case Press::RemDown: gm.TombolLampuRem(); break;
        case Press::RemUp: gm.TombolLampuRemMati(); break;
        case Press::MundurDown: gm.TombolLampuMundur(); break;
        case Press::MundurUp: gm.TombolLampuMundurMati(); break;
        case Press::Kiri: gm.TombolLampuKiri(); break;
        case Press::Kanan: gm.TombolLampuKanan(); break;
        case Press::Hazard: gm.TombolLampuHazard(); break;
    }
}

// What the lamps look like: the seven lenses as letters (depan, belakang, belakangG,
// retingKiri, retingKiriG, retingKanan, retingKananG), and the four light objects shown
// (1) or out (0): low beam, rear glow, high beam, turn-signal light.
std::string Lenses(const Cockpit& c) {
    std::string s;
    for (const MeshRenderer* lens : c.lenses) s += c.mats.Letter(*lens);
    return s;
}

std::string Lights(const Cockpit& c) {
    std::string s;
    // Reads each object's own active flag, not whether its parents are shown, so the answer is
    // what the lamp code last set on that very object.
    for (const GameObject* light : {c.nyalaDepan, c.nyalaBelakang, c.jauh, c.reting}) s += light->activeSelf() ? '1' : '0';
    return s;
}

TEST(CockpitLamps, ButtonSequencesLeaveTheLampsAndFlagsAsTheDriverExpects) {
    using P = Press;
    struct Case {
        const char* what;
        bool lampuOnBefore;   // the class-wide headlight flag as the last drive left it
        std::vector<Press> presses;
        const char* lenses;
        const char* lights;
        bool kiri, kanan, hazard;
    };
    // Each row gives the presses and the state they must end in. With the headlights on, holding
    // the high beam gives "0110": the low beam goes out, the rear glow stays and the high beam is
    // lit. The last row also shows that the headlight button does not toggle the carried-over
    // flag: that would go true, false, true and leave the tail lamps red after the brake, while
    // the row expects them out.
    const Case cases[] = {
        {"headlights on", false, {P::Lampu}, "wrroooo", "1100", false, false, false},
        {"headlights on and off", false, {P::Lampu, P::Lampu}, "ooooooo", "0000", false, false, false},
        {"high beam held with headlights", false, {P::Lampu, P::JauhDown}, "wrroooo", "0110", false, false, false},
        {"high beam released with headlights", false, {P::Lampu, P::JauhDown, P::JauhUp}, "wrroooo", "1100", false, false, false},
        {"high beam held without headlights", false, {P::JauhDown}, "woooooo", "0010", false, false, false},
        {"high beam released without headlights", false, {P::JauhDown, P::JauhUp}, "ooooooo", "0000", false, false, false},
        {"brake held, headlights off", false, {P::RemDown}, "orroooo", "0100", false, false, false},
        {"brake released, headlights off", false, {P::RemDown, P::RemUp}, "ooooooo", "0000", false, false, false},
        {"brake released, headlights on", false, {P::Lampu, P::RemDown, P::RemUp}, "wrroooo", "1100", false, false, false},
        {"reverse held, headlights on", false, {P::Lampu, P::MundurDown}, "wwroooo", "1100", false, false, false},
        {"reverse released, headlights on", false, {P::Lampu, P::MundurDown, P::MundurUp}, "wrroooo", "1100", false, false, false},
        {"reverse released, headlights off", false, {P::MundurDown, P::MundurUp}, "ooooooo", "0000", false, false, false},
        {"left on", false, {P::Kiri}, "oooyyoo", "0001", true, false, false},
        {"left on and off", false, {P::Kiri, P::Kiri}, "ooooooo", "0000", false, false, false},
        {"left then right", false, {P::Kiri, P::Kanan}, "oooooyy", "0001", false, true, false},
        {"hazard then left", false, {P::Hazard, P::Kiri}, "oooyyoo", "0001", true, false, false},
        {"left then hazard", false, {P::Kiri, P::Hazard}, "oooyyyy", "0001", false, false, true},
        {"left, hazard, left", false, {P::Kiri, P::Hazard, P::Kiri}, "oooyyoo", "0001", true, false, false},
        {"hazard on and off", false, {P::Hazard, P::Hazard}, "ooooooo", "0000", false, false, false},
        // The last drive ended with the headlights on: the brake leaves the tail lamps lit
        // until the headlights have been switched on and off once.
        {"carried-over headlight flag, brake released", true, {P::RemDown, P::RemUp}, "orroooo", "0100", false, false, false},
        {"carried-over flag cleared by the headlights", true, {P::Lampu, P::Lampu, P::RemDown, P::RemUp}, "ooooooo", "0000",
         false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::World world;
        // The flag belongs to the class and not to one vehicle, so each case writes it before the
        // cockpit is built. Otherwise the result could depend on how the case before it ended;
        // "headlights on", for one, ends with it set. It is written through VehicleLamp and read
        // back through GameManager, so both names must reach the same value.
        VehicleLamp::LampuOn = k.lampuOnBefore;
        Cockpit c;
        MakeCockpit(world, c);
        EXPECT_EQ(GameManager::LampuOn, k.lampuOnBefore);   // a new drive does not reset it
        for (Press p : k.presses) {
            Do(*c.gm, p);
            // One frame after each press gives per-frame work its chance to run, yet keeps the
            // sequence short: at 1/60 s a frame even four presses take under 0.07 s, so a turn
            // signal is still in its first lit 0.2 s when the lenses are read.
            world.RunFrames(1);
        }
        EXPECT_EQ(Lenses(c), k.lenses);
        EXPECT_EQ(Lights(c), k.lights);
        EXPECT_EQ(c.gm->isKiri, k.kiri);
        EXPECT_EQ(c.gm->isKanan, k.kanan);
        EXPECT_EQ(c.gm->isHazard, k.hazard);
    }
}

// No frame runs between the presses and the checks, so this also holds the buttons to changing
// colours and lenses within the call itself. Releasing the high beam returns its indicator to idle
// but leaves the front lens white, because the headlights are still on.
TEST(CockpitLamps, HeadlightsLightTheirIndicatorsAndTheHighBeamStaysWhiteWhileHeld) {
    test::World world;
    Cockpit c;
    MakeCockpit(world, c);
    GameManager& gm = *c.gm;
    EXPECT_EQ(gm.originalColor, kIdle);
    gm.TombolLampuUtama();
    EXPECT_TRUE(GameManager::LampuOn);
    EXPECT_EQ(gm.IndLampu->color, gm.activeColor);
    gm.TombolLampuJauh();
    EXPECT_EQ(gm.IndLampuJauh->color, gm.activeColor);
    EXPECT_EQ(c.mats.Letter(*c.lenses[0]), 'w');
    gm.TombolLampuJauhMati();
    EXPECT_EQ(gm.IndLampuJauh->color, kIdle);
    EXPECT_EQ(c.mats.Letter(*c.lenses[0]), 'w');
    gm.TombolLampuUtama();
    EXPECT_FALSE(GameManager::LampuOn);
    EXPECT_EQ(gm.IndLampu->color, kIdle);
}

TEST(CockpitBlink, AnIndicatorStopsWithin04SecondsOfItsSignalGoingOff) {
    using P = Press;
    struct Case {
        const char* what;
        std::vector<Press> before;   // a signal blinking for a while
        std::vector<Press> then;     // what the driver presses next
        bool leftBlinks, rightBlinks;
    };
    const Case cases[] = {
        {"left then right", {P::Kiri}, {P::Kanan}, false, true},
        {"left switched off", {P::Kiri}, {P::Kiri}, false, false},
        {"hazard then left", {P::Hazard}, {P::Kiri}, true, false},
        {"hazard switched off", {P::Hazard}, {P::Hazard}, false, false},
        {"right then hazard", {P::Kanan}, {P::Hazard}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::World world;
        Cockpit c;
        MakeCockpit(world, c);
        GameManager& gm = *c.gm;
        for (Press p : k.before) Do(gm, p);
        // A half cycle is 0.2 s, so 0.5 s falls in the middle of the third half, which is a lit
        // one. A signal switched off here has to be put out actively; had the indicator been dark
        // already, a blink that merely froze would pass unnoticed.
        world.RunSeconds(0.5);   // into the second cycle, the indicator lit
        for (Press p : k.then) Do(gm, p);
        // One whole cycle, the time an indicator is allowed to take to come to rest. Only what
        // happens after it is judged.
        world.RunSeconds(0.4);

        // Over the next second: a blinking indicator goes both ways, a stopped one stays idle.
        bool leftLit = false, leftIdle = false, rightLit = false, rightIdle = false;
        // Sixty frames are one second, or two and a half cycles, so a blinking indicator is seen
        // in both states whatever point of its cycle the loop starts at.
        for (int frame = 0; frame < 60; ++frame) {
            world.RunFrames(1);
            (gm.IndRetingKiri->color == gm.yellowColor ? leftLit : leftIdle) = true;
            (gm.IndRetingKanan->color == gm.yellowColor ? rightLit : rightIdle) = true;
        }
        EXPECT_EQ(leftLit, k.leftBlinks);
        EXPECT_EQ(rightLit, k.rightBlinks);
        EXPECT_TRUE(leftIdle);
        EXPECT_TRUE(rightIdle);
        // The loop counts any colour other than yellow as idle, so a stopped indicator is also
        // compared with its exact idle colour here.
        if (!k.leftBlinks) {
            EXPECT_EQ(gm.IndRetingKiri->color, kIdle);
        }
        if (!k.rightBlinks) {
            EXPECT_EQ(gm.IndRetingKanan->color, kIdle);
        }
    }
}

// The samples at 0.1, 0.3 and 0.5 s lie in the middle of a half cycle. The changes come at 0.2 and
// 0.4 s, and a sample right on one of them could go either way by a frame.
TEST(CockpitBlink, TheIndicatorAlternatesEveryFifthOfASecond) {
    test::World world;
    Cockpit c;
    MakeCockpit(world, c);
    GameManager& gm = *c.gm;
    gm.TombolLampuKiri();
    EXPECT_EQ(gm.IndRetingKiri->color, gm.yellowColor);   // lit at the press
    world.RunSeconds(0.1);
    EXPECT_EQ(gm.IndRetingKiri->color, gm.yellowColor);
    world.RunSeconds(0.2);
    EXPECT_EQ(gm.IndRetingKiri->color, kIdle);
    world.RunSeconds(0.2);
    EXPECT_EQ(gm.IndRetingKiri->color, gm.yellowColor);
}

TEST(CockpitBlink, TheVehiclesTurnLampsBlinkInStepWithTheLastSwitchOn) {
    using P = Press;
    struct Case {
        const char* what;
        std::vector<Press> presses;   // 0.05 s apart
        const char* lit;              // the lenses in the lit half of a cycle (dark: all off)
        bool blinks;                  // the Reting light goes with them
    };
    const Case cases[] = {
        {"left", {P::Kiri}, "oooyyoo", true},
        {"right", {P::Kanan}, "oooooyy", true},
        {"hazard", {P::Hazard}, "oooyyyy", true},
        {"left then right", {P::Kiri, P::Kanan}, "oooooyy", true},
        {"hazard then left", {P::Hazard, P::Kiri}, "oooyyoo", true},
        // Off and on again inside one half: the first switch-on must not blink along out of step.
        {"left off and on again", {P::Kiri, P::Kiri, P::Kiri}, "oooyyoo", true},
        {"left on and off", {P::Kiri, P::Kiri}, "ooooooo", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::World world;
        Cockpit c;
        MakeCockpit(world, c);
        // The gap comes before each press but the first, so no time has passed since the last
        // press when sampling begins. For left, off, left the last press comes 0.1 s after the
        // first; a blink surviving from the first would be 0.25 s old at the 0.15 s sample and
        // already dark.
        for (std::size_t i = 0; i < k.presses.size(); ++i) {
            if (i > 0) world.RunSeconds(0.05);
            Do(*c.gm, k.presses[i]);
        }
        // Halfway through each half of the next two cycles after the last press.
        double at = 0;
        for (double sample : {0.15, 0.35, 0.55, 0.75}) {
            world.RunSeconds(sample - at);
            at = sample;
            // The half's number is the time over 0.2 cut to a whole number, and even halves are
            // lit: 0.15 gives 0 (lit), 0.35 gives 1 (dark), 0.55 gives 2 (lit) and 0.75 gives 3
            // (dark).
            const bool litHalf = static_cast<int>(sample / 0.2) % 2 == 0;
            SCOPED_TRACE(sample);
            EXPECT_EQ(Lenses(c), litHalf ? k.lit : "ooooooo");
            EXPECT_EQ(c.reting->activeSelf(), litHalf && k.blinks);
        }
    }
}

// Whatever brakes or reverses lights the lamps as the HUD pedals do: the keyboard, the pad's
// button and trigger, a target written by anything else, and the pedal itself, which calls
// the lamp operations besides writing its target.
TEST(CockpitLamps, BrakeAndReverseLampsFollowEveryWayOfBrakingAndReversing) {
    struct Case {
        const char* what;
        bool reverse;   // the reverse lamp, else the brake lamps and sound
        // Called with true to begin braking or reversing and with false to let go, so that all the
        // ways run through the same checks.
        std::function<void(GameManager&, bool)> hold;
    };
    // Makes a hold function for a key or pad button. The name is kept as a bare pointer, which is
    // fine for the string literals passed here but not for a temporary string.
    const auto key = [](const char* name) {
        return [name](GameManager&, bool down) { engine::Input::SetKey(name, down); };
    };
    // The trigger axes rest at -1 and reach 1 when fully pressed, so letting go writes -1; a 0
    // would be a trigger held halfway. The two HUD pedals write the target and call the lamp
    // operation as well, and must still give the same result as the ways that do only one of
    // these.
    const Case cases[] = {
        {"keyboard S", false, key("s")},
        {"gamepad B", false, key("joystick 1 button 1")},
        {"gamepad left trigger", false, [](GameManager&, bool down) { engine::Input::SetJoystickAxis(1, 2, down ? 1.0f : -1.0f); }},
        {"brake target from elsewhere", false, [](GameManager&, bool down) { GameInput::brakeAmount = down ? 1.0f : 0.0f; }},
        {"HUD brake pedal", false,
         [](GameManager& gm, bool down) {
             GameInput::brakeAmount = down ? 1.0f : 0.0f;
             down ? gm.TombolLampuRem() : gm.TombolLampuRemMati();
         }},
        {"keyboard W in R", true, key("w")},
        {"gamepad right trigger in R", true, [](GameManager&, bool down) { engine::Input::SetJoystickAxis(1, 5, down ? 1.0f : -1.0f); }},
        {"reverse target from elsewhere", true, [](GameManager&, bool down) { GameInput::accelAmount = down ? -1.0f : 0.0f; }},
        {"HUD reverse pedal", true,
         [](GameManager& gm, bool down) {
             GameInput::accelAmount = down ? -1.0f : 0.0f;
             down ? gm.TombolLampuMundur() : gm.TombolLampuMundurMati();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::World world;
        Cockpit c;
        MakeCockpit(world, c);
        // The HUD's keyboard driving with a gear selector in R.
        GameObject& hud = world.Object("HUD");
        auto& gears = world.Object("Transmisi", {}, &hud.transform()).AddComponent<Transmisi>();
        gears.Maju = &world.Object("Maju", {}, &hud.transform());
        gears.Mundur = &world.Object("Mundur", {}, &hud.transform());
        gears.Netral = &world.Object("Netral", {}, &hud.transform());
        // The keyboard driving needs the gear selector, since the key that drives forward must
        // reverse when the gear is R.
        world.Object("Keyboard", {}, &hud.transform()).AddComponent<KeyboardDriving>().transmisi = &gears;
        // A frame passes before the R button so that the newly added components have started, and
        // another after it so that the gear is settled before anything is pressed.
        world.RunFrames(1);
        gears.buttonR();
        world.RunFrames(1);

        k.hold(*c.gm, true);
        world.RunFrames(2);
        // Reversing turns only the second lens white and lights no light object, while braking
        // turns both rear lenses red and adds the rear glow.
        EXPECT_EQ(Lenses(c), k.reverse ? "owooooo" : "orroooo");
        EXPECT_EQ(Lights(c), k.reverse ? "0000" : "0100");
        EXPECT_EQ(c.brakeSource->isPlaying(), !k.reverse);
        world.RunSeconds(0.5);   // held: nothing switches again
        EXPECT_EQ(Lenses(c), k.reverse ? "owooooo" : "orroooo");

        k.hold(*c.gm, false);
        world.RunFrames(2);
        EXPECT_EQ(Lenses(c), "ooooooo");
        EXPECT_EQ(Lights(c), "0000");
        EXPECT_FALSE(c.brakeSource->isPlaying());
        // The burst of air at a brake's release, once.
        EXPECT_EQ(c.engineSource->oneShotsPlaying(), k.reverse ? 0 : 1);
    }
}

TEST(CockpitSounds, HornsAndTheBrakeSoundPlayOnTheVehicle) {
    test::World world;
    Cockpit c;
    MakeCockpit(world, c);
    GameManager& gm = *c.gm;
    gm.TombolHorn();
    gm.TombolSpecialHorn();
    // Both horns play as one-shots on the engine's source, so the second does not cut off the
    // first. No frame runs in this test, so they are still counted when the brake's release makes
    // it three.
    EXPECT_EQ(c.engineSource->oneShotsPlaying(), 2);
    gm.TombolLampuRem();
    EXPECT_TRUE(c.brakeSource->isPlaying());
    gm.TombolLampuRemMati();
    EXPECT_FALSE(c.brakeSource->isPlaying());
    EXPECT_EQ(c.engineSource->oneShotsPlaying(), 3);   // the burst of air at release
}

TEST(CockpitSwitches, StrobeAndWipersToggleAndAVehicleWithoutWipersShowsNothing) {
    test::World world;
    Cockpit c;
    MakeCockpit(world, c);
    GameManager& gm = *c.gm;
    EXPECT_FALSE(c.wiperSound->activeSelf());   // put out when the vehicle was made
    gm.TombolLampuStrobo();
    EXPECT_EQ(c.mats.Letter(*c.strobo[0]), 'S');
    EXPECT_EQ(c.mats.Letter(*c.strobo[1]), 'S');
    gm.TombolLampuStrobo();
    EXPECT_EQ(c.mats.Letter(*c.strobo[0]), 's');
    EXPECT_EQ(c.mats.Letter(*c.strobo[1]), 's');

    gm.TombolWiper();
    EXPECT_TRUE(c.blades[0]->enabled() && c.blades[1]->enabled());
    EXPECT_TRUE(c.wiperSound->activeSelf());
    gm.TombolWiper();
    EXPECT_FALSE(c.blades[0]->enabled() || c.blades[1]->enabled());
    EXPECT_FALSE(c.wiperSound->activeSelf());

    test::World bare;
    Cockpit noWipers;
    MakeCockpit(bare, noWipers, false);
    noWipers.gm->TombolWiper();
    // The switch's flag turns on even though there is nothing to move: it records the button and
    // not the blades, and the press must cope with the empty wiper references.
    EXPECT_TRUE(noWipers.gm->isWiper);
}

TEST(CockpitSwitches, WipersSwitchedOffMidSweepFinishItAndRestParked) {
    test::World world;
    Cockpit c;
    MakeCockpit(world, c);
    GameManager& gm = *c.gm;
    // The angle in degrees between the blade's local rotation and no rotation at all. It has no
    // sign, so it measures how far the blade is from rest and not which way it is moving.
    const auto fromRest = [](const engine::AnimationController* blade) {
        return engine::Angle(blade->transform().localRotation(), engine::Quat(1, 0, 0, 0));
    };
    gm.TombolWiper();
    world.RunSeconds(0.3);   // on the way up
    const float caught = fromRest(c.blades[0]);
    ASSERT_GT(caught, 20.0f);
    gm.TombolWiper();
    // The wiper's sound stops at the press, while the blade goes on moving until its round is
    // complete.
    EXPECT_FALSE(c.wiperSound->activeSelf());
    world.RunSeconds(0.2);
    EXPECT_GT(fromRest(c.blades[0]), caught + 10.0f) << "the blade froze where the switch caught it";
    // Together 0.3, 0.2 and 0.8 s make 1.3 s, just past the end of the round. A blade that kept
    // running would be on its way up again and still enabled, so the two checks below tell parking
    // from passing through rest.
    world.RunSeconds(0.8);   // the round ends at 1.2 s
    for (const engine::AnimationController* blade : c.blades) {
        EXPECT_LT(fromRest(blade), 0.01f);
        EXPECT_FALSE(blade->enabled());
    }
}

// ---- ColorImg --------------------------------------------------------------------------

const Color kDay{1, 1, 1, 1};
const Color kNight{0.6f, 0.8f, 1, 1};
// Stands for a picture the switch has not painted: the tests colour the picture red beforehand, so
// finding red afterwards means it was left alone.
const Color kRed{1, 0, 0, 1};

TEST(ColorImg, SetColorAppliesAnIndexInsideTheListOnlyWhileActive) {
    struct Case {
        const char* what;
        bool active;
        int start, index;
        Color expected;
        int expectedIndex;
    };
    // The list has three entries, so 0 to 2 are valid and -1 and 3 lie just outside. A refused
    // call must change neither the colours nor the stored index. The row that starts at index 1
    // and stays red also shows that creation alone does not paint the start index.
    const Case cases[] = {
        {"index 1", true, 0, 1, kNight, 1},
        {"index 0", true, 1, 0, kDay, 0},
        {"index -1 is outside", true, 1, -1, kRed, 1},
        {"index = count is outside", true, 0, 3, kRed, 0},
        {"inactive switch", false, 0, 1, kRed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        GameObject& o = world.Object("Dash");
        // Inactive until the fields are set, because creation is when the switch looks up the
        // image and the raw image on its own object.
        o.SetActive(false);
        auto& image = o.AddComponent<engine::Image>();
        auto& raw = o.AddComponent<engine::RawImage>();
        image.color = kRed;
        raw.color = kRed;
        auto& sw = o.AddComponent<ColorImg>();
        sw.isActive = c.active;
        sw.colors = {kDay, kNight, Color{0, 1, 0, 1}};
        sw.indexColor = c.start;
        o.SetActive(true);
        EXPECT_EQ(sw.image, &image);   // taken from its own object on creation
        EXPECT_EQ(sw.rawImage, &raw);
        sw.setColor(c.index);
        EXPECT_EQ(image.color, c.expected);
        EXPECT_EQ(raw.color, c.expected);
        EXPECT_EQ(sw.indexColor, c.expectedIndex);
    }
}

TEST(ColorImg, ToggleSwapsTheFirstTwoColoursAndNeedsTwo) {
    struct Case {
        const char* what;
        std::vector<Color> colors;
        int start;
        int expectedIndex;
    };
    // The toggle goes to 1 from index 0 and to 0 from anything else, so index 2 leads to 0 and not
    // to the next entry. With fewer than two colours nothing happens: the index stays and the
    // picture keeps its red.
    const Case cases[] = {
        {"0 to 1", {kDay, kNight}, 0, 1},
        {"1 to 0", {kDay, kNight}, 1, 0},
        {"2 to 0", {kDay, kNight, kRed}, 2, 0},
        {"one colour", {kNight}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        auto& image = world.Add<engine::Image>("Dash");
        image.color = kRed;
        auto& sw = image.gameObject().AddComponent<ColorImg>();
        sw.isActive = true;
        sw.colors = c.colors;
        sw.indexColor = c.start;
        sw.toogleColor();
        EXPECT_EQ(sw.indexColor, c.expectedIndex);
        EXPECT_EQ(image.color, c.colors.size() >= 2 ? c.colors[static_cast<std::size_t>(c.expectedIndex)] : kRed);
    }
}

TEST(ColorImg, CreationCanTakeThePicturesOwnColourAsTheDayEntry) {
    struct Case {
        const char* what;
        bool image, raw;
        std::vector<Color> colors;
        std::vector<Color> expected;
    };
    const Color imageColor{0.2f, 0.3f, 0.4f, 1}, rawColor{0.7f, 0.6f, 0.5f, 1};
    // Creation replaces entry 0 with the picture's current colour and leaves the other entries as
    // they are. The image wins when both kinds are present, and an empty list gains no entry.
    const Case cases[] = {
        {"from the image", true, true, {kDay, kNight}, {imageColor, kNight}},
        {"from the raw image without an image", false, true, {kDay, kNight}, {rawColor, kNight}},
        {"an empty list stays empty", true, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        GameObject& o = world.Object("Dash");
        o.SetActive(false);
        if (c.image) o.AddComponent<engine::Image>().color = imageColor;
        if (c.raw) o.AddComponent<engine::RawImage>().color = rawColor;
        auto& sw = o.AddComponent<ColorImg>();
        sw.updateIndexZero = true;
        sw.colors = c.colors;
        // Creation runs here, after the picture has its colour and the switch its list and
        // updateIndexZero; set later, they would come too late to be used.
        o.SetActive(true);
        EXPECT_EQ(sw.colors, c.expected);
    }
}

TEST(ColorImg, HeadlightsSwitchTheDashboardAndAReshownPictureTakesItsIndexAgain) {
    test::World world;
    Cockpit c;
    MakeCockpit(world, c);
    // Adds a picture with its own two-colour switch to the scene. Nothing ties it to the
    // controller, so the headlight button has to find the switches by itself.
    const auto colorSwitch = [&](const char* name, bool onEnable) -> engine::Image& {
        auto& image = world.Add<engine::Image>(name);
        image.color = kDay;
        auto& sw = image.gameObject().AddComponent<ColorImg>();
        sw.isActive = true;
        sw.updateOnEnable = onEnable;
        sw.colors = {kDay, kNight};
        return image;
    };
    engine::Image& reapplies = colorSwitch("FuelGauge", true);
    engine::Image& keeps = colorSwitch("Clock", false);

    c.gm->TombolLampuUtama();
    EXPECT_EQ(reapplies.color, kNight);
    EXPECT_EQ(keeps.color, kNight);

    // Painted over while hidden (a warning flash): shown again, only the one that updates
    // on enable returns to its night colour.
    for (engine::Image* image : {&reapplies, &keeps}) {
        image->gameObject().SetActive(false);
        image->color = kRed;
        // Showing the picture again is what triggers updateOnEnable, which paints the entry of the
        // index still stored, 1 since the headlights came on. The other picture keeps the red it
        // was given while hidden.
        image->gameObject().SetActive(true);
    }
    EXPECT_EQ(reapplies.color, kNight);
    EXPECT_EQ(keeps.color, kRed);

    // Switching the headlights off moves both switches to index 0 and paints them, so the picture
    // left red recovers at the next change of the headlights.
    c.gm->TombolLampuUtama();
    EXPECT_EQ(reapplies.color, kDay);
    EXPECT_EQ(keeps.color, kDay);
}

}  // namespace
