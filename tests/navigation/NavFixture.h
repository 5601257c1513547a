// Navigation graphs built in code for the tests: the authored form (a "GPS" object with its
// "Nodes" and "Connections" children, as a tile holds it) and the run-time form filled
// straight into a started graph.
#pragma once
#include "engine/math/Math.h"
#include "navigation/GraphwayConnectionTypes.h"
#include "navigation/GwJob.h"

#include <cstdint>
#include <optional>
#include <vector>

class Graphway;

namespace engine {
class GameObject;
}

namespace test {
class World;
}

namespace nav_test {

struct AuthoredNode {
    std::int32_t id;
    engine::Vec3 position;
};
struct AuthoredConnection {
    std::int32_t a, b;
    GraphwayConnectionTypes type = GraphwayConnectionTypes::Bidirectional;
    bool disabled = false;
};

// The graph object with both children (either may be left out) and the given records, their
// fields set before they are created, as a scene file sets them. Not yet started.
Graphway& AuthoredGraph(test::World& world, const std::vector<AuthoredNode>& nodes,
                        const std::vector<AuthoredConnection>& connections, bool withNodes = true,
                        bool withConnections = true);

// A started graph with empty children, ready for nodes added in code.
Graphway& EmptyGraph(test::World& world);

// A two-way connection between run-time nodes.
void Link(Graphway& g, std::int32_t a, std::int32_t b, bool disabled = false);

// Answers a requester has received, in order.
struct Answers {
    std::vector<std::optional<GwPath>> got;
    std::vector<int> frames;   // frame count when each arrived
    GwCallback Callback(const int* frame);
};

// The positions of an answer.
std::vector<engine::Vec3> Positions(const GwPath& path);

}  // namespace nav_test
