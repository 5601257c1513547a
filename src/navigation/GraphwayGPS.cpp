#include "navigation/GraphwayGPS.h"

#include "core/CityWords.h"
#include "core/GameManager.h"
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "navigation/Graphway.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Ground probes start this far above the point (metres): above a crest the route's straight
// chord runs under, below a bridge deck over the road.
constexpr float kProbeAbove = 4.0f;
constexpr float kProbeDepth = 30.0f;
// When the near probe finds nothing (the chord deep under a hill), one from high above.
constexpr float kFarProbeAbove = 200.0f;
// Sub-segments are halved while their middle would lie below the line height, this often.
constexpr int kRefineDepth = 3;
// Laid-out segments kept between answers; beyond this many the store starts again.
constexpr std::size_t kMaxSegments = 8192;

}  // namespace

void GraphwayGPS::Reflect(engine::Reflector<GraphwayGPS>& r) {
    r.field("startPoint", &GraphwayGPS::startPoint);
    r.field("finishPoint", &GraphwayGPS::finishPoint);
    r.field("Spawn1", &GraphwayGPS::Spawn1);
    r.field("Spawn2", &GraphwayGPS::Spawn2);
    r.field("Spawn3", &GraphwayGPS::Spawn3);
    r.field("Spawn4", &GraphwayGPS::Spawn4);
    r.field("Spawn5", &GraphwayGPS::Spawn5);
    r.field("Spawn6", &GraphwayGPS::Spawn6);
    r.field("Spawn7", &GraphwayGPS::Spawn7);
    r.field("Spawn8", &GraphwayGPS::Spawn8);
    r.field("lineRenderer", &GraphwayGPS::lineRenderer);
    r.field("lineHeight", &GraphwayGPS::lineHeight);
    r.field("sampleSpacing", &GraphwayGPS::sampleSpacing);
    r.field("laneOffset", &GraphwayGPS::laneOffset);
}

int GraphwayGPS::TileOf(float x) { return static_cast<int>(std::ceil(static_cast<double>(x) / GameManager::kTileWidth)); }

void GraphwayGPS::OnStart() {
    self_ = std::make_shared<GraphwayGPS*>(this);
    if (engine::GameObject* controller = engine::FindWithTag("GameController")) {
        gameManager = controller->GetComponent<GameManager>();
    }
    if (gameManager) {
        engine::GameObject* GraphwayGPS::*spawns[] = {&GraphwayGPS::Spawn1, &GraphwayGPS::Spawn2, &GraphwayGPS::Spawn3,
                                                      &GraphwayGPS::Spawn4, &GraphwayGPS::Spawn5, &GraphwayGPS::Spawn6,
                                                      &GraphwayGPS::Spawn7, &GraphwayGPS::Spawn8};
        for (int city = 1; city <= 8; ++city) this->*spawns[city - 1] = gameManager->SpawnOf(city);
    }
    startPoint = engine::FindWithTag("Player");

    const std::string destination = engine::SettingsStore::Instance().GetString(StoreKeys::Destination);
    const int city = CityWords::CityOf(destination);
    engine::GameObject* byCity[] = {Spawn1, Spawn2, Spawn3, Spawn4, Spawn5, Spawn6, Spawn7, Spawn8};
    finishPoint = city >= 1 ? byCity[city - 1] : nullptr;

    lineRenderer = GetComponent<engine::LineRenderer>();
}

void GraphwayGPS::OnDestroy() {
    self_.reset();
    if (Graphway::instance) Graphway::instance->CancelRequest(this);
}

void GraphwayGPS::OnFrame() {
    if (!finishPoint) return;
    if (!startPoint) startPoint = engine::FindWithTag("Player");   // the vehicle may come later
    if (!startPoint) return;

    // One request per frame; while one waits, the newer one takes its place. With no graph
    // loaded (between tiles) nothing is asked, and the next frame asks again.
    std::weak_ptr<GraphwayGPS*> self = self_;
    Graphway::FindPath(
        startPoint->transform().position(), finishPoint->transform().position(),
        [self](std::optional<GwPath> path) {
            if (auto gps = self.lock()) (*gps)->FindPathCallback(std::move(path));
        },
        this);

    if (!waypoints) return;
    BuildRoute();
    KeepToLane();
    LayOnGround();
    if (lineRenderer) lineRenderer->positions = line_;
}

void GraphwayGPS::FindPathCallback(std::optional<GwPath> path) {
    if (!path) {
        engine::Log::Info("Path to target position not found!");
        return;
    }
    waypoints = std::move(path);
}

void GraphwayGPS::BuildRoute() {
    const GwPath& w = *waypoints;
    const std::size_t count = w.size();
    route_.clear();
    route_.push_back(startPoint->transform().position());
    const engine::Vec3 finish = finishPoint->transform().position();
    if (TileOf(finish.x) == TileOf(route_[0].x) || count < 2) {
        for (std::size_t k = 1; k < count; ++k) route_.push_back(w[k].position);
        route_.push_back(finish);
        return;
    }
    // The destination lies in another tile: the last waypoint (the destination itself) is
    // left out, and the line ends at the last node, the tile edge toward it.
    if (count == 2) {
        route_.push_back(w[0].position);
    } else {
        for (std::size_t k = 1; k + 1 < count; ++k) route_.push_back(w[k].position);
    }
}

void GraphwayGPS::KeepToLane() {
    lane_ = route_;
    const std::size_t n = route_.size();
    if (n < 3 || laneOffset == 0) return;
    // The side the traffic keeps to, as a sign on the left of the direction of travel.
    const bool keepRight = gameManager && gameManager->lajurTraffic == LajurTraffic::LajurKanan;
    const float side = keepRight ? -laneOffset : laneOffset;
    // Level unit direction a -> b, none when they stand on one spot.
    auto heading = [](const engine::Vec3& a, const engine::Vec3& b) {
        const glm::vec2 d{b.x - a.x, b.z - a.z};
        const float length = glm::length(d);
        return length > 1e-3f ? d / length : glm::vec2(0);
    };
    auto leftOf = [](glm::vec2 d) { return glm::vec2(-d.y, d.x); };   // y up: +x heading, +z left
    // The vehicle (point 0) is in its lane already; the destination's spawn point (the last
    // point when the route ends there) too. The nodes between move.
    const bool endsAtFinish = glm::distance(route_[n - 1], route_[n - 2]) < 1e-3f;
    // (the answer's last waypoint and the live finish coincide: both are left where they are).
    const std::size_t last = endsAtFinish ? n - 3 : n - 1;
    if (last < 1) return;

    // The lane the vehicle drives in, counted out from the centre line of the road ahead
    // (nodes 1 -> 2): on a four-lane road the kerb lane is the second. The line keeps to it
    // up to the first turn, then takes the lane next to the centre line (the lane of a side
    // street). Whole lanes only, so a vehicle weaving in its lane moves no point of the line.
    float ownLane = side;
    const glm::vec2 fromNode{route_[0].x - route_[1].x, route_[0].z - route_[1].z};
    // In lane offsets, > 0 on the traffic's side.
    if (glm::dot(fromNode, leftOf(heading(route_[1], route_[2]))) / side > 2.0f) ownLane = 3.0f * side;
    bool straightOn = true;
    for (std::size_t k = 1; k <= last; ++k) {
        // The first node takes the direction on from it (the vehicle may stand beside it, or
        // just past it); the last the direction into it; the others the mitre of both, so
        // the line keeps its distance from the centre line round a bend.
        const glm::vec2 in = k > 1 ? heading(route_[k - 1], route_[k]) : glm::vec2(0);
        const glm::vec2 out = k + 1 < n ? heading(route_[k], route_[k + 1]) : glm::vec2(0);
        // A turn of more than about 25 degrees ends the vehicle's own lane.
        if (glm::length(in) > 0 && glm::length(out) > 0 && glm::dot(in, out) < 0.9f) straightOn = false;
        const float offset = straightOn ? ownLane : side;
        glm::vec2 normal = leftOf(in) + leftOf(out);
        const float length = glm::length(normal);
        if (length < 0.2f) {
            // A turn back (or no direction at all): the way on decides.
            normal = glm::length(out) > 0 ? leftOf(out) : leftOf(in);
            if (glm::length(normal) == 0) continue;
        } else {
            normal /= length;
            // The mitre: as far out as it takes to keep the distance from both pieces, at most
            // twice, so a sharp corner does not throw the point across the junction.
            const glm::vec2 along = glm::length(in) > 0 ? leftOf(in) : leftOf(out);
            normal /= std::max(0.5f, glm::dot(normal, along));
        }
        lane_[k].x += normal.x * offset;
        lane_[k].z += normal.y * offset;
    }
}

engine::Vec3 GraphwayGPS::Lifted(const engine::Vec3& p) {
    auto probe = [&](float above, float& groundY) {
        const int n = engine::Physics::RaycastAll(p + engine::Vec3(0, above, 0), -engine::Axis::Up, above + kProbeDepth,
                                                  hits_, engine::Layers::kDefaultRaycastLayers,
                                                  engine::QueryTriggers::Ignore);
        for (int i = 0; i < n; ++i) {
            // Vehicles (the player's, traffic) carry bodies; the road and the ground do not.
            if (hits_[static_cast<std::size_t>(i)].rigidbody) continue;
            groundY = hits_[static_cast<std::size_t>(i)].point.y;
            return true;
        }
        return false;
    };
    float groundY = p.y;
    if (!probe(kProbeAbove, groundY)) probe(kFarProbeAbove, groundY);
    return {p.x, groundY + lineHeight, p.z};
}

void GraphwayGPS::Refine(const engine::Vec3& a, const engine::Vec3& b, int depth, std::vector<engine::Vec3>& out) {
    // a and b are lifted already: the straight piece between them is kept unless the ground
    // under its middle comes up into the line.
    if (depth > 0) {
        const engine::Vec3 mid = (a + b) * 0.5f;
        const engine::Vec3 liftedMid = Lifted(mid);
        if (liftedMid.y > mid.y + 0.02f) {
            Refine(a, liftedMid, depth - 1, out);
            Refine(liftedMid, b, depth - 1, out);
            return;
        }
    }
    out.push_back(b);
}

void GraphwayGPS::DrapeSegment(const engine::Vec3& a, const engine::Vec3& b, std::vector<engine::Vec3>& out) {
    const float length = glm::distance(a, b);
    const float spacing = sampleSpacing > 0.5f ? sampleSpacing : 0.5f;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    engine::Vec3 previous = Lifted(a);
    for (int k = 1; k <= steps; ++k) {
        const engine::Vec3 next = Lifted(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
        Refine(previous, next, kRefineDepth, out);
        previous = next;
    }
}

std::size_t GraphwayGPS::SegmentHash::operator()(const SegmentKey& k) const {
    float v[6] = {k.a.x, k.a.y, k.a.z, k.b.x, k.b.y, k.b.z};
    std::size_t h = 1469598103934665603ull;
    for (float f : v) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

void GraphwayGPS::LayOnGround() {
    line_.clear();
    if (lane_.empty()) return;
    line_.push_back(Lifted(lane_[0]));
    if (segments_.size() > kMaxSegments) segments_.clear();
    for (std::size_t i = 1; i < lane_.size(); ++i) {
        const engine::Vec3& a = lane_[i - 1];
        const engine::Vec3& b = lane_[i];
        // The vehicle's segment and the destination's (both ends move) are laid out afresh.
        if (i == 1 || i + 1 == lane_.size()) {
            DrapeSegment(a, b, line_);
            continue;
        }
        auto [it, added] = segments_.try_emplace(SegmentKey{a, b});
        if (added) DrapeSegment(a, b, it->second);
        line_.insert(line_.end(), it->second.begin(), it->second.end());
    }
}

ENGINE_REGISTER_TYPE(GraphwayGPS)
