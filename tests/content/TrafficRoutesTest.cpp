// The tiles' traffic paths as the road maps make them: every lane on asphalt on its own side
// of the road, every road driven, points close enough to steer by, the main road onto the
// aprons and short of every barrier. The asphalt is worked out here from the road pieces'
// own cross-sections, not from the path builder.
#include "content/common/WorldPlan.h"
#include "content/roads/RoadMap.h"
#include "content/tiles/TilePlan.h"
#include "content/traffic/TrafficRoutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;
using world::RoadMap;
using world::RoadPiece;
using world::TrafficRoute;

constexpr float kHalfCell = world::kCellSize * 0.5f;
// Half a traffic car's width: a lane point this far inside the asphalt keeps the car on it.
constexpr float kCarHalfWidth = 0.9f;

RoadMap ReadMap(int tile) {
    RoadMap map;
    std::string error;
    EXPECT_TRUE(world::ReadRoadMap(world::RoadMapFile(tile), tile, map, error)) << error;
    return map;
}

Vec2 Dir(int side) {
    switch (side) {
    case 1: return {-1, 0};
    case 2: return {0, 1};
    case 3: return {1, 0};
    default: return {0, -1};
    }
}

std::vector<int> Sides(const RoadPiece& p) {
    std::vector<int> s;
    for (int side = 1; side <= 4; ++side) {
        if (RoadMap::Connects(p, side)) s.push_back(side);
    }
    return s;
}

// The lane points of a path as its run-time grid lays them: the centre point moved along the
// +90° turn of the reversed chord through it, lanes 0 and 1 at ±S, lanes 2 and 3 at ±2.5 S.
struct LanePoint {
    Vec3 p;
    Vec2 travel;   // unit, the way the lane is driven under keep-left (even lanes forward)
};
std::vector<std::vector<LanePoint>> Lanes(const TrafficRoute& r) {
    const std::size_t n = r.points.size();
    std::vector<std::vector<LanePoint>> lanes(static_cast<std::size_t>(r.numberOfWays));
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 prev = i > 0 ? r.points[i - 1] : r.loopPath ? r.points[n - 1] : r.points[i];
        const Vec3 next = i + 1 < n ? r.points[i + 1] : r.loopPath ? r.points[0] : r.points[i];
        const Vec3 s = prev - next;
        Vec3 u{s.z, s.y, -s.x};
        u = glm::length(u) > 1e-5f ? u / glm::length(u) : Vec3(0);
        const Vec2 forward = glm::normalize(Vec2{next.x - prev.x, next.z - prev.z});
        const float offsets[4] = {1.0f, -1.0f, 2.5f, -2.5f};
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            lanes[k].push_back({r.points[i] + u * (offsets[k] * r.lineSpacing), k % 2 == 0 ? forward : -forward});
        }
    }
    return lanes;
}

// Half-width of the asphalt of a taper `along` metres from its cell centre toward its narrow
// side: four lanes to the middle, then the outer lanes end over 22 m.
float TaperHalfWidth(float along) {
    const float wide = world::RoadHalfWidth(4), narrow = world::RoadHalfWidth(2);
    if (along <= 0) return wide;
    return along >= 22.0f ? narrow : wide + (narrow - wide) * along / 22.0f;
}

// Whether (x, z) lies on the piece's asphalt at least `inset` inside its edge, and, on
// straights and turns, its signed offset to the left of `travel` from the piece's centre line.
struct OnPiece {
    bool asphalt = false;
    bool hasSide = false;
    float left = 0;   // m left of the centre line, seen along `travel`
    float lanesHalf = 0;   // m from the centre line to the outer lane's edge
};
OnPiece Check(const RoadMap& map, const RoadPiece& p, Vec2 at, Vec2 travel, float inset) {
    OnPiece out;
    const Vec2 c{world::GridX(map.tile, p.I), world::GridZ(p.J)};
    const Vec2 l = at - c;
    if (std::abs(l.x) > kHalfCell + 0.01f || std::abs(l.y) > kHalfCell + 0.01f) return out;
    const std::vector<int> sides = Sides(p);
    const Vec2 leftOf{-travel.y, travel.x};
    if (sides.size() == 2 && !(sides[0] + 2 == sides[1])) {
        const Vec2 corner = (Dir(sides[0]) + Dir(sides[1])) * kHalfCell;
        const Vec2 radial = l - corner;
        const float off = glm::length(radial) - kHalfCell;
        out.asphalt = std::abs(off) <= world::RoadHalfWidth(p.Lanes) - inset;
        out.hasSide = true;
        out.left = glm::dot(glm::normalize(radial) * off, leftOf);
        out.lanesHalf = static_cast<float>(p.Lanes) * world::kLaneWidth * 0.5f;
        return out;
    }
    if (sides.size() == 2) {
        const bool alongX = sides[0] == 1;
        const Vec2 off = alongX ? Vec2{0, l.y} : Vec2{l.x, 0};
        float half = world::RoadHalfWidth(p.Lanes);
        const int taper = map.TaperSide(p);
        if (taper) half = TaperHalfWidth(glm::dot(l, Dir(taper)));
        out.asphalt = glm::length(off) <= half - inset;
        out.hasSide = true;
        out.left = glm::dot(off, leftOf);
        out.lanesHalf = half - 0.5f;
        return out;
    }
    // A junction: the arms, the box where they cross, the rounded corners between arms.
    const float halfX = world::RoadHalfWidth(2), halfZ = world::RoadHalfWidth(p.Lanes);
    const auto has = [&](int s) { return std::find(sides.begin(), sides.end(), s) != sides.end(); };
    for (int s : sides) {
        const Vec2 d = Dir(s);
        const float along = glm::dot(l, d), across = std::abs(l.x * d.y - l.y * d.x);
        const float half = s == 1 || s == 3 ? halfZ : halfX;
        if (along >= 0 && across <= half - inset) out.asphalt = true;
    }
    const float boxX = has(1) && has(3) ? halfX : halfX - inset, boxZ = has(2) && has(4) ? halfZ : halfZ - inset;
    if (std::abs(l.x) <= boxX && std::abs(l.y) <= boxZ) out.asphalt = true;
    const float r = world::kJunctionCornerRadius;
    for (int sa : {1, 3}) {
        for (int sb : {2, 4}) {
            if (!has(sa) || !has(sb)) continue;
            const float sx = sa == 3 ? 1.0f : -1.0f, sz = sb == 2 ? 1.0f : -1.0f;
            const float x = l.x * sx, z = l.y * sz;
            if (x >= halfX && x <= halfX + r && z >= halfZ && z <= halfZ + r &&
                glm::length(Vec2{x - halfX - r, z - halfZ - r}) >= r + inset) {
                out.asphalt = true;
            }
        }
    }
    return out;
}

// The apron past an open edge: the straight main road on row kMainRow.
OnPiece CheckApron(const RoadMap& map, Vec2 at, Vec2 travel, float inset) {
    OnPiece out;
    const int tile = map.tile;
    const bool west = at.x < world::TileWestX(tile), east = at.x > world::TileEastX(tile);
    if (!west && !east) return out;
    const float beyond = west ? world::TileWestX(tile) - at.x : at.x - world::TileEastX(tile);
    const bool open = west ? tile > 1 : tile < world::kTiles;
    const float off = at.y - world::MainRoadZ();
    out.asphalt = open && beyond <= world::kApronLength && std::abs(off) <= world::RoadHalfWidth(2) - inset;
    out.hasSide = true;
    out.left = off * travel.x;   // along ±x, left is +z heading east
    out.lanesHalf = world::kLaneWidth;
    return out;
}

// Every piece whose cell holds the point (two on a cell edge), the apron's too.
std::vector<OnPiece> ChecksAt(const RoadMap& map, Vec2 at, Vec2 travel, float inset) {
    std::vector<OnPiece> all;
    for (const RoadPiece& p : map.pieces) {
        const Vec2 c{world::GridX(map.tile, p.I), world::GridZ(p.J)};
        if (std::abs(at.x - c.x) > kHalfCell + 0.01f || std::abs(at.y - c.y) > kHalfCell + 0.01f) continue;
        all.push_back(Check(map, p, at, travel, inset));
    }
    all.push_back(CheckApron(map, at, travel, inset));
    return all;
}

bool IsMainRoad(const TrafficRoute& r) { return r.name.rfind("Jalan Utama", 0) == 0; }

// A lane point is good where some piece under it has it on asphalt and, on a straight or a
// turn, on the left of the centre line within the lanes (traffic keeps left).
std::string LaneFault(const RoadMap& map, const LanePoint& lp) {
    const std::vector<OnPiece> checks = ChecksAt(map, {lp.p.x, lp.p.z}, lp.travel, kCarHalfWidth);
    bool sided = false, onAsphalt = false;
    for (const OnPiece& c : checks) {
        if (!c.asphalt) continue;
        onAsphalt = true;
        if (!c.hasSide || (c.left > 0.5f && c.left < c.lanesHalf - 0.5f)) sided = true;
    }
    if (!onAsphalt) return "off the asphalt";
    if (!sided) return "on the wrong side of the road";
    return {};
}

class EachTile : public ::testing::TestWithParam<int> {};

TEST_P(EachTile, EveryLaneLiesOnAsphaltOnItsOwnSideOfTheRoad) {
    const int tile = GetParam();
    const RoadMap map = ReadMap(tile);
    const std::vector<TrafficRoute> routes = world::PlanTrafficRoutes(map);
    ASSERT_FALSE(routes.empty());
    for (const TrafficRoute& r : routes) {
        // Centre points stand on the road profile (beyond an edge, the neighbour's).
        for (const Vec3& p : r.points) {
            int profile = tile;
            if (p.x < world::TileWestX(tile)) profile = tile - 1;
            if (p.x > world::TileEastX(tile)) profile = tile + 1;
            ASSERT_NEAR(p.y, world::RoadSurfaceY(profile, p.x), 0.01f) << r.name << " at x " << p.x;
        }
        const auto lanes = Lanes(r);
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            for (std::size_t i = 0; i < lanes[k].size(); ++i) {
                const LanePoint& lp = lanes[k][i];
                const std::string fault = LaneFault(map, lp);
                EXPECT_TRUE(fault.empty()) << "tile " << tile << " " << r.name << " lane " << k << " point " << i << " ("
                                           << lp.p.x << ", " << lp.p.z << ") " << fault;
                // Eastbound traffic north of the main road's centre line, westbound south.
                if (IsMainRoad(r) && std::abs(lp.travel.x) > 0.99f && std::abs(lp.p.z - world::MainRoadZ()) < 8.0f) {
                    EXPECT_EQ(lp.travel.x > 0, lp.p.z > world::MainRoadZ()) << r.name << " lane " << k << " x " << lp.p.x;
                }
                if (!fault.empty()) return;
            }
        }
    }
}

// The far side of a closure is no one's road: its last few metres need no traffic.
bool NearClosure(int tile, Vec2 at) {
    if (std::abs(at.y - world::MainRoadZ()) > 1.0f) return false;
    for (float c : world::MainRoadClosures(tile)) {
        if (std::abs(at.x - c) <= world::kRouteEndClearance + 1.0f) return true;
    }
    return false;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

TEST_P(EachTile, EveryArmOfEveryRoadPieceIsDrivenBySomePath) {
    const int tile = GetParam();
    const RoadMap map = ReadMap(tile);
    const std::vector<TrafficRoute> routes = world::PlanTrafficRoutes(map);
    for (const RoadPiece& p : map.pieces) {
        for (int side : Sides(p)) {
            const Vec2 mid = Vec2{world::GridX(tile, p.I), world::GridZ(p.J)} + Dir(side) * kHalfCell;
            if (NearClosure(tile, mid)) continue;
            bool driven = false;
            for (const TrafficRoute& r : routes) {
                const std::size_t n = r.points.size();
                for (std::size_t i = 0; i + 1 < n + (r.loopPath ? 1 : 0) && !driven; ++i) {
                    const Vec3 a = r.points[i], b = r.points[(i + 1) % n];
                    driven = DistanceToSegment(mid, {a.x, a.z}, {b.x, b.z}) < 0.5f;
                }
            }
            EXPECT_TRUE(driven) << "tile " << tile << ": " << p.Name << " (" << p.I << ", " << p.J << ") side " << side;
        }
    }
}

TEST_P(EachTile, ConsecutivePointsAreCloseButApart) {
    const int tile = GetParam();
    const RoadMap map = ReadMap(tile);
    for (const TrafficRoute& r : world::PlanTrafficRoutes(map)) {
        const std::size_t n = r.points.size();
        ASSERT_GE(n, 2u) << r.name;
        for (std::size_t i = 0; i + 1 < n + (r.loopPath ? 1 : 0); ++i) {
            const float d = glm::length(r.points[(i + 1) % n] - r.points[i]);
            EXPECT_LE(d, world::kRouteMaxStep + 0.05f) << "tile " << tile << " " << r.name << " point " << i;
            // Coinciding neighbours would leave a point without a lateral direction.
            EXPECT_GE(d, 1.0f) << "tile " << tile << " " << r.name << " point " << i;
        }
        if (r.loopPath) continue;
        // An open path never ends in the middle of a straight or a turn: at an apron's far
        // part, short of a closure, or at a junction.
        for (const Vec3& end : {r.points.front(), r.points.back()}) {
            const Vec2 at{end.x, end.z};
            const bool apron = end.x < world::TileWestX(tile) - 150.0f || end.x > world::TileEastX(tile) + 150.0f;
            bool closure = false;
            for (float c : world::MainRoadClosures(tile)) closure = closure || std::abs(std::abs(end.x - c) - world::kRouteEndClearance) < 0.1f;
            // A four-lane path ends where its outer lanes do, in the middle of a taper.
            bool junction = false, taper = false;
            for (const RoadPiece& p : map.pieces) {
                const float d = glm::length(at - Vec2{world::GridX(tile, p.I), world::GridZ(p.J)});
                if (Sides(p).size() >= 3 && d < 12.0f) junction = true;
                if (r.numberOfWays == 4 && map.TaperSide(p) != 0 && d < 0.1f) taper = true;
            }
            EXPECT_TRUE(apron || closure || junction || taper) << "tile " << tile << " " << r.name << " ends at (" << end.x << ", " << end.z << ")";
        }
    }
}

TEST_P(EachTile, TheMainRoadRunsOntoEachApronAndStopsShortOfEveryClosure) {
    const int tile = GetParam();
    const std::vector<TrafficRoute> routes = world::PlanTrafficRoutes(ReadMap(tile));
    float west = 1e9f, east = -1e9f;
    bool fourLanes = false;
    std::vector<float> ends;
    for (const TrafficRoute& r : routes) {
        if (!IsMainRoad(r)) continue;
        fourLanes = fourLanes || r.numberOfWays == 4;
        ends.push_back(r.points.front().x);
        ends.push_back(r.points.back().x);
        for (const Vec3& p : r.points) {
            west = std::min(west, p.x);
            east = std::max(east, p.x);
            for (float c : world::MainRoadClosures(tile)) {
                EXPECT_GE(std::abs(p.x - c), world::kRouteEndClearance - 0.01f) << r.name << " runs up to the closure at x " << c;
            }
        }
    }
    EXPECT_EQ(fourLanes, world::kMainLanes[world::TileIndex(tile)] == 4);
    // Past an open edge well out on the apron, short of its barrier (1 m before its end wall).
    if (tile > 1) {
        EXPECT_LE(west, world::TileWestX(tile) - 200.0f);
        EXPECT_GT(west, world::TileWestX(tile) - world::kApronLength + 1.0f + 10.0f);
    }
    if (tile < world::kTiles) {
        EXPECT_GE(east, world::TileEastX(tile) + 200.0f);
        EXPECT_LT(east, world::TileEastX(tile) + world::kApronLength - 1.0f - 10.0f);
    }
    // Every closure has a path ending just short of it on each side that has road.
    for (float c : world::MainRoadClosures(tile)) {
        const bool wall = c == world::TileWestX(tile) || c == world::TileEastX(tile);
        for (float side : {-1.0f, 1.0f}) {
            const float at = c + side * world::kRouteEndClearance;
            if (wall && (at < world::TileWestX(tile) || at > world::TileEastX(tile))) continue;
            // The strait's side of a quay barrier is water.
            const int column = static_cast<int>(std::floor((at - world::TileWestX(tile)) / world::kCellSize));
            if (!wall && !ReadMap(tile).At(column, world::kMainRow)) continue;
            const bool ended = std::any_of(ends.begin(), ends.end(), [&](float x) { return std::abs(x - at) < 0.1f; });
            EXPECT_TRUE(ended) << "tile " << tile << ": no main-road path ends at x " << at;
        }
    }
}

// Small maps in tile 2's grid: a short main road in row 30 from the west edge, and the
// side streets a case needs.
RoadMap Fixture(std::vector<RoadPiece> extra, const std::string& junction = "ThreeWay341") {
    RoadMap map;
    map.tile = 2;
    map.columns = map.rows = world::kGridCells;
    for (int c = 0; c <= 14; ++c) {
        map.pieces.push_back({c == 4 || c == 10 ? junction : "Straight13", c, world::kMainRow, 2});
    }
    for (RoadPiece& p : extra) map.pieces.push_back(std::move(p));
    return map;
}
// The block south of the main road between columns 4 and 10, rows 31 … 33.
std::vector<RoadPiece> SouthBlock() {
    std::vector<RoadPiece> p{{"Straight24", 4, 31, 2}, {"Straight24", 4, 32, 2}, {"Turn23", 4, 33, 2},
                             {"Turn12", 10, 33, 2},    {"Straight24", 10, 32, 2}, {"Straight24", 10, 31, 2}};
    for (int c = 5; c <= 9; ++c) p.push_back({"Straight13", c, 33, 2});
    return p;
}
std::vector<TrafficRoute> SideRoutes(const RoadMap& map) {
    std::vector<TrafficRoute> side;
    for (TrafficRoute& r : world::PlanTrafficRoutes(map)) {
        if (!IsMainRoad(r)) side.push_back(std::move(r));
    }
    return side;
}
void ExpectLanesOnTheirSide(const RoadMap& map, const TrafficRoute& r) {
    const auto lanes = Lanes(r);
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        for (std::size_t i = 0; i < lanes[k].size(); ++i) {
            const std::string fault = LaneFault(map, lanes[k][i]);
            EXPECT_TRUE(fault.empty()) << r.name << " lane " << k << " point " << i << " " << fault;
        }
    }
}

TEST(TrafficRoutes, ARingOfRoadWithoutJunctionsIsOneLoop) {
    RoadMap map;
    map.tile = 2;
    map.columns = map.rows = world::kGridCells;
    map.pieces = {{"Turn34", 10, 10, 2}, {"Straight13", 11, 10, 2}, {"Turn41", 12, 10, 2}, {"Straight24", 12, 11, 2},
                  {"Turn12", 12, 12, 2}, {"Straight13", 11, 12, 2}, {"Turn23", 10, 12, 2}, {"Straight24", 10, 11, 2}};
    const std::vector<TrafficRoute> routes = world::PlanTrafficRoutes(map);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_TRUE(routes[0].loopPath);
    // The seam of the loop is one more step, not a doubled point.
    EXPECT_GE(glm::length(routes[0].points.front() - routes[0].points.back()), 1.0f);
    EXPECT_LE(glm::length(routes[0].points.front() - routes[0].points.back()), world::kRouteMaxStep + 0.05f);
    ExpectLanesOnTheirSide(map, routes[0]);
}

TEST(TrafficRoutes, ASideStreetBetweenTwoMainRoadJunctionsEndsAtTheirMouths) {
    const RoadMap map = Fixture(SouthBlock());
    const std::vector<TrafficRoute> side = SideRoutes(map);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_FALSE(side[0].loopPath);
    ExpectLanesOnTheirSide(map, side[0]);
    // Its cars appear and go away just off the main road, never on its lanes.
    for (const Vec3& end : {side[0].points.front(), side[0].points.back()}) {
        EXPECT_GT(world::MainRoadZ() - end.z, world::RoadHalfWidth(2));
        EXPECT_LT(world::MainRoadZ() - end.z, 12.0f);
    }
}

TEST(TrafficRoutes, AStreetCrossingTheMainRoadTwiceClosesAsOneLoop) {
    std::vector<RoadPiece> pieces = SouthBlock();
    for (RoadPiece p : std::vector<RoadPiece>{{"Straight24", 4, 29, 2}, {"Straight24", 4, 28, 2}, {"Turn34", 4, 27, 2},
                                              {"Turn41", 10, 27, 2},    {"Straight24", 10, 28, 2}, {"Straight24", 10, 29, 2}}) {
        pieces.push_back(p);
    }
    for (int c = 5; c <= 9; ++c) pieces.push_back({"Straight13", c, 27, 2});
    const RoadMap map = Fixture(pieces, "fourway");
    const std::vector<TrafficRoute> side = SideRoutes(map);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_TRUE(side[0].loopPath);
    ExpectLanesOnTheirSide(map, side[0]);
    // Straight over at both junctions: points on the main road's centre line at both.
    int crossings = 0;
    for (const Vec3& p : side[0].points) {
        if (std::abs(p.z - world::MainRoadZ()) < 0.01f) ++crossings;
    }
    EXPECT_EQ(crossings, 2);
}

INSTANTIATE_TEST_SUITE_P(Tiles, EachTile, ::testing::Range(1, world::kTiles + 1));

}  // namespace
