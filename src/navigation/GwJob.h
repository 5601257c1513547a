// Route requests and their answers. An answer runs from the graph node nearest the origin
// through the route's nodes to the exact target position (world frame, metres); none when
// there is no route.
#pragma once
#include "engine/math/Math.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct GwWaypoint {
    explicit GwWaypoint(const engine::Vec3& at) : position(at) {}
    engine::Vec3 position{0};
};

using GwPath = std::vector<GwWaypoint>;
// Receives the answer: the waypoints, or none when no route was found.
using GwCallback = std::function<void(std::optional<GwPath> path)>;

struct GwJob {
    GwJob(const engine::Vec3& from, const engine::Vec3& to, GwCallback answer, const void* askedBy = nullptr)
        : origin(from), targetPosition(to), callback(std::move(answer)), requester(askedBy) {}

    engine::Vec3 origin{0};
    engine::Vec3 targetPosition{0};
    GwCallback callback;
    // Who asked, only compared: a requester has at most one request waiting (a newer one takes
    // the place of the one not yet started). Null: every request waits on its own.
    const void* requester = nullptr;
};
