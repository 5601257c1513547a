/*
 * Edits a node's outgoing connections through one linear lookup by id, so adding an id twice
 * changes the flag of the entry already there instead of growing the list.
 */
#include "navigation/GwNode.h"

#include <algorithm>

// The result points into the vector: a later add or remove can leave it dangling.
GwConnection* GwNode::FindConnection(std::int32_t connectedNodeID) {
    for (GwConnection& c : connections) {
        if (c.connectedNodeID == connectedNodeID) return &c;
    }
    return nullptr;
}

// The shared lookup writes nothing, and its result becomes pointer-to-const again on return.
const GwConnection* GwNode::FindConnection(std::int32_t connectedNodeID) const {
    return const_cast<GwNode*>(this)->FindConnection(connectedNodeID);
}

void GwNode::AddConnection(std::int32_t connectedNodeID, bool disabled) {
    if (GwConnection* c = FindConnection(connectedNodeID)) {
        c->disabled = disabled;
        return;
    }
    connections.emplace_back(connectedNodeID, disabled);
}

void GwNode::UpdateConnection(std::int32_t connectedNodeID, bool isDisabled) {
    if (GwConnection* c = FindConnection(connectedNodeID)) c->disabled = isDisabled;
}

void GwNode::RemoveConnection(std::int32_t connectedNodeID) {
    std::erase_if(connections, [&](const GwConnection& c) { return c.connectedNodeID == connectedNodeID; });
}
