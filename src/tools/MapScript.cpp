/*
 * Keeps the road layout in three parallel grids indexed [column][row], edited one cell at a time
 * or reshaped as a whole. Each cell method checks and touches a single grid, so placing a piece
 * takes separate calls for its object, name and flag. ResetTheMap discards the grids and reads
 * them back from the PartScript tags under `road`, so a moved piece needs its tag renumbered too.
 * The insert methods shift the cells first, then let MovePiece bring the scene objects and tags
 * into line.
 */
#include "tools/MapScript.h"

#include "engine/app/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/World.h"
#include "tools/PartScript.h"

#include <algorithm>

namespace {

// Columns may differ in length, since AddRowAtFirst can lengthen just some of them, so j is
// measured against its own column. The && order matters: grid[i] is read only once i is known to
// be valid.
template <class Grid> bool Inside(const Grid& grid, int i, int j) {
    return i >= 0 && j >= 0 && static_cast<std::size_t>(i) < grid.size() &&
           static_cast<std::size_t>(j) < grid[static_cast<std::size_t>(i)].size();
}

// Replaces the whole grid with CC columns of RR default cells (null, empty name or false); a
// negative size counts as 0. Only the stored pointers are dropped, so the objects stay in the
// scene.
template <class Grid> void Reset(Grid& grid, int CC, int RR) {
    using Column = typename Grid::value_type;
    grid.assign(static_cast<std::size_t>(std::max(CC, 0)), Column(static_cast<std::size_t>(std::max(RR, 0))));
}

// Every column below `columns` ends up with at least `rows` cells. A cell is added only where
// the grid has none: the old size the caller passes is what it believes the grid to be, and
// after a shrink (which keeps every cell) it is smaller than the grid really is.
template <class Grid> void Grow(Grid& grid, int columns, int rows) {
    for (int i = 0; i < columns; ++i) {
        // Since i climbs from 0, the grid is at most one column short here and a single append is
        // enough.
        if (static_cast<std::size_t>(i) >= grid.size()) grid.emplace_back();
        auto& column = grid[static_cast<std::size_t>(i)];
        // The size test keeps resize from cutting a longer column: one with 5 cells stays at 5
        // when rows is 3. A negative `rows` never reaches the cast in resize, because no size is
        // below 0.
        if (column.size() < static_cast<std::size_t>(std::max(rows, 0))) column.resize(static_cast<std::size_t>(rows));
    }
}

void OutsideError(const char* what, int i, int j) {
    engine::Log::Error("MapScript: {} ({}, {}) lies outside the grid", what, i, j);
}

}  // namespace

MapScript::MapScript() {
    resetParts(0, 0);
    resetnames(0, 0);
    resetpartexist(0, 0);
}

void MapScript::Reflect(engine::Reflector<MapScript>& r) {
    r.field("road", &MapScript::road);
    // Parts has to stay reflected: Destroypart relies on the engine nulling the cell of a
    // destroyed object.
    r.field("Parts", &MapScript::Parts);
    r.field("partsnames", &MapScript::partsnames);
    r.field("partsExist", &MapScript::partsExist);
    r.field("empty", &MapScript::empty);
    r.field("Straight13", &MapScript::Straight13);
    r.field("Straight24", &MapScript::Straight24);
    r.field("Turn12", &MapScript::Turn12);
    r.field("Turn23", &MapScript::Turn23);
    r.field("Turn34", &MapScript::Turn34);
    r.field("Turn41", &MapScript::Turn41);
    r.field("ThreeWay123", &MapScript::ThreeWay123);
    r.field("ThreeWay234", &MapScript::ThreeWay234);
    r.field("ThreeWay341", &MapScript::ThreeWay341);
    r.field("ThreeWay412", &MapScript::ThreeWay412);
    r.field("fourway", &MapScript::fourway);
    r.field("up", &MapScript::up);
    r.field("dowm", &MapScript::dowm);
    r.field("left", &MapScript::left);
    r.field("right", &MapScript::right);
    r.field("ShowBoundries", &MapScript::ShowBoundries);
    r.field("ColumnS", &MapScript::ColumnS);
    r.field("Rows", &MapScript::Rows);
    r.field("ter", &MapScript::ter);
}
ENGINE_REGISTER_TYPE(MapScript)

// ---- cells ------------------------------------------------------------------------------

bool MapScript::Getpartexist(int i, int j) const {
    return Inside(partsExist, i, j) && partsExist[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

void MapScript::setpartexist(int i, int j, bool exist) {
    if (!Inside(partsExist, i, j)) return OutsideError("flag", i, j);
    partsExist[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = exist;
}

std::string MapScript::getpartname(int i, int j) const {
    if (!Inside(partsnames, i, j)) {
        OutsideError("name", i, j);
        return {};
    }
    return partsnames[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

void MapScript::Setpartname(int i, int j, std::string newname) {
    if (!Inside(partsnames, i, j)) return OutsideError("name", i, j);
    partsnames[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = std::move(newname);
}

engine::GameObject* MapScript::getpart(int i, int j) const {
    if (!Inside(Parts, i, j)) {
        OutsideError("piece", i, j);
        return nullptr;
    }
    return Parts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

void MapScript::setpart(int i, int j, engine::GameObject* G) {
    if (!G) return;
    if (!Inside(Parts, i, j)) return OutsideError("piece", i, j);
    // Only the pointer changes. An object already in the cell is neither destroyed nor moved, and
    // the new one is not given this cell's numbers.
    Parts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = G;
}

void MapScript::Destroypart(int i, int j) {
    if (!Inside(Parts, i, j)) return OutsideError("piece", i, j);
    engine::GameObject* piece = Parts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    // The engine nulls reflected references to what it destroys, so the cell reads as null.
    if (engine::Object::IsAlive(piece)) engine::DestroyNow(piece);
}

void MapScript::createPart(int, int, engine::Texture*) {}

// ---- shape ------------------------------------------------------------------------------

void MapScript::resetParts(int CC, int RR) { Reset(Parts, CC, RR); }
void MapScript::resetnames(int CC, int RR) { Reset(partsnames, CC, RR); }
void MapScript::resetpartexist(int CC, int RR) { Reset(partsExist, CC, RR); }

void MapScript::ResetTheMap(int CC, int RR) {
    resetParts(CC, RR);
    resetnames(CC, RR);
    resetpartexist(CC, RR);
    // Without a living `road` there is nothing to read back, and the grids stay at the new size
    // with every cell empty.
    if (!engine::Object::IsAlive(road)) return;
    const bool onTerrain = engine::Object::IsAlive(ter);
    // A copy: nothing below reparents, but the list belongs to the transform.
    const std::vector<engine::Transform*> children = road->transform().children();
    for (engine::Transform* child : children) {
        engine::GameObject& piece = child->gameObject();
        auto* part = piece.GetComponent<PartScript>();
        // Children without the tag are not road pieces and are left untouched.
        if (!part) continue;
        const int i = part->GetI(), j = part->GetJ();
        // Testing Parts alone is enough, because the three resets above gave all the grids the
        // same shape.
        if (!Inside(Parts, i, j)) {
            // The caller's size should cover every piece; this one is left out of the grid.
            engine::Log::Error("MapScript: road piece \"{}\" names cell ({}, {}) outside the {} × {} grid",
                               engine::Log::Excerpt(piece.name()), i, j, CC, RR);
            continue;
        }
        const auto ci = static_cast<std::size_t>(i), cj = static_cast<std::size_t>(j);
        // If two pieces name the same cell, the later child takes it; the earlier one stays in the
        // scene but is not in the grid.
        Parts[ci][cj] = &piece;
        partsExist[ci][cj] = true;
        partsnames[ci][cj] = part->GetName();
        auto* collider = piece.GetComponent<engine::MeshCollider>();
        auto* renderer = piece.GetComponent<engine::MeshRenderer>();
        // The collider takes the shape of the mesh being drawn; a piece lacking any of the three
        // keeps its collider as it is.
        if (collider && renderer && renderer->mesh) collider->SetMesh(renderer->mesh->positions, renderer->mesh->indices);
        // Without a terrain the pieces lie on the road object's own plane.
        if (!onTerrain) {
            engine::Vec3 p = child->localPosition();
            p.y = 0;
            child->setLocalPosition(p);
        }
    }
}

void MapScript::updateColumns(int CC, int RR) {
    // Growing keeps old cells, so the recorded size can be smaller than the grids. Going from 20 ×
    // 20 to 10 × 10 records 10 but removes nothing, and a later 15 × 15 finds the old cells,
    // contents included.
    AdjustArrays(CC, ColumnS, RR, Rows);
    ColumnS = CC;
    Rows = RR;
}

void MapScript::AdjustArrays(int newcolumns, int OldColumns, int NewRows, int oldRows) {
    (void)OldColumns;
    (void)oldRows;
    Grow(Parts, newcolumns, NewRows);
    Grow(partsnames, newcolumns, NewRows);
    Grow(partsExist, newcolumns, NewRows);
}

// (i, j) is the cell the piece occupies after the shift, and it is not range-checked: callers loop
// within the bounds of Parts. Empty cells are skipped. The tag is renumbered with the move,
// otherwise the next ResetTheMap would put the piece back in its old cell.
void MapScript::MovePiece(int i, int j, const engine::Vec3& offset) {
    engine::GameObject* piece = Parts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    if (!engine::Object::IsAlive(piece)) return;
    piece->transform().setPosition(piece->transform().position() + offset);
    if (auto* part = piece->GetComponent<PartScript>()) part->setIJ(i, j);
}

void MapScript::AddRowAtFirst(int columncount) {
    // A count beyond the existing columns is cut to them and a negative one becomes 0, so this
    // never adds a column.
    const int count = std::clamp(columncount, 0, static_cast<int>(Parts.size()));
    for (int i = 0; i < count; ++i) {
        const auto ci = static_cast<std::size_t>(i);
        Parts[ci].insert(Parts[ci].begin(), nullptr);
        // The three grids can be reset separately, so the other two may have fewer columns than
        // Parts.
        if (ci < partsnames.size()) partsnames[ci].insert(partsnames[ci].begin(), std::string());
        if (ci < partsExist.size()) partsExist[ci].insert(partsExist[ci].begin(), false);
    }
    // Only the columns that got the new row shift; a piece in any other column still stands in
    // its cell and stays where it is.
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < static_cast<int>(Parts[static_cast<std::size_t>(i)].size()); ++j) {
            // The cells have already shifted, so a piece from row 0 is found at j = 1 and moves
            // from z = 0 to z = -50, which keeps rows 50 m apart along -z.
            MovePiece(i, j, {0, 0, -kCellSize});
        }
    }
}

void MapScript::AddAColumnAtFirst(int ColumnCount) {
    const auto cells = static_cast<std::size_t>(std::max(ColumnCount, 0));
    // Inserting at the front renumbers every column: what was column 2 is now column 3, and its
    // pieces go 50 m further along +x below. A negative ColumnCount inserts a column without
    // cells.
    Parts.insert(Parts.begin(), std::vector<engine::GameObject*>(cells, nullptr));
    partsnames.insert(partsnames.begin(), std::vector<std::string>(cells));
    partsExist.insert(partsExist.begin(), std::vector<bool>(cells, false));
    for (int i = 0; i < static_cast<int>(Parts.size()); ++i) {
        for (int j = 0; j < static_cast<int>(Parts[static_cast<std::size_t>(i)].size()); ++j) {
            MovePiece(i, j, {kCellSize, 0, 0});
        }
    }
}
