/*
 * Drives touches through a UI scene and checks which control hears them, in what order and until
 * when. Most tests build controls whose handlers append to a shared record, play a sequence of
 * downs, moves and ups, and compare the whole record, so a missing, extra or misplaced event
 * fails. The later tests follow a touch further: into a slider's value, its fill and handle, and
 * from there by name into an operation on a component, bound first in code and then in a scene
 * file. Record and counters are captured by reference and must live as long as touches are being
 * routed.
 */
#include "engine/app/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvents.h"
#include "UiScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using engine::Button;
using engine::EventTrigger;
using engine::GameObject;
using engine::Image;
using engine::PointerEvent;
using engine::Vec2;

namespace {

using Events = std::vector<std::string>;

// A control on screen that writes what reaches it into the shared record.
Button& AddButton(uitest::UiScene& ui, Events& record, const std::string& name, engine::Vec4 box, GameObject* parent = nullptr) {
    // The image gives the button something for a touch to hit; the button sits on the same object.
    // The handler copies the name but keeps a reference to the record.
    auto& button = ui.Add<Image>(name, box, parent).gameObject().AddComponent<Button>();
    button.onClick.push_back([&record, name] { record.push_back(name + " click"); });
    return button;
}

EventTrigger& AddTrigger(uitest::UiScene& ui, Events& record, const std::string& name, engine::Vec4 box,
                         bool markUsed = false) {
    auto& trigger = ui.Add<Image>(name, box).gameObject().AddComponent<EventTrigger>();
    // A factory for handlers: called with a label, it returns a function that writes "name label"
    // to the record. The label is kept as a pointer, so it must be a string literal or something
    // else that outlives the trigger.
    auto log = [&record, name, markUsed](const char* what) {
        return [&record, name, markUsed, what](PointerEvent& e) {
            record.push_back(name + " " + what);
            // An unused event goes on to the trigger underneath; setting this flag stops it here.
            if (markUsed) e.used = true;
        };
    };
    trigger.onPointerDown.push_back(log("down"));
    trigger.onDrag.push_back(log("drag"));
    trigger.onPointerUp.push_back(log("up"));
    trigger.onEndDrag.push_back(log("end drag"));
    return trigger;
}

TEST(UiEvents, EachTouchGoesToTheTopmostControlAndStaysWithItUntilItEnds) {
    struct Case {
        const char* what;
        // Building is deferred to a function because every case gets its own scene, which does not
        // exist yet when the table is made.
        std::function<void(uitest::UiScene&, Events&)> build;
        std::function<void(uitest::UiScene&)> touch;
        Events want;
    };
    // The cases share this point, so when two controls are both built with the box below, both lie
    // under the finger and only the stacking order decides.
    const Vec2 centre(150, 150);   // inside every control built at (100, 100, 100, 100)
    const engine::Vec4 box{100, 100, 100, 100};
    const Case cases[] = {
        {"the later sibling is on top",
         [&](auto& ui, auto& r) { AddButton(ui, r, "under", box); AddButton(ui, r, "over", box); },
         [&](auto& ui) { ui.Tap(1, centre); },
         {"over click"}},
        {"a child is on top of its parent, and its touch is its parent's",
         [&](auto& ui, auto& r) {
             // This trigger lies under the button but is not its parent, so its silence shows that
             // the touch climbs from the icon to the button and does not fall through to what is
             // behind.
             AddTrigger(ui, r, "back", {0, 0, 400, 400});
             Button& b = AddButton(ui, r, "horn", box);
             // The child's box is relative to the button: 25..75 inside it is 125..175 on screen,
             // so the touch at 150 lands on the icon first.
             ui.template Add<Image>("icon", {25, 25, 50, 50}, &b.gameObject());
         },
         [&](auto& ui) { ui.Tap(1, centre); },
         {"horn click"}},
        {"a canvas with a higher sort order is on top",
         [&](auto& ui, auto& r) {
             // The dialog is a second canvas with its own sort order, so the comparison is between
             // canvases and not between siblings.
             GameObject& top = ui.world.Object("Dialog");
             top.AddComponent<engine::Canvas>().sortOrder = 2;
             AddButton(ui, r, "below", box);
             AddButton(ui, r, "dialog", box, &top);
         },
         [&](auto& ui) { ui.Tap(1, centre); },
         {"dialog click"}},
        {"a greyed-out button takes no click and still blocks what is below",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "camera", {0, 0, 1280, 720}); AddButton(ui, r, "horn", box).interactable = false; },
         [&](auto& ui) { ui.Tap(1, centre); },
         {}},
        {"a switched-off button blocks too",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "camera", {0, 0, 1280, 720}); AddButton(ui, r, "horn", box).setEnabled(false); },
         [&](auto& ui) { ui.Tap(1, centre); },
         {}},
        {"a panel's background stops the touch",
         [&](auto& ui, auto& r) { AddButton(ui, r, "horn", box); ui.template Add<Image>("card", {0, 0, 600, 600}); },
         [&](auto& ui) { ui.Tap(1, centre); },
         {}},
        {"an image that is no raycast target lets it through",
         [&](auto& ui, auto& r) { AddButton(ui, r, "horn", box); ui.template Add<Image>("glass", {0, 0, 600, 600}).raycastTarget = false; },
         [&](auto& ui) { ui.Tap(1, centre); },
         {"horn click"}},
        {"a group that does not block lets it through; a group that is not interactable greys out",
         [&](auto& ui, auto& r) {
             // The horn lies under the hint's arrow, which would stop the tap like any image if
             // its group did not let pointers through.
             AddButton(ui, r, "horn", box);
             GameObject& hint = ui.Box("hint", {0, 0, 600, 600});
             hint.AddComponent<engine::PanelGroup>().blocksPointer = false;
             ui.template Add<Image>("arrow", {0, 0, 600, 600}, &hint);
             // This box covers the whole screen but holds no image itself, so it does not keep the
             // first tap from the horn. Only the shop button inside it inherits the greyed-out
             // state.
             GameObject& locked = ui.Box("locked", {0, 0, 1280, 720});
             locked.AddComponent<engine::PanelGroup>().interactable = false;
             AddButton(ui, r, "shop", {700, 100, 100, 100}, &locked);
         },
         [&](auto& ui) { ui.Tap(1, centre); ui.Tap(1, {750, 150}); },
         {"horn click"}},
        {"released over the button: a click; released off it: none",
         [&](auto& ui, auto& r) { AddButton(ui, r, "horn", box); },
         [&](auto& ui) {
             // Three presses: moved but still inside 100..200, released outside, and moved out and
             // back in. Only where the finger lifts counts, so the first and the third click.
             ui.Down(1, centre); ui.Move(1, {190, 190}); ui.Up(1);
             ui.Down(1, centre); ui.Move(1, {600, 600}); ui.Up(1);
             ui.Down(1, centre); ui.Move(1, {600, 600}); ui.Move(1, centre); ui.Up(1);
         },
         {"horn click", "horn click"}},
        {"a drag that leaves the wheel stays with it, and so does the up",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "wheel", box); AddButton(ui, r, "gas", {900, 100, 100, 100}); },
         [&](auto& ui) { ui.Down(1, centre); ui.Move(1, {500, 150}); ui.Move(1, {950, 150}); ui.Up(1); },
         {"wheel down", "wheel drag", "wheel drag", "wheel up", "wheel end drag"}},
        {"a touch without a move ends without an end of drag",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "pedal", box); },
         [&](auto& ui) { ui.Down(1, centre); ui.world.RunFrames(3); ui.Up(1); },
         {"pedal down", "pedal up"}},
        {"two thumbs: steering on the wheel while the other presses the horn",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "wheel", box); AddButton(ui, r, "horn", {900, 100, 100, 100}); },
         [&](auto& ui) {
             // The touches are interleaved on purpose: touch 2 goes down and up in the middle of
             // touch 1's drag, and neither may end or redirect the other.
             ui.Down(1, centre);
             ui.Down(2, {950, 150});
             ui.Move(1, {170, 150});
             ui.Up(2);
             ui.Move(1, {190, 150});
             ui.Up(1);
         },
         {"wheel down", "wheel drag", "horn click", "wheel drag", "wheel up", "wheel end drag"}},
        {"an event marked used does not reach the trigger below",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "camera", {0, 0, 1280, 720}); AddTrigger(ui, r, "hint", box, true); },
         [&](auto& ui) { ui.Down(1, centre); ui.Move(1, {170, 150}); ui.Up(1); },
         {"hint down", "hint drag", "hint up", "hint end drag"}},
        {"an event not marked used goes on to the trigger below",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "camera", {0, 0, 1280, 720}); AddTrigger(ui, r, "hint", box); },
         [&](auto& ui) { ui.Down(1, centre); ui.Up(1); },
         {"hint down", "camera down", "hint up", "camera up"}},
        {"a touch that began off the UI is not the UI's",
         [&](auto& ui, auto& r) { AddTrigger(ui, r, "wheel", box); },
         [&](auto& ui) { ui.Down(1, {600, 600}); ui.Move(1, centre); ui.Up(1); },
         {}},
    };
    // A new scene and an empty record for each case keep events of one case out of the next. The
    // comparison includes the order of the events.
    for (const Case& c : cases) {
        uitest::UiScene ui;
        Events record;
        c.build(ui, record);
        c.touch(ui);
        EXPECT_EQ(record, c.want) << c.what;
    }
}

// A held control must hear its touch end, or whatever its down started (a pedal's target)
// stays on with no finger down.
TEST(UiEvents, ATriggerThatGotTheDownHearsTheTouchEndWhateverBecameOfItMeanwhile) {
    struct Case {
        const char* what;
        // Runs between two moves of a held touch and changes the pedal or the panel around it.
        std::function<void(EventTrigger&, GameObject& panel)> meanwhile;
        bool vanish;   // the touch goes away without an up (input reset, focus lost)
    };
    const Case cases[] = {
        {"hidden", [](EventTrigger& t, GameObject&) { t.gameObject().SetActive(false); }, false},
        {"its panel hidden", [](EventTrigger&, GameObject& panel) { panel.SetActive(false); }, false},
        {"switched off", [](EventTrigger& t, GameObject&) { t.setEnabled(false); }, false},
        {"greyed out by its panel", [](EventTrigger&, GameObject& panel) { panel.GetComponent<engine::PanelGroup>()->interactable = false; }, false},
        {"hidden, and the touch vanishes", [](EventTrigger& t, GameObject&) { t.gameObject().SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        uitest::UiScene ui;
        Events record;
        GameObject& panel = ui.Box("Pedals", {0, 0, 600, 600});
        panel.AddComponent<engine::PanelGroup>();
        auto& pedal = ui.Add<Image>("gas", {100, 100, 100, 100}, &panel).gameObject().AddComponent<EventTrigger>();
        // Puts one recording handler on each of the four lists. The pairs hold pointers to the
        // lists, so push_back changes the pedal itself and not a copy. The first element spells
        // out std::pair to give the others their type.
        for (auto [list, what] : {std::pair{&pedal.onPointerDown, "down"}, {&pedal.onDrag, "drag"}, {&pedal.onPointerUp, "up"},
                                  {&pedal.onEndDrag, "end drag"}}) {
            list->push_back([&record, what](PointerEvent&) { record.push_back(what); });
        }
        ui.Down(1, {150, 150});
        ui.Move(1, {160, 150});
        c.meanwhile(pedal, panel);
        if (c.vanish) {
            // Resetting the input removes the touch without reporting an up; the frame after it
            // lets the UI notice that the touch is gone.
            engine::Input::Reset();
            ui.world.RunFrames(1);
        } else {
            ui.Move(1, {170, 150});   // no drag reaches a hidden or greyed-out pedal
            ui.Up(1);
        }
        // There is only one "drag", from the move before the change. A lifted finger then yields
        // an up and an end of drag; a vanished touch yields the up, which releases the pedal, but
        // no end of drag.
        const Events want = c.vanish ? Events{"down", "drag", "up"} : Events{"down", "drag", "up", "end drag"};
        EXPECT_EQ(record, want) << c.what;
    }
}

TEST(UiEvents, NoUpWithoutADownAndNoClickFromAButtonHiddenWhileHeld) {
    uitest::UiScene ui;
    Events record;
    GameObject& panel = ui.Box("Locked", {0, 0, 600, 600});
    auto& group = panel.AddComponent<engine::PanelGroup>();
    group.interactable = false;
    auto& pedal = ui.Add<Image>("gas", {100, 100, 100, 100}, &panel).gameObject().AddComponent<EventTrigger>();
    // Only the up is recorded, since the case is about an up that arrives without its down.
    pedal.onPointerUp.push_back([&](PointerEvent&) { record.push_back("gas up"); });
    ui.Down(1, {150, 150});
    group.interactable = true;   // unlocked under the finger: the up has no down to end
    ui.Up(1);
    EXPECT_EQ(record, Events{});

    // The horn hangs from the canvas and not from the panel, so the group's state has no part in
    // this half. The finger at (350, 150) is inside its 300..400 x 100..200.
    Button& horn = AddButton(ui, record, "horn", {300, 100, 100, 100});
    ui.Down(2, {350, 150});
    horn.gameObject().SetActive(false);
    ui.Up(2);   // lifted over where it was, while it is hidden
    horn.gameObject().SetActive(true);
    // One more frame with the horn visible again gives a late click the chance to show up in the
    // record.
    ui.world.RunFrames(1);
    EXPECT_EQ(record, Events{}) << "hidden while held: the press was let go";
    EXPECT_FALSE(horn.pressed());
}

TEST(UiEvents, PointerEventsCarryScreenPositionsAndFrameDeltas) {
    // At this size the canvas is scaled by 1.5, so canvas units and screen pixels differ and a
    // mix-up shows. The wheel covers 30..330 in canvas terms of 20..320 times 1.5, that is 30..480
    // on screen, and holds both touch points.
    uitest::UiScene ui(1920, 1080);
    std::vector<PointerEvent> seen;
    auto& wheel = ui.Add<Image>("Wheel", {20, 20, 300, 300}).gameObject().AddComponent<EventTrigger>();
    wheel.onDrag.push_back([&](PointerEvent& e) { seen.push_back(e); });
    ui.Down(7, {200, 200});
    ui.Move(7, {230, 190});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].touchId, 7);
    EXPECT_EQ(seen[0].position, Vec2(230, 190));
    // The delta is in screen pixels like the position: 230 - 200 and 190 - 200. Divided by the
    // canvas scale it would be 20 and about -6.7.
    EXPECT_EQ(seen[0].delta, Vec2(30, -10));
}

TEST(UiEvents, ATouchIsOverTheUiFromItsDownOnAControlUntilItIsGone) {
    uitest::UiScene ui;
    Events record;
    AddTrigger(ui, record, "wheel", {100, 100, 100, 100});
    EXPECT_FALSE(engine::UiEvents::IsPointerOverUi(1));
    ui.Down(1, {150, 150});
    // This touch starts on empty screen and is never lifted, so it is still down at the end of the
    // test.
    ui.Down(2, {600, 600});
    EXPECT_TRUE(engine::UiEvents::IsPointerOverUi(1));
    EXPECT_FALSE(engine::UiEvents::IsPointerOverUi(2)) << "the second touch is for the world";
    ui.Move(1, {900, 600});
    EXPECT_TRUE(engine::UiEvents::IsPointerOverUi(1)) << "dragged off the wheel, still the wheel's";
    ui.Up(1);
    EXPECT_TRUE(engine::UiEvents::IsPointerOverUi(1)) << "in the frame it ends";
    EXPECT_TRUE(engine::UiEvents::IsPointerOverUi());
    // The ended touch is forgotten one frame later. The query without an id then answers false
    // although touch 2 is still down, so it counts only touches that belong to the UI.
    ui.world.RunFrames(1);
    EXPECT_FALSE(engine::UiEvents::IsPointerOverUi(1));
    EXPECT_FALSE(engine::UiEvents::IsPointerOverUi());
}

// Asks in its own frame tick, which may come before the canvas's.
class CameraDrag : public engine::Behaviour {
public:
    std::vector<bool> answers;
protected:
    void OnFrame() override {
        // Records one answer for each frame in which the touch exists, including the frame it ends
        // in. The frame before the touch therefore adds none, and a down frame and an up frame
        // give two.
        if (engine::Input::touch(1)) answers.push_back(engine::UiEvents::IsPointerOverUi(1));
    }
};

TEST(UiEvents, AQueryEarlierInTheFrameThanTheCanvasSeesThisFramesTouches) {
    // Order of creation matters here: the query runs before the canvas has had its own tick, so
    // the answer can be right only if the query itself brings the routing up to date.
    test::World world;   // the asker ticks before the canvas made after it
    auto& camera = world.Add<CameraDrag>("Camera");
    GameObject& canvasObject = world.Object("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    GameObject& horn = world.Object("Horn", {}, &canvasObject.transform());
    horn.AddComponent<Image>();
    // Counts clicks to catch the opposite mistake: if the query and the canvas's tick both routed
    // the same touches, the button could click twice.
    int clicks = 0;
    horn.AddComponent<Button>().onClick.push_back([&] { ++clicks; });
    horn.GetComponent<engine::UiRect>()->sizeDelta = {200, 200};   // centred: 540..740 x 260..460
    world.RunFrames(1);
    engine::Input::TouchDown(1, {640, 360});
    world.RunFrames(1);
    engine::Input::TouchUp(1);
    world.RunFrames(1);
    EXPECT_EQ(camera.answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(clicks, 1) << "routed once a frame: one click";
}

// What a slider or trigger bound in the scene calls.
class Mixer : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    static void Reflect(engine::Reflector<Mixer>& r) {
        // Bindings name an operation as type, dot and this string, as in "Mixer.Volume".
        r.operation("Volume", &Mixer::Volume);
        r.operation("Level", &Mixer::Level);
        r.operation("Gas", &Mixer::Gas);
    }
    // std::to_string writes a float with six decimals, so the expected strings read "Volume
    // 0.500000".
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    // Takes an int where the slider's value is a float, so the binding has to convert: 3.0 arrives
    // as "Level 3".
    void Level(int v) { calls.push_back("Level " + std::to_string(v)); }
    void Gas(bool down) { calls.push_back(down ? "Gas down" : "Gas up"); }
};
// Makes the type known by its name, which both the scene file's "Mixer" component and the bindings
// depend on.
ENGINE_REGISTER_TYPE(Mixer)

TEST(Slider, DraggingSetsTheValueUnderTheFingerAlongItsDirection) {
    // The expected value is the finger's share of the slider's length times 10. At x = 200 that
    // share is (200 - 100) / 400 = 0.25, giving 2.5 from the left and 7.5 from the right. With
    // whole numbers, x = 236 gives 3.4 and rounds to 3. Beyond the ends the value stops at 0 or
    // 10, and movement across the direction is ignored.
    struct Case {
        engine::SliderDirection direction;
        bool wholeNumbers;
        Vec2 dragTo;
        float want;
    };
    // The slider spans 100..500 x 100..300 on screen, values 0..10.
    const Case cases[] = {
        {engine::SliderDirection::LeftToRight, false, {300, 150}, 5.0f},
        {engine::SliderDirection::LeftToRight, false, {200, 900}, 2.5f},
        {engine::SliderDirection::RightToLeft, false, {200, 150}, 7.5f},
        {engine::SliderDirection::BottomToTop, false, {120, 250}, 7.5f},
        {engine::SliderDirection::TopToBottom, false, {120, 250}, 2.5f},
        {engine::SliderDirection::LeftToRight, true, {236, 150}, 3.0f},
        {engine::SliderDirection::LeftToRight, false, {900, 150}, 10.0f},
        {engine::SliderDirection::LeftToRight, false, {-50, 150}, 0.0f},
    };
    for (const Case& c : cases) {
        uitest::UiScene ui;
        auto& slider = ui.Add<Image>("Volume", {100, 100, 400, 200}).gameObject().AddComponent<engine::Slider>();
        slider.maxValue = 10;
        slider.direction = c.direction;
        slider.wholeNumbers = c.wholeNumbers;
        std::vector<float> heard;
        slider.valueChangedListeners.push_back([&](float v) { heard.push_back(v); });
        // Pressing near the corner may already report a value, so only the last one heard is
        // compared. From the left, x = 110 stands for 0.25, which makes the later drag to 0 a real
        // change.
        ui.Down(1, {110, 110});
        ui.Move(1, c.dragTo);
        const std::string what = std::to_string(static_cast<int>(c.direction)) + " to " + std::to_string(c.dragTo.x);
        EXPECT_FLOAT_EQ(slider.value(), c.want) << what;
        ASSERT_FALSE(heard.empty()) << what;
        EXPECT_FLOAT_EQ(heard.back(), c.want) << what;
        ui.Up(1);
    }
}

TEST(Slider, TheBindingGetsTheValueAndTheFillAndHandleFollowIt) {
    uitest::UiScene ui;
    GameObject& manager = ui.world.Object("MusicPlayer");
    auto& mixer = manager.AddComponent<Mixer>();
    auto& slider = ui.Add<Image>("Volume", {100, 100, 400, 50}).gameObject().AddComponent<engine::Slider>();
    engine::UiRect& fill = *ui.Box("Fill", {0, 0, 0, 0}, &slider.gameObject()).GetComponent<engine::UiRect>();
    // Stretched with no margins, the fill's edges follow from its anchors alone, so its right edge
    // shows the value directly.
    fill.Stretch();
    engine::UiRect& handle = *ui.Box("Handle", {0, 0, 0, 0}, &slider.gameObject()).GetComponent<engine::UiRect>();
    handle.anchorMin = handle.anchorMax = {0, 0.5f};
    handle.pivot = {0.5f, 0.5f};
    handle.sizeDelta = {40, 60};
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.target = &manager;
    slider.onValueChanged = "Mixer.Volume";

    // x = 300 is halfway along 100..500, so the value is 0.5 of the default range, and both the
    // fill's edge and the handle's centre land on 300.
    ui.Tap(1, {300, 125});
    EXPECT_EQ(mixer.calls, std::vector<std::string>{"Volume 0.500000"});
    EXPECT_FLOAT_EQ(fill.WorldRect().max.x, 300.0f);
    EXPECT_FLOAT_EQ(handle.WorldRect().center().x, 300.0f);

    // With a maximum of 4, a tap at x = 400 is three quarters of the way and gives 3.
    slider.wholeNumbers = true;
    slider.maxValue = 4;
    slider.onValueChanged = "Mixer.Level";
    mixer.calls.clear();
    ui.Tap(1, {400, 125});
    EXPECT_EQ(mixer.calls, std::vector<std::string>{"Level 3"});
    // The fill still has to follow a quiet change: 1 of 4 is a quarter of 400, so its edge is at
    // 100 + 100 = 200.
    slider.SetValueWithoutNotify(1);
    EXPECT_EQ(mixer.calls.size(), 1u) << "a quiet change calls nobody";
    EXPECT_FLOAT_EQ(fill.WorldRect().max.x, 200.0f);

    slider.interactable = false;
    // On an interactable slider this tap would give 3.8, rounded to 4, so a value still at 1
    // proves that it was ignored.
    ui.Tap(1, {480, 125});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "a greyed-out slider does not move";
}

TEST(UiScene, ControlsReadFromASceneFileCallTheirBindings) {
    test::World world;
    using J = nlohmann::json;
    // Anchors and pivot at zero make x and y the lower left corner in canvas units. In these
    // braces nlohmann::json turns a list of pairs that start with a string into an object, and a
    // list of numbers into an array.
    auto rect = [](int x, int y, int w, int h) {
        return J{{"type", "UiRect"},
                 {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"sizeDelta", {w, h}},
                             {"anchoredPosition", {x, y}}}}};
    };
    // Objects refer to each other by id: "parent" 2 hangs a control under the canvas and "ref" 1
    // points a target at the mixer's object. The pedal's two entries call the same operation with
    // a different argument, given as text and converted to bool.
    world.WriteScene("Play", {{"format", 1},
                              {"objects",
                               {{{"id", 1}, {"name", "MusicPlayer"}, {"components", {{{"type", "Mixer"}}}}},
                                {{"id", 2}, {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}},
                                {{"id", 3},
                                 {"name", "Gas"},
                                 {"parent", 2},
                                 {"components",
                                  {rect(1100, 20, 120, 160),
                                   {{"type", "Image"}},
                                   {{"type", "EventTrigger"},
                                    {"fields",
                                     {{"entries",
                                       {{{"event", 0}, {"target", {{"ref", 1}}}, {"operation", "Mixer.Gas"}, {"argument", "true"}},
                                        {{"event", 3}, {"target", {{"ref", 1}}}, {"operation", "Mixer.Gas"}, {"argument", "false"}}}}}}}}}},
                                {{"id", 4},
                                 {"name", "Volume"},
                                 {"parent", 2},
                                 {"components",
                                  {rect(100, 600, 400, 60),
                                   {{"type", "Image"}},
                                   {{"type", "Slider"},
                                    {"fields", {{"target", {{"ref", 1}}}, {"onValueChanged", "Mixer.Volume"}, {"maxValue", 2.0}}}}}}}}}});
    ASSERT_TRUE(engine::SceneManager::LoadScene("Play"));
    world.RunFrames(1);
    GameObject* player = engine::FindByName("MusicPlayer");
    ASSERT_NE(player, nullptr);
    // Inside the pedal's 1100..1220 x 20..180.
    engine::Input::TouchDown(1, {1150, 100});
    world.RunFrames(1);
    // The second finger presses the slider while the first still holds the pedal. x = 400 is three
    // quarters of 100..500, and with a maximum of 2 that makes 1.5.
    engine::Input::TouchDown(2, {400, 630});
    world.RunFrames(1);
    engine::Input::TouchUp(1);
    world.RunFrames(1);
    EXPECT_EQ(player->GetComponent<Mixer>()->calls, (std::vector<std::string>{"Gas down", "Volume 1.500000", "Gas up"}));
}

}  // namespace
