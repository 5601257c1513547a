// Keys and touches as the game reads them each frame: the steering buttons, the HUD taps
// and the two-finger gestures of the map.
#include "engine/input/Input.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// One step of a key script. An empty events list still runs a frame, so a case can check what
// happens when nothing new arrives. In these tables down comes only with held, and up only without
// it.
struct KeyFrame {
    std::vector<bool> events;   // presses (true) and releases fed before the frame, in order
    bool down, held, up;        // what the frame then reads
};

// Events wait in order, and a frame shows at most one change of the key; the rest carry over to
// later frames. Press, release, press, release before frame 0 therefore reads down in frame 0, up
// in 1, down in 2 and up in 3. A press of a key already held leaves nothing waiting: after three
// presses in a row, the single release shows as up in the very next frame.
TEST(InputKeys, DownAndUpHoldForExactlyOneFrame) {
    struct Case {
        const char* what;
        std::vector<KeyFrame> frames;
    };
    const Case cases[] = {
        {"press, hold, release",
         {{{true}, true, true, false},
          {{}, false, true, false},
          {{}, false, true, false},
          {{false}, false, false, true},
          {{}, false, false, false}}},
        {"a tap between two frames is still down for one frame",
         {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"a double tap between two frames is two presses",
         {{{true, false, true, false}, true, true, false},
          {{}, false, false, true},
          {{}, true, true, false},
          {{}, false, false, true},
          {{}, false, false, false}}},
        {"tap then press: the key ends up held",
         {{{true, false, true}, true, true, false},
          {{}, false, false, true},
          {{}, true, true, false},
          {{}, false, true, false}}},
        {"released and pressed again between frames",
         {{{true}, true, true, false},
          {{false, true}, false, false, true},
          {{}, true, true, false},
          {{}, false, true, false}}},
        {"repeated presses while held count once",
         {{{true, true}, true, true, false}, {{true}, false, true, false}, {{false}, false, false, true}}},
        {"a release of a key never pressed is nothing", {{{false}, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may end with space still held, yet the next one expects its first press to read
        // as down, so no key state may carry over from one World to the next.
        test::World world;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const KeyFrame& f = c.frames[i];
            for (bool press : f.events) Input::SetKey("space", press);
            world.RunFrames(1);
            EXPECT_EQ(Input::GetKeyDown("space"), f.down);
            EXPECT_EQ(Input::GetKey("space"), f.held);
            EXPECT_EQ(Input::GetKeyUp("space"), f.up);
            // This key is never fed, so it must stay false whatever happens to space.
            EXPECT_FALSE(Input::GetKey("a"));
        }
    }
}

// A button follows the state of a key bound to it. No event is fed before the second frame, so
// GetButtonDown drops back while GetButton stays true. A name with no binding reads as not held.
TEST(InputKeys, NamedButtonsAnswerToTheirKeys) {
    test::World world;
    Input::SetKey("joystick 1 button 3", true);
    world.RunFrames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    world.RunFrames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("NoSuchButton"));
}

// A missing touch records a failure and yields an empty Touch, so the caller's next checks run
// without following a null pointer. The fallback is static because a reference to it leaves the
// function. ASSERT_NE would not compile here, as it needs a function returning void.
const engine::Touch& TouchOf(int id) {
    const engine::Touch* t = Input::touch(id);
    EXPECT_NE(t, nullptr) << "touch " << id;
    static const engine::Touch none{};
    return t ? *t : none;
}

TEST(InputTouches, ATouchBeginsMovesRestsAndEnds) {
    test::World world;
    Input::TouchDown(0, {100, 200});
    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(TouchOf(0).phase, TouchPhase::Began);
    EXPECT_EQ(TouchOf(0).position, Vec2(100, 200));
    EXPECT_EQ(TouchOf(0).deltaPosition, Vec2(0));

    // The delta runs from the position of the previous frame, not from the last move: (130, 180)
    // minus (100, 200) is (30, -20), where the second move alone would give (20, -10).
    Input::TouchMove(0, {110, 190});
    Input::TouchMove(0, {130, 180});
    world.RunFrames(1);
    EXPECT_EQ(TouchOf(0).phase, TouchPhase::Moved);
    EXPECT_EQ(TouchOf(0).position, Vec2(130, 180));
    EXPECT_EQ(TouchOf(0).deltaPosition, Vec2(30, -20));   // both moves of the frame
    EXPECT_FLOAT_EQ(TouchOf(0).deltaTime, world.frameSeconds());

    world.RunFrames(1);
    EXPECT_EQ(TouchOf(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(TouchOf(0).deltaPosition, Vec2(0));
    EXPECT_EQ(TouchOf(0).position, Vec2(130, 180));

    // A lifted touch stays in the list for one more frame at its last position, so game code can
    // see Ended. Only the frame after that drops it.
    Input::TouchUp(0);
    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(TouchOf(0).phase, TouchPhase::Ended);
    EXPECT_EQ(TouchOf(0).position, Vec2(130, 180));
    world.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::touch(0), nullptr);
}

// Began and Ended never share a frame: the lift waits until the landing has been shown for one
// frame.
TEST(InputTouches, ATapBetweenTwoFramesBeginsOneFrameAndEndsTheNext) {
    test::World world;
    Input::TouchDown(3, {5, 5});
    Input::TouchUp(3);
    world.RunFrames(1);
    EXPECT_EQ(TouchOf(3).phase, TouchPhase::Began);
    world.RunFrames(1);
    EXPECT_EQ(TouchOf(3).phase, TouchPhase::Ended);
    world.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTouches, TwoTouchesAtOnceKeepTheirOwnPhasesAndDeltas) {
    test::World world;
    Input::TouchDown(0, {10, 10});
    Input::TouchDown(1, {300, 300});
    world.RunFrames(1);
    // This must stop the test on a wrong count, because the next lines index the list directly.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[0].id, 0);
    EXPECT_EQ(Input::touches()[1].id, 1);

    // A pinch: both move apart, one frame.
    Input::TouchMove(0, {0, 0});
    Input::TouchMove(1, {320, 310});
    world.RunFrames(1);
    EXPECT_EQ(TouchOf(0).phase, TouchPhase::Moved);
    EXPECT_EQ(TouchOf(0).deltaPosition, Vec2(-10, -10));
    EXPECT_EQ(TouchOf(1).phase, TouchPhase::Moved);
    EXPECT_EQ(TouchOf(1).deltaPosition, Vec2(20, 10));

    // One lifts while the other moves on; a third finger lands.
    Input::TouchUp(0);
    Input::TouchMove(1, {330, 310});
    Input::TouchDown(2, {50, 60});
    world.RunFrames(1);
    // The lifted touch still counts in its Ended frame, which makes three; one frame later only
    // ids 1 and 2 are left.
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(TouchOf(0).phase, TouchPhase::Ended);
    EXPECT_EQ(TouchOf(1).phase, TouchPhase::Moved);
    EXPECT_EQ(TouchOf(1).deltaPosition, Vec2(10, 0));
    EXPECT_EQ(TouchOf(2).phase, TouchPhase::Began);

    world.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0), nullptr);
    EXPECT_EQ(TouchOf(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(TouchOf(2).phase, TouchPhase::Stationary);

    // The same id may land again once its last touch is gone.
    Input::TouchDown(0, {1, 2});
    world.RunFrames(1);
    EXPECT_EQ(TouchOf(0).phase, TouchPhase::Began);
    EXPECT_EQ(TouchOf(0).position, Vec2(1, 2));
}

// Neither a move nor a lift may create an entry for an id that never landed.
TEST(InputTouches, MovesOfAnUnknownTouchAreIgnored) {
    test::World world;
    Input::TouchMove(9, {1, 1});
    Input::TouchUp(9);
    world.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace

// Desktops have no accelerometer: the tilt reading follows the gamepad stick, then the keys.
TEST(InputTilt, EmulatedFromStickOrKeysUntilASensorReports) {
    test::World world;
    struct Case {
        float stick;
        const char* key;   // held key, or null
        float x;           // expected tilt x in g
    };
    // Outside the dead zone the stick value passes through unscaled, so 0.8 stays 0.8. In the last
    // row the stick replaces the key's +1 rather than adding to it, which would give 0.5.
    const Case cases[] = {
        {0.0f, nullptr, 0.0f}, {0.1f, nullptr, 0.0f},   // inside the stick's dead zone
        {0.8f, nullptr, 0.8f}, {-1.0f, nullptr, -1.0f}, {0.0f, "e", 1.0f}, {0.0f, "q", -1.0f},
        {-0.5f, "e", -0.5f},                            // the stick wins over the keys
    };
    for (const Case& c : cases) {
        // All cases share one World. Without the reset, "e" would still be held when the "q" case
        // runs.
        engine::Input::Reset();
        engine::Input::SetJoystickAxis(1, 0, c.stick);
        if (c.key) engine::Input::SetKey(c.key, true);
        world.RunFrames(1);
        EXPECT_FLOAT_EQ(engine::Input::acceleration().x, c.x) << "stick " << c.stick << " key " << (c.key ? c.key : "-");
        // The emulated y stays at -1 g at every tilt, so the vector is not kept at unit length.
        EXPECT_FLOAT_EQ(engine::Input::acceleration().y, -1.0f);
    }
    // The last case's stick and key are still set here, and the sensor reading must override both.
    // It shows without running a frame, and 1.3 is not clamped to 1.
    engine::Input::SetAcceleration({1.3f, -0.2f, 0.1f});
    EXPECT_FLOAT_EQ(engine::Input::acceleration().x, 1.3f);  // a real reading is used raw
}
