#include "navigation/GraphwayNode.h"

// Filled in with the graph generator.
void GraphwayNode::GPSConnector() {}
