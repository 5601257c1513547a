// A connection of a tile's navigation graph: a child of the graph's "Connections" object,
// joining the nodes with ids nodeIDA and nodeIDB, one way or both.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "navigation/GraphwayConnectionTypes.h"

#include <cstdint>

class GameManager;

class GraphwayConnection : public engine::Behaviour {
public:
    GameManager* gameManager = nullptr;   // found on creation for one-way connections
    std::int32_t nodeIDA = -1;
    std::int32_t nodeIDB = -1;
    bool disabled = false;                // exists, but may not be travelled until enabled
    float speedWeight = 1;                // relative travel speed; carried, not read by the search
    GraphwayConnectionTypes connectionType = GraphwayConnectionTypes::Bidirectional;
    std::int32_t editorSubnodeCounter = 0;   // authoring counter

    static void Reflect(engine::Reflector<GraphwayConnection>& r);

    void SetConnectionData(std::int32_t a, std::int32_t b, GraphwayConnectionTypes type) {
        nodeIDA = a;
        nodeIDB = b;
        connectionType = type;
    }

protected:
    // One-way connections are authored for keep-left traffic: under keep-right
    // (GameManager.lajurTraffic is LajurKanan) their direction turns round. Without a drive
    // controller the authored direction stands.
    void OnCreate() override;
};
