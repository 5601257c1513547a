/*
 * Checks the automation script runner: scripts are given as text, parsed, run against a small live
 * world, and judged by exit code, printed text and the state they leave behind. Two helper
 * components stand in for game code, one whose fields and operations scripts read, write and call,
 * and one that records the input seen in each frame. A shared fixture builds the objects that the
 * scripts address by name, tag or path, and runs a script to its end in one call. Near the end the
 * same runner is driven by the main loop instead, where a script is started, frames are run and
 * the result is collected afterwards.
 */
#include "engine/app/Automation.h"

#include "engine/app/AutomationScript.h"
#include "engine/app/Log.h"
#include "engine/app/MainLoop.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using engine::Automation;
using engine::GameObject;
using engine::Vec3;

namespace {

// A component with one field and one operation of every kind the script reaches.
class AutoLamp : public engine::Behaviour {
public:
    bool on = false;
    int level = 0;
    // 0.1 has no exact binary form, so this default also exercises printing (get must show 0.1,
    // not a longer expansion) and the tolerance of expect.
    float dim = 0.1f;
    std::string label = "lampu";
    // Three different numbers, so that a half-written vector shows: the failed-set test writes 7
    // and 8 before a bad third element and expects 1, 2, 3 to be still here.
    Vec3 offset{1, 2, 3};
    GameObject* partner = nullptr;
    // Not registered in Reflect, so scripts cannot read it. Tests look at it directly to learn
    // whether an operation ran and how many times.
    int toggles = 0;

    // The order of registration is visible to scripts: error messages list the fields and
    // operations in this order, and the tests match the start of those lists. The "enabled" that
    // leads the field list is not registered here. Adding a member at the front, or moving one,
    // breaks those expectations.
    static void Reflect(engine::Reflector<AutoLamp>& r) {
        r.field("on", &AutoLamp::on);
        r.field("level", &AutoLamp::level);
        r.field("dim", &AutoLamp::dim);
        r.field("label", &AutoLamp::label);
        r.field("offset", &AutoLamp::offset);
        r.field("partner", &AutoLamp::partner);
        r.operation("Toggle", &AutoLamp::Toggle);
        r.operation("SetLevel", &AutoLamp::SetLevel);
        r.operation("SetDim", &AutoLamp::SetDim);
        r.operation("SetLabel", &AutoLamp::SetLabel);
        r.operation("Switch", &AutoLamp::Switch);
        r.operation("Quit", &AutoLamp::Quit);
    }

    void Toggle() { ++toggles; }
    void SetLevel(int v) { level = v; }
    void SetDim(float v) { dim = v; }
    void SetLabel(std::string v) { label = std::move(v); }
    void Switch(bool v) { on = v; }
    // Only asks for the quit. The script line that makes this call still completes, and whether
    // the script then counts as cut short depends on whether a later line needs frames.
    void Quit() { engine::MainLoop::RequestQuit(); }
};
ENGINE_REGISTER_TYPE(AutoLamp)

// Writes down, frame by frame, what the game sees of one key and one touch.
class AutoInputWatcher : public engine::Behaviour {
public:
    std::string key = "space";
    std::vector<std::string> keyFrames;    // "down held", "held", "up", ""
    std::vector<std::string> touchFrames;  // "Began 100,200", "-" when absent
    int frames = 0;
    // Set once and not cleared, so a test can ask after the script has ended whether the button
    // was down in some frame, although it is released by then.
    bool buttonHeldDuringFrame = false;
    // Left null unless a test assigns it, in which case OnFrame skips the button check.
    engine::Button* watchedButton = nullptr;

    static void Reflect(engine::Reflector<AutoInputWatcher>& r) { r.field("key", &AutoInputWatcher::key); }

protected:
    // Adds exactly one entry to both lists per frame, even when nothing happens. The length of a
    // list is therefore the number of frames run, and an entry's index is its frame, which is what
    // lets the tests see how many frames a command takes.
    void OnFrame() override {
        ++frames;
        std::string k;
        // Each word brings its own trailing space, so a key that went down this frame gives "down
        // held " and loses the last space below.
        if (engine::Input::GetKeyDown(key)) k += "down ";
        if (engine::Input::GetKey(key)) k += "held ";
        if (engine::Input::GetKeyUp(key)) k += "up ";
        // The guard matters because pop_back on an empty string is undefined, and a frame without
        // key activity leaves the string empty.
        if (!k.empty()) k.pop_back();
        keyFrames.push_back(k);
        // The watcher follows touch id 1, so scripts that want their touches recorded must use
        // that id.
        const engine::Touch* t = engine::Input::touch(1);
        if (!t) {
            touchFrames.push_back("-");
        } else {
            // Indexed by the numeric value of the phase, so the order of these names has to match
            // the order of the engine's enumerators.
            static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            // The casts drop the fraction: a touch moved to x 110.5 is recorded as 110.
            touchFrames.push_back(std::string(kPhases[static_cast<int>(t->phase)]) + " " +
                                  std::to_string(static_cast<int>(t->position.x)) + "," +
                                  std::to_string(static_cast<int>(t->position.y)));
        }
        if (watchedButton && watchedButton->pressed()) buttonHeldDuringFrame = true;
    }
};
ENGINE_REGISTER_TYPE(AutoInputWatcher)

struct Result {
    int code = -1;
    std::string out;
};

// Gives each test a fresh world with one scene and the objects the scripts address. The pointers
// are borrowed from the world, so they must not be followed after a script has replaced the scene.
class AutomationTest : public ::testing::Test {
protected:
    AutomationTest() {
        // Log echo is a global switch. It is turned off while the test runs and turned on again in
        // the destructor, so later tests find it on.
        engine::Log::SetEcho(false);
        // Comes before the objects are made, since the scripts reach them through this scene's
        // name, as in Play:/Lamp.
        engine::SceneManager::CreateScene("Play");
        // Play:/Lamp (tag Player, at 1,2,3) with Play:/Lamp/Shade at local 0,1,0, an inactive
        // Play:/Lamp/Hidden, Play:/Other, and "Terrain 2 Data" whose name holds spaces.
        lampObject = &world.Object("Lamp", {1, 2, 3});
        lampObject->setTag("Player");
        lamp = &lampObject->AddComponent<AutoLamp>();
        world.Object("Shade", {0, 1, 0}, &lampObject->transform());
        world.Object("Hidden", {}, &lampObject->transform()).SetActive(false);
        other = &world.Object("Other");
        terrain = &world.Add<AutoLamp>("Terrain 2 Data");
    }
    ~AutomationTest() override { engine::Log::SetEcho(true); }

    // Runs the whole script before returning, with the world's own frame length, and collects what
    // it printed. The script acts on the fixture's live objects, so changes made by one call are
    // still there for the next call in the same test.
    Result Run(std::string_view script) {
        std::ostringstream out;
        Result r;
        r.code = Automation::RunText(script, out, world.frameSeconds());
        r.out = out.str();
        return r;
    }

    // Declared before the pointers into it, and still alive while the destructor body runs,
    // because members are destroyed after that body.
    test::World world;
    GameObject* lampObject = nullptr;
    AutoLamp* lamp = nullptr;
    GameObject* other = nullptr;
    AutoLamp* terrain = nullptr;
};

// ---- the script as text -------------------------------------------------------------------

TEST(AutomationScript, TokenizerSplitsOnSpacesAndKeepsQuotedSpacesAndEscapes) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    // Quotes group text but do not end a token, so a""b is the single token ab, while "" standing
    // alone is an empty token. A backslash is an escape before a quote or another backslash and
    // stays as it is before other characters here, so C:\path keeps its backslash.
    const Case cases[] = {
        {"get name:Lamp Transform.position", {"get", "name:Lamp", "Transform.position"}},
        {"  frames\t 3  ", {"frames", "3"}},
        {R"(get "name:Terrain 2 Data" Transform.position)", {"get", "name:Terrain 2 Data", "Transform.position"}},
        {R"(store-set Nama string "Budi \"Bus\" Santoso")", {"store-set", "Nama", "string", R"(Budi "Bus" Santoso)"}},
        {R"(x "back\\slash" "C:\path")", {"x", R"(back\slash)", R"(C:\path)"}},
        {R"(x "" a""b "c d"e)", {"x", "", "ab", "c de"}},
    };
    for (const Case& c : cases) {
        std::vector<engine::ScriptToken> tokens;
        std::string error;
        ASSERT_TRUE(engine::AutomationScript::Tokenize(c.line, tokens, error)) << c.line << ": " << error;
        std::vector<std::string> texts;
        // Compares the text alone, which lets the table hold plain strings.
        for (const auto& t : tokens) texts.push_back(t.text);
        EXPECT_EQ(texts, c.tokens) << c.line;
    }
    std::vector<engine::ScriptToken> tokens;
    std::string error;
    // The quote that is never closed is the fifth character of the line, after "key" and a space,
    // so columns count from 1 and the error points at the opening quote rather than at the end of
    // the line.
    EXPECT_FALSE(engine::AutomationScript::Tokenize(R"(key "left shift)", tokens, error));
    EXPECT_NE(error.find("column 5"), std::string::npos) << error;
}

TEST_F(AutomationTest, BadLinesStopTheScriptBeforeAnythingRunsAndNameTheLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // The messages are fragments, found anywhere in the output. A single bare word is accepted as
    // a string value (another test sets a label to Tiga that way), but two bare words are refused
    // here. The nesting cases sit on both sides of cheap: 65 brackets is just past the limit of
    // 64, and 60000 would exhaust the stack if the value were walked recursively.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"frames", "usage frames N"},
        {"frames 1 2", "usage frames N"},
        {"frames ten", "the frame count must be a whole number, got \"ten\""},
        {"frames -1", "must not be negative"},
        {"key", "usage key NAME"},
        {"key \"\"", "the key name is empty"},
        {"touch-down 1 10", "usage touch-down ID X Y"},
        {"touch-down one 10 20", "the touch id must be a whole number"},
        {"touch-move 1 10 nan", "y must be a finite number"},
        {"touch-up", "usage touch-up ID"},
        {"press", "usage press PATH"},
        {"press Lamp", "\"Lamp\" is not an object path"},
        {"get Play/Lamp AutoLamp.level", "is not an object path"},
        {"get Play:/Lamp//Shade AutoLamp.level", "has an empty object name"},
        {"get tag: AutoLamp.level", "names no tag"},
        {"get name: AutoLamp.level", "names no object"},
        {"get name:Lamp level", "expected Component.name, got \"level\""},
        {"get name:Lamp AutoLamp.", "expected Component.name"},
        {"get name:Lamp AutoLamp.level 3", "usage get PATH Component.field"},
        {"set name:Lamp AutoLamp.level", "usage set PATH Component.field JSON"},
        {"set name:Lamp AutoLamp.offset [1, 2", "[1, 2 is not a JSON value"},
        {"set name:Lamp AutoLamp.label two words", "is not a JSON value"},
        {"expect name:Lamp AutoLamp.level", "usage expect"},
        {"wait-for name:Lamp AutoLamp.level 3", "usage wait-for PATH Component.field SECONDS JSON"},
        {"wait-for name:Lamp AutoLamp.level soon 3", "the longest wait must be a finite number"},
        {"wait-for name:Lamp AutoLamp.level 0 3", "the longest wait must be above 0 seconds"},
        {"call name:Lamp", "usage call"},
        {"call name:Lamp AutoLamp.SetLabel {\"a\":", "is not a JSON value"},
        {"load-scene ../secret", "\"../secret\" is not a scene name"},
        {"load-scene Terrain/1", "is not a scene name"},
        {"load-scene /etc/passwd", "is not a scene name"},
        {"store-get", "usage store-get KEY"},
        {"store-set Uang int", "usage store-set"},
        {"store-set Uang double 5", "the kind must be int, float or string, got \"double\""},
        {"store-set Uang int 5.5", "the value must be a whole number"},
        {"store-set Uang float inf", "the value must be a finite number"},
        {"screenshot /tmp/shot.png", "is not a relative file name"},
        {"screenshot ../shot.png", "is not a relative file name"},
        {"screenshot shots/", "is not a relative file name"},
        {"log now", "usage log"},
        {"scenes all", "usage scenes"},
        // Values are compared and printed by walking them: nesting is refused before that.
        {"expect name:Lamp AutoLamp.offset " + std::string(60000, '[') + std::string(60000, ']'), "nest deeper than 64"},
        {"call name:Lamp AutoLamp.SetLabel " + std::string(65, '[') + std::string(65, ']'), "nest deeper than 64"},
        {"jump" + std::string(1 << 20, 'p') + " 3", "unknown command \"jumpppp"},
    };
    // The comment and the blank line are there on purpose: they must be counted, or the reported
    // number would not match the line in the script's text.
    for (const Case& c : cases) {
        // Line 1 would change the game if it ran; the bad line is line 4.
        const Result r = Run("set name:Lamp AutoLamp.level 9\n# a comment\n\n" + c.line + "\nframes 1\n");
        EXPECT_EQ(r.code, Automation::kError) << c.line.substr(0, 80);
        // Searching backwards from position 0 can match only at the start, so this says that the
        // output begins with the line number.
        EXPECT_EQ(r.out.rfind("line 4: ", 0), 0u) << c.line.substr(0, 80) << " -> " << r.out.substr(0, 300);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.line.substr(0, 80) << " -> " << r.out.substr(0, 300);
        // The longest command word in the table is over a million characters, so an error that
        // quoted it whole would fail here.
        EXPECT_LT(r.out.size(), 1000u) << "the script's own text is quoted cut short";
        EXPECT_EQ(lamp->level, 0) << c.line.substr(0, 80) << ": a command ran before the script was checked";
    }
}

TEST_F(AutomationTest, EmptyScriptsAndCommentsEndAtOnceWithExitCodeZero) {
    // Covers no text at all, lines without content, an indented comment with a Windows line
    // ending, and a line holding just a tab.
    for (const char* script : {"", "\n\n", "# nothing\n   # indented comment\r\n\t\n"}) {
        const Result r = Run(script);
        EXPECT_EQ(r.code, Automation::kOk);
        EXPECT_EQ(r.out, "");
    }
}

// ---- frames and input ---------------------------------------------------------------------

TEST_F(AutomationTest, FramesRunExactlyThatManyFrames) {
    auto& watcher = world.Add<AutoInputWatcher>("Watcher");
    // A count of 0 is allowed and adds no frame: 0 + 7 + 3 gives the 10 that the watcher must have
    // seen.
    EXPECT_EQ(Run("frames 0\nframes 7\nframes 3\n").code, Automation::kOk);
    EXPECT_EQ(watcher.frames, 10);
}

TEST_F(AutomationTest, KeyIsDownForOneFrameAndUpTheNext) {
    auto& watcher = world.Add<AutoInputWatcher>("Watcher");
    // Three entries come from "frames 2" because the key line runs one frame itself, the one where
    // the key goes down. The release is then seen in the first of the two frames that follow.
    ASSERT_EQ(Run("key space\nframes 2\n").code, Automation::kOk);
    EXPECT_EQ(watcher.keyFrames, (std::vector<std::string>{"down held", "up", ""}));
}

TEST_F(AutomationTest, KeyTwiceInARowIsTwoTaps) {
    auto& watcher = world.Add<AutoInputWatcher>("Watcher");
    // Two key lines and "frames 2" make four frames, so the second key line takes one frame like
    // the first. That frame shows the release of the first tap, and the second press lands in the
    // frame after it. Without the release between them the two taps would look like one long hold.
    ASSERT_EQ(Run("key space\nkey space\nframes 2\n").code, Automation::kOk);
    EXPECT_EQ(watcher.keyFrames, (std::vector<std::string>{"down held", "up", "down held", "up"}));
}

TEST_F(AutomationTest, KeyDownHoldsUntilKeyUp) {
    auto& watcher = world.Add<AutoInputWatcher>("Watcher");
    watcher.key = "left shift";
    // key-down and key-up run no frames of their own: 3 + 2 frames give the five entries. The name
    // is quoted because it holds a space and would otherwise be two arguments.
    ASSERT_EQ(Run("key-down \"left shift\"\nframes 3\nkey-up \"left shift\"\nframes 2\n").code, Automation::kOk);
    EXPECT_EQ(watcher.keyFrames, (std::vector<std::string>{"down held", "held", "held", "up", ""}));
}

TEST_F(AutomationTest, TouchesArriveWithTheirPhasesAndPixelPositions) {
    auto& watcher = world.Add<AutoInputWatcher>("Watcher");
    // The touch commands only change the state that the next frame sees, so 1 + 2 + 2 frames give
    // five entries. A touch that does not move again turns Stationary in the second frame after
    // the move, and one that is lifted is seen as Ended once, at its last position, before it
    // disappears.
    ASSERT_EQ(Run("touch-down 1 100 200\nframes 1\ntouch-move 1 110.5 205\nframes 2\ntouch-up 1\nframes 2\n").code,
              Automation::kOk);
    EXPECT_EQ(watcher.touchFrames,
              (std::vector<std::string>{"Began 100,200", "Moved 110,205", "Stationary 110,205", "Ended 110,205", "-"}));
}

// ---- press and call -----------------------------------------------------------------------

TEST_F(AutomationTest, PressHoldsTheButtonForAFrameThenClicks) {
    auto& button = world.Object("Tombol").AddComponent<engine::Button>();
    // The button finds its operation by target and name, so the click has to travel through the
    // registered type to reach the lamp's counter.
    button.target = lampObject;
    button.operation = "AutoLamp.Toggle";
    auto& watcher = world.Add<AutoInputWatcher>("Watcher");
    watcher.watchedButton = &button;

    // The same button is addressed once by name and once by scene path, so two toggles show that
    // both forms reach it and that each press clicks exactly once.
    const Result r = Run("press name:Tombol\npress Play:/Tombol\n");
    EXPECT_EQ(r.code, Automation::kOk) << r.out;
    EXPECT_EQ(lamp->toggles, 2);
    EXPECT_TRUE(watcher.buttonHeldDuringFrame);
    EXPECT_FALSE(button.pressed());
}

// A button that is not interactable is not an error for press: the exit code is still zero. A
// script that needs the click to have worked must check its effect.
TEST_F(AutomationTest, PressOnAButtonThatIgnoresItDoesNothing) {
    auto& greyed = world.Object("Abu").AddComponent<engine::Button>();
    greyed.target = lampObject;
    greyed.operation = "AutoLamp.Toggle";
    greyed.interactable = false;
    EXPECT_EQ(Run("press name:Abu\n").code, Automation::kOk);
    EXPECT_EQ(lamp->toggles, 0);
}

TEST_F(AutomationTest, CallConvertsItsArgumentToTheOperationsKind) {
    struct Case {
        std::string line;
        std::function<bool(const AutoLamp&)> took;
    };
    // Conversion goes both ways between numbers and strings: "4" in quotes becomes the number 4,
    // and a bare 5 becomes the label "5". A null argument counts as no argument, which is why
    // Toggle accepts it. Comparing dim with == is sound because 0.25 is exact in binary.
    const Case cases[] = {
        {"call name:Lamp AutoLamp.Toggle", [](const AutoLamp& l) { return l.toggles == 1; }},
        {"call name:Lamp AutoLamp.Toggle null", [](const AutoLamp& l) { return l.toggles == 1; }},
        {"call name:Lamp AutoLamp.SetLevel 3", [](const AutoLamp& l) { return l.level == 3; }},
        {"call name:Lamp AutoLamp.SetLevel \"4\"", [](const AutoLamp& l) { return l.level == 4; }},
        {"call name:Lamp AutoLamp.SetDim 0.25", [](const AutoLamp& l) { return l.dim == 0.25f; }},
        {"call name:Lamp AutoLamp.SetLabel Dangdut", [](const AutoLamp& l) { return l.label == "Dangdut"; }},
        {"call name:Lamp AutoLamp.SetLabel \"Dua Tiga\"", [](const AutoLamp& l) { return l.label == "Dua Tiga"; }},
        {"call name:Lamp AutoLamp.SetLabel 5", [](const AutoLamp& l) { return l.label == "5"; }},
        {"call name:Lamp AutoLamp.Switch true", [](const AutoLamp& l) { return l.on; }},
        {"call tag:Player AutoLamp.Switch true", [](const AutoLamp& l) { return l.on; }},
        {"call Play:/Lamp AutoLamp.Switch true", [](const AutoLamp& l) { return l.on; }},
    };
    // The lamp is shared by the cases, so its state is put back before each one. Otherwise the
    // first "Switch true" would make the later ones pass without doing anything.
    for (const Case& c : cases) {
        lamp->toggles = 0;
        lamp->level = 0;
        lamp->dim = 0.1f;
        lamp->label = "lampu";
        lamp->on = false;
        const Result r = Run(c.line);
        EXPECT_EQ(r.code, Automation::kOk) << c.line << " -> " << r.out;
        EXPECT_TRUE(c.took(*lamp)) << c.line;
    }
}

// Every error a command meets while the game runs: exit code 2, the line, and what is missing.
TEST_F(AutomationTest, MissingObjectsComponentsAndMembersAreErrors) {
    struct Case {
        std::string line;
        std::string message;
    };
    // These lines are well formed and fail only when they meet the world. An inactive object
    // cannot be found by name, though other tests reach Hidden by its full path. Transform and
    // GameObject can be read and set but not called, so for call Transform is an unknown component
    // type. Switch refuses 1, as numbers do not stand for true or false.
    const Case cases[] = {
        {"get name:Ghost Transform.position", "no active object is named \"Ghost\""},
        {"get name:Hidden Transform.position", "no active object is named \"Hidden\""},
        {"get tag:Nobody Transform.position", "no active object has the tag \"Nobody\""},
        {"get Menu:/Lamp Transform.position", "no loaded scene \"Menu\" (loaded: [\"Play\"])"},
        {"get Play:/Ghost Transform.position", "scene \"Play\" has no root object \"Ghost\""},
        {"get Play:/Lamp/Shade/Bulb Transform.position", "Play:/Lamp/Shade has no child \"Bulb\""},
        {"get Play:/Lamp Transform.speed", "Transform has no member \"speed\""},
        {"get Play:/Lamp GameObject.speed", "GameObject has no member \"speed\""},
        {"get name:Lamp Engine.rpm", "no component type \"Engine\""},
        {"get name:Other AutoLamp.level", "name:Other has no AutoLamp component"},
        {"get name:Lamp AutoLamp.brightness", "AutoLamp has no field \"brightness\" (fields: enabled, on, level, dim"},
        {"set name:Lamp AutoLamp.level \"tinggi\"", "AutoLamp.level: expected a whole number, got a string"},
        {"set name:Lamp AutoLamp.level tinggi", "AutoLamp.level: expected a whole number, got a string"},
        {"set name:Lamp Transform.position [1, 2]", "Transform.position: expected a list of 3 numbers"},
        {"set name:Lamp AutoLamp.partner \"name:Ghost\"", "no active object is named \"Ghost\""},
        {"set name:Lamp AutoLamp.partner 5", "a reference is an object path string"},
        {"set name:Lamp GameObject.name \"Lampu\"", "GameObject.name is read-only"},
        {"call name:Lamp AutoLamp.Nyala", "AutoLamp has no operation \"Nyala\" (operations: Toggle, SetLevel"},
        {"call name:Lamp AutoLamp.Toggle 3", "AutoLamp.Toggle takes no argument, got 3"},
        {"call name:Lamp AutoLamp.SetLevel tinggi", "AutoLamp.SetLevel takes a whole number, got \"tinggi\""},
        {"call name:Lamp AutoLamp.Switch 1", "AutoLamp.Switch takes true or false, got 1"},
        {"call name:Lamp Transform.Translate", "no component type \"Transform\""},
        {"press name:Lamp", "name:Lamp has no Button component"},
        {"press name:Ghost", "no active object is named \"Ghost\""},
        {"expect name:Ghost AutoLamp.level 0", "no active object is named \"Ghost\""},
    };
    for (const Case& c : cases) {
        // The line after the failing one must not run.
        const Result r = Run("frames 1\n" + c.line + "\ncall name:Lamp AutoLamp.SetLevel 7\n");
        EXPECT_EQ(r.code, Automation::kError) << c.line;
        EXPECT_EQ(r.out.rfind("line 2: ", 0), 0u) << c.line << " -> " << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.line << " -> " << r.out;
        EXPECT_NE(lamp->level, 7) << c.line << ": the script went on after the error";
    }
}

// ---- get, set, expect ---------------------------------------------------------------------

TEST_F(AutomationTest, GetPrintsOneJsonValueALine) {
    lamp->partner = other;
    // Doubles what is below the lamp: Shade's local height of 1 becomes 2, added to the lamp's own
    // height of 2, so its world y reads 4.
    lampObject->transform().setLocalScale({2, 2, 2});
    // The byte e9 alone is not valid UTF-8. It is expected to print as the replacement character,
    // the bytes ef bf bd, so that the output stays valid JSON text.
    other->AddComponent<AutoLamp>().label = "caf\xe9";  // Latin-1, not UTF-8
    struct Case {
        std::string line;
        std::string printed;
    };
    // Whole-number fields print without a decimal point and floats with one, so level is 0 while a
    // coordinate is 1.0. A reference prints as the path of the object it points to, in the form
    // that set accepts back.
    const Case cases[] = {
        {"get name:Lamp Transform.position", "[1.0,2.0,3.0]"},
        {"get Play:/Lamp/Shade Transform.position", "[1.0,4.0,3.0]"},  // scaled parent: 1 m up is 2 m
        {"get Play:/Lamp/Shade Transform.localPosition", "[0.0,1.0,0.0]"},
        {"get name:Lamp Transform.localScale", "[2.0,2.0,2.0]"},
        {"get name:Lamp Transform.rotation", "[0.0,0.0,0.0,1.0]"},
        {"get name:Lamp AutoLamp.level", "0"},
        {"get name:Lamp AutoLamp.dim", "0.1"},
        {"get name:Lamp AutoLamp.label", "\"lampu\""},
        {"get name:Lamp AutoLamp.enabled", "true"},
        {"get name:Lamp AutoLamp.partner", "\"Play:/Other\""},
        {"get name:Other GameObject.name", "\"Other\""},
        {"get tag:Player GameObject.tag", "\"Player\""},
        {"get Play:/Lamp/Hidden GameObject.activeSelf", "false"},
        {"get \"name:Terrain 2 Data\" AutoLamp.label", "\"lampu\""},
        {"get \"Play:/Terrain 2 Data\" GameObject.layer", "0"},
        {"get name:Other AutoLamp.label", "\"caf\xef\xbf\xbd\""},
    };
    // The cases are joined into one script and compared as one text, so the order of the lines and
    // the absence of extra output are checked too.
    std::string script, printed;
    for (const Case& c : cases) {
        script += c.line + "\n";
        printed += c.printed + "\n";
    }
    const Result r = Run(script);
    EXPECT_EQ(r.code, Automation::kOk);
    EXPECT_EQ(r.out, printed);
}

TEST_F(AutomationTest, SetWritesFieldsAndTransformsFromJson) {
    // Taken before the script runs, so that the checks below look at the same child the script
    // moves.
    GameObject& shade = lampObject->transform().Find("Shade")->gameObject();
    // Position is in world space even for a child: with the lamp at 1, 2, 3 and neither turned nor
    // scaled yet, putting Shade at 10, 0, 0 means a local position of 9, -2, -3. The checks below
    // read the world position back.
    const Result r = Run(
        "set name:Lamp AutoLamp.level 7\n"
        "set name:Lamp AutoLamp.dim 0.75\n"
        "set name:Lamp AutoLamp.label \"Satu Dua\"\n"
        "set \"name:Terrain 2 Data\" AutoLamp.label Tiga\n"
        "set name:Lamp AutoLamp.offset [4, 5, 6]\n"
        "set name:Lamp AutoLamp.partner \"Play:/Other\"\n"
        "set name:Lamp AutoLamp.enabled false\n"
        "set Play:/Lamp/Shade Transform.position [10, 0, 0]\n"
        "set name:Other Transform.eulerAngles [0, 90, 0]\n"
        "set Play:/Lamp/Hidden GameObject.activeSelf true\n");
    ASSERT_EQ(r.code, Automation::kOk) << r.out;
    EXPECT_EQ(lamp->level, 7);
    EXPECT_FLOAT_EQ(lamp->dim, 0.75f);
    EXPECT_EQ(lamp->label, "Satu Dua");
    EXPECT_EQ(terrain->label, "Tiga");
    EXPECT_EQ(lamp->offset, Vec3(4, 5, 6));
    EXPECT_EQ(lamp->partner, other);
    EXPECT_FALSE(lamp->enabled());
    const Vec3 p = shade.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // A positive turn about the up axis takes +z toward +x.
    const Vec3 f = other->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    EXPECT_TRUE(lampObject->transform().Find("Hidden")->gameObject().activeSelf());

    // Starts from what the first script left, so partner is not null before this line clears it. A
    // rotation is given here as an object with Euler angles in degrees, which is the other form
    // beside the plain list.
    ASSERT_EQ(Run("set name:Lamp AutoLamp.partner null\n"
                  "set Play:/Lamp Transform.localRotation {\"euler\": [0, 0, 90]}\n"
                  "set Play:/Lamp Transform.localScale [1, 3, 1]\n")
                  .code,
              Automation::kOk);
    EXPECT_EQ(lamp->partner, nullptr);
    EXPECT_NEAR(lampObject->transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(lampObject->transform().localScale(), Vec3(1, 3, 1));
}

TEST_F(AutomationTest, ASetThatFailsLeavesTheFieldAsItWas) {
    // The first two elements are valid and only the third is not, so the value has to be converted
    // completely before the field is touched.
    const Result r = Run("set name:Lamp AutoLamp.offset [7, 8, \"x\"]\n");
    EXPECT_EQ(r.code, Automation::kError);
    EXPECT_EQ(lamp->offset, Vec3(1, 2, 3)) << "half the vector was written";
}

TEST_F(AutomationTest, ExpectPassesOnEqualValuesWithinTheTolerance) {
    // A quarter turn about y is the quaternion 0, sin 45, 0, cos 45, which is where the 0.70710678
    // in the rotation case comes from.
    other->transform().setEulerAngles({0, 90, 0});
    // Numbers are compared by value, so 0.0 matches the whole number 0. The dim case differs by
    // 0.00009, inside 0.0001. Lists are compared element by element with the same tolerance, and a
    // bare word counts as the string it spells.
    const char* passing[] = {
        "expect name:Lamp AutoLamp.level 0",
        "expect name:Lamp AutoLamp.level 0.0",
        "expect name:Lamp AutoLamp.dim 0.1",
        "expect name:Lamp AutoLamp.dim 0.10009",  // below 1 the tolerance is 1e-4 itself
        "expect name:Lamp Transform.position [1, 2, 3.0001]",
        "expect name:Lamp AutoLamp.label \"lampu\"",
        "expect name:Lamp AutoLamp.label lampu",
        "expect name:Lamp AutoLamp.on false",
        "expect name:Lamp AutoLamp.partner null",
        "expect name:Other Transform.eulerAngles [0, 90, 0]",
        "expect name:Other Transform.rotation [0, 0.70710678, 0, 0.70710678]",
        "expect Play:/Lamp/Hidden GameObject.activeInHierarchy false",
    };
    for (const char* line : passing) {
        const Result r = Run(line);
        EXPECT_EQ(r.code, Automation::kOk) << line << " -> " << r.out;
        // An expectation that holds prints nothing, so a script's output is just what it asked to
        // see.
        EXPECT_EQ(r.out, "") << line;
    }
}

TEST_F(AutomationTest, ExpectMismatchPrintsBothValuesAndStopsWithCodeThree) {
    // Large enough for the relative part of the tolerance to matter: at 100000 a difference of
    // about 10 is allowed, and the first case is off by 11.
    lamp->level = 100000;
    struct Case {
        std::string line;
        std::string printed;
    };
    // Lists must have the same length, so both a shorter and a longer one fail. Kinds are not
    // mixed either: 0 is not false, and 5 is not a string. The expected value is printed as the
    // script wrote it, [1,2], and the actual one as get would print it, with decimals.
    const Case cases[] = {
        {"expect name:Lamp AutoLamp.level 100011", "to be 100011, got 100000"},  // 1.1e-4 relative
        {"expect name:Lamp AutoLamp.dim 0.1002", "to be 0.1002, got 0.1"},
        {"expect name:Lamp Transform.position [1, 2]", "to be [1,2], got [1.0,2.0,3.0]"},
        {"expect name:Lamp Transform.position [1, 2, 3, 0]", "got [1.0,2.0,3.0]"},
        {"expect name:Lamp Transform.position [1, 2, 3.5]", "to be [1,2,3.5], got [1.0,2.0,3.0]"},
        {"expect name:Lamp AutoLamp.label Lampu", "to be \"Lampu\", got \"lampu\""},
        {"expect name:Lamp AutoLamp.label 5", "to be 5, got \"lampu\""},
        {"expect name:Lamp AutoLamp.on 0", "to be 0, got false"},
        {"expect name:Lamp AutoLamp.partner \"Play:/Other\"", "got null"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.line + "\ncall name:Lamp AutoLamp.Toggle\n");
        // A failed expectation has an exit code of its own, apart from the one for errors, so a
        // caller can tell a wrong value from a script that could not be carried out.
        EXPECT_EQ(r.code, Automation::kExpectationFailed) << c.line;
        EXPECT_EQ(r.out.rfind("line 1: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << c.line << " -> " << r.out;
        EXPECT_EQ(lamp->toggles, 0) << c.line << ": the script went on after a failed expectation";
    }
}

// Counts the frames it has seen, so a script can wait for a value to come.
class AutoCounter : public engine::Behaviour {
public:
    // Reflected, so the script itself can read how many frames have run, and the wait can be
    // checked without a frame count from outside.
    int frames = 0;
    static void Reflect(engine::Reflector<AutoCounter>& r) { r.field("frames", &AutoCounter::frames); }

protected:
    void OnFrame() override { ++frames; }
};
ENGINE_REGISTER_TYPE(AutoCounter)

TEST_F(AutomationTest, WaitForRunsFramesUntilTheValueHoldsOrTheTimeIsUp) {
    // The value comes: the script goes on in the frame it holds, not later.
    world.Add<AutoCounter>("Counter");
    // The value is tested after every frame, so the get must print exactly 30 and not a later
    // count. One second has to cover at least 30 frames of the world's frame length, or the wait
    // would run out first.
    Result r = Run("wait-for name:Counter AutoCounter.frames 1 30\nget name:Counter AutoCounter.frames\n");
    EXPECT_EQ(r.code, Automation::kOk) << r.out;
    EXPECT_EQ(r.out, "30\n");
    // Already there: no frame runs.
    r = Run("wait-for name:Lamp AutoLamp.level 1 0\nget name:Counter AutoCounter.frames\n");
    EXPECT_EQ(r.out, "30\n");
    // A missing object is waited for like a value; at the end the message says it is missing.
    r = Run("wait-for name:Late AutoLamp.level 0.1 0\n");
    EXPECT_EQ(r.code, Automation::kExpectationFailed);
    EXPECT_NE(r.out.find("line 1: waited 0.1 s for name:Late AutoLamp.level to be 0, "), std::string::npos) << r.out;
    // The first and last places where the name occurs must differ, so it appears at least twice:
    // once in the path repeated from the script and once in the reason.
    EXPECT_NE(r.out.find("Late"), r.out.rfind("Late")) << "the message names the missing object: " << r.out;
    // It never comes: the wait ends after its time with both values, and the script stops.
    r = Run("wait-for name:Counter AutoCounter.frames 0.5 100000\ncall name:Lamp AutoLamp.Toggle\n");
    EXPECT_EQ(r.code, Automation::kExpectationFailed);
    EXPECT_NE(r.out.find("to be 100000, got "), std::string::npos) << r.out;
    EXPECT_EQ(lamp->toggles, 0);
}

// ---- scenes ---------------------------------------------------------------------------------

TEST_F(AutomationTest, LoadSceneReplacesTheSceneBeforeTheNextLine) {
    // Mobil has the same tag as the old Lamp, so finding it by tag also shows that the old scene
    // is gone. Roda names its parent by id and has a local position, so its world position is 5,
    // 0, 0 plus 0, 0, 2.
    world.WriteScene("Garasi", {{"format", 1},
                                {"objects",
                                 {{{"id", 1},
                                   {"name", "Mobil"},
                                   {"tag", "Player"},
                                   {"position", {5, 0, 0}},
                                   {"components", {{{"type", "AutoLamp"}, {"id", 2}, {"fields", {{"level", 5}}}}}}},
                                  {{"id", 3}, {"name", "Roda"}, {"parent", 1}, {"position", {0, 0, 2}}}}}});
    GameObject& manager = world.Object("Manager");
    // Keeps the manager through the load. It is then addressed under KeptAcrossScenes, a name that
    // the scenes command does not list in the expected output.
    engine::KeepAcrossScenes(manager);
    // Read before the load, while the object is certain to exist, because afterwards the pointer
    // alone cannot tell the old lamp from a new object at the same address.
    const std::uint64_t lampId = lampObject->instanceId();

    const Result r = Run(
        "scenes\n"
        "load-scene Garasi\n"
        "scenes\n"
        "get Garasi:/Mobil AutoLamp.level\n"
        "get Garasi:/Mobil/Roda Transform.position\n"
        "get tag:Player GameObject.name\n"
        "get KeptAcrossScenes:/Manager GameObject.name\n");
    EXPECT_EQ(r.code, Automation::kOk) << r.out;
    EXPECT_EQ(r.out, "[\"Play\"]\n[\"Garasi\"]\n5\n[5.0,0.0,2.0]\n\"Mobil\"\n\"Manager\"\n");
    // The new scene's objects may take the old ones' addresses: compare ids.
    EXPECT_FALSE(engine::Object::IsAlive(lampObject) && lampObject->instanceId() == lampId);
    std::vector<std::string> alive;
    for (const GameObject* o : engine::AllObjects()) {
        // The list can hold empty slots, so they are skipped before the name is read.
        if (o) alive.push_back(o->name());
    }
    EXPECT_EQ(alive, (std::vector<std::string>{"Manager", "Mobil", "Roda"})) << "objects of the old scene survived";
}

TEST_F(AutomationTest, LoadSceneOfAMissingOrBrokenFileIsAnError) {
    // The file is found but cannot be parsed, which must give a different message from a scene
    // that has no file.
    world.WriteText("scenes/Rusak.scene.json", "{ not json");
    const Result missing = Run("load-scene Hilang\n");
    EXPECT_EQ(missing.code, Automation::kError);
    EXPECT_NE(missing.out.find("line 1: no scene \"Hilang\""), std::string::npos) << missing.out;

    const Result broken = Run("load-scene Rusak\nscenes\n");
    EXPECT_EQ(broken.code, Automation::kError);
    // The whole output is compared, so the scenes line after the failed load is known not to have
    // run.
    EXPECT_EQ(broken.out, "line 1: scene \"Rusak\" did not load (see the log)\n");
    EXPECT_TRUE(engine::Object::IsAlive(lampObject)) << "the loaded scene stays when the new one cannot load";
}

// ---- the settings store ----------------------------------------------------------------------

TEST_F(AutomationTest, StoreSetWritesEachKindAndStoreGetReadsItBack) {
    // Stored from C++ as a whole number. The script later writes the same key as a string, so the
    // first get prints 5000, the last prints it in quotes, and the stored kind has changed. A key
    // that was never set reads as null and is not an error.
    engine::SettingsStore::Instance().SetInt("Currency", 5000);
    const Result r = Run(
        "store-get Currency\n"
        "store-get Missing\n"
        "store-set Level int -3\n"
        "store-set Volume float 0.3\n"
        "store-set Nama string \"Budi Santoso\"\n"
        "store-set Kosong string \"\"\n"
        "store-set Currency string 5000\n"
        "store-get Level\n"
        "store-get Volume\n"
        "store-get Nama\n"
        "store-get Kosong\n"
        "store-get Currency\n");
    EXPECT_EQ(r.code, Automation::kOk);
    EXPECT_EQ(r.out, "5000\nnull\n-3\n0.3\n\"Budi Santoso\"\n\"\"\n\"5000\"\n");
    // Looks past the script at the store itself, so an error made alike in writing and reading
    // would still show.
    const engine::SettingsStore& store = engine::SettingsStore::Instance();
    EXPECT_EQ(store.GetInt("Level"), -3);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.3f);
    EXPECT_EQ(store.GetString("Nama"), "Budi Santoso");
    EXPECT_EQ(store.KindOf("Currency"), engine::StoreKind::String);
}

// ---- screenshot, log --------------------------------------------------------------------------

TEST_F(AutomationTest, ScreenshotWithoutARendererIsAnErrorAndUsesTheRenderersHookWhenSet) {
    // With no hook set the command fails on its own line, and the frames line after it is not run.
    const Result none = Run("screenshot shots/menu.png\nframes 1\n");
    EXPECT_EQ(none.code, Automation::kError);
    EXPECT_EQ(none.out, "line 1: no renderer: screenshot needs a window or offscreen renderer\n");

    // The hook is static and outlives the test, while the lambda set below refers to this test's
    // local variables. Clearing it in a destructor removes it however the test is left.
    struct ResetHook {
        ~ResetHook() { Automation::screenshot = nullptr; }
    } reset;
    std::vector<std::string> shots;
    bool works = true;
    // The hook reports failure by returning false and says why through the error string, which the
    // runner puts after the file name in its message.
    Automation::screenshot = [&](const std::filesystem::path& file, std::string& error) {
        shots.push_back(file.string());
        if (!works) error = "disk full";
        return works;
    };
    EXPECT_EQ(Run("screenshot shots/menu.png\n").code, Automation::kOk);
    EXPECT_EQ(shots, std::vector<std::string>{"shots/menu.png"});
    // The lambda holds this flag by reference, so the hook already in place starts to fail from
    // here on.
    works = false;
    const Result failing = Run("screenshot b.png\n");
    EXPECT_EQ(failing.code, Automation::kError);
    EXPECT_EQ(failing.out, "line 1: screenshot b.png: disk full\n");
}

TEST_F(AutomationTest, LogPrintsTheLinesSinceTheLastLogWithTheirLevel) {
    // Takes away whatever building the fixture may have logged, so that the first log line prints
    // just the two messages written next.
    engine::Log::TakeNew();
    engine::Log::Info("mesin hidup");
    engine::Log::Warning("bensin hampir habis");
    // The second log and the one after the frames print nothing, as each log uses up the lines it
    // shows. Info lines have no prefix, while warnings and errors carry their level.
    const Result r = Run(
        "log\n"
        "log\n"
        "frames 2\n"
        "log\n");
    EXPECT_EQ(r.code, Automation::kOk);
    EXPECT_EQ(r.out, "mesin hidup\nwarning: bensin hampir habis\n");
    engine::Log::Error("rem blong");
    // A new script does not start over: lines shown by the earlier run are not repeated.
    EXPECT_EQ(Run("log\n").out, "error: rem blong\n");
}

// ---- headless and windowed ------------------------------------------------------------------

TEST_F(AutomationTest, TheGameQuittingInTheMiddleOfAScriptIsAnError) {
    const Result r = Run("frames 2\ncall name:Lamp AutoLamp.Quit\nframes 5\nget name:Lamp AutoLamp.level\n");
    EXPECT_EQ(r.code, Automation::kError);
    EXPECT_EQ(r.out, "line 3: the game quit before the script ended (during: frames 5)\n");
}

TEST_F(AutomationTest, QuittingOnTheLastLineEndsTheScriptCleanly) {
    // No line after the call needs a frame, so there is nothing left for the quit to cut off.
    EXPECT_EQ(Run("frames 2\ncall name:Lamp AutoLamp.Quit\n").code, Automation::kOk);
}

// The window's loop makes the frames and the script steps from the end-of-frame hook: the same
// script gives the same output, runs the same frames, and quits the loop when it ends.
TEST_F(AutomationTest, AScriptDrivenByTheRealTimeLoopBehavesAsHeadless) {
    auto& watcher = world.Add<AutoInputWatcher>("Watcher");
    // Ends with an expectation that fails on purpose, so the comparison between the two ways of
    // running covers a non-zero exit code and its message as well as normal output.
    const std::string script =
        "get name:Watcher AutoInputWatcher.key\n"
        "key space\n"
        "frames 3\n"
        "call name:Lamp AutoLamp.SetLevel 2\n"
        "get name:Lamp AutoLamp.level\n"
        "expect name:Lamp AutoLamp.level 3\n";

    const Result headless = Run(script);
    // Copied, because the watcher's list is cleared before the second run.
    const std::vector<std::string> headlessKeys = watcher.keyFrames;
    EXPECT_FALSE(engine::MainLoop::quitRequested());

    // Undoes what the first run left behind, so that both runs start from the same recorded frames
    // and the same level.
    watcher.keyFrames.clear();
    lamp->level = 0;
    int otherHookCalls = 0;
    // Must be in place before the script starts, because the point is that the runner keeps
    // calling a hook it found there.
    engine::MainLoop::hooks().endOfFrame = [&] { ++otherHookCalls; };
    std::ostringstream out;
    // The stream is written to while frames run, so it has to live until Finish has been called.
    ASSERT_TRUE(Automation::StartText(script, out));
    EXPECT_TRUE(Automation::running());
    world.RunFrames(1000);  // stops when the script asks the loop to quit
    EXPECT_TRUE(engine::MainLoop::quitRequested());
    EXPECT_FALSE(Automation::running());
    EXPECT_EQ(Automation::Finish(), headless.code);
    EXPECT_EQ(out.str(), headless.out);
    EXPECT_EQ(watcher.keyFrames, headlessKeys);
    // The key line runs one frame and "frames 3" three more; the other commands take none, so the
    // old hook is called 4 times.
    EXPECT_EQ(otherHookCalls, 4) << "the hook that was there before keeps running";
    // Called by hand after Finish: one more count means that the earlier hook is back in its
    // place.
    engine::MainLoop::hooks().endOfFrame();
    EXPECT_EQ(otherHookCalls, 5) << "Finish puts the previous hook back";

    EXPECT_EQ(headless.code, Automation::kExpectationFailed);
    EXPECT_EQ(headless.out, "\"space\"\n2\nline 6: expected name:Lamp AutoLamp.level to be 3, got 2\n");
}

TEST_F(AutomationTest, ALoopThatStopsBeforeTheScriptEndsFinishesWithAnError) {
    std::ostringstream out;
    ASSERT_TRUE(Automation::StartText("frames 50\nframes 50\n", out));
    world.RunFrames(60);
    EXPECT_TRUE(Automation::running());
    // Finish is what turns an unfinished script into an error. Until it is called the script still
    // counts as running, even though the loop has stopped.
    EXPECT_EQ(Automation::Finish(), Automation::kError);
    EXPECT_EQ(out.str(), "line 2: the game quit before the script ended (during: frames 50)\n");
    EXPECT_FALSE(Automation::running());

    std::ostringstream bad;
    // A script that fails its check is not started, so the message is written at once and there is
    // no run to finish.
    EXPECT_FALSE(Automation::StartText("frames x\n", bad));
    EXPECT_FALSE(Automation::running());
    EXPECT_EQ(bad.str(), "line 1: the frame count must be a whole number, got \"x\"\n");
}

TEST_F(AutomationTest, RunReadsTheScriptFile) {
    const auto file = world.WriteText("check.lintas", "call name:Lamp AutoLamp.SetLevel 4\n");
    // Run takes a file and prints to standard output instead of to a stream passed in, so the
    // output has to be captured.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Automation::Run(file, world.frameSeconds()), Automation::kOk);
    EXPECT_EQ(Automation::Run(world.dataDir() / "missing.lintas"), Automation::kError);
    // A folder exists but is not a script, so it gets a message of its own instead of being
    // reported as missing.
    EXPECT_EQ(Automation::Run(world.dataDir()), Automation::kError);
    // Ends the capture before the text checks, so their failure messages reach the real output.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lamp->level, 4);
    EXPECT_NE(printed.find("missing.lintas: no such file"), std::string::npos) << printed;
    EXPECT_NE(printed.find(world.dataDir().string() + ": is a folder"), std::string::npos) << printed;
}

}  // namespace
