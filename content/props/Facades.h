// The façade picture atlas ("Textures/Facades"): window grids, shop fronts, doors, roof
// tiles, awning stripes and the few signs of the world, painted in code into one texture so a
// whole city block draws with one material (Props::BuildingMaterial()).
//
// The shader multiplies the picture by the vertex colour, so walls are painted white (the
// mesh's colour becomes the wall's colour) and glass, shutters and doors in their own
// colours. Grids are made of equal cells — one window bay by one floor — so a wall of k bays
// and f floors is a single quad showing k × f cells.
//
// Texture coordinates: (0, 0) is the picture's bottom-left corner; rows count upward, so row
// 0 is the ground floor of a grid.
#pragma once
#include "engine/math/Math.h"

#include <memory>
#include <string_view>

namespace engine {
class Texture;
}

namespace world::props {

inline constexpr int kAtlasSize = 1024;   // pixels per side

enum class FacadeCell {
    White,           // plain patch: faces without a picture sample here
    Office,          // 16 bays × 16 floors of tinted glass between slab bands
    Apartment,       // 16 × 16 flats: windows, air-conditioners, balcony rails
    ShopUpper,       // 16 bays × 4 upper-floor variants of a shophouse
    HouseWall,       // 16 bays × 4 variants of a house window with its grille
    ShopFront,       // 16 bays × 3 variants: roller shutter, open shop, glass front
    MosqueArch,      // 16 bays × 2 variants of a pointed-arch window
    Warehouse,       // 16 bays of corrugated sheeting with a high window strip
    RollerDoor,      // one wide steel roller door
    HouseDoor,       // one panelled wooden door with a vent above
    ShopSigns,       // 2 × 6 shop name boards ("TOKO EMAS", "APOTEK" …)
    Roof,            // 32 × 20 clay tiles, light to dark down each row
    Awning,          // 8 stripes × 4 colour pairs
    HalteSign,       // the blue bus-stop board "HALTE"
    PriceBoard,      // the petrol station's price pylon face, "BBM" and three prices
    DirectionBoard,  // green direction board with arrows
    CrossingSign,    // the white cross of a level crossing on a red-edged board
    NoEntry,         // the red no-entry disc
    HarbourSign,     // "PELABUHAN" on a blue board
    Chevron,         // red and white chevrons of a road-closed board
    Count
};

inline constexpr int kShopSignCount = 12;

// Where a cell lies, in atlas pixels from the bottom-left, and its grid.
struct CellLayout {
    int x, y, width, height;
    int columns, rows;
};
const CellLayout& Layout(FacadeCell cell);

struct AtlasRect {
    engine::Vec2 min{0}, max{0};   // texture coordinates
};
// Columns [column, column + columns) and rows [row, row + rows) of a grid cell; asking past
// the grid's end clamps to it.
AtlasRect CellRect(FacadeCell cell, int column, int columns, int row, int rows);
AtlasRect WholeCell(FacadeCell cell);
// The point of the white patch every plain face samples.
engine::Vec2 PlainUv();

std::unique_ptr<engine::Texture> MakeFacadeAtlas();

}  // namespace world::props
