/*
 * Sets a newly spawned car's lane, direction and first target column from its spawn column.
 */
#include "traffic/MovePath.h"

#include "traffic/TrafficManager.h"

void MovePath::Reflect(engine::Reflector<MovePath>& r) {
    r.field("w", &MovePath::w);
    r.field("forward", &MovePath::forward);
    r.field("trafficManager", &MovePath::trafficManager);
    r.field("finishPos", &MovePath::finishPos);
    r.field("nextFinishPos", &MovePath::nextFinishPos);
    r.field("targetPoint", &MovePath::targetPoint);
    r.field("targetPointsTotal", &MovePath::targetPointsTotal);
    r.field("loop", &MovePath::loop);
}

void MovePath::InitStartPosition(int _w, int _i, bool _loop, bool _forward) {
    forward = _forward;
    w = _w;
    loop = _loop;
    if (!trafficManager) return;
    targetPointsTotal = trafficManager->getPointsTotal(0) - 2;
    const int n = targetPointsTotal;
    int t;
    // With N = 10 on a closed path, spawn column 10 sends a forward car to 1 and a backward one to
    // 10; column 9 sends a forward car to 10.
    if (loop && (_i < 1 || _i >= n)) {
        t = forward ? 1 : n;
    } else {
        t = forward ? _i + 1 : _i;
    }
    targetPoint = t;
    finishPos = trafficManager->getNextPoint(w, t);
}

ENGINE_REGISTER_TYPE(MovePath)
