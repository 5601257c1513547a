// A tile's navigation graph (the object named "GPS"): child "Nodes" holds the node objects
// (GraphwayNode), child "Connections" the connection objects (GraphwayConnection). On start
// the graph reads them once into its run-time graph of GwNode records and answers route
// requests over it, one at a time, with an A* search spread over frames: at most
// `pathfindFrameLimit` nodes are expanded per frame.
//
// Requests: FindPath (to the registered graph) or PathFind queue a GwJob; every frame tick
// starts the search of the first waiting request when none runs (at most one per frame). The
// answer reaches the requester only through its callback, from the graph's frame work, never
// inside the call that asked. A requester has at most one request waiting: a newer one takes
// the place of its older one that has not started. The queue exists from creation, so a
// request made before the graph's start waits rather than being lost; a graph destroyed with
// requests waiting drops them without calling back (their requesters ask again).
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "navigation/GwJob.h"
#include "navigation/GwNode.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

class Graphway : public engine::Behaviour {
public:
    // Authoring (the generator's bookkeeping).
    std::vector<engine::GameObject*> nodeList;       // node objects the generator made
    std::vector<engine::GameObject*> nodeListTemp;   // those of its last pass
    bool autoConnect = false;
    std::int32_t editorNodeCounter = 0;
    // Nodes expanded per frame by the route search; 0 never pauses, a negative value counts
    // as its absolute value.
    std::int32_t pathfindFrameLimit = 200;

    static Graphway* instance;   // the graph that answers searches (the last one created)

    // The run-time graph, in the order the nodes were read (a later node object with the
    // same id replaces the earlier record in its place).
    std::vector<GwNode> nodes;
    // Waiting requests, first in first out; the first is the one being answered while
    // jobRunning is set.
    std::deque<GwJob> jobs;
    bool jobRunning = false;
    // Search state: the nodes closed so far in expansion order, the node chosen last.
    std::vector<std::int32_t> closedNodes;
    std::int32_t currentNodeID = -1;

    static void Reflect(engine::Reflector<Graphway>& r);

    // Queues a request on the registered graph; false (the request dropped, no callback)
    // when there is none.
    static bool FindPath(const engine::Vec3& origin, const engine::Vec3& targetPosition, GwCallback callback,
                         const void* requester = nullptr);
    // Queues a request on this graph and returns at once.
    void PathFind(const engine::Vec3& origin, const engine::Vec3& targetPosition, GwCallback callback,
                  const void* requester = nullptr);
    // Drops the waiting (not started) request of `requester`, if any.
    void CancelRequest(const void* requester);

    // Id of the node nearest to `position` (the first read wins a tie), -1 for no nodes.
    std::int32_t ClosestNodeID(const engine::Vec3& position) const;
    // Straight-line distance between two nodes (metres), heights included.
    float CalculatePathLength(std::int32_t nodeIDFrom, std::int32_t nodeIDTo) const;
    // The answer from the last search's parent chain ending at `currentNodeID`: the start
    // node, the nodes on the way, that node, then `targetPosition`.
    GwPath TracePath(const engine::Vec3& targetPosition, std::int32_t currentNodeID) const;
    // The search routine for the first request (its callback stays in the queue until the
    // answer); the frame tick starts it.
    engine::Routine ProcessJob(engine::Vec3 origin, engine::Vec3 targetPosition);

    GwNode* Node(std::int32_t nodeID);
    const GwNode* Node(std::int32_t nodeID) const;
    // Adds a node to the run-time graph (or replaces the record of that id in its place).
    GwNode& AddNode(std::int32_t nodeID, const engine::Vec3& position);
    // Nodes expanded by the last finished search.
    std::int64_t lastExpansions() const { return lastExpansions_; }

    // Authoring (graphway_authoring.cpp): destroys every node object of nodeList at once and
    // empties both lists.
    void clearGPS();
    // Editor drawing helpers: an arrow head at position + direction; a point 1 cm higher.
    void DrawArrow(const engine::Vec3& position, const engine::Vec3& direction, const engine::Color& color);
    static engine::Vec3 RaiseHeight(const engine::Vec3& position);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ReadGraph();
    std::int32_t IndexOf(std::int32_t nodeID) const;
    // The connected node's slot, kept on the connection once looked up with the
    // connection's length from `from` (its owning node's position).
    std::int32_t IndexOf(GwConnection& c, const engine::Vec3& from) const;
    void Answer(std::optional<GwPath> path);
    // The packed copies of the nodes' ids and positions, rebuilt when they no longer match
    // the records' count (records added other than through AddNode).
    void SyncPacked();
    // The search's working arrays sized to the graph; a new search clears only the slots the
    // previous one touched.
    void PrepareSearch();
    // The running search: puts a node on the open list; runs expansions until the target is
    // found, the open list runs empty (false) or the frame's share is done (true: wait).
    inline void Enter(std::int32_t index);
    bool Expand(std::int64_t limit);
    // Copies the finished search's values onto the touched node records.
    void WriteBackSearch();
    GwPath TraceSlots(const engine::Vec3& targetPosition, std::int32_t slot) const;
    // The slots nearest the origin and the target (the first read wins a tie), -1 for none.
    std::pair<std::int32_t, std::int32_t> NearestSlots(const engine::Vec3& origin, const engine::Vec3& targetPosition) const;

    std::unordered_map<std::int32_t, std::int32_t> index_;   // node id -> slot in `nodes`
    // Each record's id and position, packed in slot order beside `nodes` (the nodes do not
    // move once read): the nearest-node scans and the expansions read these.
    std::vector<std::int32_t> ids_;
    std::vector<engine::Vec3> positions_;

    // The open list as a binary heap keyed by (FCost, order of first entry into the open
    // list), with stale entries skipped: it picks the node the plain list scan would pick
    // (smallest FCost, ties to the node that entered first).
    // The key packs both into one number: the FCost's bits (a distance is never negative,
    // and the bits of non-negative floats sort as the floats do) over the entry order; the
    // entry order names the node through `entered_`.
    std::vector<std::uint64_t> open_;
    enum class NodeState : std::uint8_t { Unseen, Open, Closed };
    // The search's working values per slot: valid only for the slots in `entered_` (the
    // others are Unseen).
    std::vector<NodeState> state_;
    // A slot's path length from the start, distance to the target node, parent's slot (-1
    // for none) and order of first entry into the open list, side by side: a node's
    // working values share one cache line.
    struct Work {
        float g = 0;
        float h = 0;
        std::int32_t parent = -1;
        std::uint32_t order = 0;
    };
    std::vector<Work> work_;
    // Slots in the order they first entered the open list: the slots the search touched, and
    // the node records that hold its values once it ended (cleared before the next search).
    std::vector<std::int32_t> entered_;
    struct Search {
        std::int32_t targetIndex = -1;
        std::int32_t foundIndex = -1;
        engine::Vec3 targetNode{0};
        std::int64_t counter = 1;    // the next expansion's number
        bool found = false;
    };
    Search search_;
    std::int64_t lastExpansions_ = 0;
};
