// The route search of a navigation graph: nearest nodes, A* over the run-time graph spread
// over frames, and the answer from the parent chain.
#include "navigation/Graphway.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

float Distance(const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(a, b); }

std::uint64_t OpenKey(float f, std::uint32_t order) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)) << 32) | order;
}

// The nearest of the slots offered in read order: the first read among those at the
// smallest distance. It compares squared distances and takes a root only when a slot comes
// closer, and a slot whose distance rounds to the best one's keeps the earlier slot, so it
// picks exactly what comparing the distances themselves picks.
struct Nearest {
    std::int32_t slot = -1;
    float squared = 0;
    float distance = 0;

    static float Squared(const engine::Vec3& from, const engine::Vec3& to) {
        const engine::Vec3 d = to - from;   // as the distance between them is measured
        return glm::dot(d, d);
    }
    void First(const engine::Vec3& from, const engine::Vec3& to) {
        slot = 0;
        squared = Squared(from, to);
        distance = std::sqrt(squared);
    }
    void Offer(std::int32_t i, const engine::Vec3& from, const engine::Vec3& to) {
        const float s = Squared(from, to);
        if (s < squared) [[unlikely]] {
            squared = s;
            const float root = std::sqrt(s);
            if (root < distance) {
                slot = i;
                distance = root;
            }
        }
    }
};

}  // namespace

std::int32_t Graphway::ClosestNodeID(const engine::Vec3& position) const {
    if (nodes.empty()) return -1;
    Nearest best;
    best.First(nodes[0].position, position);
    for (std::size_t i = 1; i < nodes.size(); ++i) best.Offer(static_cast<std::int32_t>(i), nodes[i].position, position);
    return nodes[static_cast<std::size_t>(best.slot)].nodeID;
}

float Graphway::CalculatePathLength(std::int32_t nodeIDFrom, std::int32_t nodeIDTo) const {
    const GwNode* a = Node(nodeIDFrom);
    const GwNode* b = Node(nodeIDTo);
    return a && b ? Distance(a->position, b->position) : 0.0f;
}

GwPath Graphway::TracePath(const engine::Vec3& targetPosition, std::int32_t nodeID) const {
    return TraceSlots(targetPosition, IndexOf(nodeID));
}

GwPath Graphway::TraceSlots(const engine::Vec3& targetPosition, std::int32_t slot) const {
    // A chain is at most as long as the graph: a parent loop (a graph changed under a
    // search) cannot run forever.
    const std::size_t most = nodes.size() + 1;
    auto parent = [&](std::int32_t s) {
        const auto u = static_cast<std::size_t>(s);
        return u < work_.size() ? work_[u].parent : -1;
    };
    auto valid = [&](std::int32_t s) { return s >= 0 && static_cast<std::size_t>(s) < nodes.size(); };
    std::size_t length = 0;
    for (std::int32_t s = slot; valid(s) && length < most; s = parent(s)) ++length;
    // Sized once: the chain is counted first, then laid out from the target back.
    GwPath path(length + 1, GwWaypoint(targetPosition));
    std::size_t at = length;
    for (std::int32_t s = slot; at > 0; s = parent(s)) path[--at].position = nodes[static_cast<std::size_t>(s)].position;
    return path;
}

void Graphway::Answer(std::optional<GwPath> path) {
    // The request leaves the queue before its callback runs, so a callback that asks again
    // queues a new request behind the others.
    GwJob job = std::move(jobs.front());
    jobs.pop_front();
    jobRunning = false;
    if (job.callback) job.callback(std::move(path));
}

void Graphway::PrepareSearch() {
    const std::size_t count = nodes.size();
    // The records that hold the previous search's values go back to none.
    for (std::int32_t s : entered_) {
        if (static_cast<std::size_t>(s) < count) nodes[static_cast<std::size_t>(s)].ResetPathfindingVars();
    }
    if (state_.size() != count) {
        state_.assign(count, NodeState::Unseen);
        work_.resize(count);
    } else {
        for (std::int32_t s : entered_) state_[static_cast<std::size_t>(s)] = NodeState::Unseen;
    }
    entered_.clear();
    open_.clear();
}

void Graphway::WriteBackSearch() {
    for (std::int32_t s : entered_) {
        const auto u = static_cast<std::size_t>(s);
        if (u >= nodes.size()) continue;
        GwNode& n = nodes[u];
        n.gCost = work_[u].g;
        n.hCost = work_[u].h;
        const std::int32_t p = work_[u].parent;
        n.parentNodeID = p >= 0 && static_cast<std::size_t>(p) < ids_.size() ? ids_[static_cast<std::size_t>(p)] : -1;
    }
}

std::pair<std::int32_t, std::int32_t> Graphway::NearestSlots(const engine::Vec3& origin,
                                                           const engine::Vec3& targetPosition) const {
    // Both in one pass over the packed positions, in a plain call (its locals in registers).
    Nearest start, target;
    if (positions_.empty()) return {-1, -1};
    start.First(positions_[0], origin);
    target.First(positions_[0], targetPosition);
    for (std::size_t i = 1; i < positions_.size(); ++i) {
        const auto slot = static_cast<std::int32_t>(i);
        start.Offer(slot, positions_[i], origin);
        target.Offer(slot, positions_[i], targetPosition);
    }
    return {start.slot, target.slot};
}

engine::Routine Graphway::ProcessJob(engine::Vec3 origin, engine::Vec3 targetPosition) {
    SyncPacked();
    const auto [startSlot, targetSlot] = NearestSlots(origin, targetPosition);
    if (startSlot < 0 || targetSlot < 0) {
        lastExpansions_ = 0;
        Answer(std::nullopt);
        co_return;
    }

    PrepareSearch();
    closedNodes.clear();
    currentNodeID = -1;
    search_ = {};
    search_.targetIndex = targetSlot;
    search_.targetNode = positions_[static_cast<std::size_t>(targetSlot)];
    const auto s = static_cast<std::size_t>(startSlot);
    work_[s].g = 0;
    work_[s].h = 0;
    work_[s].parent = -1;
    Enter(startSlot);

    // 0 never pauses; a negative limit counts as its absolute value (64-bit: the smallest
    // int has no 32-bit absolute value).
    const std::int64_t limit = std::llabs(static_cast<std::int64_t>(pathfindFrameLimit));
    // The expansions run in a plain call, their state in registers; the routine only waits.
    while (Expand(limit)) co_await engine::Wait::NextFrame();

    lastExpansions_ = search_.counter - 1;
    WriteBackSearch();
    if (search_.found) {
        Answer(TraceSlots(targetPosition, search_.foundIndex));
    } else {
        Answer(std::nullopt);
    }
}

inline void Graphway::Enter(std::int32_t index) {
    const auto i = static_cast<std::size_t>(index);
    const auto order = static_cast<std::uint32_t>(entered_.size());
    state_[i] = NodeState::Open;
    work_[i].order = order;
    entered_.push_back(index);
    // Heap order: the smallest FCost on top, ties to the earlier entry into the open list.
    open_.push_back(OpenKey(work_[i].g + work_[i].h, order));
    std::push_heap(open_.begin(), open_.end(), std::greater<>{});
}

bool Graphway::Expand(std::int64_t limit) {
    // Nodes added while the search waited: the packed copies and working arrays grow to
    // them; a graph that lost nodes under the search ends it without a route.
    SyncPacked();
    if (state_.size() < nodes.size()) {
        const std::size_t count = nodes.size();
        state_.resize(count, NodeState::Unseen);
        work_.resize(count);
    } else if (state_.size() > nodes.size()) {
        open_.clear();
    }
    const std::int32_t targetIndex = search_.targetIndex;
    const engine::Vec3 targetNode = search_.targetNode;
    std::int64_t counter = search_.counter;
    bool found = search_.found;
    bool pause = false;
    while (!found && !open_.empty() && !pause) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>{});
        const std::uint64_t key = open_.back();
        open_.pop_back();
        const std::int32_t index = entered_[static_cast<std::uint32_t>(key)];
        const auto ci = static_cast<std::size_t>(index);
        // An entry left behind by a cost update, or for a node closed since.
        if (state_[ci] != NodeState::Open || (key >> 32) != std::bit_cast<std::uint32_t>(work_[ci].g + work_[ci].h)) continue;

        currentNodeID = ids_[ci];
        state_[ci] = NodeState::Closed;
        closedNodes.push_back(currentNodeID);

        if (index == targetIndex) {
            found = true;
            search_.foundIndex = index;
        } else {
            const engine::Vec3 here = positions_[ci];
            const float gHere = work_[ci].g;
            for (GwConnection& c : nodes[ci].connections) {
                if (c.disabled) continue;
                // The kept slot (checked here, the common case), else the lookup.
                const bool kept = c.nodeIndex >= 0 && static_cast<std::size_t>(c.nodeIndex) < ids_.size() &&
                                  ids_[static_cast<std::size_t>(c.nodeIndex)] == c.connectedNodeID;
                const std::int32_t ni = kept ? c.nodeIndex : IndexOf(c, here);
                if (ni < 0) continue;
                const auto nu = static_cast<std::size_t>(ni);
                const NodeState seen = state_[nu];
                if (seen == NodeState::Closed) continue;
                // The kept length is the distance between the two nodes, measured once.
                const float g = gHere + c.length;
                if (seen == NodeState::Open) {
                    // An open node's distance to the target is the one it holds: the same
                    // two points give the same value, so it is not measured again.
                    const float h = work_[nu].h;
                    if (g + h < work_[nu].g + h) {
                        work_[nu].g = g;
                        work_[nu].parent = index;
                        open_.push_back(OpenKey(g + h, work_[nu].order));
                        std::push_heap(open_.begin(), open_.end(), std::greater<>{});
                    }
                } else {
                    work_[nu].g = g;
                    work_[nu].h = Distance(positions_[nu], targetNode);
                    work_[nu].parent = index;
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
