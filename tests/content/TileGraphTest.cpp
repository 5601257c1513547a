// The route markers of a tile's graph and the rule that keeps its links on the road, on small
// road maps made in code.
#include "content/common/WorldPlan.h"
#include "content/navigation/TileGraph.h"
#include "content/roads/RoadMap.h"
#include "content/tiles/TileLayout.h"
#include "navigation/GPSGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>
#include <vector>

using engine::Vec3;
using world::RoadMap;

namespace {

RoadMap Fixture(std::vector<world::RoadPiece> pieces) {
    RoadMap map;
    map.tile = 2;
    map.columns = map.rows = world::kGridCells;
    map.pieces = std::move(pieces);
    return map;
}

// Apart on the ground (m): in a flat town two roads a cell apart are exactly in range.
float Across(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The groups of markers that the links the generator would make (in range, on the road) join.
std::vector<int> Groups(const RoadMap& map, const std::vector<Vec3>& markers) {
    std::vector<int> group(markers.size());
    std::iota(group.begin(), group.end(), 0);
    const std::function<int(int)> find = [&](int i) { return group[static_cast<std::size_t>(i)] == i ? i : find(group[static_cast<std::size_t>(i)]); };
    for (std::size_t a = 0; a < markers.size(); ++a) {
        for (std::size_t b = a + 1; b < markers.size(); ++b) {
            if (Across(markers[a], markers[b]) > GPSGenerator::kLinkRange + 0.01f) continue;
            if (world::LinkStaysOnRoad(map, markers[a], markers[b])) group[static_cast<std::size_t>(find(static_cast<int>(a)))] = find(static_cast<int>(b));
        }
    }
    for (std::size_t i = 0; i < group.size(); ++i) group[i] = find(static_cast<int>(i));
    return group;
}

TEST(TileGraph, RoadsThatDoNotMeetAreNeverJoinedHoweverClose) {
    // A north–south road in column 10 and, right beside it but not joined to it, a ring of road
    // whose west side runs down column 11: its turn and its straight lie 50 m from the road.
    const RoadMap map = Fixture({{"Straight24", 10, 9, 2}, {"Straight24", 10, 10, 2}, {"Straight24", 10, 11, 2}, {"Straight24", 10, 12, 2},
                                 {"Turn34", 11, 10, 2}, {"Straight13", 12, 10, 2}, {"Turn41", 13, 10, 2}, {"Straight24", 13, 11, 2},
                                 {"Turn12", 13, 12, 2}, {"Straight13", 12, 12, 2}, {"Turn23", 11, 12, 2}, {"Straight24", 11, 11, 2}});
    const std::vector<Vec3> markers = world::PlanRouteMarkers(map);
    const float roadX = world::GridX(2, 10);
    int closePairs = 0;
    for (const Vec3& a : markers) {
        for (const Vec3& b : markers) {
            const bool sameRoad = (std::abs(a.x - roadX) < 0.1f) == (std::abs(b.x - roadX) < 0.1f);
            if (!sameRoad && Across(a, b) <= GPSGenerator::kLinkRange + 0.01f) ++closePairs;
        }
    }
    ASSERT_GT(closePairs, 0) << "the fixture has no markers of the two roads in range of each other";

    const std::vector<int> group = Groups(map, markers);
    std::set<int> roadGroups, ringGroups;
    for (std::size_t i = 0; i < markers.size(); ++i) (std::abs(markers[i].x - roadX) < 0.1f ? roadGroups : ringGroups).insert(group[i]);
    EXPECT_EQ(roadGroups.size(), 1u) << "the road falls apart";
    EXPECT_EQ(ringGroups.size(), 1u) << "the ring falls apart";
    EXPECT_NE(*roadGroups.begin(), *ringGroups.begin()) << "a link jumps between roads that do not meet";
}

TEST(TileGraph, JunctionArmsJoinThroughTheBoxAndMarkersStayCloseAlongTheRoad) {
    // A four-way with an arm on each side, a three-way at the end of the east arm, and a turn.
    const RoadMap map = Fixture({{"fourway", 20, 20, 2}, {"Straight13", 19, 20, 2}, {"Straight24", 20, 19, 2}, {"Straight24", 20, 21, 2},
                                 {"Straight13", 21, 20, 2}, {"ThreeWay412", 22, 20, 2}, {"Turn34", 22, 19, 2}, {"Straight13", 23, 19, 2}});
    const std::vector<Vec3> markers = world::PlanRouteMarkers(map);
    const std::vector<int> group = Groups(map, markers);
    EXPECT_EQ(std::set<int>(group.begin(), group.end()).size(), 1u);
    // Along the road every marker has a neighbour within 25 m, and none lies off the asphalt.
    for (const Vec3& a : markers) {
        EXPECT_TRUE(world::OnAsphalt(map, a.x, a.z)) << a.x << ", " << a.z;
        float nearest = 1e9f;
        for (const Vec3& b : markers) {
            if (&a != &b) nearest = std::min(nearest, glm::length(a - b));
        }
        EXPECT_LE(nearest, 25.0f + 1e-3f) << a.x << ", " << a.z;
    }
    // Across the corner between two arms the line leaves the asphalt; through the centre it
    // does not.
    const engine::Vec2 c = world::CellCentre(2, 20, 20);
    const Vec3 west{c.x - 25, 0, c.y}, north{c.x, 0, c.y + 25}, east{c.x + 25, 0, c.y};
    EXPECT_FALSE(world::LinkStaysOnRoad(map, west, north));
    EXPECT_TRUE(world::LinkStaysOnRoad(map, west, east));
}

}  // namespace
