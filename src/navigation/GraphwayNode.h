// A node of a tile's navigation graph: a child of the graph's "Nodes" object, holding its id
// (unique within the graph). Its position is the object's world position when the graph is read.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

class GraphwayNode : public engine::Behaviour {
public:
    std::int32_t nodeID = -1;

    static void Reflect(engine::Reflector<GraphwayNode>& r);

    void SetNodeID(std::int32_t id) { nodeID = id; }

    // Authoring (gps_connector.cpp): joins this node to every node tagged "Graphway" within
    // 50 m whose id is higher, with a two-way connection object under "Connections".
    void GPSConnector();
};
