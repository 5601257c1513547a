// The road grid maps of the eight tiles and the road builder: the committed maps must read
// back and form one road from the west edge of tile 1 to the east edge of tile 8, bad map
// files must be refused with a message naming the file and the cell, and the built pieces
// must sit on the road profile so neighbours meet without a step.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/roads/RoadMap.h"
#include "content/roads/RoadMeshes.h"
#include "content/tiles/TilePlan.h"
#include "engine/app/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/World.h"
#include "tools/MapScript.h"
#include "tools/PartScript.h"
#include "tools/TextureManager.h"

#include "support/Offscreen.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Uses EXPECT because gtest's fatal checks need a function returning void. After a failed read the
// map is returned as it stands and the caller goes on, so the callers guard their own lookups.
world::RoadMap ReadCommitted(int tile) {
    world::RoadMap map;
    std::string error;
    EXPECT_TRUE(world::ReadRoadMap(world::RoadMapFile(tile), tile, map, error)) << error;
    return map;
}

// The cells of the main road from (0, 30) to (59, 30), walked through the pieces' sides:
// straight on through junctions, round turns, and across the strait from one harbour to the
// other. Empty when the walk breaks off; `why` says where.
std::vector<world::GridCell> WalkMainRoad(const world::RoadMap& map, std::string& why) {
    std::vector<world::GridCell> cells;
    // The walk keeps the current cell and the side it was entered by. Sides are numbered 1 west, 2
    // north, 3 east and 4 south, so it begins by entering the first column from the west.
    int c = 0, r = world::kMainRow, from = 1;
    // The limit is one step for each cell of the grid. A road that reaches the east edge without
    // repeating itself needs no more, so running out means that the walk is going round.
    for (int steps = 0; steps < world::kGridCells * world::kGridCells; ++steps) {
        const world::RoadPiece* p = map.At(c, r);
        // Checks the entered piece as well as the one just left: a neighbour that exists but has
        // no opening on this side breaks the road too.
        if (!p || !world::RoadMap::Connects(*p, from)) {
            why = "the road breaks off entering cell (" + std::to_string(c) + ", " + std::to_string(r) + ")";
            return {};
        }
        cells.push_back({c, r});
        // Straight on comes first, so side roads at a junction are passed by. Only when the piece
        // has no opposite side does the loop below look for a turn.
        int to = world::OppositeSide(from);
        if (!world::RoadMap::Connects(*p, to)) {
            to = 0;
            for (int s = 1; s <= 4; ++s) {
                // Does not stop at the first match, so the highest numbered side wins. A turn has
                // only one side to offer. A ThreeWay123 entered from the north has no south side,
                // and of west and east it leaves by 3, the east.
                if (s != from && world::RoadMap::Connects(*p, s)) to = s;
            }
        }
        // The walk is complete only when it leaves the last column eastwards in the main row. Just
        // reaching that column is not enough, as a road may pass through it on the way north or
        // south.
        if (c == world::kGridCells - 1 && r == world::kMainRow && to == 3) return cells;
        // This must come before the ordinary step, which would enter an empty cell over the water
        // and report a break. The cells between the two harbours are not added to the result.
        if (map.tile == world::kFerryTile && c == world::kFerryWestColumn && r == world::kMainRow && to == 3) {
            c = world::kFerryEastColumn;   // the ferry crossing
            from = 1;
            continue;
        }
        c += world::SideColumnStep(to);
        r += world::SideRowStep(to);
        // Leaving by one side means entering the next cell by the opposite one: out through 3,
        // east, is in through 1, west.
        from = world::OppositeSide(to);
    }
    why = "the road runs in a circle";
    return {};
}

}  // namespace

// The barriers at the world's closed ends cannot be driven round: past the barrier's cell,
// the roads reached from the tile's outer edge never come back inside it.
TEST(RoadMaps, NoStreetLeadsRoundTheBarriersAtTheWorldsEnds) {
    struct End {
        int tile;
        float barrierX;   // metres from the tile's west edge
        int outerColumn;  // the main road's cell at the closed edge
    };
    for (const End& end : {End{1, world::kWestBlockerX, 0}, End{world::kTiles, world::kEastBlockerX, world::kGridCells - 1}}) {
        SCOPED_TRACE("tile " + std::to_string(end.tile));
        const world::RoadMap map = ReadCommitted(end.tile);
        const int barrierColumn = static_cast<int>(end.barrierX / 50.0f);
        ASSERT_NE(map.At(barrierColumn, world::kMainRow), nullptr);
        EXPECT_EQ(map.At(barrierColumn, world::kMainRow)->Name, "Straight13") << "the barrier stands on a plain straight";
        const bool outward = end.outerColumn > barrierColumn;
        std::vector<world::GridCell> open{{end.outerColumn, world::kMainRow}};
        std::set<std::pair<int, int>> seen{{end.outerColumn, world::kMainRow}};
        while (!open.empty()) {
            const world::GridCell cell = open.back();
            open.pop_back();
            EXPECT_TRUE(outward ? cell.column > barrierColumn : cell.column < barrierColumn)
                << "cell (" << cell.column << ", " << cell.row << ") lies inside the barrier yet is reached from the edge";
            const world::RoadPiece* p = map.At(cell.column, cell.row);
            if (!p) continue;
            for (int side = 1; side <= 4; ++side) {
                if (!world::RoadMap::Connects(*p, side)) continue;
                const world::GridCell next{cell.column + world::SideColumnStep(side), cell.row + world::SideRowStep(side)};
                if (next.column == barrierColumn && next.row == world::kMainRow) continue;   // the barrier
                if (!map.At(next.column, next.row) || !seen.insert({next.column, next.row}).second) continue;
                open.push_back(next);
            }
        }
    }
}

TEST(RoadMaps, EveryTileHasOneMainRoadFromItsWestEdgeToItsEastEdge) {
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        const world::RoadMap map = ReadCommitted(tile);
        EXPECT_EQ(map.columns, 60);
        EXPECT_EQ(map.rows, 60);
        std::string why;
        const std::vector<world::GridCell> road = WalkMainRoad(map, why);
        ASSERT_FALSE(road.empty()) << why;

        // Through the city it runs in the main row, on the main road's lanes; the spawn point
        // stands on a straight piece, not in a junction.
        const int centre = world::kCityColumn[static_cast<std::size_t>(tile - 1)];
        for (int c = centre - world::kCityHalfWidth; c <= centre + world::kCityHalfWidth; ++c) {
            const world::RoadPiece* p = map.At(c, world::kMainRow);
            ASSERT_NE(p, nullptr) << "column " << c;
            EXPECT_TRUE(world::RoadMap::Connects(*p, 1) && world::RoadMap::Connects(*p, 3)) << "column " << c;
            EXPECT_EQ(p->Lanes, world::kMainLanes[static_cast<std::size_t>(tile - 1)]) << "column " << c;
        }
        EXPECT_EQ(map.At(centre, world::kMainRow)->Name, "Straight13");

        if (tile == world::kFerryTile) {
            for (const world::RoadPiece& p : map.pieces) {
                // Both limits are strict, so the harbour columns themselves may hold road and only
                // the columns between them must be empty.
                EXPECT_FALSE(p.I > world::kFerryWestColumn && p.I < world::kFerryEastColumn)
                    << p.Name << " over the water in cell (" << p.I << ", " << p.J << ")";
            }
        }
        // A railway crossing is a plain two-lane straight, and its column holds no other road,
        // so the line can run north-south through it.
        for (const world::GridCell& x : world::RailCrossings(tile)) {
            const world::RoadPiece* p = map.At(x.column, x.row);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Name, "Straight13");
            EXPECT_EQ(p->Lanes, 2);
            // Looks through all pieces and not only the neighbours of the crossing, since the line
            // uses the whole column from north to south.
            for (const world::RoadPiece& q : map.pieces) EXPECT_FALSE(q.I == x.column && q.J != x.row) << "row " << q.J;
        }
    }
    EXPECT_EQ(world::RailCrossings(2).size(), 1u);
    EXPECT_EQ(world::RailCrossings(6).size(), 1u);
}

TEST(RoadMaps, NeighbouringTilesMeetInTheMainRowWithTheSameLanes) {
    // Stops one short of the last tile because each round looks at a tile and its eastern
    // neighbour.
    for (int tile = 1; tile < world::kTiles; ++tile) {
        SCOPED_TRACE("edge between tiles " + std::to_string(tile) + " and " + std::to_string(tile + 1));
        const world::RoadMap west = ReadCommitted(tile), east = ReadCommitted(tile + 1);
        const world::RoadPiece* a = west.At(world::kGridCells - 1, world::kMainRow);
        const world::RoadPiece* b = east.At(0, world::kMainRow);
        ASSERT_TRUE(a && b);
        // Two lanes are required at the border whatever the tile's main road has in its city. A
        // four-lane road must therefore have narrowed before it gets here, and LanesAt is asked
        // for the side in question and not for the piece as a whole.
        EXPECT_EQ(west.LanesAt(*a, 3), 2);
        EXPECT_EQ(west.LanesAt(*a, 3), east.LanesAt(*b, 1));
    }
}

TEST(RoadMaps, ParallelRoadsAreAtLeastOneHundredMetresApart) {
    // Two roads 50 m apart show up as links between the same pair of neighbouring rows (or
    // columns) in cells side by side.
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        const world::RoadMap map = ReadCommitted(tile);
        // An empty cell counts as not linked, so the pairs below need no checks of their own.
        auto linked = [&](int c, int r, int side) {
            const world::RoadPiece* p = map.At(c, r);
            return p && world::RoadMap::Connects(*p, side);
        };
        for (int c = 0; c + 1 < world::kGridCells; ++c) {
            for (int r = 0; r + 1 < world::kGridCells; ++r) {
                // A cell is 50 m wide. Roads leaving column 12 eastwards in rows 30 and 31 would
                // be 50 m apart and fail, while rows 30 and 32 are 100 m apart and pass. A single
                // road that bends between two rows has only one such link and is not caught by
                // mistake.
                EXPECT_FALSE(linked(c, r, 3) && linked(c, r + 1, 3)) << "east-west roads in rows " << r << " and " << r + 1
                                                                     << " at column " << c;
                EXPECT_FALSE(linked(c, r, 4) && linked(c + 1, r, 4)) << "north-south roads in columns " << c << " and "
                                                                     << c + 1 << " at row " << r;
            }
        }
    }
}

namespace {

// A small valid map: the main road straight along row 30, and a loop north of it.
world::RoadMap Fixture(int tile) {
    // Every side of every piece here meets a matching side, apart from the two ends of the main
    // road. A case below that makes one change therefore gets the error for that change and for
    // nothing else.
    world::RoadMap map;
    map.tile = tile;
    map.columns = map.rows = 60;
    for (int c = 0; c < 60; ++c) {
        // The values are name, column, row and lanes. The two junctions at columns 10 and 14 open
        // to the north, where the loop joins them.
        map.pieces.push_back({c == 10 ? "ThreeWay123" : c == 14 ? "ThreeWay123" : "Straight13", c, 30, 2});
    }
    for (int r = 27; r < 30; ++r) {
        map.pieces.push_back({"Straight24", 10, r, 2});
        map.pieces.push_back({"Straight24", 14, r, 2});
    }
    // The loop's north side lies in row 26: this turn joins south and east, the one at column 14
    // joins south and west, and three straights lie between them.
    map.pieces.push_back({"Turn34", 10, 26, 2});
    for (int c = 11; c < 14; ++c) map.pieces.push_back({"Straight13", c, 26, 2});
    map.pieces.push_back({"Turn41", 14, 26, 2});
    return map;
}

// Gives a reference into the map's own list, to be used before any piece is added or removed. A
// wrong position throws, so a mistyped case fails instead of quietly leaving the fixture
// unchanged.
world::RoadPiece& PieceAt(world::RoadMap& map, int c, int r) {
    for (world::RoadPiece& p : map.pieces) {
        if (p.I == c && p.J == r) return p;
    }
    throw std::runtime_error("no piece there");
}

}  // namespace

TEST(RoadMaps, BadFilesAreRefusedNamingTheFileAndTheCell) {
    test::World world;
    engine::Log::SetEcho(false);
    struct Case {
        const char* what;
        int tile;
        std::function<void(world::RoadMap&)> edit;   // null: the text below is the file
        const char* text;
        std::string message;   // after "<file>: "; empty: the file reads
    };
    const std::vector<Case> cases{
        {"the fixture itself", 2, [](world::RoadMap&) {}, nullptr, ""},
        {"broken XML", 2, nullptr, "<RoadMapData><columns>60</columns><pieces><item>", "*"},
        {"not a road map", 2, nullptr, "<?xml version=\"1.0\"?>\n<MapData><columns>60</columns></MapData>\n", "*"},
        {"unknown piece", 2, [](world::RoadMap& m) { m.pieces.push_back({"Straight99", 3, 4, 2}); }, nullptr,
         "cell (3, 4): unknown piece \"Straight99\""},
        {"an unknown piece with a 50 MB name", 2,
         [](world::RoadMap& m) { m.pieces.push_back({std::string(50 << 20, 'S'), 3, 4, 2}); }, nullptr,
         "cell (3, 4): unknown piece \"" + std::string(engine::Log::kExcerptBytes, 'S') + "\u2026 (52428800 bytes)\""},
        {"three lanes", 2, [](world::RoadMap& m) { PieceAt(m, 5, 30).Lanes = 3; }, nullptr,
         "cell (5, 30): Straight13 with 3 lanes (a road has 2 or 4)"},
        {"outside the grid", 3, [](world::RoadMap& m) { m.pieces.push_back({"Straight13", 61, 30, 2}); }, nullptr,
         "cell (61, 30): outside the 60 × 60 grid"},
        {"two in a cell", 2, [](world::RoadMap& m) { m.pieces.push_back({"fourway", 20, 30, 2}); }, nullptr,
         "cell (20, 30): two pieces in one cell, Straight13 and fourway"},
        {"a side meeting nothing", 2, [](world::RoadMap& m) { m.pieces.push_back({"Turn23", 40, 12, 2}); }, nullptr,
         "cell (40, 12): side 2 (north) meets nothing: cell (40, 11) is empty"},
        {"a neighbour turned away", 2, [](world::RoadMap& m) { PieceAt(m, 12, 26).Name = "Straight24"; }, nullptr,
         "cell (11, 26): side 3 (east) meets Straight24 in cell (12, 26), which does not connect side 1"},
        {"four lanes meeting two at a junction", 2, [](world::RoadMap& m) { PieceAt(m, 9, 30).Lanes = 4; }, nullptr,
         "cell (9, 30): side 3 (east) has 4 lanes, cell (10, 30) meets it with 2"},
        {"a side road leaving the tile", 2,
         [](world::RoadMap& m) {
             m.pieces.push_back({"Straight13", 0, 5, 2});
             m.pieces.push_back({"Straight13", 1, 5, 2});
             m.pieces.push_back({"Turn12", 2, 5, 2});
             m.pieces.push_back({"Straight24", 2, 4, 2});
             m.pieces.push_back({"Straight24", 2, 3, 2});
             m.pieces.push_back({"Straight24", 2, 2, 2});
             m.pieces.push_back({"Straight24", 2, 1, 2});
             m.pieces.push_back({"Straight24", 2, 0, 2});
         },
         nullptr, "cell (0, 5): side 1 (west) leads out of the grid; only the main road leaves the tile, in row 30"},
        {"a gap in the main road", 6, [](world::RoadMap& m) { std::erase_if(m.pieces, [](auto& p) { return p.I > 40 && p.I < 52; }); },
         nullptr, "cell (40, 30): side 3 (east) meets nothing: cell (41, 30) is empty"},
        {"the strait's gap in its own tile", 7,
         [](world::RoadMap& m) { std::erase_if(m.pieces, [](auto& p) { return p.I > 40 && p.I < 52; }); }, nullptr, ""},
        {"a four-lane road narrowing at a straight", 1,
         [](world::RoadMap& m) {
             for (auto& p : m.pieces) {
                 if (p.J == 30 && p.I < 9) p.Lanes = 4;
             }
         },
         nullptr, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = world.userDir() / ("Terrain-" + std::to_string(++n) + ".xml");
        if (c.edit) {
            world::RoadMap map = Fixture(c.tile);
            c.edit(map);
            std::string error;
            ASSERT_TRUE(world::WriteRoadMap(map, file, error)) << error;
        } else {
            std::ofstream(file) << c.text;
        }
        world::RoadMap read;
        read.tile = -1;
        std::string error;
        const bool ok = world::ReadRoadMap(file, c.tile, read, error);
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(read.tile, c.tile);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(read.tile, -1) << "a refused file leaves the map as it was";
        ASSERT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        if (c.message != "*") {
            EXPECT_EQ(error.substr(file.string().size() + 2), c.message);
        }
    }
    engine::Log::SetEcho(true);
}

TEST(RoadMaps, ThePrintedMapDrawsEveryCell) {
    const world::RoadMap map = ReadCommitted(2);
    const std::string text = world::PrintRoadMap(map);
    std::vector<std::string> lines;
    // Counts on a newline after every line, the last one included: that puts the next start at the
    // end of the text and finishes the loop.
    for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
        next = text.find('\n', at);
        lines.push_back(text.substr(at, next - at));
    }
    ASSERT_GE(lines.size(), 61u);
    EXPECT_NE(lines[0].find("Terrain 2"), std::string::npos);
    // The first line is the heading, so grid row r is found in line r + 1, with one character for
    // each column.
    for (int r = 0; r < 60; ++r) ASSERT_EQ(lines[static_cast<std::size_t>(r + 1)].size(), 60u) << "row " << r;
    const std::string& main = lines[1 + world::kMainRow];
    EXPECT_EQ(main.front(), '-');
    EXPECT_EQ(main.back(), '-');
    EXPECT_EQ(main[45], '#');   // the level crossing
    // The first character under the heading is cell (0, 0), which has no road and prints as a dot.
    EXPECT_EQ(lines[1][0], '.');
}

namespace {

// The tile's roads built in a fresh headless world, as the tile builder builds them.
struct BuiltRoads {
    // The assets need the world's data folder, so the world is declared before them. The error
    // text is also ready before the body runs, and BuildRoads can fill it; the tests look at roads
    // first and print the error when it is null.
    explicit BuiltRoads(int tile) : map(ReadCommitted(tile)), assets(world.dataDir() / "resources") {
        parent = &world.Object("Terrain " + std::to_string(tile));
        roads = world::BuildRoads(assets, map, *parent, error);
    }
    test::World world;
    world::RoadMap map;
    world::Assets assets;
    engine::GameObject* parent = nullptr;
    engine::GameObject* roads = nullptr;
    std::string error;
};

}  // namespace

TEST(RoadBuilder, TheEditorsGridReadsBackTheMap) {
    BuiltRoads built(1);
    ASSERT_NE(built.roads, nullptr) << built.error;
    EXPECT_EQ(built.roads->name(), "Roads");
    auto* script = built.roads->GetComponent<MapScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->road, built.roads);
    // One child for each piece and nothing else, so helper objects would have to go elsewhere than
    // directly under the roads object.
    EXPECT_EQ(built.roads->transform().children().size(), built.map.pieces.size());
    for (const world::RoadPiece& p : built.map.pieces) {
        SCOPED_TRACE(p.Name + " in (" + std::to_string(p.I) + ", " + std::to_string(p.J) + ")");
        ASSERT_TRUE(script->Getpartexist(p.I, p.J));
        EXPECT_EQ(script->getpartname(p.I, p.J), p.Name);
        engine::GameObject* piece = script->getpart(p.I, p.J);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->name(), p.Name + " (" + std::to_string(p.I) + ", " + std::to_string(p.J) + ")");
        const auto* part = piece->GetComponent<PartScript>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetI(), p.I);
        EXPECT_EQ(part->GetJ(), p.J);
        const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh && renderer->sharedMaterial());
        const auto* collider = piece->GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        // The collider is compared with the drawn mesh by its number of vertices, so what a car
        // drives on has the same detail as what is seen.
        EXPECT_EQ(collider->positions().size(), renderer->mesh->positions.size());
        EXPECT_NEAR(piece->transform().position().x, world::GridX(1, p.I), 1e-3);
        EXPECT_NEAR(piece->transform().position().z, world::GridZ(p.J), 1e-3);
    }
    EXPECT_FALSE(script->Getpartexist(30, 5));

    // Pieces of one shape share one mesh; city and country pieces differ.
    auto meshAt = [&](int c, int r) { return script->getpart(c, r)->GetComponent<engine::MeshRenderer>()->mesh; };
    EXPECT_EQ(meshAt(3, 30), meshAt(40, 30));   // country four-lane straights
    EXPECT_EQ(meshAt(20, 30), meshAt(21, 30));  // city four-lane straights
    EXPECT_NE(meshAt(3, 30), meshAt(20, 30));
    EXPECT_NE(meshAt(3, 30), meshAt(57, 30));   // the taper down to two lanes
    std::set<const engine::Mesh*> meshes;
    for (const world::RoadPiece& p : built.map.pieces) meshes.insert(meshAt(p.I, p.J));
    // Sharing has to hold across the whole tile and not just for the samples above: a map of 200
    // pieces must get by with fewer than 50 meshes.
    EXPECT_LT(meshes.size(), built.map.pieces.size() / 4);
}

TEST(RoadBuilder, PiecesMeetOnTheRoadProfileWithoutSteps) {
    // Tile 6 climbs most steeply to its town; tile 1 has the four-lane taper.
    for (int tile : {6, 1}) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        BuiltRoads built(tile);
        ASSERT_NE(built.roads, nullptr) << built.error;
        built.world.RunFrames(1);
        std::string why;
        for (const world::GridCell& cell : WalkMainRoad(built.map, why)) {
            const world::RoadPiece* p = built.map.At(cell.column, cell.row);
            // The expected height depends on x alone, so only pieces that carry the road from west
            // to east are measured. Junctions on the main road connect both sides and are
            // included.
            if (!world::RoadMap::Connects(*p, 1) || !world::RoadMap::Connects(*p, 3)) continue;
            // GridX gives the middle of the cell, so half of its 50 m takes us to the western
            // edge.
            const float west = world::GridX(tile, cell.column) - 25;
            // Just inside both edges and in the middle, on the eastbound lane.
            for (float x : {west + 0.02f, west + 25, west + 49.98f}) {
                // Each piece is measured 2 cm inside its edges, so the ray meets this piece and
                // not its neighbour. Since both sides of a border must lie within 5 mm of the same
                // profile, no step can remain between them.
                const float expected = world::RoadSurfaceY(tile, x);
                const engine::Vec3 from{x, expected + 5, world::GridZ(cell.row) + 1.75f};
                engine::RaycastHit hit;
                ASSERT_TRUE(engine::Physics::Raycast(from, {0, -1, 0}, 10, hit)) << "cell (" << cell.column << ", " << cell.row << ")";
                EXPECT_NEAR(hit.point.y, expected, 0.005f) << "cell (" << cell.column << ", " << cell.row << ") at x " << x;
                // Allows a tilt of about 8° at the most, and fails for a surface that faces
                // downwards.
                EXPECT_GT(hit.normal.y, 0.99f);
            }
        }
    }
}

// The editor paints a map with its icons, and the tiles are built from the pieces the map
// names: an icon must show its piece's road leaving the cell on the same sides. Both are
// looked at from above with north (+z) up: the icon's top row, the mesh's +z edge.
TEST(RoadBuilder, EachIconShowsItsPieceLeavingTheCellOnTheSameSides) {
    test::World world;
    auto& icons = world.Add<TextureManager>("Editor");
    const struct {
        int id;   // the editor's icon id
        const char* piece;
    } pieces[] = {
        {1, "Straight13"},   {2, "Straight24"},   {3, "Turn12"},       {4, "Turn23"},
        {5, "Turn34"},       {6, "Turn41"},       {7, "ThreeWay123"},  {8, "ThreeWay234"},
        {9, "ThreeWay341"},  {10, "ThreeWay412"}, {11, "fourway"},
    };
    const char* kSideNames[] = {"", "west", "north", "east", "south"};
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.piece);
        const engine::Texture* icon = icons.GetTextureByID(p.id);
        ASSERT_NE(icon, nullptr);
        const auto mesh = world::MakeRoadMesh({p.piece, 2});
        ASSERT_NE(mesh, nullptr);
        const int last = icon->width() - 1;
        const engine::Color grass = icon->GetPixel(0, 0);   // corners are grass on every piece
        for (int side = 1; side <= 4; ++side) {
            SCOPED_TRACE(kSideNames[side]);
            // Road pixels on the icon's edge toward that side.
            bool iconLeaves = false;
            for (int k = 0; k <= last; ++k) {
                const int x = side == 1 ? 0 : side == 3 ? last : k;
                const int y = side == 2 ? last : side == 4 ? 0 : k;
                iconLeaves = iconLeaves || !(icon->GetPixel(x, y) == grass);
            }
            // Mesh vertices on the cell's edge toward that side (the cell spans ±25 m).
            bool meshLeaves = false;
            for (const engine::Vec3& v : mesh->positions) {
                const float out = side == 1 ? -v.x : side == 2 ? v.z : side == 3 ? v.x : -v.z;
                meshLeaves = meshLeaves || out > 24.99f;
            }
            EXPECT_EQ(meshLeaves, world::RoadMap::Connects({p.piece, 0, 0, 2}, side));
            EXPECT_EQ(iconLeaves, meshLeaves);
        }
    }
}

TEST(RoadBuilder, TileOneFromAboveAndFromTheDriversSeat) {
    constexpr int kWidth = 640, kHeight = 400;
    test::OffscreenGl gl(kWidth, kHeight);
    if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
    BuiltRoads built(1);
    ASSERT_NE(built.roads, nullptr) << built.error;
    engine::RenderSettings::ambientColor = {0.45f, 0.47f, 0.5f, 1};
    // Grass under the roads, 0.2 m below them as the tile builder flattens it.
    auto grass = std::make_unique<engine::Material>(engine::Shader::Find("Lit"), "Grass");
    // The renderer gets only a plain pointer to this material, so the owner above has to stay
    // until the last picture is taken.
    grass->setColor(engine::Color::Bytes(92, 128, 62));
    engine::GameObject& ground = built.world.Object("Ground", {world::GridX(1, 20), world::kCityHeight[0] - 0.2f, world::GridZ(30)});
    ground.transform().setLocalScale({400, 1, 400});
    auto& groundRenderer = ground.AddComponent<engine::MeshRenderer>();
    groundRenderer.mesh = engine::Mesh::Builtin("Plane");
    groundRenderer.setSharedMaterial(grass.get());
    engine::GameObject& sun = built.world.Object("Sun");
    sun.transform().setLocalEulerAngles({50, 30, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.intensity = 1.1f;

    const fs::path shots = fs::path(LINTAS_BINARY_DIR) / "screenshots";
    const float y = world::kCityHeight[0];
    const engine::Vec3 junction{world::GridX(1, 22), y, world::GridZ(30)};
    struct View {
        const char* name;
        engine::Vec3 eye, target;
        // The driver's view looks almost level, so the middle of its picture lies far down the
        // road and the check moves 40 pixels lower. The other views aim straight at the road and
        // use 0.
        int probeBelowCentre;   // pixels below the middle of the picture that show asphalt
    };
    // The middle of the city's north-west corner: a quarter circle about the cell's south-east corner.
    const engine::Vec3 corner = engine::Vec3{world::GridX(1, 15), y, world::GridZ(24)} + engine::Vec3{7.3f, 0, -7.3f};
    // Outside the city the road no longer lies at the city's height, so the targets here and at
    // the taper ask the road profile, whereas the junction can use the fixed height.
    const engine::Vec3 country{world::GridX(1, 45), world::RoadSurfaceY(1, world::GridX(1, 45)), world::GridZ(30)};
    const engine::Vec3 taper{world::GridX(1, 57), world::RoadSurfaceY(1, world::GridX(1, 57)), world::GridZ(30)};
    const std::array<View, 6> views{{
        {"roads-tile1-above", junction + engine::Vec3{0, 160, -2}, junction, 0},
        {"roads-tile1-corner", corner + engine::Vec3{35, 30, -35}, corner, 0},
        {"roads-tile1-country", country + engine::Vec3{-30, 12, -30}, country, 0},
        {"roads-tile1-taper", taper + engine::Vec3{-45, 10, -18}, taper, 0},
        {"roads-tile1-junction", junction + engine::Vec3{-30, 14, -22}, junction, 0},
        {"roads-tile1-driver", {world::GridX(1, 19) + 10, y + 1.6f, world::GridZ(30) + 5.25f},
         {world::GridX(1, 23), y + 0.5f, world::GridZ(30) + 5.25f}, 40},
    }};
    engine::GameObject& eye = built.world.Object("Camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Color;
    camera.backgroundColor = {0.55f, 0.7f, 0.9f, 1};
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        eye.transform().setLocalPosition(v.eye);
        eye.transform().LookAt(v.target);
        // The camera has been moved, and a frame must be run before the screenshot and the capture
        // so that both show the new view.
        built.world.RunFrames(1);
        std::string error;
        ASSERT_TRUE(gl.renderer->Screenshot(shots / (std::string(v.name) + ".png"), &error)) << error;
        // The road faces up: the asphalt under the middle of the picture is dark grey, not
        // the sky or the grass.
        const std::unique_ptr<engine::Texture> frame = gl.renderer->CaptureFrame();
        // Rows count from the bottom, so subtracting moves down the picture: at a height of 400
        // the driver's view is read at row 200 - 40 = 160.
        const engine::Color c = frame->GetPixel(frame->width() / 2, frame->height() / 2 - v.probeBelowCentre);
        EXPECT_LT(c.r, 0.5f);
        // Together with the next line this asks for grey, with the channels close to each other.
        // The sky's 0.55 and 0.7 differ by 0.15, and the grass colour has 92 against 128 of 255,
        // about 0.14, so each would fail here.
        EXPECT_LT(std::abs(c.r - c.g), 0.08f);
        EXPECT_LT(std::abs(c.g - c.b), 0.08f);
    }
}
