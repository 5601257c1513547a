/*
 * Exposes a connection's fields to reflection and, on creation, swaps the direction of a one-way
 * connection where traffic keeps right, leaving both node ids as they are.
 */
#include "navigation/GraphwayConnection.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void GraphwayConnection::Reflect(engine::Reflector<GraphwayConnection>& r) {
    r.field("nodeIDA", &GraphwayConnection::nodeIDA);
    r.field("nodeIDB", &GraphwayConnection::nodeIDB);
    r.field("disabled", &GraphwayConnection::disabled);
    r.field("speedWeight", &GraphwayConnection::speedWeight);
    r.field("connectionType", &GraphwayConnection::connectionType);
    r.field("editorSubnodeCounter", &GraphwayConnection::editorSubnodeCounter);
}

void GraphwayConnection::OnCreate() {
    // Two-way connections leave here, before any lookup, so this method never sets their
    // gameManager.
    if (connectionType != GraphwayConnectionTypes::UnidirectionalAToB &&
        connectionType != GraphwayConnectionTypes::UnidirectionalBToA) {
        return;
    }
    engine::GameObject* controller = engine::FindWithTag("GameController");
    gameManager = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gameManager || gameManager->lajurTraffic != LajurTraffic::LajurKanan) return;
    // The swap works on the current value, so a second run would undo it: 1 becomes 2, then 1
    // again.
    connectionType = connectionType == GraphwayConnectionTypes::UnidirectionalAToB
                         ? GraphwayConnectionTypes::UnidirectionalBToA
                         : GraphwayConnectionTypes::UnidirectionalAToB;
}

ENGINE_REGISTER_TYPE(GraphwayConnection)
