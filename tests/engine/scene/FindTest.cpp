// Finding objects by tag, name and component type, and components up and down a hierarchy.
// Managers find the player by tag and every signal by type at start; templates held by
// Resources must never turn up in those searches.
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

// Test component with one reflected field. Registering it under its type name is what lets the
// template test further down ask for it as "FindMarker" in JSON.
class FindMarker : public engine::Behaviour {
public:
    int value = 0;
    static void Reflect(engine::Reflector<FindMarker>& r) { r.field("value", &FindMarker::value); }
};
ENGINE_REGISTER_TYPE(FindMarker)

class FindOther : public engine::Component {};
// A second registered type with no fields, used to show that searches filter by type. It needs no
// Reflect function.
ENGINE_REGISTER_TYPE(FindOther)

GameObject& Tagged(test::World& world, const char* name, const char* tag, bool active = true) {
    // No parent is given, so the object is a root and its active state depends on its own flag
    // alone.
    GameObject& o = world.Object(name);
    o.setTag(tag);
    o.SetActive(active);
    return o;
}

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    // A null entry becomes "<null>", so a bad search result fails as a readable list mismatch
    // instead of crashing the test.
    for (GameObject* o : objects) out.push_back(o ? o->name() : "<null>");
    return out;
}

TEST(Find, ByTagTakesTheFirstActiveInCreationOrder) {
    test::World world;
    // Created first with the right tag but inactive: a search that ignored the active state would
    // return this one instead of First.
    Tagged(world, "Sleeping", "Player", false);
    GameObject& first = Tagged(world, "First", "Player");
    GameObject& second = Tagged(world, "Second", "Player");
    Tagged(world, "Bus", "Traffic");
    GameObject& parent = Tagged(world, "Parked", "Untagged", false);
    // Hidden's own flag stays on; only its parent is off. It must be left out until
    // line-of-parents activity, not just its own flag, makes it active.
    GameObject& hidden = world.Object("Hidden", {}, &parent.transform());
    hidden.setTag("Player");

    EXPECT_EQ(engine::FindWithTag("Player"), &first);
    EXPECT_EQ(Names(engine::FindAllWithTag("Player")), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(engine::FindWithTag("Nobody"), nullptr);
    EXPECT_TRUE(engine::FindAllWithTag("Nobody").empty());

    first.SetActive(false);
    EXPECT_EQ(engine::FindWithTag("Player"), &second);
    // Switching the parent on is enough to bring Hidden into the results, and it comes last
    // because it was created after Second.
    parent.SetActive(true);
    EXPECT_EQ(Names(engine::FindAllWithTag("Player")), (std::vector<std::string>{"Second", "Hidden"}));
    // DestroyNow takes effect at once: the next search already skips Second, with no frame run in
    // between.
    engine::DestroyNow(&second);
    EXPECT_EQ(engine::FindWithTag("Player"), &hidden);
}

TEST(Find, ByNameFindsActiveObjectsAtAnyDepth) {
    test::World world;
    GameObject& car = world.Object("Car");
    GameObject& seat = world.Object("Seat", {}, &car.transform());
    GameObject& spare = world.Object("Spare", {}, &car.transform());
    spare.SetActive(false);
    // A root with the same name, created after the nested Seat. The nested one is still returned
    // first, so roots get no preference.
    GameObject& seat2 = world.Object("Seat");

    EXPECT_EQ(engine::FindByName("Seat"), &seat);
    EXPECT_EQ(engine::FindByName("Spare"), nullptr);
    EXPECT_EQ(engine::FindByName("Boot"), nullptr);
    // Seat is hidden through its parent, so the search moves on to the second Seat.
    car.SetActive(false);
    EXPECT_EQ(engine::FindByName("Seat"), &seat2);
    engine::Destroy(&seat2);
    // Destroy, unlike DestroyNow, is given a frame to finish before the result is checked.
    world.RunFrames(1);
    EXPECT_EQ(engine::FindByName("Seat"), nullptr);
}

TEST(Find, ObjectsOfTypeActiveOnlyOrIncludingInactive) {
    test::World world;
    FindMarker& a = world.Add<FindMarker>("A");
    GameObject& off = world.Object("Off");
    // Switched off before the component is added, so this also covers a component that joins an
    // already inactive object.
    off.SetActive(false);
    FindMarker& b = off.AddComponent<FindMarker>();
    GameObject& under = world.Object("Under", {}, &off.transform());
    FindMarker& c = under.AddComponent<FindMarker>();
    FindMarker& d = world.Add<FindMarker>("D");
    world.Add<FindOther>("E");

    EXPECT_EQ(engine::FindObjectsOfType<FindMarker>(), (std::vector<FindMarker*>{&a, &d}));
    // Inactive matches keep their place in creation order, b and c between a and d, rather than
    // being appended after the active ones.
    EXPECT_EQ(engine::FindObjectsOfType<FindMarker>(true), (std::vector<FindMarker*>{&a, &b, &c, &d}));
    EXPECT_EQ(engine::FindObjectOfType<FindMarker>(), &a);
    a.gameObject().SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<FindMarker>(), &d);
    EXPECT_EQ(engine::FindObjectOfType<FindMarker>(true), &a);
    EXPECT_EQ(engine::FindObjectsOfType<FindOther>().size(), 1u);
}

TEST(Find, TemplatesAndTheirChildrenAreNeverFound) {
    test::World world;
    // Three levels linked by parent ids: Bus, Wheel, Hub. Two carry the tag and FindMarker; Hub
    // alone carries FindOther, so each search has something it could wrongly find.
    const nlohmann::json bus = {
        {"objects",
         {{{"id", 1}, {"name", "Bus"}, {"tag", "Traffic"}, {"components", {{{"type", "FindMarker"}}}}},
          {{"id", 2}, {"name", "Wheel"}, {"parent", 1}, {"tag", "Traffic"}, {"components", {{{"type", "FindMarker"}}}}},
          {{"id", 3}, {"name", "Hub"}, {"parent", 2}, {"components", {{{"type", "FindOther"}}}}}}}};
    world.WriteTemplate("Traffic/Bus", bus);
    GameObject* templ = engine::Resources::LoadTemplate("Traffic/Bus");
    ASSERT_NE(templ, nullptr);
    // Proves the children were really built; without them the empty results below would prove
    // nothing about nested objects.
    ASSERT_NE(templ->transform().Find("Wheel/Hub"), nullptr);

    EXPECT_EQ(engine::FindWithTag("Traffic"), nullptr);
    EXPECT_TRUE(engine::FindAllWithTag("Traffic").empty());
    EXPECT_EQ(engine::FindByName("Wheel"), nullptr);
    // Passing true includes inactive objects, so an empty result cannot be put down to the
    // template merely being inactive.
    EXPECT_TRUE(engine::FindObjectsOfType<FindMarker>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<FindOther>(true).empty());
    EXPECT_EQ(engine::FindObjectOfType<FindOther>(true), nullptr);
    for (GameObject* o : engine::AllObjects()) {
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->isTemplate()) << o->name();
    }

    // A copy is an ordinary object and is found.
    GameObject& copy = engine::Instantiate(*templ);
    EXPECT_EQ(Names(engine::FindAllWithTag("Traffic")), (std::vector<std::string>{"Bus", "Wheel"}));
    // Two markers, not four: the copy's pair is found while the template's own pair stays out.
    EXPECT_EQ(engine::FindObjectsOfType<FindMarker>(true).size(), 2u);
    // Hub is reached through the copy, so the pointer comparison shows that the match belongs to
    // the copy and not to the template.
    GameObject& hub = copy.transform().Find("Wheel/Hub")->gameObject();
    EXPECT_EQ(engine::FindObjectOfType<FindOther>(true), hub.GetComponent<FindOther>());
}

TEST(Find, AllObjectsHoldsOnlyLiveObjectsInCreationOrder) {
    test::World world;
    world.Object("A");
    GameObject& b = world.Object("B");
    world.Object("C");
    // Removing the middle object must leave neither a null gap nor a changed order.
    engine::DestroyNow(&b);
    EXPECT_EQ(Names(engine::AllObjects()), (std::vector<std::string>{"A", "C"}));
}

TEST(Find, ComponentsInChildrenAndInParent) {
    test::World world;
    GameObject& car = world.Object("Car");
    GameObject& body = world.Object("Body", {}, &car.transform());
    GameObject& door = world.Object("Door", {}, &body.transform());
    // Boot is one level down and Door two, but Body comes before Boot. Depth first therefore meets
    // Door's marker first, where breadth first would meet Boot's.
    GameObject& boot = world.Object("Boot", {}, &car.transform());
    FindMarker& doorMarker = door.AddComponent<FindMarker>();
    FindMarker& bootMarker = boot.AddComponent<FindMarker>();
    FindOther& carOther = car.AddComponent<FindOther>();

    // Depth first, in child order, the object itself first.
    EXPECT_EQ(car.GetComponentInChildren<FindMarker>(), &doorMarker);
    EXPECT_EQ(car.GetComponentsInChildren<FindMarker>(), (std::vector<FindMarker*>{&doorMarker, &bootMarker}));
    EXPECT_EQ(door.GetComponentInChildren<FindMarker>(), &doorMarker);
    // The search climbs two levels, from Door past Body to Car.
    EXPECT_EQ(door.GetComponentInParent<FindOther>(), &carOther);
    EXPECT_EQ(doorMarker.GetComponentInParent<FindOther>(), &carOther);
    // Searching upwards never looks down: Car's markers are all on its descendants, so nothing is
    // found.
    EXPECT_EQ(car.GetComponentInParent<FindMarker>(), nullptr);
    EXPECT_EQ(boot.GetComponentInChildren<FindOther>(), nullptr);

    // This hides Door too, though its own flag is on; passing true still reaches it.
    body.SetActive(false);
    EXPECT_EQ(car.GetComponentInChildren<FindMarker>(), &bootMarker);
    EXPECT_EQ(car.GetComponentInChildren<FindMarker>(true), &doorMarker);
    EXPECT_EQ(car.GetComponentsInChildren<FindMarker>(), (std::vector<FindMarker*>{&bootMarker}));
    EXPECT_EQ(car.GetComponentsInChildren<FindMarker>(true).size(), 2u);

    // Only the component is destroyed; Boot itself lives on and is queried below. Door's marker
    // still exists, but under the inactive Body, so the default search finds nothing.
    engine::DestroyNow(&bootMarker);
    EXPECT_EQ(car.GetComponentInChildren<FindMarker>(), nullptr);
    EXPECT_EQ(boot.GetComponent<FindMarker>(), nullptr);
}

// Show switches a live object and skips an empty or destroyed reference.
TEST(ShowTest, SwitchesALiveObjectAndSkipsAnEmptyOrDestroyedOne) {
    test::World world;
    GameObject& panel = world.Object("Panel");
    engine::Show(&panel, false);
    EXPECT_FALSE(panel.activeSelf());
    engine::Show(&panel, true);
    EXPECT_TRUE(panel.activeSelf());

    engine::Show(nullptr, true);   // nothing to show: no crash
    GameObject* gone = &world.Object("Gone");
    // The pointer keeps its old non-null address after this, so a null check alone would not
    // recognise the object as gone.
    engine::DestroyNow(gone);
    engine::Show(gone, false);   // a dangling reference is not touched
}

}  // namespace
