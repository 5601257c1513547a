// The showroom cameras: the orbit round the vehicle on show by drag (not from a button) and
// by wheel within its limits, and the look-around turns with their way back to centre.
#include "cameras/CameraMenu.h"

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The orbit camera looking at a vehicle at (0, 0, 10) from 5 m behind it, level.
struct Orbit {
    explicit Orbit(test::World& w) : world(&w) {
        vehicle = &w.Object("Vehicle", {0, 0, 10});
        GameObject& cam = w.Object("MenuCamera", {0, 0, 5});
        orbit = &cam.AddComponent<CameraMenu>();
        // The target is set before the first frame runs, so no frame passes without a vehicle to
        // orbit. The starting positions give the range of 5 that the tests count from.
        orbit->target = &vehicle->transform();
        w.RunFrames(1);
    }
    // Press, moves and release each get a frame of their own, so a drag takes frames + 2 frames.
    // It ends at from + perFrame * frames: (300, 300) with (30, 0) over 10 frames ends at (600,
    // 300).
    void Drag(Vec2 from, Vec2 perFrame, int frames) {
        engine::Input::TouchDown(0, from);
        world->RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            engine::Input::TouchMove(0, from + perFrame * float(i));
            world->RunFrames(1);
        }
        engine::Input::TouchUp(0);
        world->RunFrames(1);
    }
    // A button covering (800, 200) to (1000, 400) screen pixels.
    void AddButton() {
        GameObject& canvas = world->Object("Garage");
        canvas.AddComponent<engine::Canvas>();
        GameObject& box = world->Object("Tombol", {}, &canvas.transform());
        engine::UiRect& rect = engine::EnsureUiRect(box);
        // With both anchors and the pivot at zero, the position is the rectangle's low corner and
        // sizeDelta its full size, so it spans 800 to 1000 across and 200 to 400 in y.
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0);
        rect.anchoredPosition = {800, 200};
        rect.sizeDelta = {200, 200};
        box.AddComponent<engine::Image>();
        box.AddComponent<engine::Button>();
        world->RunFrames(1);
    }
    // Measured from the two transforms, not read from the distance setting, so it shows where the
    // camera really stands.
    float Range() const { return engine::Magnitude(orbit->transform().position() - vehicle->transform().position()); }

    test::World* world;
    GameObject* vehicle = nullptr;
    CameraMenu* orbit = nullptr;
};

}  // namespace

TEST(ShowroomOrbit, DragTurnsRoundTheVehicleWithinItsPitchLimits) {
    test::World world;
    Orbit o(world);
    EXPECT_NEAR(o.Range(), 5.0f, 1e-3f);
    const float yaw = o.orbit->yaw();
    o.Drag({300, 300}, {30, 0}, 10);
    world.RunSeconds(3.0);
    // Only a lower bound: the turn per pixel can be retuned without breaking this, but not the
    // direction.
    EXPECT_GT(o.orbit->yaw(), yaw + 5.0f);
    EXPECT_NEAR(o.Range(), 5.0f, 1e-3f);   // still on the orbit, looking at the vehicle
    EXPECT_LT(engine::Angle(o.orbit->transform().forward(), o.vehicle->transform().position() - o.orbit->transform().position()), 0.1f);

    struct Case {
        float dy, pitch;
    };
    // Twenty moves of 200 pixels add up to 4000, far more than needed to reach a limit. Negative y
    // raises the pitch. The second case starts from the maximum the first one left, so it crosses
    // the whole range.
    for (Case c : {Case{-200, CameraMenu::kMaxPitch}, Case{200, CameraMenu::kMinPitch}}) {
        SCOPED_TRACE(c.dy);
        o.Drag({300, 300}, {0, c.dy}, 20);
        world.RunSeconds(2.0);
        EXPECT_FLOAT_EQ(o.orbit->pitch(), c.pitch);
        // The vehicle stands at y = 0, so even at the lowest pitch the camera may not sink below
        // its level.
        EXPECT_GE(o.orbit->transform().position().y, -1e-4f);
    }
}

// A drag that starts on a button stays the button's even where it leaves it.
TEST(ShowroomOrbit, DragFromAButtonDoesNotTurn) {
    test::World world;
    Orbit o(world);
    o.AddButton();
    const float yaw = o.orbit->yaw(), pitch = o.orbit->pitch();
    // The third move, at x = 780, is the first outside the button; the last is at (300, 450). The
    // twelve moves after it must not turn the camera either.
    o.Drag({900, 300}, {-40, 10}, 15);   // ends far outside it
    world.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(o.orbit->yaw(), yaw);
    EXPECT_FLOAT_EQ(o.orbit->pitch(), pitch);
    // The same orbit must still turn for a drag that begins off the button, which shows that the
    // stillness above came from the button.
    o.Drag({300, 300}, {30, 0}, 10);
    EXPECT_GT(o.orbit->yaw(), yaw + 5.0f);
}

TEST(ShowroomOrbit, WheelZoomsAStepANotchWithinTheLimits) {
    struct Case {
        const char* name;
        std::vector<float> notches;   // one frame each
        float distance;
    };
    // Every case starts at 5 and a notch is worth 1. Five notches in would give 0 but stop at 3.
    // Twenty out would give 25 but stop at 15, and one back then gives 14: the surplus past the
    // limit is dropped, not saved up.
    const Case cases[] = {
        {"one notch up: closer", {1}, 4},
        {"two down: farther", {-1, -1}, 7},
        {"far in: the near limit", {1, 1, 1, 1, 1}, 3},
        {"far out: the far limit", {-20}, 15},
        {"out past the limit and back one", {-20, 1}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Orbit o(world);
        for (float n : c.notches) {
            engine::Input::AddScroll(n);
            world.RunFrames(1);
        }
        // The setting must be right straight after the last notch, while the measured range gets
        // five seconds and a looser tolerance to follow.
        EXPECT_FLOAT_EQ(o.orbit->distance, c.distance);
        world.RunSeconds(5.0);
        EXPECT_NEAR(o.Range(), c.distance, 0.05f);
    }
}

TEST(ShowroomLookAround, TurnsFortyDegreesAndComesBackExactlyToCentre) {
    using Op = void (CameraRotate::*)();
    struct Case {
        const char* name;
        float start;            // heading before, degrees (left negative)
        std::vector<Op> presses;   // each runs to its end
        float heading;
    };
    // A way back works only from its own side and stops at centre: from -5, NoKiri gives 0 and not
    // 35, and from 30 it changes nothing. Two presses left reach -80, so one back leaves -40.
    const Case cases[] = {
        {"left", 0, {&CameraRotate::KeKiri}, -40},
        {"right", 0, {&CameraRotate::KeKanan}, 40},
        {"left and back", 0, {&CameraRotate::KeKiri, &CameraRotate::NoKiri}, 0},
        {"right and back", 0, {&CameraRotate::KeKanan, &CameraRotate::NoKanan}, 0},
        {"back while straight ahead", 0, {&CameraRotate::NoKiri}, 0},
        {"left twice, back 40 at most", 0, {&CameraRotate::KeKiri, &CameraRotate::KeKiri, &CameraRotate::NoKiri}, -40},
        {"back from an odd angle stops on centre", -5, {&CameraRotate::NoKiri}, 0},
        {"back from the left while turned right", 30, {&CameraRotate::NoKiri}, 30},
        {"back from the right while turned left", -7, {&CameraRotate::NoKanan}, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        GameObject& head = world.Object("Kepala");
        // The head is turned before the component is added, so CameraRotate starts on a heading it
        // did not produce itself.
        head.transform().setLocalRotation(engine::Euler(0, c.start, 0));
        auto& look = head.AddComponent<CameraRotate>();
        world.RunFrames(1);
        for (Op press : c.presses) {
            (look.*press)();
            // Two frames beyond kFrames let a turn finish before the next press; the cases with
            // several presses count on full turns.
            world.RunFrames(CameraRotate::kFrames + 2);
        }
        EXPECT_NEAR(look.heading(), c.heading, 1e-3f);
    }
}
