// The dashboard gauges (needle angles, smoothing, the digital readouts against a driven
// car), the UI sound player and the flashing label.
#include "engine/vehicles/VehicleFixture.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/ui/Text.h"
#include "vehicle/Blinker.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/SpeedoMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

// ---- needle angles ---------------------------------------------------------------------

struct NeedleCase {
    // Ends up in the test's name through kCaseName, so within one table it has to be unique and
    // made of letters and digits.
    const char* name;
    float value;     // rev/min or km/h
    float full;      // maxRPM or maxSpeed
    float angle;     // degrees about z
};

// The two tables need a fixture class each: GoogleTest runs every TEST_P of a suite against every
// value given to that suite, so a shared class would send the rev rows through the speed formula
// as well.
class RevNeedleTable : public ::testing::TestWithParam<NeedleCase> {};
class SpeedNeedleTable : public ::testing::TestWithParam<NeedleCase> {};

TEST_P(RevNeedleTable, TargetAngle) {
    const NeedleCase c = GetParam();
    EXPECT_NEAR(SpeedoMeter::RevTargetAngle(c.value, c.full), c.angle, 1e-3f);
}

TEST_P(SpeedNeedleTable, Angle) {
    const NeedleCase c = GetParam();
    EXPECT_NEAR(SpeedoMeter::SpeedAngle(c.value, c.full), c.angle, 1e-3f);
}

// Names each case by its row instead of its index. "Stopped" or "Half" may appear in both tables
// because the suite name keeps them apart.
const auto kCaseName = [](const ::testing::TestParamInfo<NeedleCase>& info) { return info.param.name; };

// The rows lie on 520 - 420 * |value| / full, with the ratio held at 1. For -2500 of 10000 that is
// 520 - 105 = 415, and 14000 counts as 10000, so the needle stops at 100.
INSTANTIATE_TEST_SUITE_P(Revs, RevNeedleTable,
                         ::testing::Values(NeedleCase{"Stopped", 0, 10000, 520},
                                           NeedleCase{"Half", 5000, 10000, 310},
                                           NeedleCase{"Full", 10000, 10000, 100},
                                           NeedleCase{"PastFull", 14000, 10000, 100},
                                           NeedleCase{"NegativeReadsAsItsSize", -2500, 10000, 415},
                                           NeedleCase{"OtherScale", 3000, 6000, 310}),
                         kCaseName);

// The rows lie on 505 - 405 * value / full, with the value held between 0 and full. 90 of 180
// gives 505 - 202.5 = 302.5. Unlike the revs, a negative value counts as 0 and not as its size.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedNeedleTable,
                         ::testing::Values(NeedleCase{"Stopped", 0, 250, 505},
                                           NeedleCase{"Half", 125, 250, 302.5f},
                                           NeedleCase{"Full", 250, 250, 100},
                                           NeedleCase{"PastFull", 320, 250, 100},
                                           NeedleCase{"ReversingReadsZero", -20, 250, 505},
                                           NeedleCase{"OtherScale", 90, 180, 302.5f}),
                         kCaseName);

// From 520 towards 100 the gap is 420: one step takes off 84 and leaves 436, the next takes a
// fifth of 336, which is 67.2, and leaves 368.8. Each step keeps 0.8 of the gap, so a hundred more
// bring it far below the tolerance.
TEST(RevNeedleSmoothing, ClosesAFifthOfTheGapEachFrameAndSettles) {
    float angle = SpeedoMeter::kRevStartAngle;
    const float target = SpeedoMeter::RevTargetAngle(10000, 10000);
    angle = SpeedoMeter::SmoothRev(angle, target);
    EXPECT_NEAR(angle, 436, 1e-3f);
    angle = SpeedoMeter::SmoothRev(angle, target);
    EXPECT_NEAR(angle, 368.8f, 1e-3f);
    for (int i = 0; i < 100; ++i) angle = SpeedoMeter::SmoothRev(angle, target);
    EXPECT_NEAR(angle, 100, 1e-3f);
}

// ---- gauges on a driven car ------------------------------------------------------------

class SpeedoMeterTest : public vehicle_test::VehicleTest {
public:
    // Builds the whole scene before Settle: the car carries the Player tag, and both needles and
    // both texts are assigned. Tests call it themselves, because one of them needs a dashboard
    // with no car.
    void Make() {
        Ground();
        car = Build(vehicle_test::kCar);
        car.body->gameObject().setTag("Player");
        GameObject& dash = world.Object("Dashboard");
        gauges = &dash.AddComponent<SpeedoMeter>();
        gauges->needleRPM = &world.Object("NeedleRPM", {}, &dash.transform());
        gauges->needleSpeed = &world.Object("NeedleSpeed", {}, &dash.transform());
        gauges->RPMText = &world.Object("RPMText", {}, &dash.transform()).AddComponent<engine::Text>();
        gauges->GearText = &world.Object("GearText", {}, &dash.transform()).AddComponent<engine::Text>();
        Settle(car);
    }

    // The needle's z rotation against `expected`, both as 0..360 degrees.
    static void ExpectNeedleAt(GameObject* needle, float expected, const std::string& where) {
        const float z = needle->transform().eulerAngles().z;
        // Gauge angles run from 100 to 520 while the transform reports less than a full turn, so
        // 520 is looked for at 160 and 505 at 145. The expected angles are positive, so fmod gives
        // no negative remainder.
        const float want = std::fmod(expected, 360.0f);
        EXPECT_NEAR(z, want, 0.05f) << where;
    }

    vehicle_test::Vehicle car;
    // Owned by the dashboard object in the world; null until a test builds the dashboard.
    SpeedoMeter* gauges = nullptr;
};

TEST_F(SpeedoMeterTest, EveryFrameTheGaugesShowTheVehicle) {
    Make();
    // Read before the first driven frame, since smoothing starts from the angle the needle already
    // has.
    float previous = gauges->revNeedleAngle();
    car.controller->setThrottle(1);
    for (int frame = 0; frame < 250; ++frame) {
        world.RunFrames(1);
        const std::string where = "frame " + std::to_string(frame);
        const float rpm = car.controller->engineRpm();
        // speed() is in metres per second; the gauge works in km/h.
        const float kmh = car.controller->speed() * 3.6f;
        const float rev = SpeedoMeter::SmoothRev(previous, SpeedoMeter::RevTargetAngle(rpm, gauges->maxRPM));
        ExpectNeedleAt(gauges->needleRPM, rev, where);
        ExpectNeedleAt(gauges->needleSpeed, SpeedoMeter::SpeedAngle(kmh, gauges->maxSpeed), where);
        EXPECT_EQ(gauges->GearText->text, std::to_string(car.controller->gear())) << where;
        // An exact comparison: the text must hold enough digits for the float to be read back
        // unchanged.
        EXPECT_EQ(std::stof(gauges->RPMText->text), rpm) << where;
        EXPECT_FLOAT_EQ(gauges->currentSpeed, kmh) << where;
        // Carries the test's own result forward, not the gauge's, so a smoothing error in one
        // frame is not taken over as the next frame's starting point.
        previous = rev;
    }
    // The comparisons above would also hold for a car that never moved, so this makes sure the
    // gauges were tried over a range of speeds.
    EXPECT_GT(car.kmh(), 20.0f) << "the car should have got going";
}

TEST_F(SpeedoMeterTest, ReversingLeavesTheSpeedNeedleAtRest) {
    Make();
    // The car backs at up to 20 km/h; well under way is enough.
    ASSERT_LT(Run([&] { car.controller->setThrottle(-1); }, [&] { return car.kmh() < -15; }, 20), 20.0f);
    world.RunFrames(1);
    EXPECT_LT(gauges->currentSpeed, -15.0f);
    // The readout keeps its sign, but the needle treats a negative speed as 0 and stays at 505
    // degrees, seen as 145.
    ExpectNeedleAt(gauges->needleSpeed, SpeedoMeter::kSpeedStartAngle, "reversing");
    EXPECT_EQ(gauges->GearText->text, "-1");
}

// Only the rev needle is assigned, so the frames must also pass with the speed needle and the
// texts unset.
TEST_F(SpeedoMeterTest, WithoutAPlayerVehicleNothingMoves) {
    Ground();
    GameObject& dash = world.Object("Dashboard");
    gauges = &dash.AddComponent<SpeedoMeter>();
    gauges->needleRPM = &world.Object("NeedleRPM", {}, &dash.transform());
    world.RunFrames(10);
    EXPECT_FLOAT_EQ(gauges->revNeedleAngle(), SpeedoMeter::kRevStartAngle);
    // The start angle of 520 would show as 160; a rotation of 0 means the needle's transform was
    // not written at all.
    EXPECT_NEAR(gauges->needleRPM->transform().eulerAngles().z, 0, 1e-4f);
}

// ---- UI sounds -------------------------------------------------------------------------

class SndPlayerTest : public ::testing::Test {
public:
    static std::unique_ptr<engine::SoundClip> Clip(const char* name) {
        return engine::SoundClip::FromSamples(std::vector<std::int16_t>(44100, 1000), 1, 44100, name);
    }
    SndPlayer& Player(const char* name, engine::SoundSource** source = nullptr) {
        GameObject& o = world.Object(name);
        auto& s = o.AddComponent<engine::SoundSource>();
        if (source) *source = &s;
        // Switched off before SndPlayer is added, so that becoming current and playing the start
        // sound wait for the test's SetActive(true), when the clips are already assigned.
        o.SetActive(false);
        auto& p = o.AddComponent<SndPlayer>();
        p.engineStartClip = start.get();
        p.clickClip = click.get();
        p.beepClip = beep.get();
        return p;
    }

    test::World world;
    // The fixture owns the clips; the players get plain pointers to them.
    std::unique_ptr<engine::SoundClip> start = Clip("start"), click = Clip("click"), beep = Clip("beep");
};

TEST_F(SndPlayerTest, TheLastEnabledPlayerIsCurrentAndStartsTheEngineSound) {
    engine::SoundSource *menuSource = nullptr, *driveSource = nullptr;
    SndPlayer& menu = Player("Menu", &menuSource);
    SndPlayer& drive = Player("Drive", &driveSource);
    menu.gameObject().SetActive(true);
    EXPECT_EQ(SndPlayer::current, &menu);
    EXPECT_EQ(menuSource->oneShotsPlaying(), 1) << "engine start";

    drive.gameObject().SetActive(true);
    EXPECT_EQ(SndPlayer::current, &drive);
    SndPlayer::playClick();
    SndPlayer::playBeep();
    // The engine start from enabling, the click and the beep. The menu's count stays at 1, so the
    // static calls reach the current player alone.
    EXPECT_EQ(driveSource->oneShotsPlaying(), 3);
    EXPECT_EQ(menuSource->oneShotsPlaying(), 1);

    drive.gameObject().SetActive(false);
    // The menu is still active but does not become current again: disabling the current player
    // leaves none.
    EXPECT_EQ(SndPlayer::current, nullptr);
    SndPlayer::playClick();   // no player: nothing, and nothing breaks
    EXPECT_EQ(menuSource->oneShotsPlaying(), 1);
}

// ---- flashing label --------------------------------------------------------------------

class BlinkerTest : public ::testing::Test {
public:
    // The label is a separate object from the one carrying the Blinker, so hiding it does not
    // deactivate the component that has to show it again.
    BlinkerTest() {
        label = &world.Object("Label");
        blinker = &world.Add<Blinker>("Blinker");
        blinker->flashing_Label = label;
    }
    bool Shown() const { return label->activeSelf(); }

    test::World world{0.05f};
    GameObject* label = nullptr;
    Blinker* blinker = nullptr;
};

// The checks fit toggles at 0, 0.5 and 1.0 s with the default interval, and each is made well away
// from a toggle.
TEST_F(BlinkerTest, TogglesAtOnceThenEveryIntervalAndStopsShown) {
    blinker->activeBlinker();
    EXPECT_FALSE(Shown()) << "the first toggle is at once";
    world.RunSeconds(0.4);
    EXPECT_FALSE(Shown());
    world.RunSeconds(0.2);   // 0.6 s
    EXPECT_TRUE(Shown());
    world.RunSeconds(0.5);   // 1.1 s
    EXPECT_FALSE(Shown());

    blinker->disableBlinker();
    EXPECT_TRUE(Shown());
    world.RunSeconds(2);
    EXPECT_TRUE(Shown()) << "no toggle after stopping";
}

// With an interval of 0.3 s the first start would toggle at 0.3 s, and the restart at 0.1 s moves
// that to 0.4 s. If both rhythms ran, the label would be hidden at 0.35 s and shown at 0.45 s, the
// reverse of what is expected.
TEST_F(BlinkerTest, StartingTwiceKeepsOneRhythm) {
    blinker->waktu = 0.3f;
    blinker->activeBlinker();
    world.RunSeconds(0.1);
    blinker->activeBlinker();   // toggles back to shown and restarts the interval
    EXPECT_TRUE(Shown());
    world.RunSeconds(0.25);     // 0.35 s: the first start's toggle would have fallen here
    EXPECT_TRUE(Shown());
    world.RunSeconds(0.1);      // 0.45 s: 0.35 after the restart
    EXPECT_FALSE(Shown());
}

}  // namespace
