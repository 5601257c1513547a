// The gear selector: which controls each position shows, how it colours the selector, the
// handbrake hold the vehicle brakes with in every physics step (0.8 in P, 1 with the
// handbrake, nothing of its own otherwise), the two warning pop-ups and the button sounds.
#include "engine/vehicles/VehicleFixture.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/ui/Image.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/Transmisi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;

namespace {

const Color kSelected = Color::Bytes(0, 148, 255);
const Color kWhite = Color::Bytes(255, 255, 255);
const Color kRed = Color::Bytes(255, 0, 0);

// Stands in for the driving input pipeline: writes its own handbrake value every physics
// step, handing the vehicle the selector's hold instead while there is one.
class PipelineStandIn : public engine::Behaviour {
public:
    engine::VehicleController* vehicle = nullptr;
    float handbrake = 0.3f;

protected:
    void OnPhysicsStep() override {
        if (!vehicle) return;
        vehicle->setHandbrake(Transmisi::HandbrakeHold(*vehicle).value_or(handbrake));
    }
};

// Which of the three components is enabled first decides the tick order in a physics step.
enum class Order { PipelineFirst, VehicleFirst, SelectorFirst };

class TransmisiTest : public vehicle_test::VehicleTest {
public:
    void Make(Order order = Order::VehicleFirst) {
        Ground();
        GameObject* pipelineObject = nullptr;
        auto pipeline = [&] {
            pipelineObject = &world.Object("Pipeline");
            stand = &pipelineObject->AddComponent<PipelineStandIn>();
        };
        auto vehicle = [&] {
            car = Build(vehicle_test::kCar);
            car.body->gameObject().setTag("Player");
        };
        auto selector = [&] { MakeSelector(); };
        switch (order) {
            case Order::PipelineFirst: pipeline(); vehicle(); selector(); break;
            case Order::VehicleFirst: vehicle(); selector(); pipeline(); break;
            case Order::SelectorFirst: selector(); pipeline(); vehicle(); break;
        }
        stand->vehicle = car.controller;
        world.RunFrames(1);   // starts everything
    }

    void MakeSelector() {
        GameObject& hud = world.Object("Transmisi");
        auto imageObject = [&](const char* name) {
            GameObject& o = world.Object(name, {}, &hud.transform());
            o.AddComponent<engine::Image>();
            return &o;
        };
        auto plain = [&](const char* name) { return &world.Object(name, {}, &hud.transform()); };
        gears = &hud.AddComponent<Transmisi>();
        gears->persenelengP = imageObject("P");
        gears->persenelengR = imageObject("R");
        gears->persenelengN = imageObject("N");
        gears->persenelengD = imageObject("D");
        gears->handBrake = imageObject("HandBrake");
        gears->IndParkir = imageObject("IndParkir")->GetComponent<engine::Image>();
        gears->Maju = plain("Maju");
        gears->Mundur = plain("Mundur");
        gears->Netral = plain("Netral");
        gears->warningGear = plain("WarningGear");
        gears->warningBrake = plain("WarningBrake");
        gears->warningGear->SetActive(false);
        gears->warningBrake->SetActive(false);
    }

    // The handbrake the vehicle braked with in the last physics step, 0..1: with no brake
    // and no throttle, the rear wheels' torque is the handbrake's share alone.
    float HandbrakeUsed() const {
        return car.wheels[2]->brakeTorque() / car.controller->settings.brakes.handbrakeTorque;
    }

    static Color ColorOf(GameObject* o) { return o->GetComponent<engine::Image>()->color; }

    vehicle_test::Vehicle car;
    Transmisi* gears = nullptr;
    PipelineStandIn* stand = nullptr;
};

// ---- positions -------------------------------------------------------------------------

struct PositionCase {
    const char* name;
    char press;                  // the selector button: 'P', 'R', 'N' or 'D'
    bool maju, mundur, netral;
    std::optional<float> hold;   // what the vehicle brakes with; none: the pipeline's 0.3
    bool hidesGearWarning;
};

class TransmisiPositionTest : public TransmisiTest, public ::testing::WithParamInterface<PositionCase> {
public:
    // A plain switch rather than member-function pointers in the table: g++ 12 with the
    // sanitizers reports those as maybe-uninitialized.
    void Press(char button) {
        switch (button) {
            case 'P': gears->buttonP(); break;
            case 'R': gears->buttonR(); break;
            case 'N': gears->buttonN(); break;
            default: gears->buttonD(); break;
        }
    }
};

TEST_P(TransmisiPositionTest, ShowsItsControlsColoursItselfAndHoldsOnlyInP) {
    const PositionCase& c = GetParam();
    Make();
    // Start from the other end of the selector, with the gear warning up.
    Press(c.press == 'P' ? 'D' : 'P');
    gears->showWarningGear();
    world.RunFrames(1);

    Press(c.press);
    world.RunFrames(2);

    EXPECT_EQ(gears->Maju->activeSelf(), c.maju);
    EXPECT_EQ(gears->Mundur->activeSelf(), c.mundur);
    EXPECT_EQ(gears->Netral->activeSelf(), c.netral);
    EXPECT_EQ(gears->warningGear->activeSelf(), !c.hidesGearWarning);

    GameObject* positions[] = {gears->persenelengP, gears->persenelengR, gears->persenelengN, gears->persenelengD};
    for (GameObject* p : positions) {
        EXPECT_EQ(ColorOf(p), p->name() == std::string(c.name) ? kSelected : kWhite) << p->name();
    }

    EXPECT_EQ(gears->hold(), c.hold);
    EXPECT_NEAR(HandbrakeUsed(), c.hold.value_or(stand->handbrake), 1e-4f);
    EXPECT_NEAR(car.controller->handbrakeInput(), c.hold.value_or(stand->handbrake), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TransmisiPositionTest,
    ::testing::Values(PositionCase{"P", 'P', false, false, true, 0.8f, false},
                      PositionCase{"R", 'R', false, true, false, std::nullopt, true},
                      PositionCase{"N", 'N', false, false, true, std::nullopt, false},
                      PositionCase{"D", 'D', true, false, false, std::nullopt, true}),
    [](const ::testing::TestParamInfo<PositionCase>& p) { return p.param.name; });

TEST_F(TransmisiTest, BeforeAnyPressTheSelectorHoldsNothingAndTouchesNoControl) {
    Make();
    gears->Maju->SetActive(false);   // the scene's own starting look
    world.RunFrames(5);
    EXPECT_FALSE(gears->hold().has_value());
    EXPECT_NEAR(HandbrakeUsed(), stand->handbrake, 1e-4f);
    EXPECT_FALSE(gears->Maju->activeSelf());
    EXPECT_TRUE(gears->Mundur->activeSelf());
    EXPECT_TRUE(gears->Netral->activeSelf());
}

// ---- the hold, step by step ------------------------------------------------------------

struct OrderCase {
    const char* name;
    Order order;
};

class TransmisiHoldTest : public TransmisiTest, public ::testing::WithParamInterface<OrderCase> {};

// Every physics step between two presses must brake with the hold, from the first step
// after the press, whichever of the pipeline, the vehicle and the selector ticks first.
// When the hold ends, the pipeline's value takes over with its next write: one step late
// when the vehicle ticks before the pipeline.
TEST_P(TransmisiHoldTest, TheVehicleBrakesWithTheHoldInEveryPhysicsStep) {
    Make(GetParam().order);
    struct Stage {
        std::function<void()> press;
        float expected;
        bool releases = false;
    };
    const std::vector<Stage> stages = {
        {[&] { gears->buttonP(); }, 0.8f},
        {[&] { gears->tombolHandbrake(); }, 1.0f},    // engaged handbrake wins over P
        {[&] { gears->tombolHandbrake(); }, 0.8f},    // released: back to the P hold
        {[&] { gears->buttonN(); }, 0.3f, true},      // N lets go: the pipeline's value
        {[&] { gears->tombolHandbrake(); }, 1.0f},    // the handbrake holds in N too
        {[&] { gears->buttonD(); }, 1.0f},            // and in D
        {[&] { gears->tombolHandbrake(); }, 0.3f, true},
    };
    for (std::size_t s = 0; s < stages.size(); ++s) {
        stages[s].press();
        for (int step = 0; step < 10; ++step) {
            world.RunFrames(1);   // one physics step per frame in this world
            if (stages[s].releases && step == 0) continue;
            ASSERT_NEAR(HandbrakeUsed(), stages[s].expected, 1e-4f) << "stage " << s << ", step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TickOrders, TransmisiHoldTest,
                         ::testing::Values(OrderCase{"PipelineFirst", Order::PipelineFirst},
                                           OrderCase{"VehicleFirst", Order::VehicleFirst},
                                           OrderCase{"SelectorFirst", Order::SelectorFirst}),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return p.param.name; });

TEST_F(TransmisiTest, WithoutAPipelineTheSelectorItselfWritesTheHold) {
    Make();
    stand->vehicle = nullptr;   // nothing else writes the handbrake
    car.controller->setHandbrake(0);
    gears->buttonP();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car.controller->handbrakeInput(), 0.8f);
    gears->tombolHandbrake();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car.controller->handbrakeInput(), 1.0f);
    // Released in N the selector stops writing: the last value stays until the pipeline's.
    gears->tombolHandbrake();
    gears->buttonN();
    car.controller->setHandbrake(0.1f);
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(car.controller->handbrakeInput(), 0.1f);
}

TEST_F(TransmisiTest, TheHoldIsOnlyForTheSelectorsOwnVehicle) {
    Make();
    vehicle_test::Vehicle other = Build(vehicle_test::kCar, {10, 0.05f, 0});
    gears->buttonP();
    EXPECT_EQ(Transmisi::HandbrakeHold(*car.controller), std::optional<float>(0.8f));
    EXPECT_FALSE(Transmisi::HandbrakeHold(*other.controller).has_value());
    gears->setEnabled(false);
    EXPECT_FALSE(Transmisi::HandbrakeHold(*car.controller).has_value());
}

TEST_F(TransmisiTest, OnASlopeTheCarStaysInPAndRollsAwayInN) {
    Ground(0.1f);   // 10 % up along +z
    car = Build(vehicle_test::kCar, {0, 0.05f, 0});
    car.body->gameObject().setTag("Player");
    MakeSelector();
    stand = &world.Object("Pipeline").AddComponent<PipelineStandIn>();
    stand->vehicle = car.controller;
    stand->handbrake = 0;
    gears->buttonP();
    Settle(car);
    world.RunSeconds(3);
    EXPECT_LT(std::abs(car.speed()), 0.05f);

    gears->buttonN();
    world.RunSeconds(3);
    EXPECT_LT(car.speed(), -0.5f);   // rolling back down
}

// ---- handbrake and warnings ------------------------------------------------------------

TEST_F(TransmisiTest, HandbrakeToggleColoursTheLampAndButtonAndOnlyHidesItsWarning) {
    Make();
    gears->tombolHandbrake();
    EXPECT_EQ(gears->IndParkir->color, kRed);
    EXPECT_EQ(ColorOf(gears->handBrake), kRed);
    EXPECT_FALSE(gears->warningBrake->activeSelf()) << "engaging does not pop the warning up";

    gears->tombolWarningHandbrake();
    EXPECT_TRUE(gears->warningBrake->activeSelf());

    gears->tombolHandbrake();
    EXPECT_EQ(gears->IndParkir->color, kWhite);
    EXPECT_EQ(ColorOf(gears->handBrake), kWhite);
    EXPECT_FALSE(gears->warningBrake->activeSelf()) << "releasing hides the warning";
}

TEST_F(TransmisiTest, HandbrakeWarningShowsOnlyWhileEngaged) {
    Make();
    gears->warningBrake->SetActive(true);
    gears->tombolWarningHandbrake();   // released: the pop-up goes away instead
    EXPECT_FALSE(gears->warningBrake->activeSelf());
    gears->tombolHandbrake();
    gears->tombolWarningHandbrake();
    EXPECT_TRUE(gears->warningBrake->activeSelf());
}

// ---- sounds ----------------------------------------------------------------------------

struct SoundCase {
    const char* name;
    std::function<void(Transmisi&)> act;
    int clicks, beeps;
};

class TransmisiSoundTest : public TransmisiTest, public ::testing::WithParamInterface<SoundCase> {
public:
    // Sounds played by `act`, counted on a player that has only that one clip.
    int Count(const SoundCase& c, bool beep) {
        auto* clip = beep ? beepClip.get() : clickClip.get();
        player->clickClip = beep ? nullptr : clip;
        player->beepClip = beep ? clip : nullptr;
        source->Stop();
        c.act(*gears);
        return source->oneShotsPlaying();
    }

    std::unique_ptr<engine::SoundClip> clickClip =
        engine::SoundClip::FromSamples(std::vector<std::int16_t>(44100, 1000), 1, 44100, "click");
    std::unique_ptr<engine::SoundClip> beepClip =
        engine::SoundClip::FromSamples(std::vector<std::int16_t>(44100, 2000), 1, 44100, "beep");
    engine::SoundSource* source = nullptr;
    SndPlayer* player = nullptr;
};

TEST_P(TransmisiSoundTest, PlaysTheRightSound) {
    const SoundCase c = GetParam();
    Make();
    GameObject& ui = world.Object("Sound");
    source = &ui.AddComponent<engine::SoundSource>();
    player = &ui.AddComponent<SndPlayer>();
    ASSERT_EQ(SndPlayer::current, player);
    EXPECT_EQ(Count(c, false), c.clicks);
    EXPECT_EQ(Count(c, true), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TransmisiSoundTest,
    ::testing::Values(SoundCase{"Position", [](Transmisi& box) { box.buttonR(); }, 1, 0},
                      SoundCase{"Handbrake", [](Transmisi& box) { box.tombolHandbrake(); }, 1, 0},
                      SoundCase{"GearWarning", [](Transmisi& box) { box.showWarningGear(); }, 0, 1},
                      SoundCase{"BrakeWarningEngaged",
                                [](Transmisi& box) {
                                    if (!box.hold()) box.tombolHandbrake();
                                    box.tombolWarningHandbrake();
                                },
                                1, 1},
                      SoundCase{"BrakeWarningReleased", [](Transmisi& box) { box.tombolWarningHandbrake(); }, 0, 0}),
    [](const ::testing::TestParamInfo<SoundCase>& p) { return p.param.name; });

}  // namespace
