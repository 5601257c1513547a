// The driving camera rig on a headless world: cycling the four modes from a HUD button, the
// C key and the joystick buttons; the chase camera's heading rules; the driver's seat and
// its mirror set; orbiting by drag and pinch with the UI taking its own touches; and the
// roadside cinematic points of the tile loaded last.
#include "cameras/CameraController.h"

#include "core/GameManager.h"
#include "engine/app/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicles/VehicleFixture.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "vehicle/VehicleView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using Mode = CameraController::Mode;

namespace {

// A bus-sized stand-in tagged "Player" with its VehicleView (seat point, mirror set, chase
// distances) and the main camera with the rig, in that order, as the driving scene has them.
struct Rig {
    // Keeps a reference to the world, which must therefore outlive the rig. On return one frame
    // has run, so the controller has started in chase mode.
    explicit Rig(test::World& w, Vec3 at = {0, 0, 0}, float heading = 0, bool seat = true) : world(w) {
        // Built asleep and woken whole, as a vehicle template is instantiated.
        vehicle = &world.Object("Bus", at);
        vehicle->SetActive(false);
        vehicle->setTag("Player");
        vehicle->transform().setEulerAngles({0, heading, 0});
        if (seat) {
            seatPoint = &world.Object("CameraSopir", {0.6f, 2.2f, 3.5f}, &vehicle->transform()).transform();
            // The tilt gives the seat a rotation different from the vehicle's, so a test can tell
            // which of the two the camera took.
            seatPoint->setLocalEulerAngles({8, 0, 0});
        }
        // Created switched on. After the constructor's frame the set must be off, since the rig
        // starts in the chase; the driver's seat test checks that first.
        mirrors = &world.Object("SpionSet", {0, 2, 4}, &vehicle->transform());
        view = &vehicle->AddComponent<VehicleView>();
        view->driverView = seatPoint;
        view->Spion = mirrors;
        // Known numbers for the tests to count on: 12 m behind, 4 m up, and a look point at half
        // the height, 2 m above the vehicle's origin.
        view->viewDistance = 12.0f;
        view->viewHeight = 4.0f;
        vehicle->SetActive(true);

        // The offset is along the world's axes, so the camera starts in its chase place only for
        // heading 0; with another heading it has to swing round first.
        GameObject& cameraObject = world.Object("MainCamera", at + Vec3(0, 4, -12));
        cameraObject.setTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        looks = &world.Object("CameraLooks");
        controller = &cameraObject.AddComponent<CameraController>();
        // The camera object is already awake, so this has to be set before the first frame, when
        // the controller starts.
        controller->CameraLooks = looks;
        world.RunFrames(1);   // start: the rig finds the vehicle by its tag
    }

    Transform& cam() const { return camera->transform(); }
    float cameraHeading() const { return cam().eulerAngles().y; }

    // Moves the vehicle at a steady world velocity (m/s) for `seconds`, a frame at a time.
    void Drive(Vec3 velocity, double seconds) {
        // Rounded, not cut off: half a second of 1/60 s frames may divide to 29.999, which must
        // still give 30 frames.
        const int frames = static_cast<int>(std::lround(seconds / world.frameSeconds()));
        for (int i = 0; i < frames; ++i) {
            // The position is set directly and the vehicle has no physics body, so the rig can
            // learn the speed only from how the position changes. Moving before the frame runs
            // lets the camera see the new place in that same frame.
            vehicle->transform().setPosition(vehicle->transform().position() + velocity * world.frameSeconds());
            world.RunFrames(1);
        }
    }

    test::World& world;
    GameObject* vehicle = nullptr;
    // Stays null when the rig is built without a seat, and driverView is then null too.
    Transform* seatPoint = nullptr;
    GameObject* mirrors = nullptr;
    VehicleView* view = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* looks = nullptr;
    CameraController* controller = nullptr;
};

// Headings wrap, so a plain difference won't do: 359.5 and 0.5 degrees are 1 degree apart, not
// 359.
float AngleGap(float a, float b) { return std::fabs(engine::DeltaAngle(a, b)); }

// ---- cycling --------------------------------------------------------------------------------

TEST(CameraCycling, NextModeWrapsAndShowsTheLooksOnlyAtTheDriversSeat) {
    test::World world;
    Rig rig(world);
    ASSERT_EQ(rig.controller->mode, Mode::Follow);
    // There are four modes, and the fifth step shows that cycling goes on normally after the wrap
    // to Follow. The looks are checked at each step, so they must go on when the driver's seat is
    // entered and off when it is left.
    const Mode expected[] = {Mode::Orbit, Mode::Cinematic, Mode::Driver, Mode::Follow, Mode::Orbit};
    for (Mode m : expected) {
        rig.controller->NextCameraMode();
        world.RunFrames(1);
        EXPECT_EQ(rig.controller->mode, m);
        EXPECT_EQ(rig.looks->activeSelf(), m == Mode::Driver) << "mode " << static_cast<int>(m);
    }
}

TEST(CameraCycling, DirectButtonsLeaveTheLooksExceptOrbitWhichHidesThem) {
    test::World world;
    Rig rig(world);
    // Sopir and Follow are tried with the looks on and Sopir again with them off, so they are
    // shown to leave the looks alone, not to set one fixed state. No frame runs in between: the
    // mode and the looks must be right as soon as each call returns.
    rig.looks->SetActive(true);
    rig.controller->CameraSopir();
    EXPECT_EQ(rig.controller->mode, Mode::Driver);
    rig.controller->CameraFollow();
    EXPECT_EQ(rig.controller->mode, Mode::Follow);
    EXPECT_TRUE(rig.looks->activeSelf());
    rig.looks->SetActive(false);
    rig.controller->CameraSopir();
    EXPECT_FALSE(rig.looks->activeSelf());
    rig.looks->SetActive(true);
    rig.controller->CameraOrbit();
    EXPECT_EQ(rig.controller->mode, Mode::Orbit);
    EXPECT_FALSE(rig.looks->activeSelf());
}

TEST(CameraCycling, HudButtonBindsToTheOperationByName) {
    test::World world;
    Rig rig(world);
    GameObject& canvas = world.Object("HUD");
    canvas.AddComponent<engine::Canvas>();
    GameObject& box = world.Object("TombolKamera", {}, &canvas.transform());
    engine::UiRect& rect = engine::EnsureUiRect(box);
    // With anchors and pivot all at zero, the position is the box's corner in screen pixels. The
    // box then spans (1100, 600) to (1220, 680), and the touch below lands in its middle.
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2(0);
    rect.anchoredPosition = {1100, 600};
    rect.sizeDelta = {120, 80};
    box.AddComponent<engine::Image>();
    auto& button = box.AddComponent<engine::Button>();
    button.target = &rig.camera->gameObject();
    // The method is found by this text at run time. Renaming the class or the method breaks the
    // button with no compile error, which this test is there to catch.
    button.operation = "CameraController.NextCameraMode";

    engine::Input::TouchDown(0, {1160, 640});
    world.RunFrames(1);
    // Press and release each get a frame of their own, so the UI sees the touch begin on the
    // button and then end on it.
    engine::Input::TouchUp(0);
    world.RunFrames(1);
    EXPECT_EQ(rig.controller->mode, Mode::Orbit);
}

TEST(CameraCycling, KeysCycleOncePerPress) {
    for (const char* key : {"c", "joystick 1 button 10", "joystick 2 button 7"}) {
        SCOPED_TRACE(key);
        // A new world for each key, so each starts from Follow and the two presses must lead to
        // Orbit and then Cinematic.
        test::World world;
        Rig rig(world);
        engine::Input::SetKey(key, true);
        world.RunFrames(5);   // held: still one step
        EXPECT_EQ(rig.controller->mode, Mode::Orbit);
        engine::Input::SetKey(key, false);
        // The key has to be seen up for a frame, or the next SetKey would look like the same long
        // press.
        world.RunFrames(1);
        engine::Input::SetKey(key, true);
        world.RunFrames(1);
        EXPECT_EQ(rig.controller->mode, Mode::Cinematic);
        // Input is static and not part of the world object, so the key is let go before the next
        // round begins.
        engine::Input::SetKey(key, false);
        world.RunFrames(1);
    }
}

TEST(CameraCycling, ADisabledRigIgnoresCycling) {
    test::World world;
    Rig rig(world);
    rig.controller->setEnabled(false);
    // Called directly, as a button would. Switching a component off stops its updates but not
    // calls to its methods, so the method needs its own check; the key press below tries the other
    // way in.
    rig.controller->NextCameraMode();
    engine::Input::SetKey("c", true);
    world.RunFrames(1);
    engine::Input::SetKey("c", false);
    EXPECT_EQ(rig.controller->mode, Mode::Follow);
    EXPECT_TRUE(rig.looks->activeSelf());   // untouched
}

TEST(CameraCycling, AStoredModeOutsideTheListFallsBackToTheChaseWithAWarning) {
    test::World world;
    Rig rig(world);
    // A value no enumerator has, such as a saved scene could hold. The next frame has to replace
    // it with Follow, and the warning must name the value 7.
    rig.controller->mode = static_cast<Mode>(7);
    world.RunFrames(1);
    EXPECT_EQ(rig.controller->mode, Mode::Follow);
    bool warned = false;
    for (const engine::LogLine& line : engine::Log::History()) {
        warned |= line.level == engine::LogLevel::Warning && line.text.find("mode 7") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

TEST(CameraRigFields, ACopyKeepsTheModeSettingsAndPointsAtItsOwnObjects) {
    test::World world;
    GameObject& original = world.Object("MainCamera");
    original.AddComponent<engine::Camera>();
    // The looks and the point are children of the camera object, so Instantiate copies them along
    // with it. That is what lets the copy's references be turned to its own children.
    GameObject& looks = world.Object("CameraLooks", {}, &original.transform());
    GameObject& point = world.Object("Titik", {0, 5, 0}, &original.transform());
    auto& rig = original.AddComponent<CameraController>();
    rig.mode = Mode::Orbit;
    rig.CameraLooks = &looks;
    rig.Follow.rotationDamping = 1.5f;
    rig.Follow.followVelocity = false;
    rig.Orbit.distanceMax = 80.0f;
    rig.Cinematic.cameraPositions = {&point.transform()};
    rig.collisionMask = engine::Layers::Bit(0);

    GameObject& copy = engine::Instantiate(original);
    const auto* copied = copy.GetComponent<CameraController>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->mode, Mode::Orbit);
    // A reference left on the original's child would have two rigs switching the same object.
    EXPECT_EQ(copied->CameraLooks, &copy.transform().Find("CameraLooks")->gameObject());
    EXPECT_FLOAT_EQ(copied->Follow.rotationDamping, 1.5f);
    EXPECT_FALSE(copied->Follow.followVelocity);
    EXPECT_FLOAT_EQ(copied->Orbit.distanceMax, 80.0f);
    ASSERT_EQ(copied->Cinematic.cameraPositions.size(), 1u);
    EXPECT_EQ(copied->Cinematic.cameraPositions[0], copy.transform().Find("Titik"));
    EXPECT_EQ(copied->collisionMask, engine::Layers::Bit(0));
}

// ---- chase ----------------------------------------------------------------------------------

struct ChaseCase {
    const char* name;
    float vehicleHeading;   // degrees, set after the camera has settled behind at heading 0
    Vec3 velocity;          // m/s, world frame
    bool followVelocity;
    float cameraHeading;    // degrees, where the camera ends up
};

class ChaseHeading : public ::testing::TestWithParam<ChaseCase> {};

// Each case starts from a camera settled behind heading 0, then turns the vehicle at once and
// moves it for 4 s. The final heading shows which rule won: the nose, the direction of travel, or
// neither.
TEST_P(ChaseHeading, FollowsTheDirectionOfTravelAboveOneMetrePerSecond) {
    const ChaseCase c = GetParam();
    test::World world;
    Rig rig(world);
    rig.controller->Follow.followVelocity = c.followVelocity;
    world.RunSeconds(1.0);
    // An assertion that stops the test, because the cases expecting 0 degrees mean something only
    // if the camera really started there.
    ASSERT_LT(AngleGap(rig.cameraHeading(), 0), 0.5f);

    rig.vehicle->transform().setEulerAngles({0, c.vehicleHeading, 0});
    rig.Drive(c.velocity, 4.0);
    EXPECT_LT(AngleGap(rig.cameraHeading(), c.cameraHeading), 1.0f) << rig.cameraHeading();

    // Placed behind along that heading, at the vehicle's chase distance.
    Vec3 offset = rig.vehicle->transform().position() - rig.cam().position();
    // The chase distance is measured along the ground; with the camera's 4 m of height left in,
    // the length would come out near 12.6 instead of 12.
    offset.y = 0;
    EXPECT_NEAR(engine::Magnitude(offset), rig.view->viewDistance, 0.3f);
    // Heading is measured from +z toward +x, hence x before z. Driving along x puts the vehicle 12
    // m to the camera's +x side, and atan2(12, 0) is 90 degrees.
    EXPECT_LT(AngleGap(std::atan2(offset.x, offset.z) * engine::kRadToDeg, c.cameraHeading), 1.5f);
}

// Cases come in pairs that differ in one setting. Reversing at 5 m/s ends at 180 with velocity
// follow and at 0 without; a vehicle turned to 90 on the spot leaves the camera at 0 with it and
// draws it to 90 without. The lambda makes the names part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChaseHeading,
    ::testing::Values(ChaseCase{"StandingStillAfterTurningOnTheSpot", 90, {0, 0, 0}, true, 0},
                      ChaseCase{"CreepingSidewaysBelowOneMetrePerSecond", 0, {0.8f, 0, 0}, true, 0},
                      ChaseCase{"DrivingAlongX", 90, {10, 0, 0}, true, 90},
                      ChaseCase{"ReversingTurnsTheCameraRound", 0, {0, 0, -5}, true, 180},
                      ChaseCase{"ReversingWithoutVelocityFollowKeepsTheNose", 0, {0, 0, -5}, false, 0},
                      ChaseCase{"NoVelocityFollowTracksTheNoseStandingStill", 90, {0, 0, 0}, false, 90}),
    [](const ::testing::TestParamInfo<ChaseCase>& p) { return p.param.name; });

TEST(ChaseCamera, TakesTheVehiclesDistanceAndHeightAndLooksAboveIt) {
    test::World world;
    // Away from the origin, so that world and vehicle coordinates can't be mixed up unnoticed: the
    // camera must settle at y = 3 + 4 = 7 and look at y = 3 + 2 = 5.
    Rig rig(world, {20, 3, -40});
    world.RunSeconds(2.0);
    const Vec3 target = rig.vehicle->transform().position();
    EXPECT_NEAR(rig.cam().position().y, target.y + 4.0f, 1e-3f);
    // Taken at the camera's own height, so only the ground distance counts.
    EXPECT_NEAR(engine::Magnitude(rig.cam().position() - Vec3(target.x, rig.cam().position().y, target.z)), 12.0f, 1e-2f);
    const Vec3 lookPoint = target + Vec3(0, 4.0f * 0.5f, 0);
    EXPECT_LT(engine::Angle(rig.cam().forward(), lookPoint - rig.cam().position()), 0.1f);
}

// ---- driver's seat --------------------------------------------------------------------------

TEST(DriverSeat, SitsOnTheSeatPointWithAWideViewAndTheMirrorsShown) {
    test::World world;
    // A heading of 30 degrees adds to the seat's own tilt, so the rotation check needs the seat's
    // world rotation, not its local one.
    Rig rig(world, {10, 0, 20}, 30);
    EXPECT_FALSE(rig.mirrors->activeSelf());
    rig.controller->CameraSopir();
    world.RunFrames(1);
    EXPECT_LT(engine::Magnitude(rig.cam().position() - rig.seatPoint->position()), 1e-4f);
    EXPECT_LT(engine::Angle(rig.cam().rotation(), rig.seatPoint->rotation()), 0.05f);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 85.0f);
    EXPECT_TRUE(rig.mirrors->activeSelf());

    // The seat moves with the vehicle.
    rig.Drive({0, 0, 6}, 0.5);
    // At 6 m/s the bus moves 0.1 m in a 1/60 s frame. The tight tolerance therefore fails if the
    // camera is placed from the previous frame's seat position.
    EXPECT_LT(engine::Magnitude(rig.cam().position() - rig.seatPoint->position()), 1e-4f);

    // Leaving the seat hides the mirrors; the chase keeps the last field of view.
    rig.controller->CameraFollow();
    world.RunFrames(1);
    EXPECT_FALSE(rig.mirrors->activeSelf());
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 85.0f);
    // Back to the seat and out again through the orbit, since leaving by another mode must hide
    // the mirrors too.
    rig.controller->CameraSopir();
    world.RunFrames(1);
    rig.controller->CameraOrbit();
    world.RunFrames(1);
    EXPECT_FALSE(rig.mirrors->activeSelf());
}

TEST(DriverSeat, AVehicleWithoutASeatPointPutsTheCameraAtItsOrigin) {
    test::World world;
    // With driverView null the camera takes the vehicle's own position and rotation instead of
    // staying where the chase left it.
    Rig rig(world, {5, 1, 5}, 45, /*seat=*/false);
    rig.controller->CameraSopir();
    world.RunFrames(1);
    EXPECT_LT(engine::Magnitude(rig.cam().position() - rig.vehicle->transform().position()), 1e-4f);
    EXPECT_LT(engine::Angle(rig.cam().rotation(), rig.vehicle->transform().rotation()), 0.05f);
}

// ---- orbit ----------------------------------------------------------------------------------

class OrbitTest : public ::testing::Test {
protected:
    OrbitTest() : rig(world) {
        rig.controller->CameraOrbit();
        // Lets the change from chase to orbit settle, so the yaw and pitch a test reads first are
        // not still moving.
        world.RunSeconds(0.5);
    }

    // One finger from `from`, moved by `step` pixels every frame for `frames` frames.
    void Drag(engine::Vec2 from, engine::Vec2 step, int frames) {
        // The finger rests for one frame before it moves, which gives the first step a position to
        // be measured from.
        engine::Input::TouchDown(0, from);
        world.RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            // Each position is worked out from the start, not added to the last: ten steps of 30
            // pixels end exactly 300 pixels away.
            engine::Input::TouchMove(0, from + step * float(i));
            world.RunFrames(1);
        }
        engine::Input::TouchUp(0);
        world.RunFrames(1);
    }

    void Pinch(float fromGap, float toGap, int frames) {
        const engine::Vec2 c{640, 360};
        engine::Input::TouchDown(0, c - engine::Vec2(fromGap / 2, 0));
        // Both fingers go down before a frame runs, and below both are lifted together. No frame
        // sees a single finger, which would count as a drag and turn the camera.
        engine::Input::TouchDown(1, c + engine::Vec2(fromGap / 2, 0));
        world.RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            // The gap changes evenly and reaches toGap on the last frame. From 200 to 500 in 240
            // frames is 1.25 pixels a frame, shared by the two fingers so that their middle stays
            // put.
            const float gap = fromGap + (toGap - fromGap) * float(i) / float(frames);
            engine::Input::TouchMove(0, c - engine::Vec2(gap / 2, 0));
            engine::Input::TouchMove(1, c + engine::Vec2(gap / 2, 0));
            world.RunFrames(1);
        }
        engine::Input::TouchUp(0);
        engine::Input::TouchUp(1);
        world.RunFrames(1);
    }

    // A HUD button covering the box from (800, 200) to (1000, 400) screen pixels.
    void AddHudButton() {
        GameObject& canvas = world.Object("HUD");
        canvas.AddComponent<engine::Canvas>();
        GameObject& box = world.Object("Tombol", {}, &canvas.transform());
        engine::UiRect& rect = engine::EnsureUiRect(box);
        rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2(0);
        rect.anchoredPosition = {800, 200};
        rect.sizeDelta = {200, 200};
        box.AddComponent<engine::Image>();
        // Left without a target: the button is here only to take touches.
        box.AddComponent<engine::Button>();
    }

    CameraMouseOrbit& orbit() { return rig.controller->Orbit; }

    // Must be declared before the rig: members are built in this order, and the rig's constructor
    // fills the world and runs a frame in it.
    test::World world;
    Rig rig;
};

TEST_F(OrbitTest, OneFingerDragTurnsTheCameraRoundTheVehicle) {
    const float yaw = orbit().yaw();
    Drag({300, 300}, {30, 0}, 10);
    world.RunSeconds(2.0);   // the swing runs out
    EXPECT_GT(orbit().yaw(), yaw + 5.0f);
    const float settled = orbit().yaw();
    world.RunSeconds(1.0);
    // The swing has to die out, not just slow down: a further second may add no more than 0.05
    // degrees.
    EXPECT_NEAR(orbit().yaw(), settled, 0.05f);

    // The camera sits on the orbit: at the orbit distance from the point half the chase
    // height above the vehicle's origin, looking at it.
    const Vec3 pivot = rig.vehicle->transform().position() + Vec3(0, 0.5f * rig.view->viewHeight, 0);
    // With a chase height of 4 the pivot is 2 m above the vehicle's origin.
    EXPECT_EQ(orbit().Pivot(rig.vehicle->transform()), pivot);
    const Vec3 toPivot = pivot - rig.cam().position();
    // The orbit must have taken its distance from the vehicle's view, since nothing in this
    // fixture sets one.
    EXPECT_NEAR(engine::Magnitude(toPivot), rig.view->viewDistance, 0.05f);
    EXPECT_LT(engine::Angle(rig.cam().forward(), toPivot), 0.1f);
}

struct PitchCase {
    const char* name;
    // Positive values move the finger up the screen, which brings the camera down.
    float dy;        // pixels per frame
    float pitch;     // where it stops, degrees
};

// OrbitTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OrbitPitch : public OrbitTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OrbitPitch, StaysBetweenTwoAndEightyDegrees) {
    // Twenty steps of 200 pixels make 4000, far more than the screen's height, so the pitch is
    // pushed hard against its limit.
    Drag({300, 300}, {0, GetParam().dy}, 20);
    world.RunSeconds(1.0);
    // Compared almost exactly, so the pitch must stop at the limit, without going past it or
    // easing toward it.
    EXPECT_FLOAT_EQ(orbit().pitch(), GetParam().pitch);
    // At 2 degrees the camera is still about 2.4 m above the origin: 2 m for the pivot plus 12 *
    // sin(2°), about 0.4 m.
    EXPECT_GE(rig.cam().position().y, rig.vehicle->transform().position().y);
}

INSTANTIATE_TEST_SUITE_P(Limits, OrbitPitch,
                         ::testing::Values(PitchCase{"DragUpLowersTheCamera", 200, 2},
                                           PitchCase{"DragDownRaisesTheCamera", -200, 80}),
                         [](const ::testing::TestParamInfo<PitchCase>& p) { return p.param.name; });

TEST_F(OrbitTest, TouchesOnTheHudNeitherOrbitNorZoom) {
    AddHudButton();
    // Gives the new button a frame in the UI before it is touched.
    world.RunFrames(1);
    const float yaw = orbit().yaw();
    const float pitch = orbit().pitch();
    // Starts in the middle of the button and leaves it on the fourth step, at x = 1020. The touch
    // must stay with the UI for its whole life, not only while it is over the button.
    Drag({900, 300}, {30, 20}, 10);
    // A swing picked up by mistake would show during this half second.
    world.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(orbit().yaw(), yaw);
    EXPECT_FLOAT_EQ(orbit().pitch(), pitch);

    // The same drag beside the button orbits.
    Drag({300, 300}, {30, 0}, 10);
    EXPECT_GT(orbit().yaw(), yaw + 5.0f);
}

TEST_F(OrbitTest, PinchesDriveTheDistanceToALimitWithoutTurning) {
    const float yaw = orbit().yaw();
    const float pitch = orbit().pitch();
    Pinch(200, 500, 240);   // spreading out zooms in
    // distance is the wanted value and is checked as soon as the pinch ends. orbitDistance() gets
    // another second before its check, as it follows behind.
    EXPECT_NEAR(orbit().distance, orbit().distanceMin, 0.1f);
    world.RunSeconds(1.0);
    EXPECT_NEAR(orbit().orbitDistance(), orbit().distanceMin, 0.1f);
    Pinch(500, 200, 240);   // pinching in zooms out
    EXPECT_NEAR(orbit().distance, orbit().distanceMax, 0.5f);
    // Both fingers travelled 150 pixels each way, and none of it may be taken for a drag.
    EXPECT_FLOAT_EQ(orbit().yaw(), yaw);
    EXPECT_FLOAT_EQ(orbit().pitch(), pitch);
}

// The collision cast needs the vehicle-dynamics component on the target: a real car here.
class OrbitCollision : public vehicle_test::VehicleTest {};

TEST_F(OrbitCollision, AWallBehindTheCarPullsTheCameraInUnlessCollisionsAreOff) {
    Ground();
    vehicle_test::Vehicle car = Build(vehicle_test::kCar);
    // The tag has to be set before the first frame, because the controller finds its target by it.
    car.body->gameObject().setTag("Player");
    // The wall stands from the road up to 4 m and is 20 m wide, so the camera can't clear it by
    // going over or round. The camera object itself starts at z = -8, on the far side.
    GameObject& wall = world.Object("Tembok", {0, 2, -6});
    wall.AddComponent<engine::BoxCollider>().setSize({20, 4, 0.5f});
    GameObject& cameraObject = world.Object("MainCamera", {0, 3, -8});
    cameraObject.AddComponent<engine::Camera>();
    auto& controller = cameraObject.AddComponent<CameraController>();
    controller.CameraOrbit();
    world.RunSeconds(1.0);
    // Behind the car (yaw 0 looks along +z), in front of the wall's face at z = -5.75.
    EXPECT_GT(cameraObject.transform().position().z, -5.75f);
    EXPECT_LT(engine::Magnitude(cameraObject.transform().position() - car.position()), 7.0f);

    controller.cameraCollisions = false;
    world.RunFrames(1);
    // A single frame is enough: with collisions off the camera goes straight back to its full
    // distance, through the wall.
    EXPECT_NEAR(engine::Magnitude(cameraObject.transform().position() - controller.Orbit.Pivot(car.body->transform())),
                controller.Orbit.distance, 0.05f);
}

// The car's origin lies on the road. Casting from there at the lowest pitch started the
// sphere in the ground, which stopped it at once and put the camera under the car.
TEST_F(OrbitCollision, AtTheLowestPitchTheCameraStaysAboveTheRoadAtItsFullDistance) {
    Ground();
    vehicle_test::Vehicle car = Build(vehicle_test::kCar);
    car.body->gameObject().setTag("Player");
    GameObject& cameraObject = world.Object("MainCamera", {0, 3, -8});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.nearClip = 0.3f;
    auto& controller = cameraObject.AddComponent<CameraController>();
    controller.CameraOrbit();
    world.RunFrames(2);
    // Sets the swing speed directly instead of feeding in touches. The 1.5 s that follow are there
    // for it to reach the limit and stop.
    controller.Orbit.velocityY = 30.0f;   // a hard drag up: down to the pitch limit
    world.RunSeconds(1.5);
    // Stops the test if the limit was not reached, since the checks below are about that pitch
    // alone.
    ASSERT_FLOAT_EQ(controller.Orbit.pitch(), CameraMouseOrbit::kMinPitch);
    const Vec3 at = cameraObject.transform().position();
    const float fromCar = engine::Magnitude(at - controller.Orbit.Pivot(car.body->transform()));
    // The near clip distance is allowed for, so a camera held short by up to that much still
    // counts as being at its full distance.
    EXPECT_GT(fromCar, controller.Orbit.distance - camera.nearClip - 0.05f) << "pulled in toward the car";
    EXPECT_GT(at.y, 0.5f) << "down at the road";
    EXPECT_LT(at.z, car.position().z - 5.0f) << "not behind the car";
}

// ---- cinematic ------------------------------------------------------------------------------

// The roadside points of one tile, as children of its cinematic folder.
GameObject& Folder(test::World& world, const char* name, const std::vector<Vec3>& points) {
    GameObject& folder = world.Object(name);
    int i = 0;
    // Children are added in the order of the list, so GetChild(i) is points[i]. The folder stands
    // at the origin, which makes the local positions world positions too.
    for (const Vec3& p : points) world.Object("Cinematic" + std::to_string(i++), p, &folder.transform());
    return folder;
}

struct ClosestCase {
    const char* name;
    Vec3 vehicle;
    int point;
};

class CinematicClosest : public ::testing::TestWithParam<ClosestCase> {};

TEST_P(CinematicClosest, SitsOnTheNearestPointAndWatchesTheVehicle) {
    const ClosestCase c = GetParam();
    test::World world;
    Rig rig(world, c.vehicle);
    GameObject& folder = Folder(world, "CinematicFolder", {{0, 5, 100}, {0, 5, -100}, {80, 5, 0}});
    rig.controller->Cinematic.CinematicParent = &folder;
    // Sets the field directly, without NextCameraMode or a button, so the rig has to notice the
    // change by itself in the next frame.
    rig.controller->mode = Mode::Cinematic;
    world.RunFrames(1);
    const Transform* expected = folder.transform().GetChild(c.point);
    // An exact match after a single frame: the camera jumps to the point and does not glide there
    // from the chase.
    EXPECT_EQ(rig.cam().position(), expected->position());
    EXPECT_LT(engine::Angle(rig.cam().forward(), rig.vehicle->transform().position() - rig.cam().position()), 0.1f);
}

// In the tie the vehicle at x = -50 is about 112 m from both the first and the second point and
// 130 m from the third. The first wins, so a later point must be strictly nearer to replace it.
INSTANTIATE_TEST_SUITE_P(Points, CinematicClosest,
                         ::testing::Values(ClosestCase{"AheadOfTheFirst", {0, 0, 70}, 0},
                                           ClosestCase{"NearTheSecond", {5, 0, -60}, 1},
                                           ClosestCase{"BesideTheThird", {60, 0, 10}, 2},
                                           ClosestCase{"TieGoesToTheEarlierPoint", {-50, 0, 0}, 0}),
                         [](const ::testing::TestParamInfo<ClosestCase>& p) { return p.param.name; });

TEST(CinematicCamera, ZoomsFromSixtyTowardFortyAsTheVehicleComesWithinSeventyMetres) {
    struct Case {
        float distance;   // metres from the point
        float fov;        // degrees, settled
    };
    // The expected angles follow 60 - 20 * 70 / distance, held at 40 or more. At 140 m that gives
    // 60 - 10 = 50 and at 700 m it gives 58; at 35 m it would be 20, so the limit of 40 applies.
    for (const Case c : {Case{35, 40}, Case{70, 40}, Case{140, 50}, Case{280, 55}, Case{700, 58}}) {
        SCOPED_TRACE(c.distance);
        test::World world;
        Rig rig(world, {0, 0, c.distance});
        // The only point is at the origin, so the vehicle's z is exactly the distance under test.
        GameObject& folder = Folder(world, "CinematicFolder", {{0, 0, 0}});
        rig.controller->Cinematic.CinematicParent = &folder;
        rig.controller->mode = Mode::Cinematic;
        // The angle eases toward its goal, and this is long enough for it to come within the
        // tolerance.
        world.RunSeconds(15.0);
        EXPECT_NEAR(rig.camera->fieldOfView, c.fov, 0.05f);
    }
}

TEST(CinematicCamera, ReadsThePointsOfTheTileLoadedLastFromTheDriveController) {
    test::World world;
    Rig rig(world, {0, 0, 10});
    GameObject& first = Folder(world, "Terrain 1 Cinematic", {{0, 5, 0}});
    GameObject& second = Folder(world, "Terrain 2 Cinematic", {{3000, 5, 0}, {0, 8, 30}});
    // The controller's fields are all this reads; its drive-start work stays asleep.
    test::DriveScene drive(world);
    GameManager& manager = *drive.gm;
    // Only the manager is linked here. The folder is left for the rig to fetch from it, unlike in
    // the tests above, which set CinematicParent by hand.
    rig.controller->Cinematic.gameManager = &manager;

    manager.CinematicParent = &first;
    rig.controller->mode = Mode::Cinematic;
    world.RunFrames(1);
    EXPECT_EQ(rig.cam().position(), Vec3(0, 5, 0));

    manager.CinematicParent = &second;
    rig.controller->CameraFollow();
    // One frame in the chase makes the next change a fresh entry into the cinematic mode. What is
    // tested is that a new folder is picked up on entry, not while the mode is running.
    world.RunFrames(1);
    rig.controller->mode = Mode::Cinematic;
    world.RunFrames(1);
    EXPECT_EQ(rig.controller->Cinematic.CinematicParent, &second);
    // The first point of the new folder is about 3 km off, so the camera must have searched the
    // new list for the nearest point and not kept an old index.
    EXPECT_EQ(rig.cam().position(), Vec3(0, 8, 30));
}

TEST(CinematicCamera, WithoutPointsTheCameraHoldsAndKeepsWatching) {
    test::World world;
    Rig rig(world);
    world.RunSeconds(0.5);
    rig.controller->mode = Mode::Cinematic;
    world.RunFrames(1);
    // No folder, point list or manager is set on this rig, so the camera stays where the chase had
    // settled.
    const Vec3 held = rig.cam().position();
    rig.Drive({0, 0, 10}, 1.0);
    EXPECT_EQ(rig.cam().position(), held);
    // Only the position is held: the vehicle has driven 10 m on, and the camera must have turned
    // after it.
    EXPECT_LT(engine::Angle(rig.cam().forward(), rig.vehicle->transform().position() - held), 0.1f);
}

// A folder's point list kept in a "Cinema" record. When the game has no such type yet, a
// stand-in of the same shape is registered under the name, so the rig reads the list by
// the record's reflected field whichever type provides it.
class CinemaStandIn : public engine::Component {
public:
    std::vector<Transform*> cinematic;
    // The reflected name has to be exactly "cinematic", because the rig and the load call below
    // both find the list by that text.
    static void Reflect(engine::Reflector<CinemaStandIn>& r) { r.field("cinematic", &CinemaStandIn::cinematic); }
};

TEST(CinematicCamera, TakesTheListOfTheFoldersCinemaRecordBeforeItsChildren) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Cinema");
    // Registration lasts for the whole process, so the lookup comes first and a repeated run uses
    // the type already there.
    if (!type) type = &engine::TypeRegistry::Register<CinemaStandIn>("Cinema");
    ASSERT_TRUE(type->canCreate());

    test::World world;
    Rig rig(world, {0, 0, 0});
    GameObject& folder = Folder(world, "CinematicFolder", {{0, 5, 10}});   // a child, nearer
    GameObject& listed = world.Object("Listed", {0, 5, 40});
    // Created through the type record, since the test can't name the C++ class behind "Cinema".
    engine::Component& record = folder.AddComponent(type->CreateComponent());
    // Resolves any reference to the listed object's transform and ignores the JSON it is given, so
    // the 1 in the "ref" below carries no meaning.
    const engine::RefReader refs{[&](const engine::Json&, engine::Object*& out, std::string&) {
        out = &listed.transform();
        return true;
    }};
    std::string error;
    ASSERT_TRUE(type->field("cinematic")->load(type->Self(&record), engine::Json::array({engine::Json{{"ref", 1}}}),
                                               refs, error))
        << error;

    rig.controller->Cinematic.CinematicParent = &folder;
    rig.controller->mode = Mode::Cinematic;
    world.RunFrames(1);
    // The record's list takes the place of the children and is not added to them: there is one
    // point, and the camera goes to z = 40 although the child at z = 10 is nearer.
    ASSERT_EQ(rig.controller->Cinematic.cameraPositions.size(), 1u);
    EXPECT_EQ(rig.cam().position(), Vec3(0, 5, 40));
}

}  // namespace
