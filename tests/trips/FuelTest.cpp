// The fuel gauge and the petrol station's refuel button: consumption by engine speed, the
// low-fuel warning, the fuel-limit offers and their countdown, the empty-tank hold and what
// ends it, unlimited fuel, the refuel price, and the developer's R key. The gauge runs on a
// small HUD built in code; the engine speed comes from a sound rig whose rpm the test sets.
#include "core/GameManager.h"

#include "core/Keuangan.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundSource.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/World.h"
#include "trips/FuelLimit.h"
#include "trips/FuelManager.h"
#include "trips/FuelSystem.h"
#include "vehicle/Blinker.h"
#include "vehicle/GameInput.h"
#include "vehicle/VehicleSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using engine::GameObject;

namespace {

// A sound rig whose simulated engine speed is whatever the test says.
class FixedRpm : public VehicleSound {
public:
    float rpm = 0;

protected:
    float EngineRpm() const override { return rpm; }
};

// Matches the whole text of a line anywhere in the history, so it tells that something was logged
// but not when.
bool Logged(const std::string& line) {
    const auto& lines = engine::Log::History();
    return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == line; });
}

// A fresh HUD, vehicle and refuel controller for each test. The constructor wires the gauge's
// fields first and then runs one frame, so every test body begins with a started gauge and a full
// tank of 150.
class FuelTest : public ::testing::Test {
protected:
    FuelTest() {
        GameObject& vehicle = world.Object("Bus");
        vehicle.setTag("Player");
        // Only the player tag and this component link the vehicle to the gauge; the gauge finds
        // the rig by itself when it starts.
        engine = &vehicle.AddComponent<FixedRpm>();

        kontrol = &world.Object("PanelKontrol");
        empty = &Hidden("PanelFuelEmpty");
        limit = &Hidden("PanelFuelLimit");
        countdown = &limit->AddComponent<FuelLimit>();
        countdown->countdownTxt = &world.Object("Countdown", {}, &limit->transform()).AddComponent<engine::Text>();
        offer = &Hidden("PanelFuelUnlimited");

        GameObject& hud = world.Object("FuelSystem");
        alarm = &hud.AddComponent<engine::SoundSource>();
        // Keeps playCount at zero until the gauge itself starts the alarm.
        alarm->playOnEnable = false;
        fuel = &hud.AddComponent<FuelSystem>();
        fuel->PanelKontrol = kontrol;
        fuel->PanelFuelEmpty = empty;
        fuel->PanelFuelLimit = limit;
        fuel->PanelFuelUnlimited = offer;
        fuel->fuelText = &world.Object("FuelText");
        blinker = &fuel->fuelText->AddComponent<Blinker>();
        GameObject& level = world.Object("Level", {}, &fuel->fuelText->transform());
        // The blinker sits on the parent and flashes the child that carries the level text, so the
        // blinking object stays active itself.
        blinker->flashing_Label = &level;
        fuel->fuelTxt = &level.AddComponent<engine::Text>();
        fuel->fuelSisa = &world.Object("Sisa").AddComponent<engine::Text>();
        fuel->fuelIcon = &world.Object("FuelIcon");
        icon = &fuel->fuelIcon->AddComponent<engine::Image>();
        fuel->fuelUnlimitedIcon = &Hidden("FuelUnlimitedIcon");
        fuel->ButtonFuelUnlimited = &world.Object("ButtonFuelUnlimited");

        // The controller, switched off: only its refuel button is used.
        GameObject& controller = world.Object("GameController");
        controller.SetActive(false);
        gm = &controller.AddComponent<GameManager>();
        gm->fuelSystem = fuel;
        gm->Shop = &Hidden("Shop");
        // The vehicle at a station whose zone a bus stop's overlaps: the frame step left the
        // stop's marker as the controller's Tanda, the station's is the detector's own.
        station = &world.Object("Detector").AddComponent<FuelManager>();
        station->Tanda = &world.Object("POM", {100, 2, 50});
        station->FuelPump = true;
        gm->fuelManager = station;
        gm->Tanda = &world.Object("Penumpang", {100, 2, 40});

        world.RunFrames(1);   // the gauge's start: a full tank, the vehicle's sound rig
    }

    // Creates a panel that starts closed, so a test that finds it active knows the code under test
    // opened it.
    GameObject& Hidden(const std::string& name) {
        GameObject& o = world.Object(name);
        o.SetActive(false);
        return o;
    }

    // The tank at `level` and one frame with the engine still.
    void At(float level) {
        // A still engine burns nothing, so the frame below judges exactly the level given and
        // tests can probe a threshold to the hundredth.
        engine->rpm = 0;
        fuel->current = level;
        world.RunFrames(1);
    }

    // Declared before the pointers and built before the constructor body that uses it. The
    // pointers below only refer to objects in this world; nothing here deletes them.
    test::World world;
    FixedRpm* engine = nullptr;
    FuelSystem* fuel = nullptr;
    FuelLimit* countdown = nullptr;
    Blinker* blinker = nullptr;
    engine::Image* icon = nullptr;
    engine::SoundSource* alarm = nullptr;
    GameObject *kontrol = nullptr, *empty = nullptr, *limit = nullptr, *offer = nullptr;
    FuelManager* station = nullptr;
    GameManager* gm = nullptr;
};

// Works for any case struct with a `name` member. Test names must be unique and made of letters,
// digits and underscores, hence the run-together case names.
const auto kCaseName = [](const auto& p) { return std::string(p.param.name); };

// ---- consumption -------------------------------------------------------------------------

struct BurnCase {
    const char* name;
    float rpm;        // the sound rig's simulated engine speed
    float perSecond;  // units the tank loses
};

class Consumption : public FuelTest, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(Consumption, BurnsByTwiceTheEngineSpeed) {
    const BurnCase c = GetParam();
    ASSERT_EQ(fuel->vehicleAudio, engine) << "the gauge did not take the player's sound rig";
    engine->rpm = c.rpm;
    world.RunFrames(60);   // one second
    // The tank starts at 150, so Cruising at 0.15 a second should read 149.85 after the 60 frames.
    EXPECT_NEAR(fuel->current, 150 - c.perSecond, 1e-3f);
    // The gauge keeps twice the rig's speed without its sign: -1500 is held as 3000 and burns like
    // 1500.
    EXPECT_FLOAT_EQ(fuel->currentRPM, std::abs(2 * c.rpm));
    EXPECT_EQ(fuel->fuelTxt->text, FuelSystem::LevelText(fuel->current));
}

// The rates step through 0.07, 0.15 and 0.4 a second. Exactly 1000 and exactly 2000 burn nothing,
// although 999.9 and 1500 do, so the bands exclude those two speeds.
INSTANTIATE_TEST_SUITE_P(
    Rpm, Consumption,
    ::testing::Values(BurnCase{"Stopped", 0, 0}, BurnCase{"Idle", 700, 0.07f}, BurnCase{"JustBelowFirstGap", 999.9f, 0.07f},
                      BurnCase{"FirstGap", 1000, 0}, BurnCase{"Cruising", 1500, 0.15f}, BurnCase{"SecondGap", 2000, 0},
                      BurnCase{"Racing", 2600, 0.4f}, BurnCase{"ReversingCountsItsSize", -1500, 0.15f}),
    kCaseName);

// A half rounds up (39.5 gives 040), zeros pad only up to three digits, and a longer number such
// as 1000 is not cut.
TEST(FuelLevelText, RoundedToAWholeUnitWithAtLeastThreeDigits) {
    EXPECT_EQ(FuelSystem::LevelText(150), "150");
    EXPECT_EQ(FuelSystem::LevelText(39.5f), "040");
    EXPECT_EQ(FuelSystem::LevelText(7.4f), "007");
    EXPECT_EQ(FuelSystem::LevelText(0), "000");
    EXPECT_EQ(FuelSystem::LevelText(1000), "1000");
}

// ---- warnings and offers -----------------------------------------------------------------

TEST_F(FuelTest, BelowTwentyFiveTheAlarmSoundsAndTheGaugeBlinksRedUntilRefilled) {
    // The warning includes its limit: 25.5 is still quiet and exactly 25 sets it off.
    At(25.5f);
    EXPECT_FALSE(fuel->notification);
    At(25);
    EXPECT_TRUE(fuel->notification);
    EXPECT_EQ(alarm->playCount(), 1);
    EXPECT_TRUE(Logged("audio play"));
    EXPECT_EQ(icon->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(blinker->isBlinking());
    At(24);
    EXPECT_EQ(alarm->playCount(), 1) << "the alarm restarted while already on";

    fuel->resetFuel();
    world.RunFrames(1);
    EXPECT_FALSE(fuel->notification);
    EXPECT_TRUE(Logged("audio stop"));
    EXPECT_TRUE(Logged("Fuel Reset"));
    EXPECT_EQ(icon->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(blinker->isBlinking());
    // Blinking may stop while the label is in its hidden phase, so it has to be switched on again
    // or the level would stay invisible.
    EXPECT_TRUE(blinker->flashing_Label->activeSelf());
}

TEST_F(FuelTest, TheFuelLimitOfferComesAt140AndAgainAt20EachWithAFreshCountdown) {
    // Both offer levels are inclusive, so each is probed 0.01 above and then exactly on it.
    At(140.01f);
    EXPECT_FALSE(limit->activeSelf());
    At(140);
    ASSERT_TRUE(limit->activeSelf());
    EXPECT_TRUE(fuel->adsSatu);
    // The countdown runs for five seconds; the extra half second makes sure it is over. The time
    // left must stop at 0 and not go negative.
    world.RunSeconds(5.5);
    EXPECT_EQ(countdown->timeLeft, 0);
    EXPECT_TRUE(countdown->onetime) << "the countdown's end did not ask for the ad";
    EXPECT_EQ(countdown->countdownTxt->text, "0");
    countdown->TombolTutup();
    ASSERT_FALSE(limit->activeSelf());

    // 100 is also under 140, but adsSatu marks the first offer as used, so nothing opens until the
    // second level is reached.
    At(100);
    EXPECT_FALSE(limit->activeSelf()) << "the first offer came back";
    At(20.01f);
    EXPECT_FALSE(limit->activeSelf());
    At(20);
    ASSERT_TRUE(limit->activeSelf());
    EXPECT_TRUE(fuel->adsDua);
    // The second showing counts down from the start and may ask for its ad again.
    EXPECT_GT(countdown->timeLeft, 4.9f);
    EXPECT_EQ(countdown->countdownTxt->text, "5");
    EXPECT_FALSE(countdown->onetime);
    world.RunSeconds(2);
    EXPECT_EQ(countdown->countdownTxt->text, "3");
    // Together with the two seconds above this makes 5.5, again just past the end of the
    // countdown.
    world.RunSeconds(3.5);
    EXPECT_TRUE(countdown->onetime);
}

// ---- the empty tank ----------------------------------------------------------------------

TEST_F(FuelTest, AnEmptyTankHoldsTheVehicleUntilRefuelledAtAStation) {
    // One frame burns 0.4 / 60, about 0.0067, so 0.01 lasts for one frame and runs out in the
    // second. The level must then be exactly 0, not slightly below.
    engine->rpm = 2600;   // 0.4 a second
    fuel->current = 0.01f;
    GameInput::accelAmount = 1;
    world.RunFrames(2);
    EXPECT_EQ(fuel->current, 0);
    EXPECT_TRUE(empty->activeSelf());
    EXPECT_FALSE(kontrol->activeSelf());
    EXPECT_EQ(GameInput::accelAmount, 0);
    // The accelerator is pressed again because a hold that cleared it only once, when the tank ran
    // dry, would pass the check above.
    GameInput::accelAmount = 1;
    world.RunFrames(1);
    EXPECT_EQ(GameInput::accelAmount, 0) << "the hold is not kept each frame";

    // Filling from 0 costs 150, so 1000 is plenty and the Shop card plays no part here.
    Keuangan::currency = 1000;
    gm->TombolIsiBBM();
    EXPECT_FLOAT_EQ(fuel->current, 150);
    EXPECT_FALSE(empty->activeSelf()) << "refuelling left the empty-tank panel up";
    EXPECT_TRUE(kontrol->activeSelf()) << "refuelling left the controls hidden";
    // The input is static and was last zeroed by the hold, so it is pressed anew; it survives the
    // frame only if the hold has ended.
    GameInput::accelAmount = 1;
    world.RunFrames(1);
    EXPECT_EQ(GameInput::accelAmount, 1);
    EXPECT_FALSE(fuel->emptyHold());
}

TEST_F(FuelTest, UnlimitedFuelEndsTheHold) {
    At(0);
    ASSERT_TRUE(fuel->emptyHold());
    fuel->freeUnlimitedFuel();
    EXPECT_FALSE(empty->activeSelf());
    EXPECT_TRUE(kontrol->activeSelf());
    EXPECT_FLOAT_EQ(fuel->current, 150);
}

TEST_F(FuelTest, UnlimitedFuelFreezesTheGaugeForTheRestOfTheDrive) {
    fuel->freeUnlimitedFuel();
    // 2600 rpm burns 0.4 a second, so 600 seconds would take 240 units, more than the 150 in the
    // tank. On the way it would cross both offer levels and the empty mark, which is why all of
    // those are checked below.
    engine->rpm = 2600;
    world.RunSeconds(600);   // would empty a tank four times over
    EXPECT_FLOAT_EQ(fuel->current, 150);
    EXPECT_FALSE(fuel->fuelText->activeSelf());
    EXPECT_TRUE(fuel->fuelUnlimitedIcon->activeSelf());
    EXPECT_FALSE(fuel->ButtonFuelUnlimited->activeSelf());
    EXPECT_FALSE(fuel->adsSatu);
    EXPECT_FALSE(fuel->adsDua);
    EXPECT_FALSE(limit->activeSelf());
    EXPECT_FALSE(empty->activeSelf());
}

TEST_F(FuelTest, TheUnlimitedOfferOpensAndCloses) {
    fuel->TombolFuelUnlimited();
    EXPECT_TRUE(offer->activeSelf());
    fuel->TombolCancelFuelUnlimited();
    EXPECT_FALSE(offer->activeSelf());
}

// ---- the refuel price --------------------------------------------------------------------

struct RefuelCase {
    const char* name;
    float capacity;
    // May lie above the capacity.
    float level;
    int money;
    int moneyAfter;   // the money when done
    bool shop;        // could not pay: the Shop card, nothing changes
};

class Refuel : public FuelTest, public ::testing::WithParamInterface<RefuelCase> {};

TEST_P(Refuel, CostsTheMissingUnitsRoundedUp) {
    const RefuelCase c = GetParam();
    // The capacity is replaced before the button is pressed because the price is capacity minus
    // level: 200 - 40 costs 160 and leaves 40 of 200.
    fuel->kapasitas = c.capacity;
    fuel->current = c.level;
    Keuangan::currency = c.money;
    // Both positions are copied before the press, since serving moves the station's marker.
    const engine::Vec3 marker = station->Tanda->transform().position();
    const engine::Vec3 stop = gm->Tanda->transform().position();
    gm->TombolIsiBBM();
    EXPECT_EQ(Keuangan::currency, c.moneyAfter);
    EXPECT_EQ(gm->Shop->activeSelf(), c.shop);
    EXPECT_FLOAT_EQ(fuel->current, c.shop ? c.level : c.capacity);
    // A station that served sinks out of reach.
    const float drop = c.shop ? 0.0f : 10.0f;
    EXPECT_NEAR(station->Tanda->transform().position().y, marker.y - drop, 1e-4f);
    EXPECT_EQ(gm->Tanda->transform().position(), stop) << "the refuel sank the bus stop's marker";
}

// 150 - 39.5 misses 110.5 units and costs 111, so 200 leaves 89 and 111 leaves 0. At 39.4 the
// 110.6 units are more than 110 can buy, and the Shop card opens. An overfull tank, 150 in 100,
// pays nothing, gets nothing back and is set to 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refuel,
    ::testing::Values(RefuelCase{"Forty", 150, 40, 200, 90, false},
                      RefuelCase{"HalfUnitRoundedUp", 150, 39.5f, 200, 89, false},
                      RefuelCase{"ComparedBeforeRounding", 150, 39.5f, 111, 0, false},
                      RefuelCase{"HalfUnitShortOfTheMoney", 150, 39.4f, 110, 110, true},
                      RefuelCase{"NotEnoughMoney", 150, 40, 100, 100, true},
                      RefuelCase{"ExactlyEnough", 150, 40, 110, 0, false},
                      RefuelCase{"BiggerTank", 200, 40, 200, 40, false},
                      RefuelCase{"SmallerTank", 100, 40, 100, 40, false},
                      RefuelCase{"FullCostsNothing", 150, 150, 50, 50, false},
                      RefuelCase{"OverfullCostsNothing", 100, 150, 50, 50, false}),
    kCaseName);

// ---- the developer's R key ---------------------------------------------------------------

class DeveloperKey : public FuelTest, public ::testing::WithParamInterface<bool> {
protected:
    // Developer mode is global to the process; clearing it in the destructor also covers a test
    // that stopped at a failed assertion.
    ~DeveloperKey() override { engine::Application::setDeveloperMode(false); }
};

TEST_P(DeveloperKey, FillsTheTankOnlyInDeveloperMode) {
    const bool developer = GetParam();
    engine::Application::setDeveloperMode(developer);
    At(60);
    // The key is down for one frame and released for the next, so it does not stay pressed for
    // later tests. With the engine still, 60 can change only through the key.
    engine::Input::SetKey("r", true);
    world.RunFrames(1);
    engine::Input::SetKey("r", false);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(fuel->current, developer ? 150.0f : 60.0f);
}

// The parameter is a plain bool without a `name` member, so kCaseName cannot be used here.
INSTANTIATE_TEST_SUITE_P(Modes, DeveloperKey, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Developer" : "Player"; });

}  // namespace
