/*
 * Tests a button component by binding its click to an operation named in text, with a JSON
 * argument, and checking what gets called. A probe behaviour and a plain listener write to one
 * shared list, so a single comparison covers both which calls ran and their order. Fixture tests
 * start from a button under a canvas, aimed at the probe's object, and usually go through Bind,
 * which sets the binding and wipes earlier calls and log lines before the click. The remaining
 * test loads the same kind of binding from scene data instead.
 */
#include "engine/ui/Button.h"

#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Button;
using engine::GameObject;

namespace {

// What a bound button calls: one operation of each argument kind.
class ButtonProbe : public engine::Behaviour {
public:
    // Calls in the order they happened. The fixture's listener appends here too, which lets a test
    // see that the operation runs before the listeners.
    std::vector<std::string> calls;

    // The strings registered here are what a binding writes after the dot, as in
    // "ButtonProbe.Level". Renaming one breaks the bindings in the tests below, even if the method
    // keeps its name.
    static void Reflect(engine::Reflector<ButtonProbe>& r) {
        r.operation("Tombol", &ButtonProbe::Tombol);
        r.operation("Level", &ButtonProbe::Level);
        r.operation("Volume", &ButtonProbe::Volume);
        r.operation("Kota", &ButtonProbe::Kota);
        r.operation("Lampu", &ButtonProbe::Lampu);
    }

    void Tombol() { calls.push_back("Tombol"); }
    void Level(int v) { calls.push_back("Level " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as "Volume 0.500000".
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    void Kota(std::string v) { calls.push_back("Kota " + v); }
    void Lampu(bool v) { calls.push_back(std::string("Lampu ") + (v ? "true" : "false")); }
};
ENGINE_REGISTER_TYPE(ButtonProbe)

std::vector<std::string> Warnings() {
    // Holds the warnings logged since the history was last cleared; lines of other levels are
    // skipped. A test that expects an exact count must therefore call Bind first.
    std::vector<std::string> out;
    for (const engine::LogLine& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    }
    return out;
}

class ButtonTest : public ::testing::Test {
protected:
    // The button is a child of Canvas, which gives the path "Canvas/Tombol" that the warnings are
    // checked for. It starts with a target and one listener but no operation.
    ButtonTest() {
        engine::Log::SetEcho(false);
        GameObject& manager = world.Object("GameManager");
        probe = &manager.AddComponent<ButtonProbe>();
        GameObject& canvas = world.Object("Canvas");
        button = &world.Object("Tombol", {}, &canvas.transform()).AddComponent<Button>();
        button->target = &manager;
        button->onClick.push_back([this] { probe->calls.push_back("listener"); });
    }
    // Echo is a static setting of the log that outlives the fixture, so it is turned back on for
    // the tests that follow.
    ~ButtonTest() override { engine::Log::SetEcho(true); }

    // Target and listeners are left as they are. Clearing both records lets a loop reuse one
    // button without a case seeing the results of the one before.
    void Bind(std::string operation, std::string argument) {
        button->operation = std::move(operation);
        button->argument = std::move(argument);
        probe->calls.clear();
        engine::Log::ClearHistory();
    }

    test::World world;
    // Both pointers refer to components added to objects of the world above; the fixture never
    // deletes them.
    ButtonProbe* probe = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ClickCallsTheBoundOperationWithItsArgumentThenTheListeners) {
    struct Case {
        std::string operation, argument, call;
    };
    // The argument is JSON text, so a string needs its own quotes: "\"Satu\"" arrives as Satu. An
    // operation without a parameter accepts either empty text or null.
    const Case cases[] = {
        {"ButtonProbe.Tombol", "", "Tombol"},
        {"ButtonProbe.Tombol", "null", "Tombol"},
        {"ButtonProbe.Level", "3", "Level 3"},
        {"ButtonProbe.Volume", "0.5", "Volume 0.500000"},
        {"ButtonProbe.Kota", "\"Satu\"", "Kota Satu"},
        {"ButtonProbe.Lampu", "true", "Lampu true"},
    };
    for (const Case& c : cases) {
        Bind(c.operation, c.argument);
        button->Click();
        EXPECT_EQ(probe->calls, (std::vector<std::string>{c.call, "listener"})) << c.operation << " " << c.argument;
        EXPECT_TRUE(Warnings().empty()) << c.operation;
    }
    Bind("", "");
    button->Click();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"listener"}) << "an unbound button still tells its listeners";
}

TEST_F(ButtonTest, ABindingThatCannotBeCalledWarnsOnceNamingTheButtonAndDoesNothing) {
    struct Case {
        std::string operation, argument, why;
    };
    // Each case fails at a different point: the form of the name, the type, the operation, the
    // component on the target, the JSON, then the argument's kind. Bare tiga is not JSON, while
    // quoted "tiga" is valid JSON of the wrong kind. 4294967301 is 2^32 + 5, so cutting it to 32
    // bits would silently call Level with 5; it must be refused instead.
    const Case cases[] = {
        {"Tombol", "", "expected ComponentType.OperationName"},
        {"ButtonProbe.", "", "expected ComponentType.OperationName"},
        {"Mesin.Tombol", "", "no component type Mesin"},
        {"ButtonProbe.Klakson", "", "ButtonProbe has no operation Klakson"},
        {"Button.Click", "", "the target GameManager has no Button"},
        {"ButtonProbe.Level", "tiga", "the argument tiga is not a JSON value"},
        {"ButtonProbe.Level", "\"tiga\"", "it takes a whole number, the argument is \"tiga\""},
        {"ButtonProbe.Tombol", "3", "it takes no argument, the argument is 3"},
        {"ButtonProbe.Lampu", "1", "it takes true or false"},
        // The argument text comes from a scene file: refused before anything walks it.
        {"ButtonProbe.Level", std::string(100000, '[') + std::string(100000, ']'), "nest deeper than 64"},
        {"ButtonProbe.Level", "4294967301", "it takes a whole number, the argument is 4294967301"},
    };
    for (const Case& c : cases) {
        Bind(c.operation, c.argument);
        button->Click();
        // The listener is silent too, since it writes to the same list. The argument is cut to 40
        // characters because the nested case is 200000 long.
        EXPECT_TRUE(probe->calls.empty()) << c.operation << " " << c.argument.substr(0, 40);
        const std::vector<std::string> warnings = Warnings();
        // ASSERT stops the test here, so warnings[0] is never read from an empty list.
        ASSERT_EQ(warnings.size(), 1u) << c.operation << " " << c.argument.substr(0, 40);
        // rfind with position 0 can only match at the start, which makes this a prefix check.
        EXPECT_EQ(warnings[0].rfind("button Canvas/Tombol: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
    }
    Bind("ButtonProbe.Tombol", "");
    button->target = nullptr;
    button->Click();
    EXPECT_TRUE(probe->calls.empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("the button has no target"), std::string::npos);
}

TEST_F(ButtonTest, AButtonThatCannotBeUsedIgnoresClicksQuietly) {
    struct Case {
        const char* what;
        // The cases share one button, so mend must undo exactly what spoil did or the next case
        // starts broken.
        std::function<void(Button&)> spoil, mend;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }, [](Button& b) { b.interactable = true; }},
        {"disabled", [](Button& b) { b.setEnabled(false); }, [](Button& b) { b.setEnabled(true); }},
        {"inactive", [](Button& b) { b.gameObject().SetActive(false); }, [](Button& b) { b.gameObject().SetActive(true); }},
        {"inactive parent", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); },
         [](Button& b) { b.transform().parent()->gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        Bind("ButtonProbe.Tombol", "");
        c.spoil(*button);
        button->Click();
        // Press must not be remembered while the button is unusable, otherwise the Release below
        // would click.
        button->Press();
        EXPECT_FALSE(button->pressed()) << c.what;
        button->Release();
        EXPECT_TRUE(probe->calls.empty()) << c.what;
        EXPECT_TRUE(Warnings().empty()) << c.what;
        c.mend(*button);
        button->Click();
        // Two calls are the operation and the listener. Only this click counts, as the list was
        // empty just before.
        EXPECT_EQ(probe->calls.size(), 2u) << c.what << ": the button works again";
    }
}

TEST_F(ButtonTest, OnlyAPressFollowedByAReleaseClicks) {
    Bind("ButtonProbe.Tombol", "");
    button->Release();
    EXPECT_TRUE(probe->calls.empty()) << "a release without a press";

    button->Press();
    EXPECT_TRUE(probe->calls.empty()) << "the press alone";
    button->Release();
    // The first release uses up the press, so this one must add nothing.
    button->Release();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Tombol", "listener"})) << "one click per press";

    probe->calls.clear();
    button->Press();
    button->Cancel();
    button->Release();
    EXPECT_TRUE(probe->calls.empty()) << "cancelled";

    // Switched off while held: coming back does not finish the old press.
    button->Press();
    button->setEnabled(false);
    button->setEnabled(true);
    button->Release();
    EXPECT_TRUE(probe->calls.empty()) << "held across a disable";
}

TEST_F(ButtonTest, AListenerMayChangeTheListenersDuringTheClick) {
    Bind("", "");
    // This listener empties the list that holds it and then still reads its captured this. Click
    // therefore must not run it straight from the vector, where clear() would destroy it in
    // mid-call.
    button->onClick.push_back([this] {
        button->onClick.clear();
        button->onClick.push_back([this] { probe->calls.push_back("added"); });
    });
    button->Click();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"listener"});
    button->Click();
    // The calls were not cleared in between: "listener" is from the first click and "added" from
    // the second. A listener added during a click waits for the next one.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"listener", "added"}));
}

TEST(ButtonScene, ABindingReadFromASceneFileCallsItsTarget) {
    test::World world;
    // The target is stored as a reference to id 1, the GameManager object, and the argument is
    // JSON text inside a JSON string, so its quotes are escaped.
    world.WriteScene("Menu", {{"format", 1},
                              {"objects",
                               {{{"id", 1}, {"name", "GameManager"}, {"components", {{{"type", "ButtonProbe"}, {"id", 2}}}}},
                                {{"id", 3},
                                 {"name", "Tombol"},
                                 {"components",
                                  {{{"type", "Button"},
                                    {"fields",
                                     {{"interactable", true},
                                      {"target", {{"ref", 1}}},
                                      {"operation", "ButtonProbe.Kota"},
                                      {"argument", "\"Dua\""}}}}}}}}}});
    ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
    world.RunFrames(1);
    GameObject* tombol = engine::FindByName("Tombol");
    GameObject* manager = engine::FindByName("GameManager");
    ASSERT_TRUE(tombol && manager);
    Button* button = tombol->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->target, manager);
    button->Click();
    // The scene adds no listeners, so the operation's call stands alone.
    EXPECT_EQ(manager->GetComponent<ButtonProbe>()->calls, std::vector<std::string>{"Kota Dua"});
}

}  // namespace
