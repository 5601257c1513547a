// The test world's clean start and clean end: the game's class-wide state, which no scene
// change clears, is back at the program's start values when a test::World is made and again
// when it is destroyed, whatever the test before it left.
#include "core/Keuangan.h"
#include "engine/input/Input.h"
#include "support/GameState.h"
#include "support/World.h"
#include "tools/GridBox.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleLamp.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Everything a drive can leave behind, as another test might have left it.
void Dirty() {
    Keuangan::startingCurrency = 1;
    Keuangan::currency = 777;
    GameInput::accelAmount = -1;
    GameInput::steerAmount = 0.5f;
    GameInput::brakeAmount = 1;
    GameInput::handbrakeAmount = 1;
    SetirTestAccess::angle() = 320;
    Setir::maxAngle = 90;
    VehicleLamp::LampuOn = true;
    SndPlayer::current = reinterpret_cast<SndPlayer*>(&Keuangan::currency);   // never dereferenced
    GridBox::changed = true;
    engine::Input::SetKey("w", true);
}

void ExpectClean() {
    EXPECT_EQ(Keuangan::startingCurrency, 5000);
    EXPECT_EQ(Keuangan::currency, 0);
    EXPECT_EQ(GameInput::accelAmount, 0);
    EXPECT_EQ(GameInput::steerAmount, 0);
    EXPECT_EQ(GameInput::brakeAmount, 0);
    EXPECT_EQ(GameInput::handbrakeAmount, 0);
    EXPECT_EQ(SetirTestAccess::angle(), 0);
    EXPECT_EQ(Setir::maxAngle, 500);
    EXPECT_FALSE(VehicleLamp::LampuOn);
    EXPECT_EQ(SndPlayer::current, nullptr);
    EXPECT_FALSE(GridBox::changed);
    EXPECT_FALSE(engine::Input::GetKey("w"));
}

TEST(TestWorld, PutsTheGamesClassWideStateBackWhenMadeAndWhenDestroyed) {
    Dirty();
    std::optional<test::World> world;
    world.emplace();
    {
        SCOPED_TRACE("made");
        ExpectClean();
    }
    Dirty();
    world.reset();
    SCOPED_TRACE("destroyed");
    ExpectClean();
}

}  // namespace
