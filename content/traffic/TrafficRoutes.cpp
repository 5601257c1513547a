#include "content/traffic/TrafficRoutes.h"

#include "content/tiles/TileBorders.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/TilePlan.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficPath.h"
#include "traffic/TrafficPoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace world {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kHalfCell = kCellSize * 0.5f;
constexpr float kPi = 3.14159265358979f;

// One cell of a path: where it comes in and where it leaves (sides 1..4). Side 0: the path
// begins (entry) or ends (exit) inside the cell, at the edge of a junction's box.
struct Step {
    int column = 0, row = 0;
    int entry = 0, exit = 0;
};

int ArmCount(const RoadPiece& p) {
    int n = 0;
    for (int s = 1; s <= 4; ++s) n += RoadMap::Connects(p, s) ? 1 : 0;
    return n;
}

bool Opposite(int a, int b) { return a != 0 && b == OppositeSide(a); }

// The side to the left of a driver who came in through `entry` (heading away from it).
int LeftOf(int entry) {
    switch (entry) {
    case 1: return 2;   // heading east, north is left
    case 2: return 3;   // heading south, east is left
    case 3: return 4;
    default: return 1;
    }
}

// Turns a cell-by-cell walk into centre points on the road surface.
class Emitter {
public:
    Emitter(const RoadMap& map, const RoadSurface& surface) : map_(map), surface_(surface) {}

    void Point(Vec2 p) {
        const Vec3 v{p.x, surface_(p.x), p.y};
        if (!out.empty() && glm::length(Vec2{out.back().x, out.back().z} - p) < 0.5f) return;
        out.push_back(v);
    }

    // Every point of the step but its exit edge's midpoint, which the next cell begins with.
    void Cell(const Step& s) {
        const RoadPiece* piece = map_.At(s.column, s.row);
        const Vec2 c = CellCentre(map_.tile, s.column, s.row);
        const auto edge = [&](int side) { return c + SideDirection(side) * kHalfCell; };
        if (s.entry == 0) {
            Point(c + SideDirection(s.exit) * BoxEnd(*piece, s.exit));
            return;
        }
        Point(edge(s.entry));
        if (s.exit == 0) {
            Point(c + SideDirection(s.entry) * BoxEnd(*piece, s.entry));
            return;
        }
        if (Opposite(s.entry, s.exit)) {
            Point(c);
            return;
        }
        const Vec2 dIn = SideDirection(s.entry), dOut = SideDirection(s.exit);
        if (ArmCount(*piece) == 2) {
            // The piece's own quarter circle of half a cell about the corner between its sides.
            Arc(c + (dIn + dOut) * kHalfCell, kHalfCell, dIn, dOut, false);
        } else {
            // A turn through a junction's box: straight in along the arm, a tight arc, out.
            Arc(c + (dIn + dOut) * kJunctionTurnRadius, kJunctionTurnRadius, dIn, dOut, true);
        }
    }

    void Edge(const Step& s) { Point(CellCentre(map_.tile, s.column, s.row) + SideDirection(s.exit) * kHalfCell); }

    std::vector<Vec3> out;

private:
    // From the point on the entry axis to the point on the exit axis, about `corner`.
    void Arc(Vec2 corner, float radius, Vec2 dIn, Vec2 dOut, bool withEnd) {
        const int last = withEnd ? kRouteArcSteps : kRouteArcSteps - 1;
        for (int i = 0; i <= last; ++i) {
            const float phi = kPi * 0.5f * static_cast<float>(i) / kRouteArcSteps;
            Point(corner - dOut * (radius * std::cos(phi)) - dIn * (radius * std::sin(phi)));
        }
    }

    // How far from a junction's centre a path ending (or beginning) in its arm `side` stops:
    // just past the box where the roads cross (arms 1 and 3 carry the piece's lanes, arms 2
    // and 4 two).
    static float BoxEnd(const RoadPiece& p, int side) {
        const float across = side == 1 || side == 3 ? RoadHalfWidth(2) : RoadHalfWidth(p.Lanes);
        return across + kRouteJunctionEndMargin;
    }

    const RoadMap& map_;
    const RoadSurface& surface_;
};

// The part of a polyline running west to east (x never falling) that lies in [x0, x1], the
// ends cut where it crosses them.
std::vector<Vec3> Clip(const std::vector<Vec3>& line, float x0, float x1) {
    std::vector<Vec3> out;
    if (x1 <= x0) return out;
    const auto cut = [](Vec3 a, Vec3 b, float x) {
        const float t = (x - a.x) / (b.x - a.x);
        return a + (b - a) * t;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vec3 p = line[i];
        if (i > 0) {
            const Vec3 a = line[i - 1];
            if (a.x < x0 && p.x > x0) out.push_back(cut(a, p, x0));
            if (a.x < x1 && p.x > x1 && a.x >= x0) out.push_back(cut(a, p, x1));
            if (a.x < x0 && p.x > x1) out.push_back(cut(a, p, x1));
        }
        if (p.x >= x0 && p.x <= x1) out.push_back(p);
    }
    // Points that coincide after a cut.
    out.erase(std::unique(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return glm::length(a - b) < 0.5f; }), out.end());
    return out;
}

// Splits a main-road polyline at every closure, each piece ending kRouteEndClearance short.
std::vector<std::vector<Vec3>> CutAtClosures(const std::vector<Vec3>& line, const std::vector<float>& closures) {
    std::vector<std::vector<Vec3>> pieces;
    if (line.size() < 2) return pieces;
    std::vector<float> bounds{-1e9f};
    std::vector<float> sorted = closures;
    std::sort(sorted.begin(), sorted.end());
    for (float c : sorted) {
        bounds.push_back(c - kRouteEndClearance);
        bounds.push_back(c + kRouteEndClearance);
    }
    bounds.push_back(1e9f);
    for (std::size_t i = 0; i + 1 < bounds.size(); i += 2) {
        std::vector<Vec3> piece = Clip(line, bounds[i], bounds[i + 1]);
        if (piece.size() >= 2) pieces.push_back(std::move(piece));
    }
    return pieces;
}

using Arm = std::tuple<int, int, int>;   // column, row, side

// The side streets: every arm not yet driven, walked into paths. Junctions with an odd number
// of arms left must end a path; they start one each until none is left, and from then on
// every walk comes back to where it began and closes as a loop. At a junction a walk goes
// straight on where it can, else turns left, else right.
std::vector<std::pair<std::vector<Step>, bool>> SideStreets(const RoadMap& map, std::map<Arm, bool>& driven) {
    const auto free = [&](int c, int r, int side) { return !driven[{c, r, side}]; };
    const auto freeArms = [&](const RoadPiece& p) {
        int n = 0;
        for (int s = 1; s <= 4; ++s) n += RoadMap::Connects(p, s) && free(p.I, p.J, s) ? 1 : 0;
        return n;
    };
    const auto firstFree = [&](const RoadPiece& p) {
        for (int s = 1; s <= 4; ++s) {
            if (RoadMap::Connects(p, s) && free(p.I, p.J, s)) return s;
        }
        return 0;
    };

    std::vector<std::pair<std::vector<Step>, bool>> walks;
    for (;;) {
        const RoadPiece* start = nullptr;
        for (int pass = 0; pass < 3 && !start; ++pass) {
            for (const RoadPiece& p : map.pieces) {
                const int n = freeArms(p);
                const bool junction = ArmCount(p) >= 3;
                if (n == 0) continue;
                if ((pass == 0 && junction && n % 2 == 1) || (pass == 1 && junction) || pass == 2) {
                    start = &p;
                    break;
                }
            }
        }
        if (!start) break;

        std::vector<Step> steps;
        bool loop = false;
        int column = start->I, row = start->J;
        int exit = firstFree(*start);
        if (ArmCount(*start) >= 3) {
            steps.push_back({column, row, 0, exit});
        } else {
            // A ring without a junction: begin with the whole cell.
            int entry = 0;
            for (int s = 1; s <= 4; ++s) {
                if (RoadMap::Connects(*start, s) && s != exit) entry = s;
            }
            driven[{column, row, entry}] = true;
            steps.push_back({column, row, entry, exit});
        }
        driven[{column, row, exit}] = true;
        for (;;) {
            column += SideColumnStep(exit);
            row += SideRowStep(exit);
            const int entry = OppositeSide(exit);
            const RoadPiece* p = map.At(column, row);
            if (!p || !free(column, row, entry)) {
                // Back at the first cell of a ring.
                loop = p != nullptr;
                break;
            }
            driven[{column, row, entry}] = true;
            exit = 0;
            for (int s : {OppositeSide(entry), LeftOf(entry), OppositeSide(LeftOf(entry))}) {
                if (RoadMap::Connects(*p, s) && free(column, row, s)) {
                    exit = s;
                    break;
                }
            }
            if (exit == 0 && column == start->I && row == start->J && steps.front().entry == 0) {
                // Stuck where the walk began: through the junction once more, out the way it
                // first left, closes the loop.
                steps.push_back({column, row, entry, steps.front().exit});
                steps.erase(steps.begin());
                loop = true;
                break;
            }
            steps.push_back({column, row, entry, exit});
            if (exit == 0) break;
            driven[{column, row, exit}] = true;
        }
        walks.emplace_back(std::move(steps), loop);
    }
    return walks;
}

}  // namespace

float TileRoadSurfaceY(int tile, float x) {
    if (x < TileWestX(tile) && tile > 1) return RoadSurfaceY(tile - 1, x);
    if (x > TileEastX(tile) && tile < kTiles) return RoadSurfaceY(tile + 1, x);
    return RoadSurfaceY(tile, x);
}

std::vector<float> MainRoadClosures(int tile) {
    std::vector<float> closures;
    if (!OpenEdge(tile, 1)) {
        closures.push_back(TileWestX(tile));
        closures.push_back(TileWestX(tile) + kWestBlockerX);
    }
    if (!OpenEdge(tile, 3)) {
        closures.push_back(TileWestX(tile) + kEastBlockerX);
        closures.push_back(TileEastX(tile));
    }
    if (tile == kFerryTile) {
        closures.push_back(QuayBarrierX(true));
        closures.push_back(QuayBarrierX(false));
    }
    return closures;
}

std::vector<TrafficRoute> PlanTrafficRoutes(const RoadMap& map, const RoadSurface& surface) {
    const int tile = map.tile;
    std::vector<TrafficRoute> routes;
    std::map<Arm, bool> driven;

    // The main road's walk, split where it jumps (across the strait).
    std::vector<std::vector<Step>> runs;
    for (const RoadCell& c : MainRoadPath(map, tile)) {
        driven[{c.column, c.row, c.entry}] = true;
        driven[{c.column, c.row, c.exit}] = true;
        const bool joined = !runs.empty() && runs.back().back().column + SideColumnStep(runs.back().back().exit) == c.column &&
                            runs.back().back().row + SideRowStep(runs.back().back().exit) == c.row;
        if (!joined) runs.emplace_back();
        runs.back().push_back({c.column, c.row, c.entry, c.exit});
    }
    const std::vector<float> closures = MainRoadClosures(tile);
    const float road = MainRoadZ();
    const float apronEnd = kApronLength - kRouteEndClearance;
    const auto addMain = [&](const std::vector<Vec3>& line, const std::string& name, int lanes, float spacing) {
        std::vector<std::vector<Vec3>> pieces = CutAtClosures(line, closures);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            TrafficRoute r;
            r.name = pieces.size() > 1 ? name + " " + std::to_string(i + 1) : name;
            r.numberOfWays = lanes;
            r.lineSpacing = spacing;
            r.points = std::move(pieces[i]);
            routes.push_back(std::move(r));
        }
    };

    // Two lanes end to end; the lanes of the main road's four-lane stretches are its inner
    // ones. Past an open edge the path runs on along the apron's straight.
    std::vector<Vec3> main;
    std::vector<Vec3> fourLane;
    std::vector<std::vector<Vec3>> fourLaneRuns;
    for (const std::vector<Step>& run : runs) {
        Emitter e(map, surface);
        const Step& first = run.front();
        const Step& last = run.back();
        if (first.column == 0 && first.row == kMainRow && OpenEdge(tile, 1)) {
            for (float d = apronEnd; d > 0.0f; d -= kRouteStraightStep) e.Point({TileWestX(tile) - d, road});
        }
        for (const Step& s : run) e.Cell(s);
        e.Edge(last);
        if (last.column == kGridCells - 1 && last.row == kMainRow && OpenEdge(tile, 3)) {
            for (float d = kRouteStraightStep; d <= apronEnd + 0.01f; d += kRouteStraightStep) e.Point({TileEastX(tile) + d, road});
        }
        main.insert(main.end(), e.out.begin(), e.out.end());
        if (&run != &runs.back()) {
            addMain(main, "Jalan Utama", 2, kTwoLaneSpacing);
            main.clear();
        }

        // The four-lane stretches: from where a taper has widened (its cell's middle) to
        // where the next one narrows.
        std::vector<Step> wide;
        const auto flush = [&] {
            if (wide.empty()) return;
            Emitter w(map, surface);
            for (std::size_t i = 0; i < wide.size(); ++i) {
                const Step& s = wide[i];
                const RoadPiece& p = *map.At(s.column, s.row);
                const int taper = map.TaperSide(p);
                if (i == 0 && taper == s.entry) {
                    w.Point(CellCentre(tile, s.column, s.row));
                } else if (i + 1 == wide.size() && taper == s.exit) {
                    w.Cell({s.column, s.row, s.entry, OppositeSide(s.entry)});
                } else {
                    w.Cell(s);
                }
                if (i + 1 == wide.size() && taper != s.exit) w.Edge(s);
            }
            fourLaneRuns.push_back(std::move(w.out));
            wide.clear();
        };
        for (const Step& s : run) {
            if (map.At(s.column, s.row)->Lanes == 4) {
                wide.push_back(s);
            } else {
                flush();
            }
        }
        flush();
    }
    addMain(main, "Jalan Utama", 2, kTwoLaneSpacing);
    for (const std::vector<Vec3>& line : fourLaneRuns) addMain(line, "Jalan Utama 4 Lajur", 4, kFourLaneSpacing);

    int number = 0;
    for (auto& [steps, loop] : SideStreets(map, driven)) {
        Emitter e(map, surface);
        for (const Step& s : steps) e.Cell(s);
        if (!loop && steps.back().exit != 0) e.Edge(steps.back());
        if (e.out.size() < 2) continue;
        TrafficRoute r;
        r.name = "Jalan " + std::to_string(++number);
        r.loopPath = loop;
        r.points = std::move(e.out);
        routes.push_back(std::move(r));
    }
    return routes;
}

std::vector<TrafficRoute> PlanTrafficRoutes(const RoadMap& map) {
    const int tile = map.tile;
    return PlanTrafficRoutes(map, [tile](float x) { return TileRoadSurfaceY(tile, x); });
}

engine::GameObject& BuildTraffic(const std::vector<TrafficRoute>& routes) {
    engine::GameObject& root = engine::GameObject::Create("Traffic");
    for (const TrafficRoute& r : routes) {
        engine::GameObject& path = engine::GameObject::Create(r.name, &root.transform());
        path.setTag("TrafficManager");
        auto& manager = path.AddComponent<TrafficManager>();
        manager.numberOfWays = r.numberOfWays;
        manager.lineSpacing = r.lineSpacing;
        manager.loopPath = r.loopPath;
        manager.spawnPeriod = 10;
        path.AddComponent<TrafficPath>();
        for (std::size_t i = 0; i < r.points.size(); ++i) {
            engine::GameObject& point = engine::GameObject::Create("Titik " + std::to_string(i), &path.transform());
            point.transform().setPosition(r.points[i]);
            point.AddComponent<TrafficPoint>();
            manager.pathPoint.push_back(&point);
        }
    }
    return root;
}

}  // namespace world
