// The lane grid of a traffic path: lanes offset sideways from the centre line by the
// reversed chord turned a quarter left, kept level; end copies at columns 0 and N + 1;
// lane counts without a layout build nothing.
#include "traffic/TrafficFixture.h"

#include "engine/app/Log.h"
#include "engine/scene/World.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec3;
using traffic_test::PathLayout;

namespace {

// sin 45° = cos 45°. Where a centre line turns by 90°, the chord between a point's two neighbours
// runs diagonally, so a lane 2 m off the centre moves 2 × 0.7071 = 1.414 m along x and along z.
constexpr float kHalfRoot2 = 0.70710678f;

// Lanes count from 0, but centre points count from column 1, because column 0 holds the copy of
// the first point.
struct Expect {
    int lane, column;
    Vec3 at;
};

// `points` is a sample, not the whole grid: a case lists just the lane points that show its rule.
struct GridCase {
    const char* name;
    PathLayout layout;
    std::vector<Expect> points;
};

GridCase Case(const char* name, std::vector<Vec3> centre, int lanes, float spacing, bool loop, std::vector<Expect> points) {
    GridCase c;
    c.name = name;
    c.layout.points = std::move(centre);
    c.layout.lanes = lanes;
    c.layout.spacing = spacing;
    c.layout.loop = loop;
    c.points = std::move(points);
    return c;
}

std::vector<GridCase> GridCases() {
    // An L-shaped open path and a closed square with the same corner: the ends of the open
    // path use one neighbour only, the closed path's ends use the point across the seam.
    const std::vector<Vec3> corner{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    // The fourth corner makes the first and last points neighbours across the seam once the path
    // is closed.
    const std::vector<Vec3> square{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    const float h = kHalfRoot2;
    std::vector<GridCase> cases;
    // Lane 0 lies left of the point order: driving along +z, left is -x, hence x = -2 for lane 0
    // and +2 for lane 1.
    cases.push_back(Case("TwoPointsBothPerpendicularToTheSegment", {{0, 0, 0}, {0, 0, 10}}, 2, 2, false,
                         {{0, 1, {-2, 0, 0}}, {1, 1, {2, 0, 0}}, {0, 2, {-2, 0, 10}}, {1, 2, {2, 0, 10}}}));
    // At column 2 the chord from (0, 0, 0) to (10, 0, 10) is diagonal, so lane 0 moves by (-1.414,
    // +1.414). The last point has just the +x segment behind it, which puts lane 0 at z = 12 and
    // lane 1 at z = 8.
    cases.push_back(Case("OpenEndsUseOneNeighbour", corner, 2, 2, false,
                         {{0, 1, {-2, 0, 0}}, {0, 2, {-2 * h, 0, 10 + 2 * h}}, {0, 3, {10, 0, 12}}, {1, 3, {10, 0, 8}}}));
    // Column 1 takes its chord from (10, 0, 0) to (0, 0, 10), whose left is (-0.707, -0.707). With
    // one neighbour, as on an open path, lane 0 would start at (-2, 0, 0) instead.
    cases.push_back(Case("ClosedEndsUseThePointAcrossTheSeam", square, 2, 2, true,
                         {{0, 1, {-2 * h, 0, -2 * h}}, {1, 1, {2 * h, 0, 2 * h}}, {0, 4, {10 + 2 * h, 0, -2 * h}}}));
    // The middle point's neighbours are the same place, so the chord has zero length and gives no
    // sideways direction; the expected offset is zero, not NaN.
    cases.push_back(Case("CoincidentNeighboursPutEveryLaneOnTheCentre", {{0, 0, 0}, {0, 0, 10}, {0, 0, 0}}, 2, 2, false,
                         {{0, 2, {0, 0, 10}}, {1, 2, {0, 0, 10}}}));
    // The inner pair lies at 1 × spacing and the outer pair at 2.5 × spacing.
    cases.push_back(Case("FourLanesAtSpacing1", {{0, 0, 0}, {0, 0, 10}}, 4, 1, false,
                         {{0, 1, {-1, 0, 0}}, {1, 1, {1, 0, 0}}, {2, 1, {-2.5f, 0, 0}}, {3, 1, {2.5f, 0, 0}}}));
    // A second spacing shows that the outer offset scales: 2.5 × 2.5 = 6.25, where a fixed 1.5 m
    // beyond the inner lane would give 4.
    cases.push_back(Case("FourLanesAtSpacing2_5", {{0, 0, 0}, {0, 0, 10}}, 4, 2.5f, false,
                         {{0, 2, {-2.5f, 0, 10}}, {1, 2, {2.5f, 0, 10}}, {2, 2, {-6.25f, 0, 10}}, {3, 2, {6.25f, 0, 10}}}));
    // The spacing of 2 has no effect on a single lane, not even at the bend.
    cases.push_back(Case("OneLaneIsTheCentreLine", {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}}, 1, 2, false,
                         {{0, 1, {0, 0, 0}}, {0, 2, {0, 0, 10}}, {0, 3, {5, 0, 20}}}));
    // Climbing 1 m per 10 m: the offset stays level, so both lanes keep the centre's height.
    cases.push_back(Case("OnAGradeTheLanesStayLevelWithTheCentre", {{0, 0, 0}, {0, 1, 10}, {0, 2, 20}}, 2, 2, false,
                         {{0, 2, {-2, 1, 10}}, {1, 2, {2, 1, 10}}, {0, 3, {-2, 2, 20}}}));
    return cases;
}

// GoogleTest needs unique names without spaces or punctuation, hence the underscore in
// "FourLanesAtSpacing2_5".
std::string CaseName(const ::testing::TestParamInfo<GridCase>& param) { return param.param.name; }

class LaneGridTable : public traffic_test::TrafficTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(LaneGridTable, LanePointsLieWhereTheLayoutPutsThem) {
    const GridCase& c = GetParam();
    TrafficManager& path = Path(c.layout);
    const int n = static_cast<int>(c.layout.points.size());
    // The two extra columns are the end copies; the loops below read up to column n + 1, so a
    // wrong total stops the test here.
    ASSERT_EQ(path.getPointsTotal(0), n + 2);
    EXPECT_EQ(path.getPointsTotal(1), 0);   // only element 0 is ever filled
    ASSERT_EQ(path.points.size(), static_cast<std::size_t>(c.layout.lanes));
    for (const Expect& e : c.points) {
        const Vec3 got = path.getNextPoint(e.lane, e.column);
        EXPECT_NEAR(got.x, e.at.x, 1e-4f) << "lane " << e.lane << " column " << e.column;
        EXPECT_NEAR(got.y, e.at.y, 1e-4f) << "lane " << e.lane << " column " << e.column;
        EXPECT_NEAR(got.z, e.at.z, 1e-4f) << "lane " << e.lane << " column " << e.column;
    }
    // Checked for each lane of open and closed paths alike: on the closed square column 5 repeats
    // column 4 and does not wrap round to column 1.
    for (int lane = 0; lane < c.layout.lanes; ++lane) {
        EXPECT_EQ(path.getStartPoint(lane), path.getNextPoint(lane, 1));
        EXPECT_EQ(path.getNextPoint(lane, 0), path.getNextPoint(lane, 1));
        EXPECT_EQ(path.getNextPoint(lane, n + 1), path.getNextPoint(lane, n));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, LaneGridTable, ::testing::ValuesIn(GridCases()), CaseName);

using LaneGrid = traffic_test::TrafficTest;

TEST_F(LaneGrid, LaneCountsWithoutALayoutBuildNoGridAndSaySoOnce) {
    for (int lanes : {0, 3, 5, 6}) {
        // Cleared on each turn, so that warnings of the previous lane count are not added to this
        // one's.
        engine::Log::ClearHistory();
        TrafficManager& path = Path({{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, lanes, 2, false});
        path.DrawCurved(true);   // as a spawn pass retries it
        EXPECT_TRUE(path.points.empty()) << lanes;
        EXPECT_EQ(path.getPointsTotal(0), 0) << lanes;
        int warnings = 0;
        for (const engine::LogLine& line : engine::Log::History()) {
            // Both the name and the lane count must appear in the text, so unrelated warnings do
            // not disturb the count.
            if (line.level == engine::LogLevel::Warning && line.text.find("'Jalan'") != std::string::npos &&
                line.text.find(std::to_string(lanes) + " lanes") != std::string::npos)
                ++warnings;
        }
        EXPECT_EQ(warnings, 1) << lanes;
    }
}

// A single point has no neighbour, so there is no chord to set lanes off from.
TEST_F(LaneGrid, FewerThanTwoPointsBuildNoGrid) {
    TrafficManager& path = Path({{{0, 0, 0}}, 2, 2, false});
    EXPECT_TRUE(path.points.empty());
    EXPECT_EQ(path.getPointsTotal(0), 0);
}

TEST_F(LaneGrid, AuthoringOperationsKeepThePointOrder) {
    TrafficManager& path = Path({{}, 2, 2, false});
    path.CreateWaypoint({0, 0, 0}, "A");
    path.CreateWaypoint({0, 0, 10}, "B");
    path.CreateWaypoint({0, 0, 20}, "C");
    ASSERT_EQ(path.pathPoint.size(), 3u);
    EXPECT_EQ(path.pathPoint[1]->name(), "B");
    EXPECT_NE(path.pathPoint[1]->GetComponent<TrafficPoint>(), nullptr);

    // C has to move up from index 2 to 1, with no gap left where B was.
    engine::DestroyNow(path.pathPoint[1]);
    path.Clean();
    ASSERT_EQ(path.pathPoint.size(), 2u);
    EXPECT_EQ(path.pathPoint[0]->name(), "A");
    EXPECT_EQ(path.pathPoint[1]->name(), "C");

    // This empties just the list of pointers; the waypoint objects stay in the scene, and
    // GenerateTraffic must find A and C again from there.
    path.pathPoint.clear();
    path.GenerateTraffic();   // every direct child, in child order
    ASSERT_EQ(path.pathPoint.size(), 2u);
    EXPECT_EQ(path.pathPoint[0]->name(), "A");
    EXPECT_EQ(path.pathPoint[1]->name(), "C");
}

}  // namespace
