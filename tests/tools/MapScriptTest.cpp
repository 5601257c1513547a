// The road grid of the map editor: cell access at the grid's edges, growing and shifting the
// grid (the pieces in the scene must move with their cells and keep their PartScript in
// step), and rebuilding the grid from the pieces under the road object.
#include "engine/app/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/World.h"
#include "tools/MapScript.h"
#include "tools/PartScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

// Gives each test a fresh headless world and helpers to fill a grid. The grid is three parallel
// tables (objects, names, exist flags), each indexed by column i and then row j. A piece also
// carries its own copy of i and j in its PartScript, so an operation that shifts cells has to
// update the tables, the piece's position and that copy together.
class MapGrid : public ::testing::Test {
protected:
    // Several tests provoke error lines on purpose and read them back from the log history, so
    // they need no echo.
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    // A grid of `columns` × `rows` cells named "c<i>r<j>".
    MapScript& Grid(int columns, int rows) {
        MapScript& map = world_.Add<MapScript>("Map");
        // The three tables are sized by separate calls with the same numbers, and ColumnS and Rows
        // are set to match; ExpectParallel fails if the shapes differ.
        map.resetParts(columns, rows);
        map.resetnames(columns, rows);
        map.resetpartexist(columns, rows);
        map.ColumnS = columns;
        map.Rows = rows;
        for (int i = 0; i < columns; ++i) {
            // Each name records the cell it began in, so after a shift or a resize a test can tell
            // where an entry came from.
            for (int j = 0; j < rows; ++j) map.Setpartname(i, j, "c" + std::to_string(i) + "r" + std::to_string(j));
        }
        return map;
    }

    // A road piece in cell (i, j) at its cell's place, registered in the grid.
    GameObject& Piece(MapScript& map, const std::string& name, int i, int j) {
        // Rows run along minus z: with the cell size of 50 that the expected positions below
        // imply, cell (1, 2) lies at (50, 0, -100).
        GameObject& piece = world_.Object(name, {static_cast<float>(i) * MapScript::kCellSize, 0, static_cast<float>(-j) * MapScript::kCellSize});
        piece.AddComponent<PartScript>().Set(name, i, j);
        map.setpart(i, j, &piece);
        map.setpartexist(i, j, true);
        map.Setpartname(i, j, name);
        return piece;
    }

    // Cells per column, taken from Parts alone; ExpectParallel ties the other two tables to it.
    // Columns may differ in length, so one row count would not describe the grid.
    static std::vector<std::size_t> Lengths(const MapScript& map) {
        std::vector<std::size_t> out;
        for (const auto& column : map.Parts) out.push_back(column.size());
        return out;
    }
    static void ExpectParallel(const MapScript& map) {
        // These two are ASSERTs because the loop indexes all three tables by the same column. A
        // failure leaves only this helper, and the calling test goes on.
        ASSERT_EQ(map.partsnames.size(), map.Parts.size());
        ASSERT_EQ(map.partsExist.size(), map.Parts.size());
        for (std::size_t i = 0; i < map.Parts.size(); ++i) {
            EXPECT_EQ(map.partsnames[i].size(), map.Parts[i].size()) << "column " << i;
            EXPECT_EQ(map.partsExist[i].size(), map.Parts[i].size()) << "column " << i;
        }
    }

    // As a member it is built before SetUp and destroyed after TearDown, anew for each test.
    test::World world_;
};

}  // namespace

TEST_F(MapGrid, GetpartexistAnswersFalseOutsideTheGrid) {
    MapScript& map = Grid(3, 2);
    map.setpartexist(2, 1, true);
    EXPECT_TRUE(map.Getpartexist(2, 1));
    // In a 3 x 2 grid, (3, 0) and (0, 2) are the first cells past each edge; the rest cover
    // negative indices, both indices out at once and far misses. Asking here is no error, unlike
    // the plain access in the next test.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {100, 100}, {-5, -5}};
    for (const auto& cell : outside) EXPECT_FALSE(map.Getpartexist(cell[0], cell[1])) << cell[0] << ", " << cell[1];
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(MapGrid, PlainAccessOutsideTheGridChangesNothingAndSaysWhere) {
    MapScript& map = Grid(2, 2);
    GameObject& stray = world_.Object("Stray");
    map.setpartexist(2, 0, true);
    map.Setpartname(0, 5, "x");
    map.setpart(-1, 0, &stray);
    EXPECT_EQ(map.getpartname(0, 2), "");
    EXPECT_EQ(map.getpart(7, 0), nullptr);
    map.Destroypart(0, -1);
    // Six calls above each reach outside the 2 x 2 grid once, the two getters included, and each
    // must log one line.
    EXPECT_EQ(test::ErrorLines().size(), 6u);
    EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{2, 2}));
    // The refused setpart must not have destroyed the object it was handed.
    EXPECT_TRUE(engine::Object::IsAlive(&stray));
}

TEST_F(MapGrid, SetpartIgnoresAMissingObject) {
    MapScript& map = Grid(2, 2);
    GameObject& piece = Piece(map, "Straight13", 1, 1);
    // Passing null does not clear a cell: the piece set before stays registered.
    map.setpart(1, 1, nullptr);
    EXPECT_EQ(map.getpart(1, 1), &piece);
}

TEST_F(MapGrid, UpdateColumnsToASmallerSizeKeepsEveryCell) {
    MapScript& map = Grid(4, 4);
    GameObject& far = Piece(map, "fourway", 3, 3);
    // Only ColumnS and Rows shrink. The tables stay 4 x 4, and cells beyond the new size, such as
    // (3, 3), can still be read, so access is bounded by the tables and not by these two fields.
    map.updateColumns(2, 2);
    EXPECT_EQ(map.ColumnS, 2);
    EXPECT_EQ(map.Rows, 2);
    EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{4, 4, 4, 4}));
    EXPECT_EQ(map.getpartname(1, 3), "c1r3");
    EXPECT_EQ(map.getpart(3, 3), &far);

    // Growing back finds the same cells where they were, and no extra ones.
    map.updateColumns(4, 4);
    EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{4, 4, 4, 4}));
    EXPECT_EQ(map.getpart(3, 3), &far);
    EXPECT_TRUE(map.Getpartexist(3, 3));
    EXPECT_EQ(map.getpartname(2, 1), "c2r1");
    ExpectParallel(map);
}

TEST_F(MapGrid, AdjustArraysOnlyEverAddsCells) {
    struct Case {
        int columns, rows;           // the grid before
        int newColumns, newRows;
        std::vector<std::size_t> lengths;   // cells per column after
    };
    // Rows are added only to the first newColumns columns, and a new column gets just newRows
    // cells: 3x3 to 1x6 gives {6, 3, 3}, and 3x3 to 5x1 gives {3, 3, 3, 1, 1}. Smaller or negative
    // sizes remove nothing.
    const Case cases[] = {
        {0, 0, 2, 3, {3, 3}},
        {2, 3, 4, 5, {5, 5, 5, 5}},
        {4, 5, 2, 2, {5, 5, 5, 5}},
        {3, 3, 5, 1, {3, 3, 3, 1, 1}},
        {3, 3, 1, 6, {6, 3, 3}},
        {2, 2, 2, 2, {2, 2}},
        {2, 2, -1, -1, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows << " -> " << c.newColumns << "x" << c.newRows);
        MapScript& map = Grid(c.columns, c.rows);
        map.AdjustArrays(c.newColumns, c.columns, c.newRows, c.rows);
        EXPECT_EQ(Lengths(map), c.lengths);
        ExpectParallel(map);
        // Old cells keep what they held; new cells are empty.
        for (int i = 0; i < static_cast<int>(c.lengths.size()); ++i) {
            for (int j = 0; j < static_cast<int>(c.lengths[static_cast<std::size_t>(i)]); ++j) {
                // A cell is old if it lay in the starting grid: going from 3x3 to 1x6, (0, 2) must
                // still read "c0r2" while (0, 4) must be empty.
                const bool old = i < c.columns && j < c.rows;
                EXPECT_EQ(map.getpartname(i, j), old ? "c" + std::to_string(i) + "r" + std::to_string(j) : "");
                // Grid() fills in names only, so the flag and the object are empty in old cells as
                // well as new ones.
                EXPECT_FALSE(map.Getpartexist(i, j));
                EXPECT_EQ(map.getpart(i, j), nullptr);
            }
        }
        // The grid's own size, not the size a caller believes, decides what is missing.
        map.AdjustArrays(c.newColumns, 0, c.newRows, 0);
        EXPECT_EQ(Lengths(map), c.lengths);
    }
}

TEST_F(MapGrid, AddAColumnAtFirstMovesEveryPieceOneCellAlongX) {
    MapScript& map = Grid(2, 3);
    GameObject& a = Piece(map, "Straight24", 0, 1);
    GameObject& b = Piece(map, "Turn12", 1, 2);
    // The 3 matches the grid's rows, so the new column is as long as the ones it pushes along.
    map.AddAColumnAtFirst(3);

    EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{3, 3, 3}));
    ExpectParallel(map);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(map.getpart(0, j), nullptr);
        EXPECT_EQ(map.getpartname(0, j), "");
        EXPECT_FALSE(map.Getpartexist(0, j));
    }
    // a began at (0, 0, -50) and b at (50, 0, -100); each gains one cell, 50, in x and keeps its
    // z.
    EXPECT_EQ(a.transform().position(), Vec3(50, 0, -50));
    EXPECT_EQ(b.transform().position(), Vec3(100, 0, -100));
    EXPECT_EQ(a.GetComponent<PartScript>()->GetI(), 1);
    EXPECT_EQ(b.GetComponent<PartScript>()->GetI(), 2);
    EXPECT_EQ(b.GetComponent<PartScript>()->GetJ(), 2);
    EXPECT_EQ(map.getpart(1, 1), &a);
    EXPECT_EQ(map.getpart(2, 2), &b);
    EXPECT_EQ(map.getpartname(2, 2), "Turn12");
    EXPECT_TRUE(map.Getpartexist(2, 2));
    // Cells without a piece shift as well: the name that began in (0, 0) is now in column 1.
    EXPECT_EQ(map.getpartname(1, 0), "c0r0");
}

TEST_F(MapGrid, AddRowAtFirstMovesThePiecesOfTheShiftedColumnsOneCellAlongMinusZ) {
    MapScript& map = Grid(3, 2);
    GameObject& a = Piece(map, "Straight13", 0, 0);
    GameObject& b = Piece(map, "Turn34", 1, 1);
    GameObject& untouched = Piece(map, "fourway", 2, 1);
    // The argument counts columns, starting from the first: columns 0 and 1 each gain an empty
    // cell at row 0, and column 2 keeps its two cells.
    map.AddRowAtFirst(2);

    EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{3, 3, 2}));
    ExpectParallel(map);
    EXPECT_EQ(map.getpart(0, 0), nullptr);
    EXPECT_EQ(map.getpartname(0, 0), "");
    EXPECT_FALSE(map.Getpartexist(1, 0));
    EXPECT_EQ(map.getpart(0, 1), &a);
    EXPECT_EQ(map.getpart(1, 2), &b);
    EXPECT_EQ(map.getpartname(1, 2), "Turn34");
    // a moves from z 0 to -50 and b from -50 to -100, while x stays, because only j has changed.
    EXPECT_EQ(a.transform().position(), Vec3(0, 0, -50));
    EXPECT_EQ(b.transform().position(), Vec3(50, 0, -100));
    EXPECT_EQ(a.GetComponent<PartScript>()->GetJ(), 1);
    EXPECT_EQ(b.GetComponent<PartScript>()->GetJ(), 2);
    EXPECT_EQ(b.GetComponent<PartScript>()->GetI(), 1);
    // The third column got no new row: its piece still stands in its own cell.
    EXPECT_EQ(map.getpart(2, 1), &untouched);
    EXPECT_EQ(untouched.transform().position(), Vec3(100, 0, -50));
    EXPECT_EQ(untouched.GetComponent<PartScript>()->GetJ(), 1);

    // More columns asked for than there are: every column shifts, nothing more.
    map.AddRowAtFirst(10);
    // Each column grows by one from {3, 3, 2}. This time the piece in the third column moves too,
    // from row 1 to row 2.
    EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{4, 4, 3}));
    EXPECT_EQ(untouched.transform().position(), Vec3(100, 0, -100));
    EXPECT_EQ(untouched.GetComponent<PartScript>()->GetJ(), 2);
}

TEST_F(MapGrid, ResetTheMapRebuildsTheGridsFromTheRoadsChildren) {
    struct Case {
        bool terrain;
    };
    // The case without a terrain runs first, so no Terrain object is in the world yet.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.terrain ? "on a terrain" : "no terrain");
        // Each case expects exactly one error line, so the line from the first case must not be
        // counted in the second.
        engine::Log::ClearHistory();
        auto mesh = engine::Mesh::Plane(50.0f, 2);
        MapScript& map = world_.Add<MapScript>("Map");
        GameObject& road = world_.Object("Road");
        map.road = &road;
        if (c.terrain) map.SetTerrain(&world_.Add<engine::Terrain>("Terrain"));
        map.resetParts(4, 4);
        map.setpart(3, 3, &road);   // the old grid is replaced, not added to

        // The heights 3 and -2 are away from zero so that the checks below can tell a flattened
        // piece from one left alone.
        GameObject& straight = world_.Object("Jalan A", {0, 3, -50}, &road.transform());
        straight.AddComponent<PartScript>().Set("Straight13", 0, 1);
        straight.AddComponent<engine::MeshRenderer>().mesh = mesh.get();
        // The collider is given no mesh here; the checks below expect ResetTheMap to have filled
        // it from the renderer's mesh.
        auto& collider = straight.AddComponent<engine::MeshCollider>();
        GameObject& turn = world_.Object("Jalan B", {100, -2, 0}, &road.transform());
        turn.AddComponent<PartScript>().Set("Turn12", 2, 0);
        GameObject& sign = world_.Object("Papan", {10, 4, 10}, &road.transform());   // not a piece
        GameObject& outside = world_.Object("Jalan C", {500, 1, 0}, &road.transform());
        outside.AddComponent<PartScript>().Set("Straight24", 10, 0);

        map.ResetTheMap(3, 2);

        EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{2, 2, 2}));
        ExpectParallel(map);
        EXPECT_EQ(map.getpart(0, 1), &straight);
        EXPECT_EQ(map.getpart(2, 0), &turn);
        // Names come from each PartScript and not from the object, which is called "Jalan A".
        EXPECT_EQ(map.getpartname(0, 1), "Straight13");
        EXPECT_EQ(map.getpartname(2, 0), "Turn12");
        int pieces = 0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j) {
                pieces += map.Getpartexist(i, j);
                if (map.getpart(i, j) == nullptr) {
                    EXPECT_EQ(map.getpartname(i, j), "");
                }
            }
        }
        // Only the straight and the turn count: the sign has no PartScript, and the last piece's
        // column 10 is beyond the three asked for.
        EXPECT_EQ(pieces, 2);
        EXPECT_EQ(collider.positions(), mesh->positions);
        EXPECT_EQ(collider.indices(), mesh->indices);
        // Without a terrain the pieces are put down to y 0; with one they keep their heights. The
        // sign keeps its 4 in both cases.
        EXPECT_EQ(straight.transform().localPosition(), Vec3(0, c.terrain ? 3.0f : 0.0f, -50));
        EXPECT_EQ(turn.transform().localPosition(), Vec3(100, c.terrain ? -2.0f : 0.0f, 0));
        EXPECT_EQ(sign.transform().localPosition(), Vec3(10, 4, 10));
        // The piece outside the size asked for is named in one error line and left out.
        const auto errors = test::ErrorLines();
        // An ASSERT, because the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Jalan C"), std::string::npos);
        // The next case builds its own road (the mesh goes with this one).
        engine::DestroyNow(&road);
    }
}

TEST_F(MapGrid, DestroypartDestroysTheObjectAndKeepsTheGridEntries) {
    MapScript& map = Grid(2, 2);
    GameObject& piece = Piece(map, "Turn23", 1, 0);
    map.Destroypart(1, 0);
    EXPECT_FALSE(engine::Object::IsAlive(&piece));
    EXPECT_EQ(map.getpart(1, 0), nullptr);   // not a dangling pointer
    // The flag and the name outlive the object, so a true Getpartexist does not promise that
    // getpart returns a piece.
    EXPECT_TRUE(map.Getpartexist(1, 0));
    EXPECT_EQ(map.getpartname(1, 0), "Turn23");
    EXPECT_EQ(Lengths(map), (std::vector<std::size_t>{2, 2}));
    map.Destroypart(1, 0);   // an empty cell: nothing to destroy
    map.Destroypart(0, 0);
    // Destroying in an empty cell inside the grid is silent, unlike a call outside it, which logs
    // an error.
    EXPECT_TRUE(test::ErrorLines().empty());
}
