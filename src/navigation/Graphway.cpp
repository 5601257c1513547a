#include "navigation/Graphway.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "navigation/GraphwayConnection.h"
#include "navigation/GraphwayNode.h"

#include <algorithm>

Graphway* Graphway::instance = nullptr;

void Graphway::Reflect(engine::Reflector<Graphway>& r) {
    r.field("nodeList", &Graphway::nodeList);
    r.field("nodeListTemp", &Graphway::nodeListTemp);
    r.field("autoConnect", &Graphway::autoConnect);
    r.field("editorNodeCounter", &Graphway::editorNodeCounter);
    r.field("pathfindFrameLimit", &Graphway::pathfindFrameLimit);
    r.operation("clearGPS", &Graphway::clearGPS);
}

// The queue is a member, there from construction: a request made between the graph's
// creation (when it registers) and its start waits for the graph to be read.
void Graphway::OnCreate() { instance = this; }

void Graphway::OnStart() { ReadGraph(); }

void Graphway::OnDestroy() {
    // Waiting requests go with the graph, unanswered: their requesters ask the next graph.
    jobs.clear();
    jobRunning = false;
    if (instance == this) instance = nullptr;
}

void Graphway::ReadGraph() {
    engine::Transform* nodeParent = transform().Find("Nodes");
    if (!nodeParent) {
        engine::Log::Error("Missing Graphway child object 'Nodes'.");
        return;
    }
    engine::Transform* connectionParent = transform().Find("Connections");
    if (!connectionParent) {
        engine::Log::Error("Missing Graphway child object 'Connections'.");
        return;
    }

    nodes.clear();
    index_.clear();
    ids_.clear();
    positions_.clear();
    for (engine::Transform* child : nodeParent->children()) {
        const GraphwayNode* node = child->gameObject().GetComponent<GraphwayNode>();
        if (node) AddNode(node->nodeID, child->position());
    }

    // A connection naming a node that is not in the graph is left out (an authoring fault);
    // one line says how many, rather than one per record.
    int dangling = 0;
    auto add = [&](std::int32_t from, std::int32_t to, bool disabled) {
        GwNode* a = Node(from);
        if (!a || !Node(to)) {
            ++dangling;
            return;
        }
        a->AddConnection(to, disabled);
    };
    for (engine::Transform* child : connectionParent->children()) {
        const GraphwayConnection* c = child->gameObject().GetComponent<GraphwayConnection>();
        if (!c) continue;
        switch (c->connectionType) {
        case GraphwayConnectionTypes::Bidirectional:
            add(c->nodeIDA, c->nodeIDB, c->disabled);
            add(c->nodeIDB, c->nodeIDA, c->disabled);
            break;
        case GraphwayConnectionTypes::UnidirectionalAToB: add(c->nodeIDA, c->nodeIDB, c->disabled); break;
        case GraphwayConnectionTypes::UnidirectionalBToA: add(c->nodeIDB, c->nodeIDA, c->disabled); break;
        default: break;   // not a direction: adds nothing
        }
    }
    if (dangling > 0) {
        engine::Log::Warning("Graphway '{}': {} connection(s) name a node that is not in the graph; left out.",
                             gameObject().name(), dangling);
    }
    for (GwNode& n : nodes) {
        for (GwConnection& c : n.connections) IndexOf(c, n.position);
    }
}

GwNode& Graphway::AddNode(std::int32_t nodeID, const engine::Vec3& position) {
    auto [it, added] = index_.try_emplace(nodeID, static_cast<std::int32_t>(nodes.size()));
    SyncPacked();
    if (added) {
        ids_.push_back(nodeID);
        positions_.push_back(position);
        return nodes.emplace_back(nodeID, position);
    }
    const auto i = static_cast<std::size_t>(it->second);
    positions_[i] = position;
    // Connections into the replaced record kept its old position's length: they look it up
    // again.
    for (GwNode& n : nodes) {
        for (GwConnection& c : n.connections) {
            if (c.nodeIndex == it->second) c.nodeIndex = -1;
        }
    }
    GwNode& slot = nodes[i];
    slot = GwNode(nodeID, position);
    return slot;
}

void Graphway::SyncPacked() {
    if (ids_.size() == nodes.size() && positions_.size() == nodes.size()) return;
    ids_.clear();
    positions_.clear();
    for (const GwNode& n : nodes) {
        ids_.push_back(n.nodeID);
        positions_.push_back(n.position);
    }
}

std::int32_t Graphway::IndexOf(std::int32_t nodeID) const {
    auto it = index_.find(nodeID);
    return it == index_.end() ? -1 : it->second;
}

std::int32_t Graphway::IndexOf(GwConnection& c, const engine::Vec3& from) const {
    // The kept slot holds while it still names the same node; a connection added after the
    // graph was read looks its node up once.
    if (c.nodeIndex >= 0 && static_cast<std::size_t>(c.nodeIndex) < nodes.size() &&
        nodes[static_cast<std::size_t>(c.nodeIndex)].nodeID == c.connectedNodeID) {
        return c.nodeIndex;
    }
    c.nodeIndex = IndexOf(c.connectedNodeID);
    if (c.nodeIndex >= 0) c.length = glm::distance(from, nodes[static_cast<std::size_t>(c.nodeIndex)].position);
    return c.nodeIndex;
}

GwNode* Graphway::Node(std::int32_t nodeID) {
    const std::int32_t i = IndexOf(nodeID);
    return i < 0 ? nullptr : &nodes[static_cast<std::size_t>(i)];
}

const GwNode* Graphway::Node(std::int32_t nodeID) const { return const_cast<Graphway*>(this)->Node(nodeID); }

bool Graphway::FindPath(const engine::Vec3& origin, const engine::Vec3& targetPosition, GwCallback callback,
                        const void* requester) {
    if (!instance) return false;
    instance->PathFind(origin, targetPosition, std::move(callback), requester);
    return true;
}

void Graphway::PathFind(const engine::Vec3& origin, const engine::Vec3& targetPosition, GwCallback callback,
                        const void* requester) {
    if (requester) {
        // The first entry is being answered while a search runs; only the waiting ones are
        // taken over.
        for (std::size_t i = jobRunning ? 1 : 0; i < jobs.size(); ++i) {
            if (jobs[i].requester == requester) {
                jobs[i] = GwJob(origin, targetPosition, std::move(callback), requester);
                return;
            }
        }
    }
    jobs.emplace_back(origin, targetPosition, std::move(callback), requester);
}

void Graphway::CancelRequest(const void* requester) {
    if (!requester) return;
    for (std::size_t i = jobRunning ? 1 : 0; i < jobs.size(); ++i) {
        if (jobs[i].requester == requester) {
            jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Graphway::OnFrame() {
    if (jobs.empty() || jobRunning) return;
    jobRunning = true;
    StartRoutine(ProcessJob(jobs.front().origin, jobs.front().targetPosition));
}

ENGINE_REGISTER_TYPE(Graphway)
