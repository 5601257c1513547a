// A tile's navigation graph (the object named "GPS"): child "Nodes" holds the node objects
// (GraphwayNode), child "Connections" the connection objects (GraphwayConnection). The graph
// reads them once into its run-time graph and answers route requests over it.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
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
    // Nodes expanded per frame by the route search.
    std::int32_t pathfindFrameLimit = 200;

    static Graphway* instance;   // the graph that answers searches

    static void Reflect(engine::Reflector<Graphway>& r);

    // Authoring (graphway_authoring.cpp): destroys every node object of nodeList at once and
    // empties both lists.
    void clearGPS();
    // Editor drawing helpers: an arrow head at position + direction; a point 1 cm higher.
    void DrawArrow(const engine::Vec3& position, const engine::Vec3& direction, const engine::Color& color);
    static engine::Vec3 RaiseHeight(const engine::Vec3& position);
};
