// A node of the run-time navigation graph: its id, where it stood when the graph was read
// (world frame, metres), its outgoing connections in the order they were added, and the
// values the route search keeps on it.
#pragma once
#include "engine/math/Math.h"
#include "navigation/GwConnection.h"

#include <cstdint>
#include <vector>

class GwNode {
public:
    GwNode(std::int32_t id, const engine::Vec3& at) : nodeID(id), position(at) {}

    std::int32_t nodeID = -1;
    engine::Vec3 position{0};
    // At most one connection per connected node id, in the order they were added.
    std::vector<GwConnection> connections;

    // Route search: path length from the start node, straight-line distance to the target
    // node (metres), predecessor on the best known path (-1 for none).
    float gCost = 0;
    float hCost = 0;
    std::int32_t parentNodeID = -1;

    // A connection to `connectedNodeID` that exists only takes the flag (as UpdateConnection);
    // otherwise a new one is added.
    void AddConnection(std::int32_t connectedNodeID, bool disabled);
    // These do nothing when there is no connection to that id.
    void UpdateConnection(std::int32_t connectedNodeID, bool isDisabled);
    void DisableConnection(std::int32_t connectedNodeID) { UpdateConnection(connectedNodeID, true); }
    void EnableConnection(std::int32_t connectedNodeID) { UpdateConnection(connectedNodeID, false); }
    void RemoveConnection(std::int32_t connectedNodeID);

    GwConnection* FindConnection(std::int32_t connectedNodeID);
    const GwConnection* FindConnection(std::int32_t connectedNodeID) const;

    void ResetPathfindingVars() {
        gCost = 0;
        hCost = 0;
        parentNodeID = -1;
    }
    float FCost() const { return gCost + hCost; }
};
