// The on-screen steering wheel: pointer motion around the centre turns a class-wide angle
// (clockwise positive, limited to +-500 degrees), a released wheel runs back 10 degrees per
// frame, and the steering value is the angle over 500 with three decimals.
#include "vehicle/Setir.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/GameState.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

constexpr float kRadius = 100;   // screen pixels from the centre the test finger moves at

// A point `degrees` clockwise from the top of the wheel, kRadius from its centre.
Vec2 OnCircle(float degrees) {
    const float r = degrees * engine::kDegToRad;
    return {kRadius * std::sin(r), kRadius * std::cos(r)};
}

class SetirTest : public ::testing::Test {
protected:
    SetirTest() {
        engine::GameObject& image = world.Object("WheelImage");
        image.AddComponent<engine::Image>();
        auto& rect = *image.GetComponent<engine::UiRect>();
        rect.sizeDelta = {300, 300};
        rect.anchoredPosition = {-200, -100};
        group = &image.AddComponent<engine::PanelGroup>();
        trigger = &image.AddComponent<engine::EventTrigger>();
        wheel = &world.Add<Setir>("Setir");
        wheel->setir = image.GetComponent<engine::Image>();
        center = rect.WorldRect().center();
        world.RunFrames(1);   // start: takes the centre and registers the handlers
    }

    static void Fire(std::vector<engine::EventTrigger::Listener>& listeners, Vec2 at, bool* used = nullptr) {
        engine::PointerEvent event;
        event.position = at;
        for (auto& listener : listeners) listener(event);
        if (used) *used = event.used;
    }
    // Positions are relative to the wheel's centre.
    void Down(Vec2 offset) { Fire(trigger->onPointerDown, center + offset); }
    // One drag, then one frame for the wheel to follow it.
    void DragTo(Vec2 offset) {
        Fire(trigger->onDrag, center + offset);
        world.RunFrames(1);
    }
    void EndDrag() { Fire(trigger->onEndDrag, center); }

    float Angle() const { return SetirTestAccess::angle(); }
    // The image's z rotation, degrees in -180..180.
    float ImageZ() const {
        const float z = wheel->setir->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    test::World world;
    engine::PanelGroup* group = nullptr;
    engine::EventTrigger* trigger = nullptr;
    Setir* wheel = nullptr;
    Vec2 center{0};
};

struct DragCase {
    std::string name;
    Vec2 down;
    std::vector<Vec2> drags;
    float angle;   // degrees after the last drag
};

TEST_F(SetirTest, DragsTurnTheWheel) {
    const std::vector<DragCase> cases = {
        {"quarter turn clockwise on the right", OnCircle(0.5f), {OnCircle(90)}, 89.5f},
        {"anticlockwise on the right turns left", OnCircle(90), {OnCircle(45)}, -45},
        // Up the left side the angle from up shrinks, and on that side it is subtracted.
        {"clockwise on the left turns right", OnCircle(270), {OnCircle(315)}, 45},
        {"anticlockwise on the left turns left", OnCircle(315), {OnCircle(270)}, -45},
        {"back and forth returns to the start", OnCircle(30), {OnCircle(120), OnCircle(60), OnCircle(30)}, 0},
        // Crossing the bottom between 165 and 195 changes the angle from up by 0: the
        // wheel gains 150 on each side.
        {"through the bottom", OnCircle(15), {OnCircle(90), OnCircle(165), OnCircle(195), OnCircle(270), OnCircle(345)}, 300},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetirTestAccess::angle() = 0;
        Down(c.down);
        for (Vec2 p : c.drags) DragTo(p);
        EXPECT_NEAR(Angle(), c.angle, 1e-3f);
        EndDrag();
    }
}

TEST_F(SetirTest, SmallCircleNearTheCentreFollowsTheAngleFromUp) {
    // (5, 20) is 14.04 degrees from up, (20, 0) 90, (5, -20) 165.96: all on the right.
    Down({5, 20});
    DragTo({20, 0});
    EXPECT_NEAR(Angle(), 90 - 14.036f, 1e-2f);
    DragTo({5, -20});
    EXPECT_NEAR(Angle(), 165.964f - 14.036f, 1e-2f);
}

TEST_F(SetirTest, WindingStopsAtTheLimitBothWays) {
    Down(OnCircle(15));
    // Nearly two clockwise turns in 30 degree steps: 20 steps turn the wheel (600 degrees),
    // the 3 that cross the vertical line add nothing.
    for (int step = 1; step <= 23; ++step) DragTo(OnCircle(15.0f + 30.0f * static_cast<float>(step)));
    EXPECT_FLOAT_EQ(Angle(), 500);
    EXPECT_FLOAT_EQ(Setir::GetInput(), 1.0f);
    EXPECT_EQ(wheel->GetAngle(), 500);
    EXPECT_NEAR(ImageZ(), -140, 1e-2f);   // 500 = 360 + 140, shown clockwise

    // Held at the limit, turning back counts from the limit, not from the wound-up total.
    DragTo(OnCircle(15.0f + 30.0f * 22));
    EXPECT_NEAR(Angle(), 470, 1e-3f);

    for (int step = 21; step >= -30; --step) DragTo(OnCircle(15.0f + 30.0f * static_cast<float>(step)));
    EXPECT_FLOAT_EQ(Angle(), -500);
    EXPECT_FLOAT_EQ(Setir::GetInput(), -1.0f);
}

TEST_F(SetirTest, DeadZoneHoldsTheWheelButMovesTheReference) {
    Down(OnCircle(0.5f));
    DragTo({4, 0});   // 90 degrees from up, but 4 pixels from the centre
    EXPECT_FLOAT_EQ(Angle(), 0);
    // Out of the zone at the same angle from up: no jump of 89.5.
    DragTo(OnCircle(90));
    EXPECT_NEAR(Angle(), 0, 1e-4f);
    DragTo(OnCircle(135));
    EXPECT_NEAR(Angle(), 45, 1e-3f);
    // Exactly on the radius is still inside (the zone ends strictly beyond 5).
    DragTo({0, -5});
    EXPECT_NEAR(Angle(), 45, 1e-3f);
}

TEST_F(SetirTest, ReleasedWheelReturnsTenDegreesPerFrame) {
    Down(OnCircle(0.5f));
    DragTo(OnCircle(45.5f));
    ASSERT_NEAR(Angle(), 45, 1e-3f);
    SetirTestAccess::angle() = 45;   // exact, so the steps below are exact
    EndDrag();
    EXPECT_FALSE(wheel->isPressed());

    const float steps[] = {35, 25, 15, 5};
    for (float expected : steps) {
        world.RunFrames(1);
        EXPECT_FLOAT_EQ(Angle(), expected);
        EXPECT_NEAR(ImageZ(), -expected, 1e-3f);
    }
    // 10 > 5: the angle snaps to 0 and the image keeps its last rotation for this frame.
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(Angle(), 0);
    EXPECT_NEAR(ImageZ(), -5, 1e-3f);
    world.RunFrames(1);
    EXPECT_NEAR(ImageZ(), 0, 1e-3f);
}

TEST_F(SetirTest, ReleasedWheelTurnedLeftReturnsTheSameWay) {
    SetirTestAccess::angle() = -23;
    const float steps[] = {-13, -3, 0};
    for (float expected : steps) {
        world.RunFrames(1);
        EXPECT_FLOAT_EQ(Angle(), expected);
    }
}

// Tapped while it runs back to centre: the up alone (no end of drag comes after a tap)
// lets it go, so it goes on returning instead of staying turned.
TEST_F(SetirTest, ATapWithoutADragLetsTheWheelGo) {
    SetirTestAccess::angle() = 120;
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    bool used = false;
    Fire(trigger->onPointerDown, center + OnCircle(30), &used);
    EXPECT_TRUE(used);   // the wheel keeps the touch from what lies below
    world.RunFrames(1);
    EXPECT_TRUE(wheel->isPressed());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Fire(trigger->onPointerUp, center + OnCircle(30));
    EXPECT_FALSE(wheel->isPressed());
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(Angle(), 110);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    world.RunFrames(11);
    EXPECT_FLOAT_EQ(Angle(), 0);

    // A drag ends with the up and then the end of drag: one release, no harm in two.
    Down(OnCircle(0.5f));
    DragTo(OnCircle(45.5f));
    Fire(trigger->onPointerUp, center + OnCircle(45.5f));
    EndDrag();
    EXPECT_FALSE(wheel->isPressed());
}

// A window resize (or full screen) moves the wheel after it started; a quarter turn of the
// finger must still be a quarter turn of the wheel.
TEST_F(SetirTest, TheCentreIsTakenWhereTheWheelIsWhenTheFingerGoesDown) {
    engine::UiSystem::SetScreenSize(1920, 1080);
    center = wheel->setir->GetComponent<engine::UiRect>()->WorldRect().center();
    Down(OnCircle(0.5f));
    DragTo(OnCircle(90.5f));
    engine::UiSystem::SetScreenSize(1280, 720);
    EXPECT_NEAR(Angle(), 90, 1e-3f);
}

TEST_F(SetirTest, NotInteractableHeldWheelKeepsAngleAndOpacity) {
    SetirTestAccess::angle() = 30;
    wheel->Interactable = false;
    Down(OnCircle(10));
    DragTo(OnCircle(100));
    DragTo(OnCircle(150));
    EXPECT_FLOAT_EQ(Angle(), 30);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

TEST(SetirValue, AngleToSteeringValueAndWholeDegrees) {
    struct Case {
        float angle;
        float value;
        int degrees;
    };
    const Case cases[] = {
        {0, 0, 0},
        {250, 0.5f, 250},
        {-250, -0.5f, -250},
        {500, 1, 500},
        {1.25f, 0.002f, 1},     // 2.5 thousandths: the tie goes to the even 2
        {1.75f, 0.004f, 1},     // 3.5 thousandths: to the even 4
        {-1.25f, -0.002f, -2},  // whole degrees round down, also below zero
        {0.7f, 0.001f, 0},      // 1.4 thousandths
        {45.9f, 0.092f, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetirTestAccess::angle() = c.angle;
        EXPECT_FLOAT_EQ(Setir::GetInput(), c.value);
        Setir wheel;
        EXPECT_EQ(wheel.GetAngle(), c.degrees);
    }
}

}  // namespace
