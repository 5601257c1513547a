// Joining one node of a tile's graph to the nodes around it (the graph generator's linking).
#include "engine/app/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/GPSGenerator.h"
#include "navigation/GraphwayConnection.h"
#include "navigation/GraphwayNode.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The graph's "Connections": the sibling of the node's parent "Nodes", else any object of
// that name.
engine::GameObject* ConnectionsOf(const engine::GameObject& node) {
    const engine::Transform* nodes = node.transform().parent();
    const engine::Transform* graph = nodes ? nodes->parent() : nullptr;
    if (graph) {
        if (engine::Transform* links = graph->Find("Connections")) return &links->gameObject();
    }
    return engine::FindByName("Connections");
}

}  // namespace

void GraphwayNode::GPSConnector() {
    engine::GameObject* links = ConnectionsOf(gameObject());
    if (!links) {
        engine::Log::Warning("GraphwayNode {}: no \"Connections\" object to put its links under", nodeID);
        return;
    }
    // A pair is joined once, whichever of its nodes links first and however often.
    std::set<std::pair<std::int32_t, std::int32_t>> joined;
    for (const engine::Transform* t : links->transform().children()) {
        if (const auto* c = t->gameObject().GetComponent<GraphwayConnection>()) {
            joined.insert({std::min(c->nodeIDA, c->nodeIDB), std::max(c->nodeIDA, c->nodeIDB)});
        }
    }

    // The query finds colliders that touch the sphere; the range is between node positions.
    const engine::Vec3 here = transform().position();
    std::vector<GraphwayNode*> near;
    for (engine::Collider* c : engine::Physics::OverlapSphere(here, GPSGenerator::kLinkRange, engine::Layers::kAllLayers,
                                                              engine::QueryTriggers::Hit)) {
        engine::GameObject& o = c->gameObject();
        if (!o.CompareTag("Graphway")) continue;
        auto* other = o.GetComponent<GraphwayNode>();
        if (!other || other == this || other->nodeID == nodeID) continue;
        if (glm::length(other->transform().position() - here) > GPSGenerator::kLinkRange) continue;
        if (std::find(near.begin(), near.end(), other) == near.end()) near.push_back(other);
    }
    // In id order, so a build writes the same links in the same order every time.
    std::sort(near.begin(), near.end(), [](const GraphwayNode* a, const GraphwayNode* b) { return a->nodeID < b->nodeID; });

    for (GraphwayNode* other : near) {
        const std::int32_t a = std::min(nodeID, other->nodeID), b = std::max(nodeID, other->nodeID);
        if (joined.contains({a, b})) continue;
        const engine::Vec3 there = other->transform().position();
        if (GPSGenerator::linkFilter && !GPSGenerator::linkFilter(here, there)) continue;
        engine::GameObject& link = engine::GameObject::Create(std::to_string(a) + "->" + std::to_string(b), &links->transform());
        link.transform().setPosition((here + there) * 0.5f);
        link.AddComponent<GraphwayConnection>().SetConnectionData(a, b, GraphwayConnectionTypes::Bidirectional);
        joined.insert({a, b});
    }
}
