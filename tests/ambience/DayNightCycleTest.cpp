// The drive's clock and its light: the clock's arithmetic (30-minute hours), the minutes
// counted from the drive's start, the stored start hour and day length, the sun's path, the
// sky, ambient and cloud values, and what switches at dusk and dawn (street lamps, gauge
// faces).
#include "ambience/DayNightCycle.h"

#include "ambience/DayNightSettings.h"
#include "ambience/LampuJalan.h"
#include "ambience/StreetLights.h"
#include "core/ColorImg.h"
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/World.h"
#include "vehicle/VehicleLamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Counts over whatever the log history holds at that moment, so a test that wants the warnings of
// one step alone clears the history just before it, as the clock arithmetic test does.
int Warnings(std::string_view containing) {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::History()) {
        if (l.level == engine::LogLevel::Warning && l.text.find(containing) != std::string::npos) ++n;
    }
    return n;
}

// A cycle whose first child carries the sun, shining straight down at noon.
struct Cycle {
    DayNightCycle* cycle = nullptr;
    engine::Light* sun = nullptr;

    // The sun hangs under the cycle's own object, so turning that object carries the light round.
    // Its local pitch of 90° points forward straight down, which makes sunHeight() 1 while the
    // parent is unrotated. Hour and minute are written before any frame runs, so they stand for
    // the values a scene would bring; a stored start hour can still replace the hour on the first
    // frame.
    Cycle(test::World& world, int hour, int minute) {
        GameObject& o = world.Object("DayNight");
        GameObject& s = world.Object("Sun", {}, &o.transform());
        s.transform().setLocalEulerAngles({90, 0, 0});
        sun = &s.AddComponent<engine::Light>();
        sun->type = engine::LightType::Directional;
        cycle = &o.AddComponent<DayNightCycle>();
        cycle->hour = hour;
        cycle->minute = minute;
    }
    // How high the sun stands: 1 overhead, 0 on the horizon, −1 underfoot.
    float sunHeight() const { return -sun->transform().forward().y; }
};

}  // namespace

TEST(DayNightCycle, ClockArithmeticKeepsThirtyMinuteHours) {
    enum class Op { Tick, Set, Add };
    struct Case {
        const char* what;
        int hour, minute;
        Op op;
        // For Set these are the hour and the minute, for Add only a is read, as the minutes to
        // add, and Tick reads neither.
        int a, b;
        int wantHour, wantMinute;
        bool refused;
    };
    // A tick leaves minute 30 for minute 1 of the next hour, so 16:30 goes to 17:01 and minute 0
    // is skipped. Set takes up to 60 minutes and carries 30 of them once: 10:45 becomes 11:15, and
    // 23:60 becomes 24:30, which wraps to 0:30. A refused call must leave the clock at 5:05 or
    // 10:10, where it was.
    const Case cases[] = {
        {"tick into the next hour", 16, 30, Op::Tick, 0, 0, 17, 1, false},
        {"tick past midnight", 23, 30, Op::Tick, 0, 0, 0, 1, false},
        {"set 10:45 carries 15 minutes over", 0, 1, Op::Set, 10, 45, 11, 15, false},
        {"set 24:00 is midnight", 5, 5, Op::Set, 24, 0, 0, 0, false},
        {"set 23:60 carries into the next day", 5, 5, Op::Set, 23, 60, 0, 30, false},
        {"set a negative hour", 5, 5, Op::Set, -1, 10, 5, 5, true},
        {"set 61 minutes", 5, 5, Op::Set, 5, 61, 5, 5, true},
        {"add 90 minutes to 10:10", 10, 10, Op::Add, 90, 0, 12, 10, false},
        {"add across midnight", 23, 20, Op::Add, 60, 0, 0, 20, false},
        {"add a negative amount", 10, 10, Op::Add, -5, 0, 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        Cycle cy(world, c.hour, c.minute);
        world.RunFrames(1);   // started: the clock is the one set
        // The case's time is written again after the start-up frame, and the history cleared, so
        // the result and the warning count belong to the operation alone.
        cy.cycle->hour = c.hour;
        cy.cycle->minute = c.minute;
        engine::Log::ClearHistory();
        switch (c.op) {
        // A game minute lasts 5 s by default, so 5.05 s holds exactly one tick.
        case Op::Tick: world.RunSeconds(5.05); break;
        case Op::Set: cy.cycle->setTime(c.a, c.b); break;
        case Op::Add: cy.cycle->addTime(c.a); break;
        }
        EXPECT_EQ(cy.cycle->hour, c.wantHour);
        EXPECT_EQ(cy.cycle->minute, c.wantMinute);
        // An accepted call must log neither warning and a refused one exactly one, so a call that
        // is refused silently fails here too.
        EXPECT_EQ(Warnings("Wrong time input") + Warnings("Cannot add a negative"), c.refused ? 1 : 0);
    }
}

TEST(DayNightCycle, MinutesCountFromTheDrivesStartNotTheProgramsStart) {
    test::World world;
    world.RunSeconds(600);   // ten minutes in the menu first
    Cycle cy(world, 10, 10);
    int changes = 0, lastMinute = 10;
    // The minute is compared after each frame, not just at the end, because a racing clock could
    // come back round to 10 after a whole number of 30-minute hours.
    for (int f = 0; f < 60 * 4; ++f) {   // 4 s: under one game minute
        world.RunFrames(1);
        if (cy.cycle->minute != lastMinute) ++changes;
        lastMinute = cy.cycle->minute;
    }
    EXPECT_EQ(changes, 0) << "the clock raced through the minutes before the drive";
    EXPECT_EQ(cy.cycle->hour, 10);
    world.RunSeconds(1.1);
    EXPECT_EQ(cy.cycle->minute, 11);
    // 4 + 1.1 + 50 s make 55.1 s since the start, which is 11 whole game minutes of 5 s: 10 + 11 =
    // 21.
    world.RunSeconds(50);
    EXPECT_EQ(cy.cycle->minute, 21);
}

TEST(DayNightCycle, StoredStartHourAndDayLengthSetTheClock) {
    test::World world;
    auto& store = engine::SettingsStore::Instance();
    store.SetInt(StoreKeys::StartHour, 20);
    store.SetInt(StoreKeys::DayLength, 12);   // a game day of 720 minutes in 12 real minutes: 1 s each
    Cycle cy(world, 16, 1);
    world.RunFrames(1);
    // The stored setting replaces only the hour; the minute stays the scene's 1.
    EXPECT_EQ(cy.cycle->hour, 20);
    EXPECT_EQ(cy.cycle->minute, 1);
    EXPECT_FLOAT_EQ(cy.cycle->secondsToGameMinute, 1.0f);
    // 30 ticks of 1 s from 20:01: 29 of them reach 20:30 and the last one turns to 21:01. The
    // extra half second keeps the check away from the edge of a tick.
    world.RunSeconds(30.5);
    EXPECT_EQ(cy.cycle->hour, 21);
    EXPECT_EQ(cy.cycle->minute, 1);
    EXPECT_FLOAT_EQ(DayNightSettings::SecondsPerGameMinute(60), 5.0f);   // the clock's usual day
}

// Each case spoils one of the two settings and leaves the other good, which shows that they are
// judged separately: with hour 24 the clock keeps 9 but still takes the 60-minute day, and with
// length 7 it takes hour 16 but keeps its own pace.
TEST(DayNightCycle, BadStoredSettingsLeaveTheScenesClock) {
    struct Case {
        const char* what;
        int hour, length;
        bool lengthAsText;
    };
    const Case cases[] = {
        {"hour 24", 24, 60, false},
        {"negative hour", -1, 60, false},
        {"day length not offered", 16, 7, false},
        {"day length zero", 16, 0, false},
        {"day length written as text", 16, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        auto& store = engine::SettingsStore::Instance();
        store.SetInt(StoreKeys::StartHour, c.hour);
        if (c.lengthAsText) {
            // The right number in the wrong type: a text "60" is refused, not converted.
            store.SetString(StoreKeys::DayLength, "60");
        } else {
            store.SetInt(StoreKeys::DayLength, c.length);
        }
        Cycle cy(world, 9, 1);
        // Different from the 5 s that a stored 60 gives, so a kept scene value can't be mistaken
        // for an applied setting.
        cy.cycle->secondsToGameMinute = 2.5f;
        world.RunFrames(1);
        const bool hourOk = c.hour >= 0 && c.hour <= 23;
        EXPECT_EQ(cy.cycle->hour, hourOk ? c.hour : 9);
        EXPECT_FLOAT_EQ(cy.cycle->secondsToGameMinute, c.length == 60 && !c.lengthAsText ? 5.0f : 2.5f);
        // Exactly one, so the good setting of the pair must pass without a warning.
        EXPECT_EQ(Warnings("setting \""), 1);
    }
}

TEST(DayNightCycle, SunFollowsTheSameDayAsTheLight) {
    struct Case {
        int hour, minute;
        float height;
    };
    // 0.5° a game minute: half past an hour is the next hour's sun, without a jump at the hour.
    const Case cases[] = {{12, 0, 1.0f}, {6, 0, 0.0f}, {18, 0, 0.0f}, {0, 0, -1.0f}, {9, 0, 0.7071f}, {8, 30, 0.7071f}};
    // The angle is (hour * 30 + minute) * 0.5°, and the height is the cosine of its distance from
    // noon's 180°. Both 9:00 and 8:30 come to 270 minutes, so 135°, 45° short of noon, and cos 45°
    // = 0.7071.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        test::World world;
        Cycle cy(world, c.hour, c.minute);
        world.RunFrames(1);
        EXPECT_NEAR(cy.sunHeight(), c.height, 1e-3f);
    }
}

TEST(DayNightCycle, SunTurnsTheShortWayAcrossMidnight) {
    test::World world;
    Cycle cy(world, 23, 30);
    world.RunFrames(1);
    // Taken after the first frame, once the cycle has turned itself to 23:30. That is minute 720
    // of 720, a full 360°, the same direction as midnight.
    const engine::Quat before = cy.cycle->transform().localRotation();
    float widest = 0;
    while (cy.cycle->minute == 30) world.RunFrames(1);
    ASSERT_EQ(cy.cycle->hour, 0);
    // 120 frames of 1/60 s are 2 s, well inside the 5 s that 00:01 lasts, so no second minute adds
    // to the angle.
    for (int f = 0; f < 120; ++f) {
        world.RunFrames(1);
        // The widest angle on the way is kept because a turn the long way round would end at the
        // same place and pass a check of the last frame.
        widest = std::max(widest, engine::Angle(before, cy.cycle->transform().localRotation()));
    }
    // 23:30 is the end of the day, so 00:01 is one game minute (0.5°) on; the long way round
    // would sweep most of a turn.
    EXPECT_LT(widest, 1.0f);
    // The lower bound proves that the sun moved at all; a sun standing still would pass the upper
    // one.
    EXPECT_GT(widest, 0.4f);
}

TEST(DayNightCycle, SkyAndAmbientDarkenAtNightInBothAmbientModes) {
    for (engine::AmbientMode mode : {engine::AmbientMode::Flat, engine::AmbientMode::Sky}) {
        SCOPED_TRACE(mode == engine::AmbientMode::Flat ? "flat ambient" : "sky ambient");
        test::World world;
        engine::Material sky(engine::Shader::Find("Sky"), "TestSky");
        engine::RenderSettings::skyMaterial = &sky;
        engine::RenderSettings::ambientMode = mode;
        Cycle cy(world, 12, 1);
        // The keys run over the day as a fraction from 0 to 1. 12:01 is 361 / 720 = 0.5014, so the
        // sky curve has dropped from 1.0 to 0.995, and times maxSkyExposure 1.2 that gives 1.194.
        cy.cycle->skyExposure = {{0.25f, 0.1f}, {0.5f, 1.0f}, {0.75f, 0.1f}};
        cy.cycle->shadowsExposure = {{0.25f, 0.3f}, {0.5f, 0.9f}, {0.75f, 0.3f}};
        cy.cycle->maxSkyExposure = 1.2f;
        world.RunFrames(1);
        const float dayExposure = sky.GetFloat("_Exposure");
        const float dayAmbient = engine::RenderSettings::ambientIntensity;
        cy.cycle->setTime(0, 1);
        // One tick later the clock shows 0:02, before the first key at 0.25, where the curves hold
        // that key's value: 0.1 * 1.2 = 0.12 for the sky, and 0.3 for the ambient light, which
        // maxSkyExposure doesn't scale.
        world.RunSeconds(5.1);
        EXPECT_NEAR(dayExposure, 1.194f, 0.002f);   // 12:01 is just past the noon key
        EXPECT_NEAR(sky.GetFloat("_Exposure"), 0.12f, 1e-4f);
        EXPECT_GT(dayAmbient, 0.85f);
        EXPECT_NEAR(engine::RenderSettings::ambientIntensity, 0.3f, 1e-4f);
        // The setting is global and the material is local to this pass of the loop, so the pointer
        // has to be cleared before the material goes.
        engine::RenderSettings::skyMaterial = nullptr;
    }
}

TEST(DayNightCycle, SunNeverGoesOutAndCloudsThickenAsTheSkyDims) {
    test::World world;
    engine::Material clouds(engine::Shader::Find("Clouds"), "TestClouds");
    GameObject& cloud = world.Object("Awan");
    cloud.AddComponent<engine::MeshRenderer>().sharedMaterials = {&clouds};
    Cycle cy(world, 0, 1);
    cy.cycle->Cloud = &cloud;
    cy.cycle->sunExposure = {{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}};
    cy.cycle->skyExposure = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    cy.cycle->setTime(0, 0);
    world.RunFrames(1);
    // The curve gives 0 at midnight, but the intensity stops at a floor of 0.01.
    EXPECT_FLOAT_EQ(cy.sun->intensity, 0.01f);
    EXPECT_NEAR(clouds.GetFloat("_Density"), 3.0f, 0.01f);
    cy.cycle->setTime(11, 29);   // the next minute is noon, full sky
    world.RunSeconds(5.1);
    // 11:30 is 11 * 30 + 30 = 360 of 720 minutes, exactly the key at 0.5. The sun gets its peak of
    // 2, and the cloud density falls from 3 under a black sky to 2 under a full one.
    EXPECT_FLOAT_EQ(cy.sun->intensity, 2.0f);
    EXPECT_FLOAT_EQ(clouds.GetFloat("_Density"), 2.0f);
}

TEST(DayNightCycle, LampsAndGaugeFacesSwitchAtDuskAndDawn) {
    test::World world;
    // The resources take ownership here, and the street lights are given the same path, so the
    // pointer loaded below lets the test see the colour they set.
    engine::Resources::Register("Materials/Test/LampGlow", std::make_unique<engine::Material>(engine::Shader::Find("Lit"), "Glow"));
    auto* glow = engine::Resources::Load<engine::Material>("Materials/Test/LampGlow");
    ASSERT_NE(glow, nullptr);
    world.Object("Player", {0, 0, 0}).setTag("Player");
    for (float x : {30.0f, -10.0f, 200.0f}) world.Add<LampuJalan>("Head", {x, 8, 0});
    GameObject& lampsObject = world.Object("LampuJalan");
    auto& street = lampsObject.AddComponent<StreetLights>();
    street.glowMaterial = "Materials/Test/LampGlow";
    for (int i = 0; i < 2; ++i) street.lights.push_back(&world.Add<engine::Light>("Light"));
    GameObject& face = world.Object("Speedometer");
    face.AddComponent<engine::Image>();
    auto& colours = face.AddComponent<ColorImg>();
    colours.isActive = true;
    colours.colors = {Color::White(), Color(0.5f, 0.8f, 1.0f)};
    Cycle cy(world, 17, 30);
    cy.cycle->gaugeFaces = {&face};
    // The gauge face, like the headlights below, begins in its night state, so the daytime index 0
    // expected after the first frames has to be set by the cycle and can't be a leftover default.
    colours.setColor(1);
    VehicleLamp::LampuOn = true;   // left over from a drive that ended with the headlights on

    world.RunFrames(2);
    EXPECT_FALSE(DayNightCycle::lampsOn());
    EXPECT_EQ(glow->GetColor("_EmissionColor"), street.glowOff);
    EXPECT_EQ(colours.indexColor, 0);
    for (engine::Light* l : street.lights) EXPECT_FALSE(l->enabled());

    world.RunSeconds(5.1);   // 18:01
    ASSERT_EQ(cy.cycle->hour, 18);
    // One more frame lets the street lights react to the new hour, whichever of the two objects
    // updates first.
    world.RunFrames(1);
    EXPECT_TRUE(DayNightCycle::lampsOn());
    EXPECT_EQ(glow->GetColor("_EmissionColor"), street.glowOn);
    EXPECT_EQ(colours.indexColor, 1);
    ASSERT_EQ(street.lit().size(), 2u);   // the two heads in reach, nearest first
    EXPECT_EQ(street.lit()[0], Vec3(-10, 8, 0));
    EXPECT_EQ(street.lit()[1], Vec3(30, 8, 0));
    for (engine::Light* l : street.lights) EXPECT_TRUE(l->enabled());

    // Dawn with the headlights on: the faces keep their night look.
    cy.cycle->setTime(5, 30);
    // 5:30 is the last minute of its hour, so one tick brings 6:01 and the lamps go off.
    world.RunSeconds(5.1);
    world.RunFrames(1);
    EXPECT_FALSE(DayNightCycle::lampsOn());
    EXPECT_EQ(glow->GetColor("_EmissionColor"), street.glowOff);
    EXPECT_EQ(colours.indexColor, 1);
    for (engine::Light* l : street.lights) EXPECT_FALSE(l->enabled());
}

TEST(DayNightSettings, KeysStepTheStartHourRoundTheClockAndTheDayLengthToItsEnds) {
    test::World world;
    auto& store = engine::SettingsStore::Instance();
    store.SetInt(StoreKeys::StartHour, 0);
    store.SetInt(StoreKeys::DayLength, 24);
    GameObject& panel = world.Object("Halaman0");
    auto& hourText = panel.AddComponent<engine::Text>();
    GameObject& other = world.Object("Nilai");
    auto& lengthText = other.AddComponent<engine::Text>();
    // Inactive while the text fields are wired, so that activating the panel finds them set. The
    // hour is expected right after that, with no frame run between.
    panel.SetActive(false);
    auto& settings = panel.AddComponent<DayNightSettings>();
    settings.startHourText = &hourText;
    settings.dayLengthText = &lengthText;
    panel.SetActive(true);
    EXPECT_EQ(hourText.text, "00:00");
    // The hour wraps at both ends, from 0 to 23 and back, while the day length below stops at its
    // ends.
    settings.JamMulaiKurang();
    EXPECT_EQ(store.GetInt(StoreKeys::StartHour), 23);
    EXPECT_EQ(hourText.text, "23:00");
    settings.JamMulaiTambah();
    EXPECT_EQ(store.GetInt(StoreKeys::StartHour), 0);
    settings.LamaHariKurang();
    settings.LamaHariKurang();   // already the shortest
    EXPECT_EQ(store.GetInt(StoreKeys::DayLength), 12);
    EXPECT_EQ(lengthText.text, "12 menit");
    // More presses than there are steps up from 12, so the last ones also show that 240 holds.
    for (int i = 0; i < 10; ++i) settings.LamaHariTambah();
    EXPECT_EQ(store.GetInt(StoreKeys::DayLength), 240);
}
