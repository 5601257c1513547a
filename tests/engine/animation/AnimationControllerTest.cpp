/*
 * Runs an AnimationController through whole simulated frames and checks the pose it writes into a
 * small tree of transforms. Most tests take one path: the fixture builds objects and clips, the
 * test calls Play or CrossFade, RunFrames advances the clock by 1/60 s a frame, and local
 * positions, rotations and normalizedTime are compared with values worked out by hand. The
 * fixture's clips last 1 s, so there normalized time and elapsed seconds are the same number. The
 * log history is shared state, cleared at the end of set-up so that Warnings() finds only what the
 * test caused. The last test takes its clip from a template file instead.
 */
#include "engine/animation/AnimationController.h"

#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AnimationClip;
using engine::AnimationController;
using engine::GameObject;
using engine::Keyframe;
using engine::Quat;
using engine::Transform;
using engine::TransformTrack;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;   // the test world's frame, seconds

// Matches the Warning level exactly, so an empty result says nothing about error lines.
std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const engine::LogLine& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    }
    return out;
}

// Fills in the position keys only. The rotation list stays empty, and a track like this leaves the
// target's rotation to whatever else animates it, which the layer test relies on.
TransformTrack Moves(std::string path, std::vector<Keyframe> position) {
    TransformTrack t;
    t.path = std::move(path);
    t.position = std::move(position);
    return t;
}

// The keys hold Euler angles, in the same form that ExpectTurned passes to engine::Euler, not
// quaternions.
TransformTrack Turns(std::string path, std::vector<Keyframe> rotation) {
    TransformTrack t;
    t.path = std::move(path);
    t.rotation = std::move(rotation);
    return t;
}

// Key times in the tracks are on the same scale as length, in seconds: a 2 s clip has keys from 0
// to 2, not from 0 to 1.
AnimationClip Clip(std::string name, float length, bool loop, std::vector<TransformTrack> tracks) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    c.tracks = std::move(tracks);
    return c;
}

// Measures the distance between the two points, so the tolerance bounds the total error and not
// the error on each axis.
void ExpectAt(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Compares the angle between the rotations and not the four components, because a quaternion and
// its negation describe the same turn.
void ExpectTurned(const Quat& actual, const Vec3& expectedEuler, const char* what) {
    EXPECT_LT(engine::Angle(actual, engine::Euler(expectedEuler)), 0.05f) << what;
}

// A door frame ("Pintu") with a hinge and a leaf under it. "Tutup" holds the leaf shut,
// "Buka" swings it open and slides it out 2 m over 1 s, "Sapu" is a looped back-and-forth
// of the hinge like a wiper.
class AnimationControllerTest : public ::testing::Test {
protected:
    AnimationControllerTest() {
        // The destructor turns the echo back on, so the setting does not leak into other tests.
        // Lines still reach the history while the echo is off, which is what Warnings() reads.
        engine::Log::SetEcho(false);
        GameObject& door = world.Object("Pintu");
        // Each object hangs under the one before it: Pintu, Engsel, Daun. Track paths start below
        // the object that carries the controller, hence "Engsel/Daun" without "Pintu" in front.
        hinge = &world.Object("Engsel", {}, &door.transform()).transform();
        leaf = &world.Object("Daun", {}, hinge).transform();
        controller = &door.AddComponent<AnimationController>();
        controller->states = {
            Clip("Tutup", 1.0f, false,
                 {Moves("Engsel/Daun", {{0, {0, 0, 0}}}), Turns("Engsel/Daun", {{0, {0, 0, 0}}})}),
            Clip("Buka", 1.0f, false,
                 {Moves("Engsel/Daun", {{0, {0, 0, 0}}, {1, {0, 0, 2}}}),
                  Turns("Engsel/Daun", {{0, {0, 0, 0}}, {1, {0, 90, 0}}})}),
            Clip("Sapu", 1.0f, true, {Turns("Engsel", {{0, {0, 0, 0}}, {0.5f, {0, 0, 90}}, {1, {0, 0, 0}}})}),
        };
        // Must stay the last step of set-up: a line logged while the objects were built would
        // upset the tests that expect no warning or exactly one.
        engine::Log::ClearHistory();
    }
    ~AnimationControllerTest() override { engine::Log::SetEcho(true); }

    test::World world;
    // These pointers refer to objects that live in the world above; the fixture does not own or
    // delete them.
    Transform* hinge = nullptr;
    Transform* leaf = nullptr;
    AnimationController* controller = nullptr;
};

TEST_F(AnimationControllerTest, ALoopedStateWrapsAndKeepsCountingRounds) {
    controller->Play("Sapu");
    world.RunFrames(15);   // 0.25 s: a quarter round, halfway up
    // The first two keys go from 0 to 90 between 0 s and 0.5 s, so 0.25 s gives half of 90.
    ExpectTurned(hinge->localRotation(), {0, 0, 45}, "a quarter round");
    world.RunFrames(60);   // 1.25 s: a quarter into the second round
    ExpectTurned(hinge->localRotation(), {0, 0, 45}, "into the second round");
    world.RunFrames(15);   // 1.5 s: at the top again
    ExpectTurned(hinge->localRotation(), {0, 0, 90}, "top of the second round");
    // Normalized time is not wrapped for a looped state: 90 frames read 1.5, where the whole part
    // counts finished rounds and the fraction is the place within the present one.
    EXPECT_NEAR(controller->normalizedTime(), 1.5f, 1e-3f);
    EXPECT_TRUE(controller->IsPlaying("Sapu"));
}

TEST_F(AnimationControllerTest, AStatePlayedOnceHoldsItsEndPoseAndStopsPlaying) {
    controller->Play("Buka");
    world.RunFrames(30);
    ExpectAt(leaf->localPosition(), {0, 0, 1}, "halfway");
    ExpectTurned(leaf->localRotation(), {0, 45, 0}, "halfway");
    EXPECT_TRUE(controller->IsPlaying("Buka"));

    world.RunFrames(60);   // half a second past the end
    ExpectAt(leaf->localPosition(), {0, 0, 2}, "past the end");
    ExpectTurned(leaf->localRotation(), {0, 90, 0}, "past the end");
    // 90 frames make 1.5 s, but the clock of a state played once stops at exactly 1. The state
    // stays current after that, so its name is still reported while IsPlaying is false.
    EXPECT_FLOAT_EQ(controller->normalizedTime(), 1.0f);
    EXPECT_FALSE(controller->IsPlaying("Buka"));
    EXPECT_EQ(controller->currentStateName(), "Buka");
}

TEST_F(AnimationControllerTest, PlayAtANormalizedTimeStartsPartWay) {
    controller->Play("Buka", 0, 0.5f);
    world.RunFrames(1);
    // The first frame after Play already moves the clock, so the state stands at 0.5 + 1/60, about
    // 0.517, and the leaf at twice that, about 1.033 m.
    EXPECT_NEAR(controller->normalizedTime(), 0.5f + kFrame, 1e-4f);
    ExpectAt(leaf->localPosition(), {0, 0, 2 * (0.5f + kFrame)}, "one frame after starting halfway");

    // A fraction past the end of a state played once starts at its end.
    controller->Play("Buka", 0, 3.0f);
    // Buka was still running when this Play came. With a start time given, the call moves the
    // clock even so, unlike the plain Play in the next test.
    world.RunFrames(1);
    ExpectAt(leaf->localPosition(), {0, 0, 2}, "started past the end");
    EXPECT_FALSE(controller->IsPlaying("Buka"));
}

TEST_F(AnimationControllerTest, PlayingTheStateAlreadyPlayingCarriesOnButAFinishedOneRestarts) {
    controller->Play("Buka");
    world.RunFrames(30);
    controller->Play("Buka");   // a door trigger repeating itself
    world.RunFrames(15);
    // 30 + 15 frames make 0.75 s, so the repeated Play changed nothing. A restart would have left
    // 0.25 here.
    EXPECT_NEAR(controller->normalizedTime(), 0.75f, 1e-3f);

    world.RunFrames(30);        // finished
    controller->Play("Buka");
    world.RunFrames(6);
    // The 30 frames before this Play took the clock from 0.75 to the end. Play then began again
    // from zero, and 6 frames give 0.1.
    EXPECT_NEAR(controller->normalizedTime(), 0.1f, 1e-3f);
}

TEST_F(AnimationControllerTest, CrossFadeBlendsFromThePresentPoseOverAFractionOfTheNewState) {
    // Set after the component was added and still honoured, because the default state starts when
    // a frame runs and not inside AddComponent.
    controller->defaultState = "Tutup";
    world.RunFrames(2);
    ASSERT_EQ(controller->currentStateName(), "Tutup");

    // "Buka" reaches the open pose only at 1 s; a static target makes the halfway point plain.
    controller->states.push_back(Clip("Terbuka", 1.0f, false,
                                      {Moves("Engsel/Daun", {{0, {0, 0, 2}}}),
                                       Turns("Engsel/Daun", {{0, {0, 90, 0}}})}));
    controller->CrossFade("Terbuka", 0.5f);   // over 0.5 s
    // The target becomes the current state at once, before a frame has run, so this name is never
    // that of the state being faded out.
    EXPECT_EQ(controller->currentStateName(), "Terbuka");
    world.RunFrames(15);                      // halfway through the fade
    EXPECT_TRUE(controller->isFading());
    // 15 of the 30 fade frames give equal weight to both poses: z goes from 0 to 2 and stands at
    // 1, the turn from 0 to 90 and stands at 45.
    ExpectAt(leaf->localPosition(), {0, 0, 1}, "halfway through the fade");
    ExpectTurned(leaf->localRotation(), {0, 45, 0}, "halfway through the fade");

    world.RunFrames(15);
    EXPECT_FALSE(controller->isFading());
    ExpectAt(leaf->localPosition(), {0, 0, 2}, "after the fade");
    ExpectTurned(leaf->localRotation(), {0, 90, 0}, "after the fade");
}

TEST_F(AnimationControllerTest, CrossFadeStartsFromWhereTheObjectsAreNow) {
    controller->states.push_back(Clip("Terbuka", 1.0f, false, {Moves("Engsel/Daun", {{0, {0, 0, 2}}})}));
    leaf->setLocalPosition({0, 4, 0});   // placed by something else before any state played
    controller->CrossFade("Terbuka", 1.0f);
    world.RunFrames(30);
    // Half the way from (0, 4, 0) to (0, 0, 2). The y of 2 shows that the fade reads the live
    // transform: a fade from the position the leaf was created with would leave y at 0.
    ExpectAt(leaf->localPosition(), {0, 2, 1}, "halfway from the hand-placed pose");
}

TEST_F(AnimationControllerTest, CurrentStateNameFollowsPlayOnEachLayer) {
    EXPECT_EQ(controller->currentStateName(), "");   // no default state: nothing plays
    world.RunFrames(1);
    EXPECT_EQ(controller->currentStateName(), "");

    controller->Play("Buka");
    EXPECT_EQ(controller->currentStateName(), "Buka");
    // Each layer keeps its own current state, so this leaves Buka on layer 0. Calls that name no
    // layer act on layer 0.
    controller->Play("Sapu", 1, 0.0f);
    EXPECT_EQ(controller->currentStateName(1), "Sapu");
    EXPECT_EQ(controller->currentStateName(0), "Buka");
    // Nothing was played on layer 5. Asking about it gives an empty name and no warning, as the
    // check at the end of the test confirms.
    EXPECT_EQ(controller->currentStateName(5), "");

    // The "Play" operation, as a waypoint or a UI button calls it by name.
    const engine::OperationInfo* play = controller->type()->operation("Play");
    // ASSERT is needed here because the next lines dereference play; the argument kind is checked
    // too before a string is passed.
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->arg, engine::ArgKind::String);
    // The call through reflection must end like a direct Play("Tutup"), with layer 0 changing from
    // Buka.
    play->call(controller->type()->Self(controller), engine::OpArg(std::string("Tutup")));
    EXPECT_EQ(controller->currentStateName(), "Tutup");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimationControllerTest, TheDefaultStateStartsUnlessSomethingWasPlayedFirst) {
    controller->defaultState = "Sapu";
    world.RunFrames(1);
    EXPECT_EQ(controller->currentStateName(), "Sapu");

    GameObject& other = world.Object("Pintu2");
    auto& second = other.AddComponent<AnimationController>();
    second.states = controller->states;
    second.defaultState = "Sapu";
    // Both the default and this Play are in place before the controller's first frame. The default
    // is only a fallback, so Tutup stays. Pintu2 has no children for the tracks to move, so only
    // the state name is checked.
    second.Play("Tutup");
    world.RunFrames(1);
    EXPECT_EQ(second.currentStateName(), "Tutup");
}

TEST_F(AnimationControllerTest, WhileDisabledThePoseAndTheClockHold) {
    controller->Play("Sapu");
    world.RunFrames(12);
    // 12 frames are 0.2 s, with the hinge at 36 on its way up. A clock that ran on through the 20
    // disabled frames would reach 0.533 s and about 84, far outside the tolerance.
    controller->setEnabled(false);
    const Quat held = hinge->localRotation();
    const float heldTime = controller->normalizedTime();
    world.RunFrames(20);
    EXPECT_LT(engine::Angle(hinge->localRotation(), held), 1e-4f);
    EXPECT_FLOAT_EQ(controller->normalizedTime(), heldTime);

    controller->setEnabled(true);
    world.RunFrames(3);
    EXPECT_NEAR(controller->normalizedTime(), heldTime + 3 * kFrame, 1e-4f);
    // Only the 12 + 3 enabled frames count: 15 frames are 0.25 s, and at 180 a second on the way
    // up that makes 45.
    ExpectTurned(hinge->localRotation(), {0, 0, 90 * 2 * (15 * kFrame)}, "carried on from where it held");
}

TEST_F(AnimationControllerTest, ANegativeSpeedRunsAStateBackToItsStart) {
    controller->Play("Buka", 0, 1.0f);   // open
    controller->speed = -1.0f;           // closing by the opening clip
    world.RunFrames(30);
    ExpectAt(leaf->localPosition(), {0, 0, 1}, "halfway closed");
    EXPECT_TRUE(controller->IsPlaying("Buka"));
    // Unchecked, 40 more frames would take the clock from 0.5 to about -0.17. It stops at 0, and
    // reaching the start backwards ends the state just as reaching the end does forwards.
    world.RunFrames(40);
    ExpectAt(leaf->localPosition(), {0, 0, 0}, "closed");
    EXPECT_FALSE(controller->IsPlaying("Buka"));
}

TEST_F(AnimationControllerTest, ALaterLayerOverridesWhatItAnimatesAndLeavesTheRest) {
    controller->states.push_back(Clip("Angkat", 1.0f, false, {Moves("Engsel/Daun", {{0, {0, 3, 0}}})}));
    controller->Play("Buka", 0, 0.5f);
    controller->Play("Angkat", 1, 0.0f);
    world.RunFrames(1);
    // Layers replace and do not add up: Buka alone would put the leaf near z = 1.03, and none of
    // that is left. Angkat has no rotation track, so the turn from layer 0 remains, 90 * (0.5 +
    // 1/60) = 46.5.
    ExpectAt(leaf->localPosition(), {0, 3, 0}, "layer 1 position");
    ExpectTurned(leaf->localRotation(), {0, 90 * (0.5f + kFrame), 0}, "layer 0 rotation");
}

TEST_F(AnimationControllerTest, AMissingChildPathWarnsOnceAndTheOtherTracksAnimate) {
    controller->states.push_back(Clip("Rusak", 1.0f, true,
                                      {Moves("Engsel/Hilang", {{0, {0, 0, 0}}, {1, {5, 5, 5}}}),
                                       Moves("Engsel/Daun", {{0, {0, 0, 0}}, {1, {0, 0, 2}}})}));
    controller->Play("Rusak");
    world.RunFrames(30);
    // The track with the missing child comes first in the list, so this also shows that it does
    // not end the work on the tracks after it.
    ExpectAt(leaf->localPosition(), {0, 0, 1}, "the track whose child exists");
    controller->Play("Tutup");
    world.RunFrames(1);
    // Leaving the state and coming back gives the missing path a second chance to be reported. The
    // single warning counted below shows that a repeated Play does not report it again.
    controller->Play("Rusak");
    world.RunFrames(30);

    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Engsel/Hilang"), std::string::npos) << warnings[0];
    // The path itself does not contain "Pintu", so this match has to come from the name of the
    // animated object.
    EXPECT_NE(warnings[0].find("Pintu"), std::string::npos) << warnings[0];
}

TEST_F(AnimationControllerTest, BadCallsWarnOnceAndChangeNothing) {
    // Buka must keep running through every case: 6 frames here and one for each of the four rows
    // make 10 of its 60.
    controller->Play("Buka");
    world.RunFrames(6);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and get the
        // controller as an argument instead.
        void (*call)(AnimationController&);
        const char* mentions;
    };
    const Case cases[] = {
        {"Play of a missing state", [](AnimationController& c) { c.Play("Nope"); }, "\"Nope\""},
        {"CrossFade to a missing state", [](AnimationController& c) { c.CrossFade("Hilang", 0.5f); }, "\"Hilang\""},
        {"layer past the last", [](AnimationController& c) { c.Play("Sapu", 8, 0.0f); }, "layer 8"},
        {"negative layer", [](AnimationController& c) { c.CrossFade("Sapu", 0.5f, -1); }, "layer -1"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that warnings[0] belongs to this row's call.
        engine::Log::ClearHistory();
        const float before = controller->normalizedTime();
        c.call(*controller);
        c.call(*controller);   // the same mistake again says nothing more for a missing name
        world.RunFrames(1);
        const std::vector<std::string> warnings = Warnings();
        // At least one and not exactly one, since the rows with a bad layer may warn on both
        // calls. Silence on a repeated missing name is checked after the loop.
        ASSERT_GE(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find(c.mentions), std::string::npos) << c.what << ": " << warnings[0];
        EXPECT_EQ(controller->currentStateName(), "Buka") << c.what;
        // One frame of ordinary progress: neither bad call restarted or moved the running state.
        EXPECT_NEAR(controller->normalizedTime(), before + kFrame, 1e-4f) << c.what;
    }
    engine::Log::ClearHistory();
    // The loop already asked this controller for "Nope", and what it has reported outlives
    // ClearHistory.
    controller->Play("Nope");
    EXPECT_TRUE(Warnings().empty()) << "a name already reported is not reported again";
}

TEST(AnimationControllerTemplate, AClipFromATemplateFileAnimatesTheChildItNames) {
    engine::Log::SetEcho(false);
    test::World world;
    // Three objects linked by parent id: Kapal holds Rampa, which holds Pintu. nlohmann::json
    // reads a brace list as an object when each element is a pair that starts with a string, and
    // as an array otherwise, so adding or dropping one pair of braces changes the structure.
    const nlohmann::json ferry = {
        {"objects",
         {{{"id", 1},
           {"name", "Kapal"},
           {"components",
            {{{"type", "AnimationController"},
              {"fields",
               {{"defaultState", "Turun"},
                {"states",
                 {{{"name", "Turun"},
                   {"length", 2.0},
                   {"loop", false},
                   {"tracks",
                    {{{"path", "Rampa/Pintu"},
                      {"rotation", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 2}, {"value", {80, 0, 0}}}}},
                      {"position",
                       {{{"time", 0}, {"value", {0, 1, 0}}}, {{"time", 2}, {"value", {0, 0, 0}}}}}}}}}}}}}}}}},
          {{"id", 2}, {"name", "Rampa"}, {"parent", 1}},
          {{"id", 3}, {"name", "Pintu"}, {"parent", 2}, {"position", {0, 1, 0}}}}}};
    world.WriteTemplate("Kapal/Feri", ferry);
    GameObject* templ = engine::Resources::LoadTemplate("Kapal/Feri");
    ASSERT_NE(templ, nullptr);

    // The copy stands at x = 50, yet the expected positions below do not mention it, because
    // tracks write local values.
    GameObject& copy = engine::Instantiate(*templ, Vec3(50, 0, 0), Quat(1, 0, 0, 0));
    Transform* ramp = copy.transform().Find("Rampa/Pintu");
    ASSERT_NE(ramp, nullptr);
    // 1 s is half of this 2 s clip: half of 80 is 40, and y has come from 1 down to 0.5.
    world.RunSeconds(1.0);
    EXPECT_EQ(copy.GetComponent<AnimationController>()->currentStateName(), "Turun");
    ExpectTurned(ramp->localRotation(), {40, 0, 0}, "halfway down");
    ExpectAt(ramp->localPosition(), {0, 0.5f, 0}, "halfway down");
    // 2.5 s in total, past the end of a clip that does not loop, so the last key holds.
    world.RunSeconds(1.5);
    ExpectTurned(ramp->localRotation(), {80, 0, 0}, "down");

    // The template itself never moves.
    ExpectTurned(templ->transform().Find("Rampa/Pintu")->localRotation(), {0, 0, 0}, "the template");
    EXPECT_TRUE(Warnings().empty());
    engine::Log::SetEcho(true);
}

}  // namespace
