// Reading a tile's navigation graph: which connections each record adds, one-way records
// under both lane sides, repeated records, and the graph's missing children.
#include "navigation/NavFixture.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "navigation/Graphway.h"
#include "support/DriveScene.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::Vec3;
using nav_test::AuthoredConnection;
using nav_test::AuthoredGraph;
using Type = GraphwayConnectionTypes;

namespace {

// Each node's outgoing connections as (to, disabled), in the order they were added.
using Outgoing = std::vector<std::pair<int, bool>>;
// Flattens a node's connections into pairs that compare with ==. The node must exist, as the
// result of Node(id) is dereferenced unchecked.
Outgoing Out(const Graphway& g, int id) {
    Outgoing out;
    for (const GwConnection& c : g.Node(id)->connections) out.emplace_back(c.connectedNodeID, c.disabled);
    return out;
}

const std::vector<nav_test::AuthoredNode> kTwoNodes = {{1, {0, 0, 0}}, {2, {10, 0, 0}}};

// Each case builds its own world, reads two nodes joined by its records, and compares what leaves
// node 1 and what leaves node 2. Keep right turns one-way records round; two-way ones come out the
// same.
TEST(GraphReading, ConnectionsEachRecordAddsUnderBothLaneSides) {
    struct Case {
        const char* what;
        std::optional<LajurTraffic> side;   // none: no drive controller
        std::vector<AuthoredConnection> records;
        Outgoing from1, from2;
    };
    // In the first repeated pair, record one adds both directions disabled. Record two covers only
    // 1 to 2 and enables it, so 2 to 1 stays disabled. Type values outside the enum, such as 3 and
    // -1, add nothing.
    const std::vector<Case> cases = {
        {"two-way", LajurTraffic::LajurKanan, {{1, 2, Type::Bidirectional}}, {{2, false}}, {{1, false}}},
        {"A to B, keep left", LajurTraffic::LajurKiri, {{1, 2, Type::UnidirectionalAToB}}, {{2, false}}, {}},
        {"A to B, keep right turns round", LajurTraffic::LajurKanan, {{1, 2, Type::UnidirectionalAToB}}, {}, {{1, false}}},
        {"B to A, keep right turns round", LajurTraffic::LajurKanan, {{1, 2, Type::UnidirectionalBToA}}, {{2, false}}, {}},
        {"A to B, no controller", std::nullopt, {{1, 2, Type::UnidirectionalAToB}}, {{2, false}}, {}},
        {"not a direction", LajurTraffic::LajurKanan, {{1, 2, static_cast<Type>(3)}, {1, 2, static_cast<Type>(-1)}}, {}, {}},
        // The second record's flag wins for each direction it adds, and adds no second entry.
        {"repeated pair", LajurTraffic::LajurKiri,
         {{1, 2, Type::Bidirectional, true}, {1, 2, Type::UnidirectionalAToB, false}},
         {{2, false}}, {{1, true}}},
        {"repeated pair, reversed ids", LajurTraffic::LajurKiri,
         {{1, 2, Type::Bidirectional, false}, {2, 1, Type::Bidirectional, true}},
         {{2, true}}, {{1, true}}},
        {"disabled record", LajurTraffic::LajurKiri, {{1, 2, Type::Bidirectional, true}}, {{2, true}}, {{1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        if (c.side) {
            test::DriveScene drive(world);
            // The side is set before the controller starts and before the graph exists, so it is
            // in place when the records are read.
            drive.gm->lajurTraffic = *c.side;
            drive.Start();
        }
        Graphway& g = AuthoredGraph(world, kTwoNodes, c.records);
        // The graph is checked only after a frame has run, which gives it the chance to read its
        // children.
        world.RunFrames(1);
        EXPECT_EQ(Out(g, 1), c.from1);
        EXPECT_EQ(Out(g, 2), c.from2);
    }
}

TEST(GraphReading, NodesKeepReadOrderAndALaterIdReplacesTheRecordInItsPlace) {
    test::World world;
    // Id 7 comes twice. The later record overwrites the position but keeps slot 0, so the list is
    // 7, 3 and not 3, 7.
    Graphway& g = AuthoredGraph(world, {{7, {0, 0, 0}}, {3, {5, 0, 0}}, {7, {9, 1, 2}}},
                                {{7, 3}, {3, 99}});   // 99 is in no node
    world.RunFrames(1);
    ASSERT_EQ(g.nodes.size(), 2u);
    EXPECT_EQ(g.nodes[0].nodeID, 7);
    EXPECT_EQ(g.nodes[0].position, Vec3(9, 1, 2));
    EXPECT_EQ(g.nodes[1].nodeID, 3);
    // The connection to a node that is not there is left out.
    EXPECT_EQ(Out(g, 3), (Outgoing{{7, false}}));
    // Neither the repeated id nor the unknown one counts as an error.
    EXPECT_TRUE(test::ErrorLines().empty());
}

// With both children missing, only the line for "Nodes" is expected. A search asked of such a
// graph must still be answered, once and with no path, so that its caller is not left waiting.
TEST(GraphReading, AMissingChildLogsItsLineAndLeavesTheGraphEmpty) {
    struct Case {
        bool nodes, connections;
        const char* line;
    };
    const Case cases[] = {
        {false, true, "Missing Graphway child object 'Nodes'."},
        {true, false, "Missing Graphway child object 'Connections'."},
        {false, false, "Missing Graphway child object 'Nodes'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::World world;
        Graphway& g = AuthoredGraph(world, kTwoNodes, {{1, 2}}, c.nodes, c.connections);
        nav_test::Answers answers;
        int frame = 0;
        // Asked before the first frame, so the request is already there when the graph turns out
        // to be unusable.
        g.PathFind({0, 0, 0}, {10, 0, 0}, answers.Callback(&frame));
        world.RunFrames(2);
        EXPECT_EQ(test::ErrorLines(), std::vector<std::string>{c.line});
        EXPECT_TRUE(g.nodes.empty());
        // Stops the test here if no answer came, since got[0] is read next.
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_FALSE(answers.got[0].has_value());
    }
}

TEST(GraphNode, ConnectionOperationsTouchOnlyAnExistingConnection) {
    GwNode n(1, {0, 0, 0});
    n.AddConnection(2, false);
    n.AddConnection(3, true);
    // The list stays at two entries, and connection 2 goes from enabled to disabled.
    n.AddConnection(2, true);   // exists: only the flag
    n.EnableConnection(3);
    n.DisableConnection(4);     // none of these exist
    n.UpdateConnection(5, true);
    n.RemoveConnection(6);
    ASSERT_EQ(n.connections.size(), 2u);
    EXPECT_EQ(n.connections[0].connectedNodeID, 2);
    EXPECT_TRUE(n.connections[0].disabled);
    EXPECT_FALSE(n.connections[1].disabled);
    // Removing the first entry moves connection 3 up to index 0.
    n.RemoveConnection(2);
    ASSERT_EQ(n.connections.size(), 1u);
    EXPECT_EQ(n.connections[0].connectedNodeID, 3);
}

TEST(GraphRegistration, TheLastGraphCreatedAnswersAndADestroyedOneLeavesNone) {
    test::World world;
    Graphway& first = nav_test::EmptyGraph(world);
    EXPECT_EQ(Graphway::instance, &first);
    Graphway& second = nav_test::EmptyGraph(world);
    EXPECT_EQ(Graphway::instance, &second);
    engine::DestroyNow(&second.gameObject());
    // The first graph is still alive, yet it does not take over again: the instance is simply
    // null.
    EXPECT_EQ(Graphway::instance, nullptr);
    // Without an instance, the static call reports by its return value that no search was started.
    EXPECT_FALSE(Graphway::FindPath({}, {}, [](std::optional<GwPath>) {}));
}

}  // namespace
