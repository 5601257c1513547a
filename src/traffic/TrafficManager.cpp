#include "traffic/TrafficManager.h"

#include "engine/scene/GameObject.h"

void TrafficManager::Reflect(engine::Reflector<TrafficManager>& r) {
    r.field("numberOfWays", &TrafficManager::numberOfWays);
    r.field("lineSpacing", &TrafficManager::lineSpacing);
    r.field("loopPath", &TrafficManager::loopPath);
    r.field("pathPoint", &TrafficManager::pathPoint);
    r.field("layerMask", &TrafficManager::layerMask);
    r.field("spawnPeriod", &TrafficManager::spawnPeriod);
}

ENGINE_REGISTER_TYPE(TrafficManager)
