// The route search of a navigation graph: nearest nodes, A* over the run-time graph spread
// over frames, and the answer from the parent chain.
#include "navigation/Graphway.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

float Distance(const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(a, b); }

std::uint64_t OpenKey(float f, std::uint32_t order) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)) << 32) | order;
}

}  // namespace

std::int32_t Graphway::ClosestNodeID(const engine::Vec3& position) const {
    std::int32_t best = -1;
    float bestDistance = 0;
    for (const GwNode& n : nodes) {
        const float d = Distance(n.position, position);
        if (best == -1 || d < bestDistance) {
            best = n.nodeID;
            bestDistance = d;
        }
    }
    return best;
}

float Graphway::CalculatePathLength(std::int32_t nodeIDFrom, std::int32_t nodeIDTo) const {
    const GwNode* a = Node(nodeIDFrom);
    const GwNode* b = Node(nodeIDTo);
    return a && b ? Distance(a->position, b->position) : 0.0f;
}

GwPath Graphway::TracePath(const engine::Vec3& targetPosition, std::int32_t nodeID) const {
    GwPath path;
    path.emplace_back(targetPosition);
    // The search keeps each parent's slot; a slot is taken only while it still holds the
    // node of that id, else the id is looked up.
    std::int32_t slot = -1;
    // A chain is at most as long as the graph: a parent loop (a graph changed under a
    // search) cannot run forever.
    for (std::size_t steps = 0; nodeID != -1 && steps <= nodes.size(); ++steps) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= nodes.size() || nodes[static_cast<std::size_t>(slot)].nodeID != nodeID) {
            slot = IndexOf(nodeID);
            if (slot < 0) break;
        }
        const auto s = static_cast<std::size_t>(slot);
        path.emplace_back(nodes[s].position);
        nodeID = nodes[s].parentNodeID;
        slot = s < parentSlot_.size() ? parentSlot_[s] : -1;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void Graphway::Answer(std::optional<GwPath> path) {
    // The request leaves the queue before its callback runs, so a callback that asks again
    // queues a new request behind the others.
    GwJob job = std::move(jobs.front());
    jobs.pop_front();
    activeJob.reset();
    if (job.callback) job.callback(std::move(path));
}

engine::Routine Graphway::ProcessJob(GwJob job) {
    activeJob = job;
    // Both nearest nodes in one pass over the nodes (as ClosestNodeID: the first read wins
    // a tie).
    std::int32_t startID = -1, targetID = -1;
    float startDistance = 0, targetDistance = 0;
    for (const GwNode& n : nodes) {
        const float ds = Distance(n.position, job.origin);
        const float dt = Distance(n.position, job.targetPosition);
        if (startID == -1 || ds < startDistance) {
            startID = n.nodeID;
            startDistance = ds;
        }
        if (targetID == -1 || dt < targetDistance) {
            targetID = n.nodeID;
            targetDistance = dt;
        }
    }
    if (startID == -1 || targetID == -1) {
        lastExpansions_ = 0;
        Answer(std::nullopt);
        co_return;
    }

    const std::size_t count = nodes.size();
    for (GwNode& n : nodes) n.ResetPathfindingVars();
    state_.assign(count, NodeState::Unseen);
    order_.assign(count, 0);
    parentSlot_.assign(count, -1);
    open_.clear();
    closedNodes.clear();
    currentNodeID = -1;
    search_ = {};
    search_.targetIndex = IndexOf(targetID);
    search_.targetNode = nodes[static_cast<std::size_t>(search_.targetIndex)].position;
    Enter(IndexOf(startID));

    // 0 never pauses; a negative limit counts as its absolute value (64-bit: the smallest
    // int has no 32-bit absolute value).
    const std::int64_t limit = std::llabs(static_cast<std::int64_t>(pathfindFrameLimit));
    // The expansions run in a plain call, their state in registers; the routine only waits.
    while (Expand(limit)) co_await engine::Wait::NextFrame();

    lastExpansions_ = search_.counter - 1;
    if (search_.found) {
        Answer(TracePath(job.targetPosition, currentNodeID));
    } else {
        Answer(std::nullopt);
    }
}

namespace {
// Heap order: the smallest FCost on top, ties to the earlier entry into the open list.
constexpr auto kLater = [](const auto& a, const auto& b) { return a.key > b.key; };
}  // namespace

void Graphway::Enter(std::int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    state_[i] = NodeState::Open;
    order_[i] = search_.entries++;
    open_.push_back({OpenKey(nodes[i].FCost(), order_[i]), index});
    std::push_heap(open_.begin(), open_.end(), kLater);
}

bool Graphway::Expand(std::int64_t limit) {
    const std::int32_t targetIndex = search_.targetIndex;
    const engine::Vec3 targetNode = search_.targetNode;
    std::int64_t counter = search_.counter;
    bool found = search_.found;
    bool pause = false;
    while (!found && !open_.empty() && !pause) {
        std::pop_heap(open_.begin(), open_.end(), kLater);
        const OpenEntry top = open_.back();
        open_.pop_back();
        const auto ci = static_cast<std::size_t>(top.index);
        // An entry left behind by a cost update, or for a node closed since.
        if (state_[ci] != NodeState::Open || top.key != OpenKey(nodes[ci].FCost(), order_[ci])) continue;

        GwNode& current = nodes[ci];
        currentNodeID = current.nodeID;
        state_[ci] = NodeState::Closed;
        closedNodes.push_back(current.nodeID);

        if (top.index == targetIndex) {
            found = true;
        } else {
            for (GwConnection& c : current.connections) {
                if (c.disabled) continue;
                // The kept slot (checked here, the common case), else the lookup.
                const bool kept = c.nodeIndex >= 0 && static_cast<std::size_t>(c.nodeIndex) < nodes.size() &&
                                  nodes[static_cast<std::size_t>(c.nodeIndex)].nodeID == c.connectedNodeID;
                const std::int32_t ni = kept ? c.nodeIndex : IndexOf(c);
                if (ni < 0) continue;
                const auto nu = static_cast<std::size_t>(ni);
                if (state_[nu] == NodeState::Closed) continue;
                GwNode& next = nodes[nu];
                const float g = current.gCost + Distance(current.position, next.position);
                if (state_[nu] == NodeState::Open) {
                    // An open node's distance to the target is the one it holds: the same
                    // two points give the same value, so it is not measured again.
                    if (g + next.hCost < next.FCost()) {
                        next.gCost = g;
                        next.parentNodeID = current.nodeID;
                        parentSlot_[nu] = top.index;
                        open_.push_back({OpenKey(next.FCost(), order_[nu]), ni});
                        std::push_heap(open_.begin(), open_.end(), kLater);
                    }
                } else {
                    next.gCost = g;
                    next.hCost = Distance(next.position, targetNode);
                    next.parentNodeID = current.nodeID;
                    parentSlot_[nu] = top.index;
                    Enter(ni);
                }
            }
        }

        // After expansion k the search waits for the next frame when k is a multiple of
        // the limit (also after the expansion that found the target).
        pause = limit != 0 && counter % limit == 0;
        ++counter;
    }
    search_.counter = counter;
    search_.found = found;
    return pause;
}
