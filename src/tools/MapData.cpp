/*
 * Reflects the map settings by name and registers the type.
 */
#include "tools/MapData.h"

void MapData::Reflect(engine::Reflector<MapData>& r) {
    r.field("columns", &MapData::columns);
    r.field("rows", &MapData::rows);
    r.field("LastLaneUsed", &MapData::LastLaneUsed);
}
ENGINE_REGISTER_TYPE(MapData)
