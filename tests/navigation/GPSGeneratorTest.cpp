// The graph generator on small scenes made in code: route markers, a graph object "GPS" with
// its "Nodes" and "Connections", an interchange, the tile's data object and lists.
#include "core/TeleportData.h"
#include "core/TeleportPoint.h"
#include "engine/app/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/ArrowHead.h"
#include "navigation/Cinema.h"
#include "navigation/GPSGenerator.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayConnection.h"
#include "navigation/GraphwayNode.h"
#include "support/World.h"
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

using Links = std::set<std::pair<int, int>>;

// The shared scene of the generator tests: a "GPS" object that carries the graph, with the two
// child objects the generator fills, and a generator that is handed no pointer to either. A test
// adds markers, calls the generator, then reads the result back from the children through NodeMap
// and LinkPairs.
class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        // The node template as the world builder writes it: a small trigger sphere.
        GameObject& t = GameObject::Create("GraphwayNode");
        auto& sphere = t.AddComponent<engine::SphereCollider>();
        sphere.setRadius(1.0f);
        sphere.setIsTrigger(true);
        // The template is stored as JSON text, so the object it was made from is no longer needed.
        // It is destroyed at once and leaves no stray node in the scene.
        world.WriteTemplate(GPSGenerator::kNodeTemplate, engine::SceneWriter::ToJson({&t}));
        engine::DestroyNow(&t);

        gps = &world.Object("GPS");
        graph = &gps->AddComponent<Graphway>();
        // "Nodes" is created before "Connections", which puts the links at child index 1. The
        // clearing test looks them up by that index.
        nodes = &world.Object("Nodes", {}, &gps->transform());
        links = &world.Object("Connections", {}, &gps->transform());
        generator = &world.Add<GPSGenerator>("Generator");
    }

    // The tag marks the object as a route marker; the name plays no part in the check that counts
    // markers by tag.
    GameObject& Marker(Vec3 p) {
        GameObject& m = world.Object("Marker", p);
        m.setTag("GPS");
        return m;
    }
    // A node object as an author places one (no template needed).
    GameObject& AuthoredNode(GameObject& parent, int id, Vec3 p) {
        // The object's name and the component's id are both set from the same number, as on
        // generated nodes.
        GameObject& n = world.Object(std::to_string(id), p, &parent.transform());
        n.setTag("Graphway");
        auto& sphere = n.AddComponent<engine::SphereCollider>();
        sphere.setIsTrigger(true);
        n.AddComponent<GraphwayNode>().SetNodeID(id);
        return n;
    }
    static void AuthoredLink(GameObject& parent, int a, int b) {
        // The name keeps the order a, b as given. LinkPairs expects the lower id first, so a link
        // authored with a above b passes there only if its name is changed on the way.
        GameObject& l = GameObject::Create(std::to_string(a) + "->" + std::to_string(b), &parent.transform());
        l.AddComponent<GraphwayConnection>().SetConnectionData(a, b, GraphwayConnectionTypes::Bidirectional);
    }

    // Reads the links back as (lower id, higher id) pairs and checks name and type on the way. A
    // set folds repeated pairs into one, so a test that must rule out duplicates also compares
    // childCount.
    Links LinkPairs() const {
        Links out;
        for (engine::Transform* t : links->transform().children()) {
            const auto* c = t->gameObject().GetComponent<GraphwayConnection>();
            EXPECT_NE(c, nullptr) << t->gameObject().name();
            // EXPECT_NE records the failure but lets the loop run on, so the null has to be
            // skipped before it is dereferenced.
            if (!c) continue;
            // Named lower id first; a merged link keeps its authored A and B (its direction).
            const int lo = std::min(c->nodeIDA, c->nodeIDB), hi = std::max(c->nodeIDA, c->nodeIDB);
            EXPECT_EQ(t->gameObject().name(), std::to_string(lo) + "->" + std::to_string(hi));
            EXPECT_EQ(c->connectionType, GraphwayConnectionTypes::Bidirectional);
            out.insert({lo, hi});
        }
        return out;
    }
    // Node id -> position, failing on an id given twice.
    std::map<int, Vec3> NodeMap() const {
        // The map is sorted by id, so begin() is the lowest id and rbegin() the highest. The
        // numbering tests rely on this.
        std::map<int, Vec3> out;
        for (engine::Transform* t : nodes->transform().children()) {
            const auto* n = t->gameObject().GetComponent<GraphwayNode>();
            if (!n) continue;
            // emplace leaves an existing entry alone and returns false in second, which is how a
            // repeated id shows up.
            EXPECT_TRUE(out.emplace(n->nodeID, t->position()).second) << "id " << n->nodeID << " twice";
        }
        return out;
    }

    test::World world;
    // These pointers own nothing. SetUp points them at objects in this test's world.
    GameObject* gps = nullptr;
    Graphway* graph = nullptr;
    GameObject* nodes = nullptr;
    GameObject* links = nullptr;
    GPSGenerator* generator = nullptr;
};

TEST_F(Generator, MarkersBecomeNumberedNodesAndNeighboursInRangeAreJoinedOnce) {
    // Three markers in a row, 40 m apart, should give ids 46, 47 and 48 in that order.
    for (float x : {0.0f, 40.0f, 80.0f}) Marker({x, 0, 0});
    generator->generateGPS();

    const std::map<int, Vec3> made = NodeMap();
    ASSERT_EQ(made.size(), 3u);
    int id = GPSGenerator::kFirstNodeID;
    for (const auto& [nodeID, position] : made) {
        EXPECT_EQ(nodeID, id);
        // The id gives the expected place: 48 is two past the first id, so its node belongs at x =
        // 80.
        EXPECT_NEAR(position.x, 40.0f * static_cast<float>(id - GPSGenerator::kFirstNodeID), 1e-4f);
        ++id;
    }
    for (engine::Transform* t : nodes->transform().children()) {
        EXPECT_TRUE(t->gameObject().CompareTag("Graphway"));
        EXPECT_EQ(t->gameObject().name(), std::to_string(t->gameObject().GetComponent<GraphwayNode>()->nodeID));
    }
    EXPECT_EQ(graph->nodeList.size(), 3u);
    EXPECT_EQ(graph->nodeListTemp.size(), 3u);
    EXPECT_EQ(graph->editorNodeCounter, 3);

    // 40 m apart join, 80 m apart do not; linking again adds no second record.
    generator->linkGPS();
    EXPECT_EQ(LinkPairs(), (Links{{46, 47}, {47, 48}}));
    for (engine::Transform* t : links->transform().children()) {
        const auto* c = t->gameObject().GetComponent<GraphwayConnection>();
        EXPECT_LT(c->nodeIDA, c->nodeIDB);
        // Placed between its nodes, where the authoring view shows it.
        EXPECT_NEAR(t->position().x, 20.0f + 40.0f * static_cast<float>(c->nodeIDA - GPSGenerator::kFirstNodeID), 1e-3f);
    }
    generator->linkGPS();
    // Counts the objects themselves, because a second record for the same pair would vanish in the
    // set LinkPairs returns.
    EXPECT_EQ(links->transform().childCount(), 2);
}

// Generating does not use the markers up, so each run makes a node for both of them again: 46 and
// 47, then 48 and 49.
TEST_F(Generator, ASecondRunNumbersAfterTheHighestIdSoNoNodeReplacesAnother) {
    Marker({0, 0, 0});
    Marker({30, 0, 0});
    generator->generateGPS();
    generator->generateGPS();
    const std::map<int, Vec3> made = NodeMap();
    EXPECT_EQ(made.size(), 4u);
    EXPECT_EQ(made.rbegin()->first, 49);

    // An interchange waiting to be merged holds ids too.
    GameObject& interchange = world.Object("GPS-Interchange");
    GameObject& iNodes = world.Object("Nodes", {}, &interchange.transform());
    world.Object("Connections", {}, &interchange.transform());
    // Far from the markers and under a different parent, so this node can affect the result only
    // through its id.
    AuthoredNode(iNodes, 70, {500, 0, 0});
    generator->generateGPS();
    // The two markers now get 71 and 72. NodeMap reads only the nodes under "GPS", so the 70
    // itself is not among them.
    EXPECT_EQ(NodeMap().rbegin()->first, 72);
}

// Five nodes meet here and the id 47 occurs twice. The highest id present is 60, so the
// interchange's 47 must become 61 while the generated 47 keeps its number and place.
TEST_F(Generator, MergedInterchangeNodesWithTakenIdsAreRenumberedWithTheirLinks) {
    Marker({0, 0, 0});     // 46
    Marker({40, 0, 0});    // 47
    generator->generateGPS();

    GameObject& interchange = world.Object("GPS-Interchange");
    GameObject& iNodes = world.Object("Nodes", {}, &interchange.transform());
    GameObject& iLinks = world.Object("Connections", {}, &interchange.transform());
    AuthoredNode(iNodes, 47, {120, 0, 0});   // taken by a generated node
    AuthoredNode(iNodes, 60, {160, 0, 0});
    AuthoredNode(iNodes, 5, {-30, 0, 0});    // below the generated ids, near node 46
    AuthoredLink(iLinks, 47, 60);
    AuthoredLink(iLinks, 5, 47);

    // The history may hold lines from earlier work. Emptying it here means a warning found below
    // was logged by copyGPS.
    engine::Log::ClearHistory();
    generator->copyGPS();

    // 47 of the interchange became 61 (after the highest id present), and its links follow.
    const std::map<int, Vec3> merged = NodeMap();
    EXPECT_EQ(merged.size(), 5u);
    ASSERT_TRUE(merged.contains(61));
    EXPECT_NEAR(merged.at(61).x, 120.0f, 1e-4f);
    EXPECT_NEAR(merged.at(47).x, 40.0f, 1e-4f);
    // The authored 47->60 now joins 61 and 60, and 5->47 joins 5 and 61. Had the links kept the
    // old number, they would point at the generated node at x = 40.
    EXPECT_EQ(LinkPairs(), (Links{{60, 61}, {5, 61}}));
    EXPECT_EQ(iNodes.transform().childCount(), 0);
    EXPECT_EQ(iLinks.transform().childCount(), 0);
    EXPECT_EQ(graph->nodeList.size(), 5u);
    bool warned = false;
    for (const engine::LogLine& line : engine::Log::History()) {
        // Both the old and the new id must stand in the same warning line.
        warned = warned || (line.level == engine::LogLevel::Warning && line.text.find("47") != std::string::npos &&
                            line.text.find("61") != std::string::npos);
    }
    EXPECT_TRUE(warned) << "no warning names the renumbered id";

    // The generated nodes join the merged ones in range whatever the order of their ids.
    generator->linkGPS();
    // New are 46-47 at 40 m and 5-46 at 30 m. The gap from 47 to 61 is 80 m and stays open, while
    // the authored 5-61 survives although its ends are 150 m apart.
    EXPECT_EQ(LinkPairs(), (Links{{60, 61}, {5, 61}, {46, 47}, {5, 46}}));
}

// Distance alone cannot separate these roads: straight across is 30 m and the diagonal about 39 m,
// both within the 40 m that joins nodes elsewhere. Only the filter rules those pairs out.
TEST_F(Generator, TheLinkFilterKeepsNodesOfSeparateRoadsApart) {
    // Two parallel roads 30 m apart, each with markers 25 m apart.
    for (float x : {0.0f, 25.0f}) {
        Marker({x, 0, 0});
        Marker({x, 0, 30});
    }
    // A pair is accepted when its z values differ by less than 1 m, so 0 and 30 never match.
    GPSGenerator::linkFilter = [](const Vec3& a, const Vec3& b) { return std::abs(a.z - b.z) < 1.0f; };
    generator->generateGPS();
    generator->linkGPS();
    for (const auto& [a, b] : LinkPairs()) {
        const std::map<int, Vec3> at = NodeMap();
        EXPECT_NEAR(at.at(a).z, at.at(b).z, 1e-4f) << a << "->" << b;
    }
    // The loop above would also pass with no links at all. The count demands one link along each
    // road.
    EXPECT_EQ(links->transform().childCount(), 2);
}

TEST_F(Generator, ClearingDropsTheToolsNodesAndLinksButNotTheMarkers) {
    for (float x : {0.0f, 20.0f}) Marker({x, 0, 0});
    generator->generateGPS();
    generator->linkGPS();
    ASSERT_EQ(links->transform().childCount(), 1);

    generator->clearLink();
    // Looks the child up again instead of using the fixture's links pointer, since clearLink may
    // have put another object in its place.
    GameObject* fresh = gps->transform().GetChild(1) ? &gps->transform().GetChild(1)->gameObject() : nullptr;
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Connections");
    EXPECT_EQ(fresh->transform().childCount(), 0);
    EXPECT_EQ(generator->parentLink, fresh);

    generator->clearGPS();
    EXPECT_EQ(nodes->transform().childCount(), 0);
    EXPECT_TRUE(graph->nodeList.empty());
    EXPECT_TRUE(graph->nodeListTemp.empty());
    EXPECT_EQ(graph->editorNodeCounter, 0);
    // Both markers are still there, which is what lets the run below make nodes again.
    EXPECT_EQ(engine::FindAllWithTag("GPS").size(), 2u);

    // A fresh run after clearing starts at the first id again.
    generator->generateGPS();
    EXPECT_EQ(NodeMap().begin()->first, GPSGenerator::kFirstNodeID);
}

TEST_F(Generator, FillsTheCinematicListTeleportRecordAndTrafficList) {
    // The data object is found by name, the active scene's name followed by " Data", so the name
    // is built the same way here.
    GameObject& data = world.Object(engine::SceneManager::ActiveScene().name() + " Data");
    auto& record = data.AddComponent<TeleportData>();
    for (const char* name : {"CraneTeleport", "Teleport1", "Teleport2", "Teleport3", "Teleport4"}) world.Object(name, {}, &data.transform());
    GameObject& folder = world.Object("CinematicFolder", {}, &data.transform());
    for (int i = 0; i < 3; ++i) world.Object("Cinematic " + std::to_string(i), {}, &folder.transform()).setTag("Cinematic");
    GameObject& path = world.Object("Jalan 1");
    path.setTag("TrafficManager");
    auto& manager = path.AddComponent<TrafficManager>();
    for (int i = 0; i < 4; ++i) world.Object("Titik " + std::to_string(i), {10.0f * static_cast<float>(i), 0, 0}, &path.transform());

    generator->generateCinematic();
    ASSERT_NE(generator->cinema, nullptr);
    EXPECT_EQ(folder.GetComponent<Cinema>(), generator->cinema);
    EXPECT_EQ(generator->cinema->cinematic.size(), 3u);
    // Clearing empties the list but leaves the component, so the generator's pointer to it still
    // holds.
    generator->clearCinematic();
    EXPECT_TRUE(generator->cinema->cinematic.empty());

    generator->generateTeleport();
    EXPECT_EQ(generator->teleportData, &record);
    ASSERT_NE(record.Teleport3, nullptr);
    EXPECT_EQ(record.Teleport3->name(), "Teleport3");
    // The record takes the folder itself, not one of the three cinematics inside it.
    EXPECT_EQ(record.Cinematic, &folder);

    generator->listTraffic();
    ASSERT_EQ(generator->Traffic.size(), 1u);
    EXPECT_EQ(generator->Traffic[0], &path);
    generator->regenerateTraffic();
    // The path's four child points are collected into the manager, which started without any being
    // assigned.
    EXPECT_EQ(manager.pathPoint.size(), 4u);
}

TEST_F(Generator, CleanTeleportClearsTrafficNearEachEntryPointOnly) {
    // Entry points 200 m apart, so a car near one of them is well out of reach of the others.
    const Vec3 points[] = {{0, 0, 0}, {200, 0, 0}, {400, 0, 0}, {600, 0, 0}};
    for (int i = 0; i < 4; ++i) world.Object("Teleport" + std::to_string(i + 1), points[i]).AddComponent<TeleportPoint>();
    const auto car = [&](const char* name, Vec3 p, const char* tag) -> GameObject& {
        GameObject& c = world.Object(name, p);
        c.setTag(tag);
        c.AddComponent<engine::BoxCollider>().setSize({2, 1.5f, 4.5f});
        return c;
    };
    GameObject& nearFirst = car("near 1", {10, 0, 5}, "Traffic");
    // 30 m from Teleport4 is still cleared, while the car 45 m from Teleport2 stays. The two
    // bracket the reach.
    GameObject& nearLast = car("near 4", {630, 0, 0}, "Traffic");
    GameObject& between = car("between", {100, 0, 0}, "Traffic");   // 100 m from both neighbours
    GameObject& farSide = car("far", {200, 0, 45}, "Traffic");      // 45 m from Teleport2
    // Only 8 m from Teleport1, nearer than either car that is removed, so it is the tag that
    // spares it.
    GameObject& player = car("player", {0, 0, 8}, "Player");
    generator->cleanTeleport();
    // No frame is run in between: the cars must be gone as soon as cleanTeleport returns.
    EXPECT_FALSE(engine::Object::IsAlive(&nearFirst));
    EXPECT_FALSE(engine::Object::IsAlive(&nearLast));
    EXPECT_TRUE(engine::Object::IsAlive(&between));
    EXPECT_TRUE(engine::Object::IsAlive(&farSide));
    EXPECT_TRUE(engine::Object::IsAlive(&player));
}

// Uses one direction along an axis and one slanting, of lengths 10 and 5, to show that the stroke
// length does not depend on the shaft's.
TEST(GraphwayArrow, TheHeadsStrokesPointBackThirtyDegreesEitherSide) {
    for (const Vec3 direction : {Vec3{0, 0, 10}, Vec3{-4, 0, 3}}) {
        const Vec3 from{5, 1, -2};
        const ArrowHead head = MakeArrowHead(from, direction);
        EXPECT_LT(glm::length(head.tip - (from + direction)), 1e-4f);
        const Vec3 back = -glm::normalize(direction);
        for (const Vec3& end : head.ends) {
            const Vec3 stroke = end - head.tip;
            EXPECT_NEAR(glm::length(stroke), kArrowStroke, 1e-4f);
            EXPECT_NEAR(stroke.y, 0.0f, 1e-4f);
            // The dot product of two unit vectors is the cosine of the angle between them, here
            // about 0.866. It is the same for either side, hence the separate side check below.
            EXPECT_NEAR(glm::dot(glm::normalize(stroke), back), std::cos(glm::radians(30.0f)), 1e-4f);
        }
        // One stroke to each side of the shaft.
        const float sideA = glm::cross(back, head.ends[0] - head.tip).y, sideB = glm::cross(back, head.ends[1] - head.tip).y;
        // The y of the cross product changes sign with the side, so the product is negative only
        // when the strokes lie on opposite sides.
        EXPECT_LT(sideA * sideB, 0.0f);
    }
}

}  // namespace
