#include "navigation/GraphwayConnection.h"

void GraphwayConnection::Reflect(engine::Reflector<GraphwayConnection>& r) {
    r.field("nodeIDA", &GraphwayConnection::nodeIDA);
    r.field("nodeIDB", &GraphwayConnection::nodeIDB);
    r.field("disabled", &GraphwayConnection::disabled);
    r.field("speedWeight", &GraphwayConnection::speedWeight);
    r.field("connectionType", &GraphwayConnection::connectionType);
    r.field("editorSubnodeCounter", &GraphwayConnection::editorSubnodeCounter);
}

ENGINE_REGISTER_TYPE(GraphwayConnection)
