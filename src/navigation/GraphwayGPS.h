// The GPS route line of a drive: on an object of "Play" with a line renderer. Every frame
// tick it asks the navigation graph for a route from the player vehicle to the destination
// city's spawn point and redraws the line from the latest answer: from the vehicle's live
// position through the route's nodes to the destination. The line lies on the road, a little
// above it: each segment is sampled against the ground (rays down onto static colliders) and
// its points lifted. When the destination lies in another tile than the one loaded, the line
// ends at the route's last node, the one of the loaded graph nearest the destination (the
// tile edge toward it), rather than running straight over the hills to a point kilometres
// away; in the next tile it goes on from there. The graph's nodes lie on the roads' centre
// lines; the line is drawn beside them, in the lane of the traffic's side for the direction
// of travel, so it runs down the driver's own lane rather than the road's middle.
#pragma once
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "navigation/GwJob.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class GameManager;

class GraphwayGPS : public engine::Behaviour {
public:
    GameManager* gameManager = nullptr;          // found on start
    engine::GameObject* startPoint = nullptr;    // the player vehicle (tag "Player")
    engine::GameObject* finishPoint = nullptr;   // the destination city's spawn point
    engine::GameObject* Spawn1 = nullptr;        // spawn points of cities 1..8, from the controller
    engine::GameObject* Spawn2 = nullptr;
    engine::GameObject* Spawn3 = nullptr;
    engine::GameObject* Spawn4 = nullptr;
    engine::GameObject* Spawn5 = nullptr;
    engine::GameObject* Spawn6 = nullptr;
    engine::GameObject* Spawn7 = nullptr;
    engine::GameObject* Spawn8 = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;   // on the same object
    std::optional<GwPath> waypoints;                // the latest answer; none until the first

    float lineHeight = 0.25f;    // metres above the ground
    float sampleSpacing = 8.0f;  // metres between ground samples along a segment
    // Metres from the road's centre line to the drawn line, to the traffic's side of the
    // direction of travel: half a lane, the middle of the lane next to the centre line.
    float laneOffset = 1.75f;

    static void Reflect(engine::Reflector<GraphwayGPS>& r);

    // An answer: a route replaces the known one; none keeps it (and says so in the log).
    void FindPathCallback(std::optional<GwPath> path);

    // The route as drawn before it is laid on the ground: the vehicle, then the answer's
    // waypoints from the second on, then the destination's live position (its last two
    // points coincide); toward another tile, the vehicle and the answer's nodes from the
    // second on. Empty while no route is known.
    const std::vector<engine::Vec3>& routePoints() const { return route_; }
    // Tile number of a world x (metres): tile n spans ((n - 1) * width, n * width].
    static int TileOf(float x);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void BuildRoute();
    // The route's node points moved off the centre line into the lane (lane_).
    void KeepToLane();
    void LayOnGround();
    // Appends the lifted points of segment a -> b (without a itself).
    void DrapeSegment(const engine::Vec3& a, const engine::Vec3& b, std::vector<engine::Vec3>& out);
    void Refine(const engine::Vec3& a, const engine::Vec3& b, int depth, std::vector<engine::Vec3>& out);
    engine::Vec3 Lifted(const engine::Vec3& p);

    // Answers reach this component through a weak reference: a request still waiting when
    // the GPS goes calls nothing.
    std::shared_ptr<GraphwayGPS*> self_;
    std::vector<engine::Vec3> route_;
    std::vector<engine::Vec3> lane_;
    std::vector<engine::Vec3> line_;

    // Laid-out segments between two route nodes, kept across answers: the nodes stay where
    // they are, so only the vehicle's own segment is sampled each frame.
    struct SegmentKey {
        engine::Vec3 a, b;
        bool operator==(const SegmentKey&) const = default;
    };
    struct SegmentHash {
        std::size_t operator()(const SegmentKey& k) const;
    };
    std::unordered_map<SegmentKey, std::vector<engine::Vec3>, SegmentHash> segments_;
    std::vector<engine::RaycastHit> hits_;
};
