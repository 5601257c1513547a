// The driving input pipeline: GameInput holds the button targets, CarInput eases toward
// them per physics step (0.02 s frames here, one step each) and hands its values to the
// vehicle-dynamics component unchanged; the steering source follows the "Setir" key.
#include "engine/vehicles/VehicleFixture.h"

#include "support/GameState.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "vehicle/CarInput.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"
#include "vehicle/TestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The targets are static, so what one loop pass writes is still there in the next. This resets the
// targets alone: the eased values in CarInput stay where they are and need ticks to run down.
void ZeroTargets() {
    GameInput::accelAmount = 0;
    GameInput::steerAmount = 0;
    GameInput::brakeAmount = 0;
    GameInput::handbrakeAmount = 0;
}

class InputPipelineTest : public vehicle_test::VehicleTest {
protected:
    // CarInput goes on the controller's own object, so the car has to be built before it can be
    // added.
    InputPipelineTest() {
        Ground();
        car = Build(vehicle_test::kCar);
        input = &car.controller->gameObject().AddComponent<CarInput>();
    }
    // Writes only the stored key. CarInput picks the new mode up by itself in the next tick, so
    // the steer value does not move until then.
    static void Mode(const char* mode) { engine::SettingsStore::Instance().SetString("Setir", mode); }
    void Tick() { world.RunFrames(1); }

    vehicle_test::Vehicle car;
    CarInput* input = nullptr;
};

// The buttons mode moves the steer value 0.1 per tick toward the target, at the same rate away
// from centre and back: ten ticks from 0 to 1, ten from 1 to 0.
TEST_F(InputPipelineTest, ButtonSteeringStepsATenthPerTickBothWays) {
    Mode("Tombol");
    GameInput::steerAmount = 1;
    for (int tick = 1; tick <= 10; ++tick) {
        Tick();
        EXPECT_NEAR(input->Steer(), 0.1f * static_cast<float>(tick), 1e-5f) << "tick " << tick;
    }
    EXPECT_FLOAT_EQ(input->Steer(), 1.0f);   // exactly the target, not 0.99999
    GameInput::steerAmount = 0;
    for (int tick = 1; tick <= 10; ++tick) {
        Tick();
        EXPECT_NEAR(input->Steer(), 1.0f - 0.1f * static_cast<float>(tick), 1e-5f) << "tick " << tick;
    }
    EXPECT_FLOAT_EQ(input->Steer(), 0.0f);
    GameInput::steerAmount = -0.25f;   // left
    // The last step is cut to what is left: from -0.2 only 0.05 remains to -0.25. The fourth tick
    // shows that the value then rests there and does not run on to -0.3.
    for (float expected : {-0.1f, -0.2f, -0.25f, -0.25f}) {
        Tick();
        EXPECT_NEAR(input->Steer(), expected, 1e-5f);
    }
}

// One row per pedal, so that a single loop can test all three: the test writes through target,
// then reads the eased value from CarInput and the value that arrived at the vehicle.
struct Channel {
    const char* name;
    float* target;
    std::function<float(const CarInput&)> value;
    std::function<float(const engine::VehicleController&)> applied;
    float rate;        // per physics step
    // The distance of 1 divided by the rate, rounded up: 1 / 0.02 is 50, and 1 / 0.3 is 3.3, so 4
    // ticks, the last of which covers only 0.1.
    int ticksToFull;   // from 0 to 1
};

const Channel kChannels[] = {
    {"throttle", &GameInput::accelAmount, &CarInput::Accell, &engine::VehicleController::throttleInput, 0.02f, 50},
    {"brake", &GameInput::brakeAmount, &CarInput::Brake, &engine::VehicleController::brakeInput, 0.3f, 4},
    {"handbrake", &GameInput::handbrakeAmount, &CarInput::Handbrake, &engine::VehicleController::handbrakeInput, 0.3f, 4},
};

TEST_F(InputPipelineTest, PedalsRiseAtTheirRatesAndReachTheVehicle) {
    for (const Channel& c : kChannels) {
        SCOPED_TRACE(c.name);
        ZeroTargets();
        // Sixty ticks are enough for the slowest control: the throttle needs fifty to fall from 1
        // to 0 at 0.02 each.
        world.RunFrames(60);   // everything back at 0
        ASSERT_FLOAT_EQ(c.value(*input), 0);
        *c.target = 1;
        for (int tick = 1; tick <= c.ticksToFull; ++tick) {
            Tick();
            // The cap matters for the two brakes: they read 0.3, 0.6, 0.9 and then 1.0, not 1.2.
            ASSERT_NEAR(c.value(*input), std::min(1.0f, c.rate * static_cast<float>(tick)), 1e-4f) << "tick " << tick;
            // Checked in every tick of the rise, not just at its end, so a vehicle that got its
            // value one step late would fail at the first tick with 0 against 0.02.
            EXPECT_FLOAT_EQ(c.applied(*car.controller), c.value(*input));
        }
        // Summed float steps may fall short of 1 by rounding; the next step lands exactly.
        Tick();
        EXPECT_EQ(c.value(*input), 1.0f);
    }
}

TEST_F(InputPipelineTest, ZeroedTargetsRunTheControlsDownAtTheNormalRates) {
    // The steer target counts only in the buttons mode; in another mode the steer value would not
    // follow it up to 1 and down again.
    Mode("Tombol");
    GameInput::accelAmount = 1;
    GameInput::brakeAmount = 1;
    GameInput::handbrakeAmount = 1;
    GameInput::steerAmount = 1;
    world.RunFrames(60);
    ASSERT_EQ(input->Accell(), 1);

    ZeroTargets();   // as the finish, an empty tank or a tile load do
    // From 1 the brakes lose 0.3 a tick. The fourth step has only 0.1 to go and stops at 0, not at
    // -0.2.
    const float brakeSteps[] = {0.7f, 0.4f, 0.1f, 0.0f};
    for (int tick = 1; tick <= 50; ++tick) {
        Tick();
        EXPECT_NEAR(input->Accell(), 1.0f - 0.02f * static_cast<float>(tick), 1e-4f) << "tick " << tick;
        // Each control is compared only while it is still moving: the brakes for 4 ticks, the
        // steering for 10, the throttle for all 50. That they stayed at 0 afterwards is checked
        // below the loop.
        if (tick <= 4) {
            EXPECT_NEAR(input->Brake(), brakeSteps[tick - 1], 1e-5f) << "tick " << tick;
            EXPECT_NEAR(input->Handbrake(), brakeSteps[tick - 1], 1e-5f) << "tick " << tick;
        }
        if (tick <= 10) {
            EXPECT_NEAR(input->Steer(), 1.0f - 0.1f * static_cast<float>(tick), 1e-5f) << "tick " << tick;
        }
    }
    Tick();   // absorbs any rounding left from the fifty float steps
    EXPECT_FLOAT_EQ(input->Accell(), 0);
    EXPECT_FLOAT_EQ(input->Brake(), 0);
    EXPECT_FLOAT_EQ(input->Handbrake(), 0);
    EXPECT_FLOAT_EQ(input->Steer(), 0);
    EXPECT_FLOAT_EQ(car.controller->throttleInput(), 0);
}

// A negative target eases at the forward rate: ten ticks of 0.02 give -0.2, and the sign must
// survive the way to the vehicle.
TEST_F(InputPipelineTest, ReversePedalGoesNegative) {
    GameInput::accelAmount = -1;
    world.RunFrames(10);
    EXPECT_NEAR(input->Accell(), -0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(car.controller->throttleInput(), input->Accell());
}

TEST_F(InputPipelineTest, TiltFollowsTheAccelerometerRawAndUnclamped) {
    Mode("Tilt");
    // The steering follows the first component, 1.3. The other two differ from it in size, so
    // reading the wrong axis would show.
    engine::Input::SetAcceleration({1.3f, -0.2f, 0.1f});
    GameInput::steerAmount = -1;   // the buttons play no part in this mode
    for (int tick = 1; tick <= 13; ++tick) {
        Tick();
        EXPECT_NEAR(input->Steer(), 0.1f * static_cast<float>(tick), 1e-4f) << "tick " << tick;
    }
    world.RunFrames(5);
    EXPECT_NEAR(input->Steer(), 1.3f, 1e-5f);
    // The vehicle-dynamics component does the limiting.
    EXPECT_FLOAT_EQ(car.controller->steerInput(), 1.0f);

    // From 1.3, thirteen steps of 0.1 arrive at 0. The fourteenth goes the remaining 0.05 to the
    // left, although the device is almost level.
    engine::Input::SetAcceleration({-0.05f, -1, 0});
    for (int tick = 1; tick <= 13; ++tick) Tick();
    EXPECT_NEAR(input->Steer(), 0.0f, 1e-4f);
    world.RunFrames(1);
    EXPECT_NEAR(input->Steer(), -0.05f, 1e-5f);   // no dead zone around level
}

TEST_F(InputPipelineTest, WheelModesTakeTheWheelValueWithoutSmoothing) {
    struct Case {
        const char* name;
        const char* mode;   // null: key absent
    };
    // The last row differs from the buttons word only in its first letter. Case counts, so it
    // selects the wheel like the other rows.
    const Case cases[] = {{"key absent", nullptr}, {"wheel mode", "Setir"}, {"empty", ""}, {"unknown word", "tombol"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode) Mode(c.mode);
        else engine::SettingsStore::Instance().DeleteKey("Setir");
        // A decoy: were the buttons read, the first row would stand at 0.2 after its two ticks,
        // not at 0.874.
        GameInput::steerAmount = 0.3f;
        // One tick with the wheel centred takes the steer value back to 0, so the 0.874 of the row
        // before cannot pass for this row's result.
        SetirTestAccess::angle() = 0;
        Tick();
        SetirTestAccess::angle() = 437;   // 0.874 of the lock: no 0.1 step limit applies
        Tick();
        EXPECT_FLOAT_EQ(input->Steer(), 0.874f);
        EXPECT_FLOAT_EQ(car.controller->steerInput(), 0.874f);
    }
}

// The vehicle is enabled before its input stage (the fixture builds it first, as the game
// does); still the wheel turned before a step must steer the vehicle in that step, not one
// step (20 ms) later.
TEST_F(InputPipelineTest, AnInputActsInThePhysicsStepThatReadsIt) {
    Mode("Setir");
    // A tick with the wheel centred first: the steer angle is still 0 here, so what the next tick
    // shows can come only from the turn made in between.
    Tick();
    ASSERT_EQ(car.controller->steerAngle(), 0.0f);
    // 500 degrees is full lock, hence the steer value of 1. Just one tick may follow, since a
    // second one would hide a vehicle that lags by a step.
    SetirTestAccess::angle() = 500;
    Tick();
    EXPECT_FLOAT_EQ(input->Steer(), 1.0f);
    EXPECT_GT(car.controller->steerAngle(), 0.0f) << "the vehicle stepped on the value of the step before";
}

TEST_F(InputPipelineTest, ModeChangeTakesEffectOnTheNextTick) {
    Mode("Tombol");
    GameInput::steerAmount = 1;
    // Half the lock to the left, -250 / 500 = -0.5. It is set from the start, yet the three ticks
    // in the buttons mode must ignore it and reach 0.3.
    SetirTestAccess::angle() = -250;
    world.RunFrames(3);
    EXPECT_NEAR(input->Steer(), 0.3f, 1e-5f);
    Mode("Setir");
    Tick();
    EXPECT_FLOAT_EQ(input->Steer(), -0.5f);
    Mode("Tombol");
    Tick();
    EXPECT_NEAR(input->Steer(), -0.4f, 1e-5f);   // eases on from where the wheel left it
}

// The handlers are called by name through the type registry, with no limit or easing on the way:
// 2.5 arrives as 2.5. A renamed operation fails here at the lookup.
TEST_F(InputPipelineTest, ButtonHandlersStoreExactlyWhatTheyGetByName) {
    auto& buttons = world.Add<GameInput>("Controls");
    const engine::TypeInfo* type = engine::TypeRegistry::Find("GameInput");
    ASSERT_NE(type, nullptr);
    struct Case {
        const char* operation;
        float* amount;
        float value;
    };
    const Case cases[] = {
        {"VehicleAccel", &GameInput::accelAmount, 2.5f},   // out of range: stored as given
        {"VehicleSteer", &GameInput::steerAmount, -0.75f},
        {"VehicleBrake", &GameInput::brakeAmount, 0.4f},
        {"VehicleHandbrake", &GameInput::handbrakeAmount, -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ZeroTargets();
        const engine::OperationInfo* op = type->operation(c.operation);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->arg, engine::ArgKind::Float);
        op->call(type->Self(&buttons), engine::OpArg(c.value));
        EXPECT_FLOAT_EQ(*c.amount, c.value);
        // A handler may write its own target and no other. The rows are told apart by the address
        // they point to, and the zeroing above makes a stray write visible.
        for (const Case& other : cases) {
            if (other.amount != c.amount) {
                EXPECT_FLOAT_EQ(*other.amount, 0);
            }
        }
    }
}

TEST_F(InputPipelineTest, ReadoutShowsWhatReachedTheVehicle) {
    car.controller->gameObject().setTag("Player");
    auto& readout = world.Add<TestInput>("Readout");
    engine::Text* texts[4];
    const char* names[4] = {"Setir", "Gas", "rem", "Handrem"};
    for (int i = 0; i < 4; ++i) texts[i] = &world.Add<engine::Text>(names[i]);
    readout.Setir = texts[0];
    readout.Gas = texts[1];
    readout.rem = texts[2];
    readout.Handrem = texts[3];

    SetirTestAccess::angle() = -150;
    GameInput::accelAmount = 1;
    GameInput::brakeAmount = 0.5f;
    // Two ticks give the throttle 2 * 0.02 = 0.04 and bring the brake over 0.3 to its target of
    // 0.5. The wheel's -150 / 500 = -0.3 needs no easing.
    world.RunFrames(2);
    EXPECT_EQ(texts[0]->text, "-0.3");
    EXPECT_EQ(texts[1]->text, "0.04");
    EXPECT_EQ(texts[2]->text, "0.5");
    EXPECT_EQ(texts[3]->text, "0");
}

}  // namespace

// Names from the unnamed namespace stay visible to the end of the file, so the fixture can be used
// here too. No tick runs after the release: the targets themselves must be 0 at once, from
// negative and partial values alike.
TEST_F(InputPipelineTest, ReleaseZeroesEveryTargetWhateverItHeld) {
    GameInput::accelAmount = -1;   // reversing
    GameInput::steerAmount = 0.6f;
    GameInput::brakeAmount = 1;
    GameInput::handbrakeAmount = 0.5f;
    GameInput::Release();
    EXPECT_EQ(GameInput::accelAmount, 0);
    EXPECT_EQ(GameInput::steerAmount, 0);
    EXPECT_EQ(GameInput::brakeAmount, 0);
    EXPECT_EQ(GameInput::handbrakeAmount, 0);
}
