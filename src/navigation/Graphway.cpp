#include "navigation/Graphway.h"

#include "engine/scene/GameObject.h"

Graphway* Graphway::instance = nullptr;

void Graphway::Reflect(engine::Reflector<Graphway>& r) {
    r.field("nodeList", &Graphway::nodeList);
    r.field("nodeListTemp", &Graphway::nodeListTemp);
    r.field("autoConnect", &Graphway::autoConnect);
    r.field("editorNodeCounter", &Graphway::editorNodeCounter);
    r.field("pathfindFrameLimit", &Graphway::pathfindFrameLimit);
    r.operation("clearGPS", &Graphway::clearGPS);
}

ENGINE_REGISTER_TYPE(Graphway)
