/*
 * Builds navigation graphs for tests in two ways: with authored records placed under an inactive
 * root that is then activated, or as an empty graph that has run one frame and is filled
 * afterwards. Answers collects what the searches return, and Positions reduces a path to points
 * that can be compared.
 */
#include "navigation/NavFixture.h"

#include "engine/scene/GameObject.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayConnection.h"
#include "navigation/GraphwayNode.h"
#include "support/World.h"

#include <string>

namespace nav_test {

Graphway& AuthoredGraph(test::World& world, const std::vector<AuthoredNode>& nodes,
                        const std::vector<AuthoredConnection>& connections, bool withNodes, bool withConnections) {
    engine::GameObject& gps = world.Object("GPS");
    // Stays inactive until the records are complete, so activation finds every field set.
    gps.SetActive(false);
    Graphway& graph = gps.AddComponent<Graphway>();
    if (withNodes) {
        engine::GameObject& parent = world.Object("Nodes", {}, &gps.transform());
        for (const AuthoredNode& n : nodes) {
            engine::GameObject& o = world.Object(std::to_string(n.id), n.position, &parent.transform());
            o.AddComponent<GraphwayNode>().SetNodeID(n.id);
        }
    }
    if (withConnections) {
        engine::GameObject& parent = world.Object("Connections", {}, &gps.transform());
        for (const AuthoredConnection& c : connections) {
            engine::GameObject& o = world.Object(std::to_string(c.a) + "->" + std::to_string(c.b), {}, &parent.transform());
            auto& record = o.AddComponent<GraphwayConnection>();
            record.SetConnectionData(c.a, c.b, c.type);
            record.disabled = c.disabled;
        }
    }
    gps.SetActive(true);
    return graph;
}

Graphway& EmptyGraph(test::World& world) {
    Graphway& g = AuthoredGraph(world, {}, {});
    // This frame starts the graph, so nodes added later enter a running one.
    world.RunFrames(1);
    return g;
}

// Both nodes must already exist, because each lookup is dereferenced at once.
void Link(Graphway& g, std::int32_t a, std::int32_t b, bool disabled) {
    g.Node(a)->AddConnection(b, disabled);
    g.Node(b)->AddConnection(a, disabled);
}

// The callback keeps this object and the counter by address, so both must outlive the request. The
// counter is read when the answer arrives.
GwCallback Answers::Callback(const int* frame) {
    return [this, frame](std::optional<GwPath> path) {
        got.push_back(std::move(path));
        frames.push_back(*frame);
    };
}

std::vector<engine::Vec3> Positions(const GwPath& path) {
    std::vector<engine::Vec3> out;
    for (const GwWaypoint& w : path) out.push_back(w.position);
    return out;
}

}  // namespace nav_test
