/*
 * Holds a tile's road network as a grid of named pieces: it reads and writes the grid as XML,
 * prints it as text, and builds the scene objects that draw the roads and carry their colliders.
 * One table says which sides each piece joins, and the connection and lane tests rest on it.
 * Reading accepts a map only once the joints between pieces agree, apart from the permitted open
 * ends. Building does not repeat those checks. It sets each piece on the tile's height profile,
 * hands the result to the editor script, and then compares the script's grid with the map.
 */
#include "content/roads/RoadMap.h"

#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/roads/RoadMeshes.h"
#include "engine/app/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "tools/MapScript.h"
#include "tools/PartScript.h"
#include "tools/XMLOp.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace world {

// The strings are the field names the reflector sees, separate from the C++ members, so a member
// can be renamed without changing them.
void RoadPiece::Reflect(engine::Reflector<RoadPiece>& r) {
    r.field("Name", &RoadPiece::Name);
    r.field("I", &RoadPiece::I);
    r.field("J", &RoadPiece::J);
    r.field("Lanes", &RoadPiece::Lanes);
}

void RoadMapData::Reflect(engine::Reflector<RoadMapData>& r) {
    r.field("columns", &RoadMapData::columns);
    r.field("rows", &RoadMapData::rows);
    r.field("LastLaneUsed", &RoadMapData::LastLaneUsed);
    r.field("pieces", &RoadMapData::pieces);
}

namespace {

// Sides each piece connects, as bits 1 << side.
struct PieceSides {
    const char* name;
    // Bit 0 stays unused because sides count from 1.
    unsigned sides;
    char glyph;   // PrintRoadMap's character (two-lane straights; four-lane ones differ)
};
// Sides 1 to 4 give 2, 4, 8 and 16, so Straight13 holds 2 + 8 = 10 and fourway holds 30.
constexpr unsigned S(int side) { return 1u << side; }
// The digits in a name are the sides it joins, but the code reads only the mask, so the two must
// be kept in step by hand. A new piece also needs the array size raised.
constexpr std::array<PieceSides, 11> kPieces{{
    {"Straight13", S(1) | S(3), '-'},
    {"Straight24", S(2) | S(4), '|'},
    {"Turn12", S(1) | S(2), 'J'},
    {"Turn23", S(2) | S(3), 'L'},
    {"Turn34", S(3) | S(4), 'r'},
    {"Turn41", S(4) | S(1), '7'},
    {"ThreeWay123", S(1) | S(2) | S(3), '^'},
    {"ThreeWay234", S(2) | S(3) | S(4), '>'},
    {"ThreeWay341", S(3) | S(4) | S(1), 'v'},
    {"ThreeWay412", S(4) | S(1) | S(2), '<'},
    {"fourway", S(1) | S(2) | S(3) | S(4), '+'},
}};

// The match is exact, including case: "fourway" is found, "FourWay" is not. The pointer refers to
// the static table, so it stays valid; null means an unknown name.
const PieceSides* Find(const std::string& name) {
    for (const PieceSides& p : kPieces) {
        if (name == p.name) return &p;
    }
    return nullptr;
}

// Counts by asking Connects about each side, so an unknown piece has no arms. Straights and turns
// give 2, and 3 or more marks a junction.
int ArmCount(const RoadPiece& piece) {
    int n = 0;
    for (int s = 1; s <= 4; ++s) n += RoadMap::Connects(piece, s) ? 1 : 0;
    return n;
}

const char* SideName(int side) {
    switch (side) {
    case 1: return "west";
    case 2: return "north";
    case 3: return "east";
    default: return "south";
    }
}

bool Inside(int column, int row) { return column >= 0 && column < kGridCells && row >= 0 && row < kGridCells; }

// The XML reader's error line about `file` (it names the file first), or empty.
std::string ReaderError(const std::string& file) {
    // Searched newest first, so a file that was read several times reports its latest error.
    const auto& history = engine::Log::History();
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (it->level == engine::LogLevel::Error && it->text.starts_with(file + ": ")) return it->text;
    }
    return {};
}

}  // namespace

// A linear search that returns the first match. The pointer goes into `pieces`, so it must not be
// kept across a change to that vector.
const RoadPiece* RoadMap::At(int column, int row) const {
    for (const RoadPiece& p : pieces) {
        if (p.I == column && p.J == row) return &p;
    }
    return nullptr;
}

// An unknown piece or a side outside 1 to 4 connects nothing. The range test comes before the
// shift, so a negative side never reaches it.
bool RoadMap::Connects(const RoadPiece& piece, int side) {
    const PieceSides* p = Find(piece.Name);
    return p && side >= 1 && side <= 4 && (p->sides & S(side)) != 0;
}

// Finds the side where a four-lane east-west straight narrows to meet a two-lane one, or 0 if
// there is none. Only the wide piece tapers, and only on one side, west being tried first. With
// two-lane straights on both sides it returns 1, the east side still counts four lanes, and
// ReadRoadMap rejects that joint.
int RoadMap::TaperSide(const RoadPiece& piece) const {
    if (piece.Name != "Straight13" || piece.Lanes != 4) return 0;
    for (int side : {1, 3}) {
        const RoadPiece* n = At(piece.I + SideColumnStep(side), piece.J);
        if (n && n->Name == "Straight13" && n->Lanes == 2) return side;
    }
    return 0;
}

// Lane count of the road where it crosses one edge of the cell, which is what neighbours must
// agree on. At a junction, Lanes applies to sides 1 and 3 only, while sides 2 and 4 have two
// lanes: a ThreeWay123 with Lanes 4 gives 4 west, 4 east and 2 north. Elsewhere only the taper
// side differs from Lanes.
int RoadMap::LanesAt(const RoadPiece& piece, int side) const {
    if (!Connects(piece, side)) return 0;
    if (ArmCount(piece) >= 3) return side == 1 || side == 3 ? piece.Lanes : 2;
    if (TaperSide(piece) == side) return 2;
    return piece.Lanes;
}

bool IsRoadPieceName(const std::string& name) { return Find(name) != nullptr; }

// The tile is tested first because tile - 1 indexes the array. Both limits are included, so a city
// spans twice the half width plus one column.
bool IsCityColumn(int tile, int column) {
    if (tile < 1 || tile > kTiles) return false;
    return std::abs(column - kCityColumn[static_cast<std::size_t>(tile - 1)]) <= kCityHalfWidth;
}

// Names the few edges where a road may stop with nothing beyond it, all on the main row: the west
// and east ends of the grid, and on the ferry tile the two columns that face each other across the
// gap.
bool IsOpenEnd(int tile, int column, int row, int side) {
    if (row != kMainRow) return false;
    if ((column == 0 && side == 1) || (column == kGridCells - 1 && side == 3)) return true;
    return tile == kFerryTile &&
           ((column == kFerryWestColumn && side == 3) || (column == kFerryEastColumn && side == 1));
}

std::vector<GridCell> RailCrossings(int tile) {
    switch (tile) {
    case 2: return {{45, kMainRow}};
    case 6: return {{40, 27}};
    default: return {};
    }
}

bool IsRailCrossing(int tile, int column, int row) {
    for (const GridCell& c : RailCrossings(tile)) {
        if (c.column == column && c.row == row) return true;
    }
    return false;
}

// An empty folder means the content directory's own roads folder; tile 3 there gives
// Terrain-3.xml.
std::filesystem::path RoadMapFile(int tile, const std::filesystem::path& folder) {
    const std::filesystem::path base = folder.empty() ? std::filesystem::path(LINTAS_CONTENT_DIR) / "roads" : folder;
    return base / ("Terrain-" + std::to_string(tile) + ".xml");
}

// Reads in two passes: the first checks each piece alone, the second checks the joints, which need
// the whole grid. It stops at the first problem, puts it in `error` and returns false.
bool ReadRoadMap(const std::filesystem::path& file, int tile, RoadMap& out, std::string& error) {
    const std::string name = file.string();
    XMLOp::Outcome outcome;
    std::unique_ptr<RoadMapData> data = XMLOp::Deserialize<RoadMapData>(name, &outcome);
    if (!data) {
        if (outcome == XMLOp::Outcome::HoldsNone) {
            error = name + ": the file holds no road map";
        } else {
            // The reader's log line usually says more than a general message, and it is found by
            // the same path string that was passed to Deserialize.
            const std::string why = ReaderError(name);
            error = why.empty() ? name + ": cannot be read as a road map" : why;
        }
        return false;
    }
    if (data->columns != kGridCells || data->rows != kGridCells) {
        error = fmt::format("{}: the grid is {} × {}, not {} × {}", name, data->columns, data->rows, kGridCells, kGridCells);
        return false;
    }
    RoadMap map;
    map.tile = tile;
    map.columns = data->columns;
    map.rows = data->rows;
    auto fail = [&](const RoadPiece& p, const std::string& what) {
        error = fmt::format("{}: cell ({}, {}): {}", name, p.I, p.J, what);
        return false;
    };

    // Serves only to find duplicates. It points into data->pieces, which stays alive and unchanged
    // for the whole function.
    std::map<std::pair<int, int>, const RoadPiece*> cells;
    for (const RoadPiece& p : data->pieces) {
        if (!IsRoadPieceName(p.Name)) return fail(p, fmt::format("unknown piece \"{}\"", engine::Log::Excerpt(p.Name)));
        if (p.Lanes != 2 && p.Lanes != 4) return fail(p, fmt::format("{} with {} lanes (a road has 2 or 4)", p.Name, p.Lanes));
        if (!Inside(p.I, p.J)) return fail(p, fmt::format("outside the {} × {} grid", kGridCells, kGridCells));
        // try_emplace leaves an existing entry alone, so on a clash `it` still points to the
        // earlier piece and the message can name both.
        auto [it, added] = cells.try_emplace({p.I, p.J}, &p);
        if (!added) return fail(p, fmt::format("two pieces in one cell, {} and {}", it->second->Name, p.Name));
    }
    map.pieces = data->pieces;

    for (const RoadPiece& p : map.pieces) {
        for (int side = 1; side <= 4; ++side) {
            if (!RoadMap::Connects(p, side)) continue;
            const int c = p.I + SideColumnStep(side), r = p.J + SideRowStep(side);
            // An open end only permits a missing neighbour. If a piece does stand there, it has to
            // pass the same checks as any other.
            const bool open = IsOpenEnd(tile, p.I, p.J, side);
            if (!Inside(c, r)) {
                if (open) continue;
                return fail(p, fmt::format("side {} ({}) leads out of the grid; only the main road leaves the tile, in row {}",
                                           side, SideName(side), kMainRow));
            }
            const RoadPiece* n = map.At(c, r);
            if (!n) {
                if (open) continue;
                return fail(p, fmt::format("side {} ({}) meets nothing: cell ({}, {}) is empty", side, SideName(side), c, r));
            }
            // Each joint is visited from both of its pieces, so a side that only one of them
            // connects is caught whichever piece comes first in the file.
            const int back = OppositeSide(side);
            if (!RoadMap::Connects(*n, back)) {
                return fail(p, fmt::format("side {} ({}) meets {} in cell ({}, {}), which does not connect side {}", side,
                                           SideName(side), n->Name, c, r, back));
            }
            // Compares lanes at the shared edge rather than the pieces' Lanes values; otherwise a
            // four-lane straight could never taper into a two-lane one.
            const int lanes = map.LanesAt(p, side), theirs = map.LanesAt(*n, back);
            if (lanes != theirs) {
                return fail(p, fmt::format("side {} ({}) has {} lanes, cell ({}, {}) meets it with {}", side, SideName(side),
                                           lanes, c, r, theirs));
            }
        }
    }
    // `out` is written only here, so a failed read leaves the caller's map as it was.
    out = std::move(map);
    return true;
}

// A RoadMap as read here does not carry the file's LastLaneUsed, so the caller supplies that value
// through lastLanes.
bool WriteRoadMap(const RoadMap& map, const std::filesystem::path& file, std::string& error, int lastLanes) {
    RoadMapData data;
    data.columns = map.columns;
    data.rows = map.rows;
    data.LastLaneUsed = lastLanes;
    data.pieces = map.pieces;
    if (!XMLOp::Serialize(data, file.string())) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

std::string PrintRoadMap(const RoadMap& map) {
    std::string text = fmt::format("Terrain {} road map: {} × {} cells of {} m, row 0 along the north edge, west at the left\n",
                                   map.tile, map.columns, map.rows, static_cast<int>(kCellSize));
    // Negative sizes are raised to 0 first, since the cast to size_t would turn them into huge
    // ones.
    std::vector<std::string> rows(static_cast<std::size_t>(std::max(map.rows, 0)),
                                  std::string(static_cast<std::size_t>(std::max(map.columns, 0)), '.'));
    for (const RoadPiece& p : map.pieces) {
        // ReadRoadMap rejects such pieces, but a map put together in code may hold them, and they
        // would index outside the rows.
        if (p.I < 0 || p.I >= map.columns || p.J < 0 || p.J >= map.rows) continue;
        const PieceSides* kind = Find(p.Name);
        char glyph = kind ? kind->glyph : '?';
        if (p.Lanes == 4 && glyph == '-') glyph = '=';
        if (p.Lanes == 4 && glyph == '|') glyph = 'H';
        // Comes last so that the crossing mark replaces the road's own character.
        if (IsRailCrossing(map.tile, p.I, p.J)) glyph = '#';
        rows[static_cast<std::size_t>(p.J)][static_cast<std::size_t>(p.I)] = glyph;
    }
    for (const std::string& row : rows) text += row + '\n';
    text += "- | straight, = H four lanes, J L r 7 turns (corner at the sides they join), ^ > v < three-way (toward the "
            "side road), + four-way, # railway crossing, . empty\n";
    return text;
}

namespace {

// The picture and material every road piece draws with, made once per world.
engine::Material* AsphaltMaterial(Assets& assets) {
    constexpr const char* kMaterial = "Materials/Roads/Asphalt";
    constexpr const char* kTexture = "Textures/AsphaltLanes";
    // A stored material wins, then a stored texture; the picture is generated only when neither
    // can be loaded.
    if (engine::Resources::Exists(kMaterial)) {
        if (auto* m = engine::Resources::Load<engine::Material>(kMaterial)) return m;
    }
    engine::Texture* picture = engine::Resources::Exists(kTexture) ? engine::Resources::Load<engine::Texture>(kTexture) : nullptr;
    if (!picture) picture = assets.Texture(kTexture, MakeAsphaltTexture());
    return assets.Material(kMaterial, "Lit", engine::Color::White(), picture);
}

// One piece of `shape` in cell (column, row) of `tile`'s grid (columns beyond 0..59 lie past
// the tile's edges), on `profileTile`'s road profile, with its mesh (one per shape and tile,
// kept in `meshes`) and mesh collider. The profile is linear inside a cell: the piece is
// tilted about z to its slope and stretched along x by 1 / cos so its ends land exactly on
// the cell edges.
engine::GameObject& PlacePiece(Assets& assets, int tile, int profileTile, const RoadShape& shape, int column, int row,
                               const std::string& name, engine::GameObject& parent, engine::Material* material,
                               std::map<std::string, engine::Mesh*>& meshes) {
    const std::string key = shape.Key();
    // A reference into the map, so the mesh found or made below is remembered for the next piece
    // with the same key. Whatever changes a shape's mesh must therefore show in its key, or two
    // different shapes would share one mesh.
    engine::Mesh*& mesh = meshes[key];
    if (!mesh) {
        const std::string path = fmt::format("Meshes/Roads/Terrain{}/{}", tile, key);
        // A mesh already stored under this path is used as it is, so a change to MakeRoadMesh
        // shows only once the stored one is gone.
        mesh = engine::Resources::Exists(path) ? engine::Resources::Load<engine::Mesh>(path) : nullptr;
        if (!mesh) mesh = assets.Mesh(path, MakeRoadMesh(shape));
    }
    engine::GameObject& piece = engine::GameObject::Create(name, &parent.transform());
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.setSharedMaterial(material);
    piece.AddComponent<engine::MeshCollider>().SetMesh(mesh->positions, mesh->indices);

    const float x = GridX(tile, column);
    // Rise across the cell divided by its width. A slope of 0.75 has a cosine of 0.8, so the piece
    // is stretched by 1.25, and 1.25 × 0.8 = 1 brings its level length back to exactly one cell.
    const float slope = (RoadSurfaceY(profileTile, x + kCellSize * 0.5f) - RoadSurfaceY(profileTile, x - kCellSize * 0.5f)) / kCellSize;
    const float angle = std::atan(slope);
    piece.transform().setLocalPosition({x, RoadSurfaceY(profileTile, x), GridZ(row)});
    piece.transform().setLocalRotation(engine::AngleAxis(glm::degrees(angle), {0, 0, 1}));
    piece.transform().setLocalScale({1.0f / std::cos(angle), 1, 1});
    return piece;
}

}  // namespace

// Continues the main road past the tile's east or west edge for `cells` cells, following the
// neighbouring tile's heights. It returns null, before creating anything, for a bad argument or
// where no neighbour exists, such as side 1 of tile 1.
engine::GameObject* BuildApronRoad(Assets& assets, int tile, int side, int lanes, int cells, engine::GameObject& parent) {
    if (tile < 1 || tile > kTiles || (side != 1 && side != 3) || cells < 1) return nullptr;
    const int neighbour = side == 3 ? tile + 1 : tile - 1;
    if (neighbour < 1 || neighbour > kTiles) return nullptr;
    engine::GameObject& road = engine::GameObject::Create("Jalan", &parent.transform());
    engine::Material* material = AsphaltMaterial(assets);
    std::map<std::string, engine::Mesh*> meshes;
    for (int n = 1; n <= cells; ++n) {
        RoadShape shape;
        shape.name = "Straight13";
        shape.lanes = lanes;
        if (n == cells) shape.caps = 1u << side;   // the apron's far end
        // Counts outward from the edge: with 60 columns and three cells, side 3 gives 60, 61 and
        // 62, side 1 gives -1, -2 and -3. The last one gets the cap.
        const int column = side == 3 ? kGridCells - 1 + n : -n;
        PlacePiece(assets, tile, neighbour, shape, column, kMainRow, fmt::format("Straight13 ({}, {})", column, kMainRow), road, material,
                   meshes);
    }
    return &road;
}

// Expects a map whose joints already agree, as ReadRoadMap leaves it. Returns the new "Roads"
// object, or null with the reason in `error`.
engine::GameObject* BuildRoads(Assets& assets, const RoadMap& map, engine::GameObject& parent, std::string& error) {
    const int tile = map.tile;
    if (tile < 1 || tile > kTiles) {
        error = fmt::format("road map of tile {}: no such tile (1 to {})", tile, kTiles);
        return nullptr;
    }
    engine::GameObject& roads = engine::GameObject::Create("Roads", &parent.transform());
    auto& script = roads.AddComponent<MapScript>();
    script.road = &roads;
    script.ColumnS = map.columns;
    script.Rows = map.rows;
    // The editor keeps pieces on the terrain when it knows it; a tile builds its ground first.
    if (auto* ground = parent.GetComponentInChildren<engine::Terrain>(true)) script.SetTerrain(ground);

    engine::Material* material = AsphaltMaterial(assets);
    // One mesh per shape for the tile (each tile brings its own files, so a tile copied from an
    // earlier build never needs a mesh that only another tile wrote).
    std::map<std::string, engine::Mesh*> meshes;
    // Each piece's position on the profile, noted before the editor script can move it.
    std::vector<std::pair<engine::Transform*, engine::Vec3>> placed;
    for (const RoadPiece& p : map.pieces) {
        RoadShape shape;
        shape.name = p.Name;
        shape.lanes = p.Lanes;
        shape.city = IsCityColumn(tile, p.I);
        shape.taperSide = map.TaperSide(p);
        // An end shows where no piece of the same cross-section goes on: the tile edge, a
        // harbour, and a city's raised pavement ending at a country road's shoulder (whose
        // cross-section lies inside the city's, so the country end never shows).
        for (int side = 1; side <= 4; ++side) {
            if (!RoadMap::Connects(p, side)) continue;
            const RoadPiece* next = map.At(p.I + SideColumnStep(side), p.J + SideRowStep(side));
            // A missing neighbour, or a country one beside a city piece, gets a cap. In a city's
            // easternmost column, with country road to the east, that sets bit 3, the value 8.
            if (!next || (shape.city && !IsCityColumn(tile, next->I))) shape.caps |= 1u << side;
        }
        engine::GameObject& piece = PlacePiece(assets, tile, tile, shape, p.I, p.J, fmt::format("{} ({}, {})", p.Name, p.I, p.J),
                                               roads, material, meshes);
        piece.AddComponent<PartScript>().Set(p.Name, p.I, p.J);
        placed.emplace_back(&piece.transform(), piece.transform().localPosition());
    }

    // Runs after all pieces exist and carry their PartScript, and before the positions are
    // restored, because it may move them.
    script.ResetTheMap(map.columns, map.rows);
    // Without a terrain the editor drops pieces to the road object's plane; the profile is
    // what the tile's ground was flattened to, so the pieces go back onto it.
    for (auto& [t, position] : placed) t->setLocalPosition(position);

    // Compares every cell, empty ones included, so a piece the script lost, added or renamed is
    // reported here instead of surfacing later in the editor.
    for (int i = 0; i < map.columns; ++i) {
        for (int j = 0; j < map.rows; ++j) {
            const RoadPiece* p = map.At(i, j);
            const std::string want = p ? p->Name : std::string();
            if (script.Getpartexist(i, j) != (p != nullptr) || script.getpartname(i, j) != want) {
                error = fmt::format("road map of tile {}: cell ({}, {}): the scene's grid holds \"{}\", the map \"{}\"", tile, i, j,
                                    script.getpartname(i, j), want);
                return nullptr;
            }
        }
    }
    return &roads;
}

}  // namespace world

// Registers the types under bare names, without the `world` namespace.
ENGINE_REGISTER_TYPE_AS(world::RoadPiece, "RoadPiece")
ENGINE_REGISTER_TYPE_AS(world::RoadMapData, "RoadMapData")
