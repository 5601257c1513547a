// The world builder's widgets worked by a finger: when each kind of key calls its operation,
// and which of them let a touch through to what lies below.
#include "content/common/UiKit.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec2;
namespace ui = world::ui;

namespace {

// What the keys call.
class KeyProbe : public engine::Behaviour {
public:
    // Calls are kept in the order they arrive, so comparing the whole list checks order and count
    // as well as which operation ran.
    std::vector<std::string> calls;

    // The keys name their operation as text, such as "KeyProbe.Tap": the type's name, a dot, then
    // a name given here. Renaming an operation means changing the strings in the tests too.
    static void Reflect(engine::Reflector<KeyProbe>& r) {
        r.operation("Tap", &KeyProbe::Tap);
        r.operation("Untap", &KeyProbe::Untap);
        r.operation("Steer", &KeyProbe::Steer);
    }

    void Tap() { calls.push_back("Tap"); }
    void Untap() { calls.push_back("Untap"); }
    // The cast keeps the text short, "Steer -1" rather than "Steer -1.000000". It also drops any
    // fraction, so arguments used here should be whole numbers.
    void Steer(float v) { calls.push_back("Steer " + std::to_string(static_cast<int>(v))); }
};
ENGINE_REGISTER_TYPE(KeyProbe)

Vec2 Centre(const GameObject& o) { return o.GetComponent<engine::UiRect>()->WorldRect().center(); }

using Calls = std::vector<std::string>;

TEST(UiKit, EachKeyCallsItsOperationWhenItsKindOfKeyShould) {
    using Make = std::function<GameObject&(GameObject& canvas, GameObject* probe)>;
    struct Case {
        const char* what;
        Make make;
        // Both lists count from the start of the case, as nothing clears the probe between touch
        // and lift. The held key therefore expects "Steer -1" again in afterLift, followed by
        // "Steer 0".
        Calls whilePressed, afterLift;
    };
    const Vec2 corner{100, 100}, size{120, 120};
    const Case cases[] = {
        {"a key clicks when the finger lifts",
         [&](GameObject& c, GameObject* p) -> GameObject& {
             return ui::KeyButton("Key", c, corner, size, nullptr, "Tap", 20, p, "KeyProbe.Tap");
         },
         {}, {"Tap"}},
        {"a key passes its argument",
         [&](GameObject& c, GameObject* p) -> GameObject& {
             return ui::KeyButton("Key", c, corner, size, nullptr, "", 20, p, "KeyProbe.Steer", "2");
         },
         {}, {"Steer 2"}},
        {"a held key sends its down value on the touch and its up value on the lift",
         [&](GameObject& c, GameObject* p) -> GameObject& {
             return ui::HoldButton("Pedal", c, corner, size, nullptr, "GAS", 28, p, "KeyProbe.Steer", "-1", "0");
         },
         {"Steer -1"}, {"Steer -1", "Steer 0"}},
        {"a touch key acts on the touch",
         [&](GameObject& c, GameObject* p) -> GameObject& {
             return ui::TouchKey("Horn", c, corner, nullptr, p, "KeyProbe.Tap");
         },
         {"Tap"}, {"Tap"}},
        {"a touch key with an up operation acts again on the lift",
         [&](GameObject& c, GameObject* p) -> GameObject& {
             return ui::TouchKey("Beam", c, corner, nullptr, p, "KeyProbe.Tap", "KeyProbe.Untap");
         },
         {"Tap"}, {"Tap", "Untap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case gives a probe with no calls yet and a canvas holding just the one
        // key.
        test::World world;
        auto& probe = world.Add<KeyProbe>("Probe");
        GameObject& canvas = world.Object("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& key = c.make(canvas, &probe.gameObject());
        world.RunFrames(1);

        // Touch and lift go into separate frames, so a call made on the touch can be told from one
        // made on the lift.
        engine::Input::TouchDown(1, Centre(key));
        world.RunFrames(1);
        EXPECT_EQ(probe.calls, c.whilePressed);
        engine::Input::TouchUp(1);
        world.RunFrames(1);
        EXPECT_EQ(probe.calls, c.afterLift);
    }
}

// A card shown over the HUD keeps its keys from the finger, even beside the card itself; a
// warning only shows and lets the touch through to the key it lies over.
TEST(UiKit, CardsHoldBackTheKeysBelowAndWarningsLetTouchesThrough) {
    test::World world;
    auto& probe = world.Add<KeyProbe>("Probe");
    GameObject& hud = world.Object("HUD");
    hud.AddComponent<engine::Canvas>().sortOrder = 0;
    GameObject* target = &probe.gameObject();
    // The two keys leave different records, "Tap" for this one and "Steer 5" for the middle one,
    // so the list tells which key was reached.
    GameObject& corner = ui::KeyButton("Corner", hud, {20, 20}, {120, 120}, nullptr, "", 20, target, "KeyProbe.Tap");
    GameObject& middle =
        ui::KeyButton("Middle", hud, {560, 300}, {160, 120}, nullptr, "", 20, target, "KeyProbe.Steer", "5");
    GameObject& warning = ui::Warning("Warning", hud, {540, 320}, {200, 60}, "Rem tangan masih aktif");
    GameObject& dialogs = world.Object("Dialogs");
    dialogs.AddComponent<engine::Canvas>().sortOrder = 5;
    GameObject* card = nullptr;
    // The returned object is the dimmed backdrop, and the card comes back through the last
    // argument as its child. Switching the backdrop on or off thus shows or hides both.
    GameObject& dim = ui::Card("Panel", dialogs, {400, 300}, "Judul", "Isi", card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(&card->transform().parent()->gameObject(), &dim);
    world.RunFrames(1);
    EXPECT_FALSE(dim.activeSelf()) << "a card waits for its system to show it";
    EXPECT_FALSE(warning.activeSelf());

    // Clears the record first and returns a copy of it, so each result covers one tap alone.
    const auto tap = [&](const GameObject& on) {
        probe.calls.clear();
        engine::Input::TouchDown(1, Centre(on));
        world.RunFrames(1);
        engine::Input::TouchUp(1);
        world.RunFrames(1);
        return probe.calls;
    };
    // The backdrop is still inactive here, so the warning is the only thing over the middle key.
    warning.SetActive(true);
    EXPECT_EQ(tap(warning), Calls{"Steer 5"}) << "the warning took the touch meant for the key below";
    dim.SetActive(true);
    EXPECT_EQ(tap(corner), Calls{}) << "the dimmed screen let a touch through to a key";
    EXPECT_EQ(tap(middle), Calls{});
    // With the backdrop hidden the same key answers again, which shows that the empty results
    // above came from the backdrop and not from a key that never worked.
    dim.SetActive(false);
    EXPECT_EQ(tap(corner), Calls{"Tap"});
}

}  // namespace
