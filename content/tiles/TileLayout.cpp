/*
 * Reads road pieces as geometry: which sides of a cell a piece opens, how wide its arms are,
 * whether a world point lies on its bed, and which cells the main road runs through. The side mask
 * decoded from a piece's name underlies the junction and bed tests. The number helpers at the end
 * keep no state, so equal inputs give equal results in any order of calls.
 */
#include "content/tiles/TileLayout.h"

#include "content/common/WorldPlan.h"
#include "content/roads/RoadMeshes.h"

#include <algorithm>
#include <cmath>

namespace world {

// Bit s stands for side s and bit 0 stays clear, so "Turn12" gives 0b00110. An unknown name, or a
// character other than 1 to 4 after the prefix, gives 0.
int PieceSides(const std::string& name) {
    if (name == "fourway") return 0b11110;
    std::size_t digits = 0;
    if (name.rfind("Straight", 0) == 0) {
        digits = 8;
    } else if (name.rfind("Turn", 0) == 0) {
        digits = 4;
    } else if (name.rfind("ThreeWay", 0) == 0) {
        digits = 8;
    } else {
        return 0;
    }
    int sides = 0;
    for (std::size_t i = digits; i < name.size(); ++i) {
        const char c = name[i];
        if (c < '1' || c > '4') return 0;
        sides |= 1 << (c - '0');
    }
    return sides;
}

bool IsJunction(const RoadPiece& p) {
    const int s = PieceSides(p.Name);
    int n = 0;
    for (int side = 1; side <= 4; ++side) n += (s >> side) & 1;
    return n >= 3;
}

bool IsTurn(const RoadPiece& p) { return p.Name.rfind("Turn", 0) == 0; }

engine::Vec2 SideDirection(int side) {
    switch (side) {
        case 1: return {-1, 0};
        case 2: return {0, 1};
        case 3: return {1, 0};
        default: return {0, -1};
    }
}

// Measured from +z towards +x: {1, 0} gives 90, and {-1, 0} gives -90, wrapped to 270.
float HeadingOf(engine::Vec2 d) {
    float h = std::atan2(d.x, d.y) * engine::kRadToDeg;
    if (h < 0) h += 360.0f;
    // Whole-degree headings stay exact (atan2 of axis directions gives 89.99999…).
    const float rounded = std::round(h);
    if (std::abs(h - rounded) < 1e-3f) h = rounded;
    // A tiny negative angle wraps to just under 360 and may round up to it, so it is folded back
    // to 0.
    return h >= 360.0f ? h - 360.0f : h;
}

// Arms on sides 2 and 4 of a junction have two lanes even when the piece has four.
int ArmLanes(const RoadPiece& p, int side) {
    if (IsJunction(p) && (side == 2 || side == 4)) return 2;
    return p.Lanes == 4 ? 4 : 2;
}

bool InCityColumns(int tile, int column) { return std::abs(column - kCityColumn[TileIndex(tile)]) <= kCityHalfWidth; }

// Only the column decides the city width, whatever the row.
float ArmOuterHalfWidth(int tile, const RoadPiece& p, int side) {
    return RoadOuterHalfWidth(ArmLanes(p, side), InCityColumns(tile, p.I));
}

engine::Vec2 CellCentre(int tile, int column, int row) { return {GridX(tile, column), GridZ(row)}; }

bool OnPiece(int tile, const RoadPiece& p, float x, float z, float margin) {
    const engine::Vec2 c = CellCentre(tile, p.I, p.J);
    const float lx = x - c.x, lz = z - c.y;
    const float half = kCellSize * 0.5f;
    // A little past the cell edge, so neighbouring pieces' beds overlap instead of leaving a
    // seam between sample rows.
    const float reach = half + 1.5f;
    if (std::abs(lx) > reach + 0.01f || std::abs(lz) > reach + 0.01f) return false;
    const int sides = PieceSides(p.Name);
    if (IsTurn(p)) {
        int a = 0, b = 0;
        for (int s = 1; s <= 4; ++s) {
            if ((sides >> s) & 1) (a == 0 ? a : b) = s;
        }
        // The bend is a quarter ring about the cell corner between its two open sides, (-half,
        // +half) for sides 1 and 2. Its centre line has radius half, so it meets both sides at
        // their midpoints.
        const engine::Vec2 corner = (SideDirection(a) + SideDirection(b)) * half;
        const float hw = ArmOuterHalfWidth(tile, p, a) + margin;
        const float r = std::hypot(lx - corner.x, lz - corner.y);
        return std::abs(r - half) <= hw;
    }
    float widest = 0;
    for (int s = 1; s <= 4; ++s) {
        if (!((sides >> s) & 1)) continue;
        const float hw = ArmOuterHalfWidth(tile, p, s) + margin;
        widest = std::max(widest, hw);
        const engine::Vec2 d = SideDirection(s);
        const float along = lx * d.x + lz * d.y;
        // With d of unit length, the cross product is the distance from the arm's centre line.
        const float across = std::abs(lx * d.y - lz * d.x);
        if (along >= 0 && along <= reach && across <= hw) return true;
    }
    // The junction box with its rounded corners.
    const float box = widest + (IsJunction(p) ? kJunctionCornerRadius : 0.0f);
    return std::abs(lx) <= box && std::abs(lz) <= box;
}

// Follows the road from column 0, entering by side 1, and prefers to go straight on; otherwise it
// takes the lowest-numbered other open side. It stops at the grid's edge, a missing or unconnected
// piece, or a cell already visited, which prevents endless loops. A piece without an exit is left
// out of the path.
std::vector<RoadCell> MainRoadPath(const RoadMap& map, int tile) {
    std::vector<RoadCell> path;
    std::vector<bool> seen(static_cast<std::size_t>(kGridCells * kGridCells), false);
    int column = 0, row = kMainRow, entry = 1;
    while (column >= 0 && column < kGridCells && row >= 0 && row < kGridCells) {
        const RoadPiece* p = map.At(column, row);
        const std::size_t key = static_cast<std::size_t>(row * kGridCells + column);
        if (!p || seen[key] || !Joins(*p, entry)) break;
        seen[key] = true;
        const int opposite = OppositeSide(entry);
        int exit = 0;
        if (Joins(*p, opposite)) {
            exit = opposite;
        } else {
            for (int s = 1; s <= 4; ++s) {
                if (s != entry && Joins(*p, s)) {
                    exit = s;
                    break;
                }
            }
        }
        if (exit == 0) break;
        path.push_back({column, row, entry, exit});
        if (tile == kFerryTile && column == kFerryWestColumn && row == kMainRow && exit == 3) {
            // Across the water: the road goes on from the far harbour.
            column = kFerryEastColumn;
            entry = 1;
            continue;
        }
        column += SideColumnStep(exit);
        row += SideRowStep(exit);
        entry = OppositeSide(exit);
    }
    return path;
}

// The separate multipliers make argument order matter, and the last constant keeps (0, 0, 0) from
// staying zero through the mixing.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu ^ 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float Random01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(Hash(a, b, c) >> 8) / 16777216.0f;
}

float RandomRange(float lo, float hi, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return lo + (hi - lo) * Random01(a, b, c);
}

// The edges must differ, but may be reversed for a falling ramp: at x = 12.5, edges 10 and 20 give
// 0.156, and 20 and 10 give 0.844.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace world
