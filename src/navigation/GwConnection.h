// One outgoing connection of a run-time navigation node: where it leads and whether it may be
// travelled now. Owned by its GwNode.
#pragma once
#include <cstdint>

struct GwConnection {
    GwConnection(std::int32_t connectedTo, bool isDisabled) : connectedNodeID(connectedTo), disabled(isDisabled) {}

    std::int32_t connectedNodeID = -1;   // the node this connection leads to
    bool disabled = false;               // not travelled while set
    float speedWeight = 0;               // not filled from the authored record and not read

    // Slot of the connected node in its graph's node list, filled when the graph is read (-1:
    // look the id up, as for a connection added later).
    std::int32_t nodeIndex = -1;
    // Straight-line length (metres) from the owning node to the connected one, kept with
    // nodeIndex: valid while nodeIndex is (the graph clears nodeIndex when it replaces the
    // connected node's record).
    float length = 0;
};
