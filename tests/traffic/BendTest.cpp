// A car at its cruise speed through a 90° bend of a two-lane road keeps to its own lane: it
// slows for the bend in time (a 10 m junction arc, a 25 m road turn) and follows the bend's
// radius on the outside lane as on the inside one, so it neither runs wide nor cuts the
// corner into the other lane, and it comes out onto the straight beyond.
#include "traffic/TrafficFixture.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "traffic/CarAIController.h"
#include "traffic/MovePath.h"
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::Vec3;

namespace {

struct BendCase {
    const char* name;
    float radius;   // of the centre line, m
    int lane;       // 0: forward round the outside of a right bend; 1: backward round the inside of a left one
};

// North 100 m, a right bend of `radius` (a point every 15°) and east 100 m.
std::vector<Vec3> RoadWithBend(float radius) {
    std::vector<Vec3> points;
    for (int i = 0; i < 4; ++i) points.push_back({0, 0, 25.0f * static_cast<float>(i)});
    for (int deg = 0; deg <= 90; deg += 15) {
        const float a = glm::radians(static_cast<float>(deg));
        points.push_back({radius - radius * std::cos(a), 0, 100.0f + radius * std::sin(a)});
    }
    for (int i = 1; i <= 4; ++i) points.push_back({radius + 25.0f * static_cast<float>(i), 0, 100.0f + radius});
    return points;
}

// Metres left of the centre line, looking the way the car drives (the world is left-handed
// with y up: the left of a direction d is d × up).
float LeftOfCentre(const std::vector<Vec3>& centre, Vec3 p, bool forward) {
    p.y = 0;
    float best = std::numeric_limits<float>::max(), offset = 0;
    for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
        const Vec3 a = centre[i], ab = centre[i + 1] - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const Vec3 nearest = a + ab * t;
        if (glm::length(p - nearest) < best) {
            best = glm::length(p - nearest);
            offset = glm::dot(p - nearest, glm::cross(glm::normalize(ab) * (forward ? 1.0f : -1.0f), Vec3(0, 1, 0)));
        }
    }
    return offset;
}

class Bend : public traffic_test::TrafficTest, public ::testing::WithParamInterface<BendCase> {};

TEST_P(Bend, ACarAtCruiseSpeedKeepsToItsLaneRoundIt) {
    const BendCase& c = GetParam();
    Ground();
    WriteCar("Traffic/Sedan");
    Pool(2);
    Player({-60, 0, 60});   // off the road, within reach of every point
    const std::vector<Vec3> centre = RoadWithBend(c.radius);
    // Two lanes 1.75 m either side of the centre line, as the tiles' two-lane roads.
    TrafficManager& road = Path({centre, 2, 1.75f, false});
    road.setEnabled(false);
    const int n = road.getPointsTotal(0) - 2;
    const bool forward = road.LaneForward(c.lane);
    CarAIController* d = road.PlaceCar(c.lane, forward ? 1 : n - 1, false, TrafficManager::SpeedClass::Fast);
    ASSERT_NE(d, nullptr);
    engine::GameObject& car = d->gameObject();

    float least = std::numeric_limits<float>::max(), most = -least;
    bool through = false;
    for (int frame = 0; frame < 50 * 30 && !through && !d->discarded(); ++frame) {
        world.RunFrames(1);
        const Vec3 p = car.transform().position();
        // Judged from the first straight's end to the second one's start.
        const bool inBend = forward ? p.z > 75.0f : p.x < c.radius + 25.0f;
        if (inBend) {
            const float side = LeftOfCentre(centre, p, forward);
            least = std::min(least, side);
            most = std::max(most, side);
        }
        through = forward ? p.x > c.radius + 50.0f : p.z < 50.0f;
    }
    EXPECT_TRUE(through) << "the car did not come round the bend; it stands at " << car.transform().position().x << ", "
                         << car.transform().position().z;
    // The car's middle within 1.1 m of its lane's middle: a 1.8 m car stays on its own lane.
    EXPECT_GT(least, 1.75f - 1.1f) << "cut into the other lane";
    EXPECT_LT(most, 1.75f + 1.1f) << "ran wide off its lane";
}

std::string BendName(const ::testing::TestParamInfo<BendCase>& param) { return param.param.name; }
INSTANTIATE_TEST_SUITE_P(Bends, Bend,
                         ::testing::Values(BendCase{"JunctionArcOutside", 10, 0}, BendCase{"JunctionArcInside", 10, 1},
                                           BendCase{"RoadTurnOutside", 25, 0}, BendCase{"RoadTurnInside", 25, 1}),
                         BendName);

}  // namespace
