/*
 * Makes the node's id and its GPSConnector operation reachable through reflection.
 */
#include "navigation/GraphwayNode.h"

void GraphwayNode::Reflect(engine::Reflector<GraphwayNode>& r) {
    r.field("nodeID", &GraphwayNode::nodeID);
    r.operation("GPSConnector", &GraphwayNode::GPSConnector);
}

ENGINE_REGISTER_TYPE(GraphwayNode)
