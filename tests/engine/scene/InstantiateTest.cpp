// Copying hierarchies: traffic cars, passengers and markers are all copies of templates, and
// their inner references (a wheel's car body, a passenger's seat) must point into the copy.
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

// Exercises engine::Instantiate on a small hierarchy and on a template loaded from JSON. CloneNode
// holds references in several shapes, alone, in containers and inside this nested struct, so one
// copy shows how each shape is carried over. The rule under test is that a reference to something
// inside the copied hierarchy is redirected to its copy, while a reference to something outside
// keeps its target. CloneNode's hooks also record what they saw, which shows whether the fields
// were filled in before OnCreate ran.
struct CloneLink {
    GameObject* target = nullptr;
    float weight = 0;
    static void Reflect(engine::Reflector<CloneLink>& r) {
        r.field("target", &CloneLink::target);
        r.field("weight", &CloneLink::weight);
    }
};

class CloneNode : public engine::Behaviour {
public:
    // The fields from here to links are the reflected ones, the part of the component that
    // Instantiate is expected to carry over.
    int number = 0;
    std::string label;
    Vec3 offset{0};
    GameObject* object = nullptr;
    Transform* place = nullptr;
    CloneNode* node = nullptr;
    std::vector<GameObject*> objects;
    std::array<CloneNode*, 2> pair{};
    CloneLink link;
    std::vector<CloneLink> links;

    // What the hooks saw, to show the copy was complete before they ran.
    int createdWithNumber = -1;
    bool nodeWasInsideAtCreate = false;
    int creates = 0, enables = 0;

    // The hook counters are left out on purpose of the test: a copy starts them from their
    // initialisers, so a count of 1 on a copy means its own hook ran once, whatever the original
    // had counted.
    static void Reflect(engine::Reflector<CloneNode>& r) {
        r.field("number", &CloneNode::number);
        r.field("label", &CloneNode::label);
        r.field("offset", &CloneNode::offset);
        r.field("object", &CloneNode::object);
        r.field("place", &CloneNode::place);
        r.field("node", &CloneNode::node);
        r.field("objects", &CloneNode::objects);
        r.field("pair", &CloneNode::pair);
        r.field("link", &CloneNode::link);
        r.field("links", &CloneNode::links);
    }

protected:
    void OnCreate() override {
        ++creates;
        createdWithNumber = number;
        // Compares against the root of this component's own hierarchy. If references were
        // redirected only after OnCreate, a copy's node would still point into the original tree
        // and this would be false.
        nodeWasInsideAtCreate = node && node->transform().IsChildOf(transform().root());
    }
    void OnEnable() override { ++enables; }
};
ENGINE_REGISTER_TYPE(CloneNode)

// Root -> Mid -> Leaf, plus an inactive Spare under Root, and an Outside object that the
// hierarchy refers to without containing it.
class InstantiateTree : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the references
    // below are all obtained through this world or through objects made in it.
    test::World world;
    GameObject& outside = world.Object("Outside");
    GameObject& root = world.Object("Root", {1, 2, 3});
    GameObject& mid = world.Object("Mid", {0, 1, 0}, &root.transform());
    GameObject& leaf = world.Object("Leaf", {0, 0, 2}, &mid.transform());
    GameObject& spare = world.Object("Spare", {5, 0, 0}, &root.transform());
    CloneNode& rootNode = root.AddComponent<CloneNode>();
    CloneNode& leafNode = leaf.AddComponent<CloneNode>();
    // Added while Spare is still active, so the original gets its creation hook here; SetUp
    // switches the object off later. The copy's counter therefore says something only about the
    // copy.
    CloneNode& spareNode = spare.AddComponent<CloneNode>();
    CloneNode& outsideNode = outside.AddComponent<CloneNode>();

    void SetUp() override {
        root.setTag("Traffic");
        root.setLayer(9);
        mid.setTag("Body");
        leaf.setLayer(3);
        root.transform().setLocalRotation(engine::AngleAxis(90, engine::Axis::Up));
        mid.transform().setLocalScale({1, 2, 3});
        // Comes after the components are added, so it deactivates an already created component
        // instead of delaying its creation.
        spare.SetActive(false);

        rootNode.number = 7;
        rootNode.label = "bus";
        rootNode.offset = {0.5f, 0, -1};
        rootNode.object = &leaf;
        rootNode.place = &mid.transform();
        rootNode.node = &leafNode;
        // Covers four kinds of entry in one list: an inner object, an outer one, a null and the
        // root itself.
        rootNode.objects = {&mid, &outside, nullptr, &root};
        rootNode.pair = {&leafNode, &outsideNode};
        rootNode.link = {&leaf, 0.25f};
        rootNode.links = {{&mid, 1.0f}, {&outside, 2.0f}};
        leafNode.number = 3;
        // Closes a cycle, as rootNode.node already points at leafNode. Whichever component is
        // copied first, its target's copy has to be found as well.
        leafNode.node = &rootNode;
        // Turns off the component only. The Leaf object stays active, unlike Spare, where the
        // object is off and the component is on.
        leafNode.setEnabled(false);
    }
};

TEST_F(InstantiateTree, CopiesTheWholeHierarchyWithItsPlacementAndFlags) {
    GameObject& copy = engine::Instantiate(root);
    ASSERT_NE(&copy, &root);
    Transform* cMid = copy.transform().Find("Mid");
    ASSERT_NE(cMid, nullptr);
    Transform* cLeaf = cMid->Find("Leaf");
    ASSERT_NE(cLeaf, nullptr);
    Transform* cSpare = copy.transform().Find("Spare");
    ASSERT_NE(cSpare, nullptr);
    // Only direct children count, so Leaf, which sits under Mid, isn't among the two.
    EXPECT_EQ(copy.transform().childCount(), 2);
    EXPECT_EQ(copy.transform().GetChild(0), cMid);
    EXPECT_EQ(copy.transform().GetChild(1), cSpare);

    struct Pair {
        const GameObject* original;
        const GameObject* copy;
    };
    const Pair pairs[] = {{&root, &copy}, {&mid, &cMid->gameObject()}, {&leaf, &cLeaf->gameObject()},
                          {&spare, &cSpare->gameObject()}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.original->name());
        EXPECT_EQ(p.copy->name(), p.original->name());
        EXPECT_EQ(p.copy->tag(), p.original->tag());
        EXPECT_EQ(p.copy->layer(), p.original->layer());
        EXPECT_EQ(p.copy->activeSelf(), p.original->activeSelf());
        // Can be compared directly because both trees stand at the top level, so no outer parent
        // changes the result.
        EXPECT_EQ(p.copy->activeInHierarchy(), p.original->activeInHierarchy());
        EXPECT_EQ(p.copy->transform().localPosition(), p.original->transform().localPosition());
        EXPECT_EQ(p.copy->transform().localScale(), p.original->transform().localScale());
        // Rotations are compared by the angle between them with a small tolerance, so rounding
        // doesn't fail the test.
        EXPECT_LT(engine::Angle(p.copy->transform().localRotation(), p.original->transform().localRotation()), 0.01f);
        EXPECT_EQ(p.copy->components().size(), p.original->components().size());
    }
    EXPECT_EQ(copy.transform().parent(), nullptr);
    EXPECT_EQ(copy.scene(), root.scene());
    EXPECT_FALSE(cSpare->gameObject().activeInHierarchy());
}

TEST_F(InstantiateTree, CopiesFieldsAndPointsInnerReferencesAtTheCopies) {
    GameObject& copy = engine::Instantiate(root);
    GameObject& cMid = copy.transform().Find("Mid")->gameObject();
    GameObject& cLeaf = copy.transform().Find("Mid/Leaf")->gameObject();
    CloneNode* c = copy.GetComponent<CloneNode>();
    CloneNode* cLeafNode = cLeaf.GetComponent<CloneNode>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(cLeafNode, nullptr);
    ASSERT_NE(c, &rootNode);

    EXPECT_EQ(c->number, 7);
    EXPECT_EQ(c->label, "bus");
    EXPECT_EQ(c->offset, Vec3(0.5f, 0, -1));
    EXPECT_EQ(c->object, &cLeaf);
    EXPECT_EQ(c->place, &cMid.transform());
    EXPECT_EQ(c->node, cLeafNode);
    // The order, the length and the null entry all survive: mid becomes its copy, outside is kept,
    // and root becomes the new root.
    EXPECT_EQ(c->objects, (std::vector<GameObject*>{&cMid, &outside, nullptr, &copy}));
    EXPECT_EQ(c->pair[0], cLeafNode);
    EXPECT_EQ(c->pair[1], &outsideNode);   // outside the copied hierarchy: kept
    EXPECT_EQ(c->link.target, &cLeaf);
    EXPECT_EQ(c->link.weight, 0.25f);
    ASSERT_EQ(c->links.size(), 2u);
    EXPECT_EQ(c->links[0].target, &cMid);
    EXPECT_EQ(c->links[1].target, &outside);
    EXPECT_EQ(c->links[1].weight, 2.0f);
    EXPECT_EQ(cLeafNode->number, 3);
    // The other half of the cycle: the copied leaf points back at the copied root, not at the
    // original.
    EXPECT_EQ(cLeafNode->node, c);
    EXPECT_FALSE(cLeafNode->enabled());

    // The original is untouched.
    EXPECT_EQ(rootNode.object, &leaf);
    // Redirecting references must write to the copy alone; a change made through the source would
    // show up here.
    EXPECT_EQ(rootNode.node, &leafNode);
    EXPECT_EQ(leafNode.node, &rootNode);
}

TEST_F(InstantiateTree, CreationHooksRunBeforeInstantiateReturnsWithTheFieldsInPlace) {
    GameObject& copy = engine::Instantiate(root);
    CloneNode* c = copy.GetComponent<CloneNode>();
    CloneNode* cLeafNode = copy.transform().Find("Mid/Leaf")->gameObject().GetComponent<CloneNode>();
    CloneNode* cSpareNode = copy.transform().Find("Spare")->gameObject().GetComponent<CloneNode>();
    EXPECT_EQ(c->creates, 1);
    EXPECT_EQ(c->enables, 1);
    // 7 is the value set in SetUp. Seeing it here, and not 0, means the number was in place before
    // OnCreate ran.
    EXPECT_EQ(c->createdWithNumber, 7);
    EXPECT_TRUE(c->nodeWasInsideAtCreate);
    // Creation depends on the object being active, not on the component being enabled, so the
    // disabled leaf component still gets OnCreate but no OnEnable.
    EXPECT_EQ(cLeafNode->creates, 1);
    EXPECT_EQ(cLeafNode->enables, 0);   // copied disabled
    EXPECT_EQ(cSpareNode->creates, 0);  // its object is inactive
    EXPECT_TRUE(c->isActiveAndEnabled());
    // The original's hooks do not run again.
    EXPECT_EQ(rootNode.creates, 1);
    EXPECT_EQ(rootNode.enables, 1);
}

TEST_F(InstantiateTree, PlacementAndParentOverloads) {
    GameObject& holder = world.Object("Holder", {0, 10, 0});
    // The half turn about the up axis takes root's local (1, 2, 3) to (-1, 2, -3); adding the
    // holder's (0, 10, 0) gives the (-1, 12, -3) expected in the second case.
    holder.transform().setLocalRotation(engine::AngleAxis(180, engine::Axis::Up));
    const Quat turn = engine::AngleAxis(45, engine::Axis::Right);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can't capture anything; the parent and the
        // rotation are handed in instead, and a case ignores those it doesn't use.
        GameObject& (*make)(const GameObject& original, Transform* parent, const Quat& turn);
        bool underHolder;
        Vec3 worldPosition;
        bool worldTurn;   // the world rotation is `turn`; otherwise the local one is the original's
    };
    const Case cases[] = {
        {"at the root", [](const GameObject& o, Transform*, const Quat&) -> GameObject& { return engine::Instantiate(o); },
         false, {1, 2, 3}, false},
        {"under a parent keeps the local placement",
         [](const GameObject& o, Transform* p, const Quat&) -> GameObject& { return engine::Instantiate(o, p); }, true,
         {-1, 12, -3}, false},
        {"at a world position and rotation",
         [](const GameObject& o, Transform*, const Quat& q) -> GameObject& {
             return engine::Instantiate(o, Vec3(4, 5, 6), q);
         },
         false, {4, 5, 6}, true},
        {"at a world position and rotation under a parent",
         [](const GameObject& o, Transform* p, const Quat& q) -> GameObject& {
             // The position and rotation are world values even with a parent, so the copy stands
             // at (4, 5, 6) and not at that offset from the holder.
             return engine::Instantiate(o, Vec3(4, 5, 6), q, p);
         },
         true, {4, 5, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& copy = c.make(root, &holder.transform(), turn);
        EXPECT_EQ(copy.transform().parent(), c.underHolder ? &holder.transform() : nullptr);
        EXPECT_LT(glm::length(copy.transform().position() - c.worldPosition), 1e-4f);
        // Three outcomes: the given turn, the holder's rotation combined with root's local one, or
        // root's local rotation alone when there is no parent.
        const Quat expected = c.worldTurn ? turn
                                          : (c.underHolder ? holder.transform().rotation() * root.transform().localRotation()
                                                           : root.transform().localRotation());
        EXPECT_LT(engine::Angle(copy.transform().rotation(), expected), 0.01f);
        // Copies from earlier cases stay in the world, but the counter belongs to the new copy's
        // component and so remains 1.
        EXPECT_EQ(copy.GetComponent<CloneNode>()->creates, 1);
    }
}

TEST_F(InstantiateTree, CopyingAComponentReturnsTheCopysComponent) {
    // Passing a component copies the whole object it sits on and returns the matching component of
    // the copy.
    CloneNode& copyNode = engine::Instantiate(rootNode, {0, 0, 9}, Quat(1, 0, 0, 0));
    EXPECT_NE(&copyNode, &rootNode);
    EXPECT_EQ(copyNode.number, 7);
    EXPECT_EQ(copyNode.gameObject().transform().position(), Vec3(0, 0, 9));
    // The reference leads to a leaf two levels down in the copy, so the hierarchy came along and
    // not just the one component.
    EXPECT_EQ(copyNode.object, &copyNode.gameObject().transform().Find("Mid/Leaf")->gameObject());
}

TEST_F(InstantiateTree, CopyingAChildCopiesOnlyItsSubtree) {
    GameObject& copy = engine::Instantiate(mid);
    EXPECT_EQ(copy.transform().parent(), nullptr);
    ASSERT_NE(copy.transform().Find("Leaf"), nullptr);
    CloneNode* c = copy.transform().Find("Leaf")->gameObject().GetComponent<CloneNode>();
    // The same link was redirected when root was copied. Here only Mid's subtree is, so it still
    // points at the original root's component.
    EXPECT_EQ(c->node, &rootNode);   // the root is outside this copy
}

TEST(Instantiate, ATemplateFromResourcesCopiesIntoAnActiveObject) {
    test::World world;
    // Objects and components have ids that a "ref" can name. Taxi's object refers to 2, the Seat,
    // and its node to 20, the Seat's component; the Seat's node refers back to 10, Taxi's
    // component.
    const nlohmann::json taxi = {
        {"objects",
         {{{"id", 1},
           {"name", "Taxi"},
           {"tag", "Traffic"},
           {"components",
            {{{"type", "CloneNode"},
              {"id", 10},
              {"fields", {{"number", 42}, {"label", "taxi"}, {"object", {{"ref", 2}}}, {"node", {{"ref", 20}}}}}}}}},
          {{"id", 2},
           {"name", "Seat"},
           {"parent", 1},
           {"position", {0, 1, 0}},
           {"components", {{{"type", "CloneNode"}, {"id", 20}, {"fields", {{"node", {{"ref", 10}}}}}}}}}}}};
    world.WriteTemplate("Traffic/Taxi", taxi);
    GameObject* templ = engine::Resources::LoadTemplate("Traffic/Taxi");
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(engine::Resources::LoadTemplate("Traffic/Taxi"), templ);   // one object per path
    CloneNode* templNode = templ->GetComponent<CloneNode>();
    ASSERT_NE(templNode, nullptr);
    // The loaded template is inactive in the hierarchy, which is why its component has had no
    // OnCreate.
    EXPECT_FALSE(templ->activeInHierarchy());
    EXPECT_EQ(templNode->creates, 0);

    GameObject& a = engine::Instantiate(*templ, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    // A second copy of the same template, so the loop below can tell that each copy refers to its
    // own Seat.
    GameObject& b = engine::Instantiate(*templ, Vec3(20, 0, 0), Quat(1, 0, 0, 0));
    for (GameObject* copy : {&a, &b}) {
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_FALSE(copy->isTemplate());
        EXPECT_EQ(copy->tag(), "Traffic");
        CloneNode* node = copy->GetComponent<CloneNode>();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->creates, 1);
        EXPECT_EQ(node->number, 42);
        EXPECT_EQ(node->label, "taxi");
        GameObject& seat = copy->transform().Find("Seat")->gameObject();
        EXPECT_EQ(node->object, &seat);
        EXPECT_EQ(node->node, seat.GetComponent<CloneNode>());
        EXPECT_EQ(seat.GetComponent<CloneNode>()->node, node);
        // Seat sits at local (0, 1, 0) and the copies are not rotated, so the seats land at (10,
        // 1, 0) and (20, 1, 0).
        EXPECT_LT(glm::length(seat.transform().position() - (copy->transform().position() + Vec3(0, 1, 0))), 1e-5f);
    }
    // Copying twice must leave the template as it was: still without hooks, and with its reference
    // on its own Seat.
    EXPECT_EQ(templNode->creates, 0);
    EXPECT_EQ(templNode->object, &templ->transform().Find("Seat")->gameObject());
}

}  // namespace
