// Buildings of the towns between Jakarta and Denpasar. Each style first draws every random
// number it needs into a plan (sizes, floors, colours, roof kind), then builds from the plan,
// so BuildingHeight reads the same plan and always agrees with the mesh.
//
// Frame: origin at the middle of the footprint on the ground, the street front at +z; the
// whole building stays inside width (x) × depth (z), from y = 0 up to its height.
#include "content/props/Props.h"

#include "content/common/MeshKit.h"
#include "content/props/Facades.h"
#include "content/props/PropKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Color;
using engine::Vec3;

namespace world {

namespace {

using namespace props;

// Bays are about this wide on every façade picture (m).
int Bays(float length, float bay = 3.2f) { return std::clamp(static_cast<int>(std::lround(length / bay)), 1, 16); }

// These lists are filled during static initialisation, so BuildingMesh and BuildingHeight must not
// be called from another file's static initialisers: the vectors may still be empty then. The
// pastels supply the walls of shophouses and houses.
const std::vector<Color> kPastels{
    Color::Bytes(236, 226, 196), Color::Bytes(190, 224, 208), Color::Bytes(244, 196, 170), Color::Bytes(180, 210, 236),
    Color::Bytes(246, 230, 150), Color::Bytes(214, 196, 228), Color::Bytes(250, 250, 244), Color::Bytes(226, 236, 180),
    Color::Bytes(240, 210, 120), Color::Bytes(200, 230, 236), Color::Bytes(236, 180, 180)};
const std::vector<Color> kConcrete{Color::Bytes(232, 232, 228), Color::Bytes(210, 212, 214), Color::Bytes(226, 216, 196),
                                   Color::Bytes(200, 214, 226), Color::Bytes(236, 228, 214), Color::Bytes(196, 200, 196)};
const std::vector<Color> kRoofs{Color::Bytes(196, 92, 52), Color::Bytes(176, 74, 44), Color::Bytes(150, 66, 40),
                                Color::Bytes(120, 70, 50), Color::Bytes(84, 84, 90), Color::Bytes(206, 112, 60)};
// PlanMosque picks one of these for the main dome, and the minaret's cap takes the same colour.
const std::vector<Color> kDomes{Color::Bytes(40, 140, 90), Color::Bytes(212, 172, 60), Color::Bytes(50, 100, 170),
                                Color::Bytes(190, 196, 200)};
const Color kStone = Color::Bytes(128, 126, 116);
const Color kBrick = Color::Bytes(172, 82, 56);
const Color kThatch = Color::Bytes(46, 40, 36);
const Color kConcreteGrey = Color::Bytes(168, 168, 164);
const Color kWhite = Color::Bytes(245, 245, 240);

// ---- Shophouse -----------------------------------------------------------------------------

struct ShophousePlan {
    // Counts the shop storey too, so the picture above the shop spans floors - 1 rows.
    int floors;           // 2 or 3
    float ground, upper;  // storey heights (m)
    float arcade;         // depth of the covered walkway under the upper floors (m)
    bool tiledRoof;       // gable of clay tiles; otherwise a flat roof behind a parapet
    float rise;           // roof rise (m)
    float parapet;        // parapet height over the wall top (m)
    bool tank;            // a water tank on the flat roof
    // Picks within the façade pictures: the shop front's row, the first row of the upper storeys,
    // and the sign's index counted row by row.
    int front, upperRow, sign;
    Color wall, trim, roof;
    // wallTop is where the gable or the flat roof begins; top is the highest point of the whole
    // mesh and the value BuildingHeight returns.
    float wallTop, top;
};

// Turns a size and seed into one fixed building. The order of the draws is part of the result:
// adding, removing or moving one changes what the later ones yield, so existing seeds would give
// different buildings. Values are drawn even where the roof kind leaves them unused, such as the
// parapet under a tiled roof.
ShophousePlan PlanShophouse(float width, float depth, std::uint32_t seed) {
    Rng rng(seed, 1);
    ShophousePlan p{};
    // Below 4.5 m the && stops before the draw, so the whole sequence after it shifts. The same
    // seed can therefore give a quite different shophouse at 4.4 m and at 4.6 m.
    p.floors = width >= 4.5f && rng.Chance(0.45f) ? 3 : 2;
    p.ground = rng.Range(3.8f, 4.2f);
    p.upper = rng.Range(3.1f, 3.4f);
    // The walkway takes 15% of the depth up to 1.8 m: a depth of 10 m gives 1.5 m, and from 12 m
    // on it stays at 1.8 m.
    p.arcade = std::min(1.8f, depth * 0.15f);
    p.tiledRoof = rng.Chance(0.65f);
    // The ridge runs along x, so half the depth is the run of each slope and the random factor its
    // steepness. A depth of 12 m gives a rise between 1.92 and 2.52 m.
    p.rise = depth * 0.5f * rng.Range(0.32f, 0.42f);
    p.parapet = rng.Range(0.9f, 1.4f);
    p.tank = rng.Chance(0.5f);
    p.front = rng.Int(0, 2);
    // Keeps the rows used within 0 to 3: two floors need one row and may start at 0 to 3, three
    // floors need two and may start at 0 to 2.
    p.upperRow = rng.Int(0, 4 - (p.floors - 1));
    p.sign = rng.Int(0, kShopSignCount - 1);
    p.wall = Vary(rng.Pick(kPastels), rng, 0.03f);
    p.trim = rng.Chance(0.5f) ? kWhite : Shade(p.wall, 0.85f);
    p.roof = Vary(rng.Pick(kRoofs), rng, 0.03f);
    // With ground 4.0, upper 3.2 and three floors this is 4.0 + 2 × 3.2 = 10.4 m.
    p.wallTop = p.ground + p.upper * static_cast<float>(p.floors - 1);
    if (p.tiledRoof) {
        p.top = p.wallTop + p.rise + 0.10f;   // ridge tiles stand 0.1 m over the ridge line
    } else {
        p.top = p.wallTop + p.parapet + 0.5f;   // the raised middle of the parapet
        // The tank's stand and body reach 1.7 m over the roof, while the parapet's middle reaches
        // parapet + 0.5, so the tank sets the height when the parapet is lower than 1.2 m.
        if (p.tank) p.top = std::max(p.top, p.wallTop + 0.3f + 1.4f);
    }
    return p;
}

// Builds from the plan without drawing any random number. Plain surfaces come first, inside the
// scope of the Plain object; the picture walls follow on b itself once that scope has ended. Every
// height used here has to match the sums in PlanShophouse, or top no longer fits the mesh.
void Shophouse(MeshBuilder& b, float w, float d, const ShophousePlan& p) {
    const float hw = w * 0.5f, hd = d * 0.5f;
    const float upperFront = hd - 0.12f;          // ledges stand out to the footprint's edge
    const float shopFront = hd - p.arcade;
    const int bays = Bays(w);
    {
        Plain plain(b);
        plain->color = p.wall;
        // The front is left out because a picture fills it further down. The top needs no face
        // either, since the underside of the upper box covers it and also forms the walkway's
        // ceiling.
        BoxFaces(*plain, {-hw, 0, -hd}, {hw, p.ground, shopFront}, kRight | kBack | kLeft);
        // The top is closed just for a flat roof; a tiled gable hides it. The casts give both
        // branches of the ?: one type, so the result can be combined with the other face bits.
        BoxFaces(*plain, {-hw, p.ground, -hd}, {hw, p.wallTop, upperFront}, kRight | kBack | kLeft | kBottom |
                                                                                  (p.tiledRoof ? 0u : unsigned(kTop)));
        // The piers carrying the upper floors over the walkway.
        plain->color = p.trim;
        // The piers' outer sides lie flush with the side walls, and their fronts stop 5 cm short
        // of the footprint's edge.
        plain->Box({-hw + 0.2f, p.ground * 0.5f, hd - 0.25f}, {0.4f, p.ground, 0.4f});
        plain->Box({hw - 0.2f, p.ground * 0.5f, hd - 0.25f}, {0.4f, p.ground, 0.4f});
        // Floor ledges across the front.
        for (int f = 1; f < p.floors; ++f) {
            // The first ledge marks the floor above the shop. With ground 4.0 and upper 3.2, three
            // floors put ledges at 4.0 and 7.2 m.
            const float y = p.ground + p.upper * static_cast<float>(f - 1);
            // The ledge is 0.12 m deep and centred 0.06 m behind the edge, so it fills exactly the
            // strip that upperFront leaves free.
            plain->Box({0, y + 0.06f, hd - 0.06f}, {w, 0.16f, 0.12f});
        }
        plain->color = Color::Bytes(150, 146, 140);
        Block(*plain, {0, 0.075f, (shopFront + hd) * 0.5f}, {w, 0.15f, hd - shopFront});   // walkway step
        // Shop board hanging at the front of the walkway.
        plain->color = Color::Bytes(60, 60, 60);
        // The 0.45 m inset at each end clears the 0.4 m piers by 5 cm. The front face is left to
        // the sign picture, drawn later over the same rectangle; changing one set of numbers means
        // changing the other.
        BoxFaces(*plain, {-hw + 0.45f, p.ground - 0.79f, upperFront - 0.06f}, {hw - 0.45f, p.ground - 0.05f, upperFront},
                 kAll & ~unsigned(kFront));
        if (!p.tiledRoof) {
            plain->color = p.trim;
            Block(*plain, {0, p.wallTop + p.parapet * 0.5f, upperFront - 0.1f}, {w, p.parapet, 0.2f});
            // This raised middle is the extra 0.5 m that the plan adds to the parapet for the flat
            // roof's height.
            Block(*plain, {0, p.wallTop + p.parapet + 0.25f, upperFront - 0.1f}, {w * 0.4f, 0.5f, 0.2f});
            plain->color = Shade(p.wall, 0.9f);
            Block(*plain, {0, p.wallTop + 0.3f, -hd + 0.1f}, {w, 0.6f, 0.2f});
            if (p.tank) {
                plain->color = Color::Bytes(120, 120, 118);
                // The stand's top at 0.3 m is where the tank's cylinder starts; 0.3 and 1.4 also
                // appear in the plan's height and must change together.
                Block(*plain, {hw * 0.4f, p.wallTop + 0.15f, -hd * 0.5f}, {0.9f, 0.3f, 0.9f});
                plain->color = Color::Bytes(40, 110, 180);
                plain->Cylinder({hw * 0.4f, p.wallTop + 0.3f, -hd * 0.5f}, {0, 1, 0}, 0.55f, 1.4f, 8);
            }
        }
    }
    b.color = p.wall;
    // The shop front sits at the back of the walkway, at shopFront, while the storeys above use
    // upperFront. That difference makes the arcade.
    WallPicture(b, {-hw, 0, -hd}, {hw, p.ground, shopFront}, kFront, 0, p.ground, CellRect(FacadeCell::ShopFront, 0, bays, p.front, 1));
    // One row per upper storey: upperRow 2 on a three-floor building shows rows 2 and 3.
    WallPicture(b, {-hw, 0, -hd}, {hw, p.wallTop, upperFront}, kFront, p.ground, p.wallTop,
                CellRect(FacadeCell::ShopUpper, 0, bays, p.upperRow, p.floors - 1));
    b.color = Color::White();
    const CellLayout& signs = Layout(FacadeCell::ShopSigns);
    // The sign index is split into column and row by the number of columns: with 4 columns, sign 6
    // lies in column 2 of row 1. The tint was set to white first so that the wall colour doesn't
    // stain the sign.
    WallPicture(b, {-hw + 0.45f, p.ground - 0.79f, -hd}, {hw - 0.45f, p.ground - 0.05f, upperFront}, kFront, p.ground - 0.79f,
                p.ground - 0.05f, CellRect(FacadeCell::ShopSigns, p.sign % signs.columns, 1, p.sign / signs.columns, 1));
    if (p.tiledRoof) TiledGable(b, {0, p.wallTop, 0}, w, d, p.rise, p.roof, Shade(p.wall, 0.92f));
}

// ---- House ---------------------------------------------------------------------------------

struct HousePlan {
    // Storey height, floor height over the ground, depth of the open porch and roof rise, all in
    // metres. The walls stand on the plinth, so the eaves lie at plinth + wall.
    float wall, plinth, porch, rise;
    bool hip;
    // Row of the wall picture, 0 to 3, shared by the front and both sides; the back takes the next
    // one.
    int row;
    Color wallColor, roof;
    float top;
};

// Same scheme as PlanShophouse, but no draw depends on the size, so one seed keeps its wall
// height, colours and roof kind on every plot while porch and rise scale with it.
HousePlan PlanHouse(float width, float depth, std::uint32_t seed) {
    Rng rng(seed, 2);
    HousePlan p{};
    p.wall = rng.Range(3.0f, 3.4f);
    p.plinth = rng.Range(0.25f, 0.5f);
    p.porch = std::min(2.0f, depth * 0.22f);
    // The shorter side sets the rise, which keeps the roof from growing too tall on long plots: 10
    // × 8 m gives 4 × 0.5 to 4 × 0.65, or 2.0 to 2.6 m.
    p.rise = std::min(width, depth) * 0.5f * rng.Range(0.5f, 0.65f);
    p.hip = rng.Chance(0.5f);
    p.row = rng.Int(0, 3);
    p.wallColor = Vary(rng.Pick(kPastels), rng, 0.04f);
    p.roof = Vary(rng.Pick(kRoofs), rng, 0.03f);
    // The extra 0.10 m is for the gable's ridge tiles; the hip roof is counted without them.
    p.top = p.plinth + p.wall + p.rise + (p.hip ? 0.0f : 0.10f);
    return p;
}

// The roof covers the full width × depth, while the walls stand back inside it. The inset gives
// the eaves at the sides and back, and the porch at the front.
void House(MeshBuilder& b, float w, float d, const HousePlan& p) {
    const float hw = w * 0.5f, hd = d * 0.5f;
    const Vec3 lo{-hw + 0.35f, p.plinth, -hd + 0.35f}, hi{hw - 0.35f, p.plinth + p.wall, hd - p.porch};
    const float eaves = p.plinth + p.wall;
    {
        Plain plain(b);
        plain->color = Color::Bytes(150, 146, 138);
        // The plinth runs from the back wall to 0.2 m short of the front edge, so it is also the
        // porch floor, and it shows 0.2 m beyond the side walls.
        Block(*plain, {0, p.plinth * 0.5f, (lo.z + hd - 0.2f) * 0.5f}, {hi.x - lo.x + 0.4f, p.plinth, hd - 0.2f - lo.z});
        plain->color = p.wallColor;
        // The top closes the body under the roof; the four walls are added as pictures below.
        BoxFaces(*plain, lo, hi, kTop);
        // Porch posts under the roof's front edge.
        plain->color = kWhite;
        for (float x : {lo.x + 0.3f, hi.x - 0.3f}) {
            plain->Box({x, p.plinth + p.wall * 0.5f, hd - 0.55f}, {0.22f, p.wall, 0.22f});
        }
    }
    b.color = p.wallColor;
    // Front: windows either side of the door.
    const float fw = hi.x - lo.x;
    const float doorW = 1.1f;
    // What remains beside the door is halved. A 9.3 m front gives (9.3 - 1.1) / 2 = 4.1 m a side,
    // and 4.1 / 2.6 rounds to 2 window bays.
    const float side = (fw - doorW) * 0.5f;
    const int sideBays = std::max(1, Bays(side, 2.6f));
    // The three strips run from hi.x towards -x, each starting where the one before ends. Their
    // widths add up to fw, so the front has neither gap nor overlap.
    FaceQuad(b, {hi.x, lo.y, hi.z}, {0, 0, 1}, {0, 1, 0}, side, p.wall, CellRect(FacadeCell::HouseWall, 0, sideBays, p.row, 1));
    FaceQuad(b, {hi.x - side, lo.y, hi.z}, {0, 0, 1}, {0, 1, 0}, doorW, p.wall, WholeCell(FacadeCell::HouseDoor));
    // Starts at column 3 instead of 0, so the windows on the two sides of the door need not look
    // alike.
    FaceQuad(b, {hi.x - side - doorW, lo.y, hi.z}, {0, 0, 1}, {0, 1, 0}, side, p.wall,
             CellRect(FacadeCell::HouseWall, 3, sideBays, p.row, 1));
    const int deepBays = Bays(hi.z - lo.z, 2.8f);
    WallPicture(b, lo, hi, kRight, lo.y, hi.y, CellRect(FacadeCell::HouseWall, 5, deepBays, p.row, 1));
    WallPicture(b, lo, hi, kLeft, lo.y, hi.y, CellRect(FacadeCell::HouseWall, 8, deepBays, p.row, 1));
    // The back takes the next row of the picture, wrapping from 3 to 0, so it differs from the
    // other walls.
    WallPicture(b, lo, hi, kBack, lo.y, hi.y, CellRect(FacadeCell::HouseWall, 1, Bays(fw, 3.0f), (p.row + 1) % 4, 1));
    if (p.hip) {
        TiledHip(b, {0, eaves, 0}, w, d, p.rise, p.roof);
    } else {
        TiledGable(b, {0, eaves, 0}, w, d, p.rise, p.roof, Shade(p.wallColor, 0.92f));
    }
}

// ---- Block ---------------------------------------------------------------------------------

struct BlockPlan {
    // The lobby has its own height, so height sums use lobby + storey × (floors - 1).
    int floors;            // 5 .. 14, the lobby storey included
    int towerFloors;       // of those, how many stand on a set-back tower (0: none)
    // Heights of the lobby, of one upper storey and of the plant room, and the distance the tower
    // stands back on each side.
    float lobby, storey, setback, plant;
    bool office;
    int lobbyRow;
    Color wall, plantColor;
    // roofTop is the roof slab of the highest part, tower or not; top adds the plant room on it.
    float roofTop, top;
};

BlockPlan PlanBlock(float width, float depth, std::uint32_t seed) {
    Rng rng(seed, 3);
    BlockPlan p{};
    p.floors = rng.Int(5, 14);
    // A tower needs at least 9 floors and a shorter side over 14 m. The upper bound of floors - 6
    // leaves at least five storeys between lobby and tower: 12 floors allow 2 to 6, and 12 - 1 - 6
    // = 5. Without a tower nothing is drawn here, so later draws differ between small and large
    // plots.
    p.towerFloors = p.floors >= 9 && std::min(width, depth) > 14 ? rng.Int(2, p.floors - 6) : 0;
    p.lobby = 4.5f;
    p.storey = rng.Range(3.2f, 3.5f);
    p.setback = std::min(width, depth) * 0.15f;
    p.plant = 2.6f;
    p.office = rng.Chance(0.5f);
    p.lobbyRow = rng.Chance(0.6f) ? 2 : 1;
    p.wall = Vary(rng.Pick(kConcrete), rng, 0.02f);
    p.plantColor = Shade(p.wall, 0.85f);
    // With 10 floors of 3.3 m this is 4.5 + 9 × 3.3 = 34.2 m, and top becomes 36.8 m.
    p.roofTop = p.lobby + p.storey * static_cast<float>(p.floors - 1);
    // The plant room is the tallest thing on the roof, over the 1.0 m parapet and the 1.8 m tank;
    // raising either past 2.6 m would make top too low.
    p.top = p.roofTop + p.plant;
    return p;
}

// Stacks up to three boxes: a lobby set back from the edges, the main body over the full
// footprint, and an optional tower. The rooftop items go on whichever box is highest.
void BlockBuilding(MeshBuilder& b, float w, float d, const BlockPlan& p) {
    const float hw = w * 0.5f, hd = d * 0.5f;
    const float recess = std::min(2.5f, d * 0.12f);
    const int lowerFloors = p.floors - 1 - p.towerFloors;
    // With 12 floors, 4 of them in the tower, and 3.3 m storeys: 7 lower floors end at 4.5 + 23.1
    // = 27.6 m, and the tower adds 13.2 to reach 40.8, the same as the plan's roofTop.
    const float lowerTop = p.lobby + p.storey * static_cast<float>(lowerFloors);
    const Vec3 lobbyLo{-hw + 0.4f, 0, -hd + 0.4f}, lobbyHi{hw - 0.4f, p.lobby, hd - recess};
    const Vec3 lowLo{-hw, p.lobby, -hd}, lowHi{hw, lowerTop, hd};
    const Vec3 towLo{-hw + p.setback, lowerTop, -hd + p.setback}, towHi{hw - p.setback, p.roofTop, hd - p.setback};
    const Vec3 roofLo = p.towerFloors > 0 ? towLo : lowLo;
    const Vec3 roofHi = p.towerFloors > 0 ? towHi : lowHi;
    {
        Plain plain(b);
        plain->color = p.wall;
        // The underside shows above the recessed lobby. The top is the roof, or the terrace round
        // the tower's foot.
        BoxFaces(*plain, lowLo, lowHi, kBottom | kTop);
        if (p.towerFloors > 0) BoxFaces(*plain, towLo, towHi, kTop);
        // Columns along the front carry the floors over the recessed lobby.
        plain->color = Shade(p.wall, 0.9f);
        // Roughly one column every 6 m: a width of 20 gives 4 columns, 6.4 m apart. At least two
        // are needed, since the spacing divides by columns - 1.
        const int columns = std::max(2, static_cast<int>(w / 6.0f) + 1);
        for (int c = 0; c < columns; ++c) {
            const float x = -hw + 0.4f + (w - 0.8f) * static_cast<float>(c) / static_cast<float>(columns - 1);
            Block(*plain, {x, p.lobby * 0.5f, hd - 0.4f}, {0.6f, p.lobby, 0.6f});
        }
        plain->color = Shade(p.wall, 0.93f);
        BoxFaces(*plain, lobbyLo, lobbyHi, kTop);
        // Parapet round the roof, the lift and plant room, water tanks.
        plain->color = Shade(p.wall, 0.95f);
        const float t = 0.25f, ph = 1.0f;
        // Front and back run the full width; the two side pieces are shortened by 2 × t so the
        // corners meet without overlapping.
        Block(*plain, {(roofLo.x + roofHi.x) * 0.5f, roofHi.y + ph * 0.5f, roofHi.z - t * 0.5f}, {roofHi.x - roofLo.x, ph, t});
        Block(*plain, {(roofLo.x + roofHi.x) * 0.5f, roofHi.y + ph * 0.5f, roofLo.z + t * 0.5f}, {roofHi.x - roofLo.x, ph, t});
        Block(*plain, {roofHi.x - t * 0.5f, roofHi.y + ph * 0.5f, (roofLo.z + roofHi.z) * 0.5f}, {t, ph, roofHi.z - roofLo.z - 2 * t});
        Block(*plain, {roofLo.x + t * 0.5f, roofHi.y + ph * 0.5f, (roofLo.z + roofHi.z) * 0.5f}, {t, ph, roofHi.z - roofLo.z - 2 * t});
        plain->color = p.plantColor;
        // Capped at 40% of the roof each way, so the plant room also fits on a narrow tower.
        const float pw = std::min(6.0f, (roofHi.x - roofLo.x) * 0.4f), pd = std::min(5.0f, (roofHi.z - roofLo.z) * 0.4f);
        Block(*plain, {(roofLo.x + roofHi.x) * 0.5f - pw * 0.3f, roofHi.y + p.plant * 0.5f, (roofLo.z + roofHi.z) * 0.5f - pd * 0.2f},
              {pw, p.plant, pd});
        plain->color = Color::Bytes(220, 220, 222);
        plain->Cylinder({roofHi.x - 1.6f, roofHi.y, roofLo.z + 1.6f}, {0, 1, 0}, 0.8f, 1.8f, 8);
    }
    b.color = p.wall;
    const FacadeCell grid = p.office ? FacadeCell::Office : FacadeCell::Apartment;
    // Wraps a box in four pictures, one row per storey. Back and left count their columns back
    // from 16 so that they differ from front and right; this can't go below zero because Bays
    // stops at 16.
    const auto walls = [&](Vec3 lo, Vec3 hi, int rows, int rowStart) {
        const int across = Bays(hi.x - lo.x), deep = Bays(hi.z - lo.z);
        WallPicture(b, lo, hi, kFront, lo.y, hi.y, CellRect(grid, 0, across, rowStart, rows));
        WallPicture(b, lo, hi, kBack, lo.y, hi.y, CellRect(grid, 16 - across, across, rowStart, rows));
        WallPicture(b, lo, hi, kRight, lo.y, hi.y, CellRect(grid, 3, deep, rowStart, rows));
        WallPicture(b, lo, hi, kLeft, lo.y, hi.y, CellRect(grid, 16 - deep, deep, rowStart, rows));
    };
    walls(lowLo, lowHi, lowerFloors, 0);
    // The tower carries on from the row where the lower part ended, so the rows run on up the
    // building instead of starting over.
    if (p.towerFloors > 0) walls(towLo, towHi, p.towerFloors, lowerFloors);
    b.color = Shade(p.wall, 0.95f);
    const int lobbyBays = Bays(lobbyHi.x - lobbyLo.x, 3.0f);
    for (Face side : {kFront, kBack}) {
        WallPicture(b, lobbyLo, lobbyHi, side, 0, p.lobby, CellRect(FacadeCell::ShopFront, 0, lobbyBays, p.lobbyRow, 1));
    }
    const int lobbyDeep = Bays(lobbyHi.z - lobbyLo.z, 3.0f);
    for (Face side : {kRight, kLeft}) {
        // The lobby's sides use row 0, while its front and back use the plan's lobbyRow, which is
        // 1 or 2.
        WallPicture(b, lobbyLo, lobbyHi, side, 0, p.lobby, CellRect(FacadeCell::ShopFront, 16 - lobbyDeep, lobbyDeep, 0, 1));
    }
}

// ---- Warehouse -----------------------------------------------------------------------------

struct WarehousePlan {
    float wall, rise, canopy;
    int doors;
    Color wallColor, roof;
    float top;
};

// The wall and roof colours are taken straight from the two lists, without the variation the other
// plans apply to their picks.
WarehousePlan PlanWarehouse(float width, float depth, std::uint32_t seed) {
    Rng rng(seed, 4);
    WarehousePlan p{};
    p.wall = rng.Range(6.0f, 8.0f);
    // A shallow pitch: a depth of 30 m gives a rise of 2.1 to 3.0 m.
    p.rise = depth * 0.5f * rng.Range(0.14f, 0.2f);
    p.canopy = std::min(2.5f, depth * 0.12f);
    // One door per full 9 m of width, from 1 to 4: 20 m gives 2, and a width under 9 m still gets
    // one.
    p.doors = std::clamp(static_cast<int>(width / 9.0f), 1, 4);
    const std::vector<Color> walls{Color::Bytes(214, 218, 222), Color::Bytes(190, 206, 220), Color::Bytes(226, 220, 200),
                                   Color::Bytes(200, 210, 196)};
    const std::vector<Color> roofs{Color::Bytes(70, 110, 150), Color::Bytes(160, 164, 168), Color::Bytes(170, 70, 50),
                                   Color::Bytes(90, 120, 100)};
    p.wallColor = rng.Pick(walls);
    p.roof = rng.Pick(roofs);
    p.top = p.wall + p.rise + 0.10f;
    return p;
}

void Warehouse(MeshBuilder& b, float w, float d, const WarehousePlan& p) {
    const float hw = w * 0.5f, hd = d * 0.5f;
    // The front wall stands back by the canopy's depth, so the canopy ends at the footprint's
    // edge.
    const Vec3 lo{-hw + 0.3f, 0, -hd + 0.3f}, hi{hw - 0.3f, p.wall, hd - p.canopy};
    {
        Plain plain(b);
        // Canopy over the loading doors.
        plain->color = Shade(p.roof, 0.85f);
        // The canopy hangs at 70% of the wall height and the doors stop at 65% or lower, so it
        // clears them: a 7 m wall has it centred at 4.9 m over doors of 4.55 m.
        plain->Box({0, p.wall * 0.7f, hd - p.canopy * 0.5f}, {hi.x - lo.x, 0.15f, p.canopy});
    }
    // Sheet-metal roof, ridge along x, overhanging the walls by 0.3 m at the eaves.
    TiledGable(b, {0, p.wall, (lo.z + hi.z) * 0.5f}, w, hi.z - lo.z + 0.6f, p.rise, p.roof, p.wallColor, false);
    b.color = p.wallColor;
    const int across = Bays(hi.x - lo.x, 3.0f), deep = Bays(hi.z - lo.z, 3.0f);
    for (Face side : {kFront, kBack}) WallPicture(b, lo, hi, side, 0, p.wall, CellRect(FacadeCell::Warehouse, 0, across, 0, 1));
    for (Face side : {kRight, kLeft}) WallPicture(b, lo, hi, side, 0, p.wall, CellRect(FacadeCell::Warehouse, 0, deep, 0, 1));
    // Roller doors a little proud of the sheeting.
    b.color = Color::White();
    const float doorW = 4.0f, doorH = std::min(4.6f, p.wall * 0.65f);
    for (int k = 0; k < p.doors; ++k) {
        // Each door is centred in an equal share of the front: three doors stand at 1/6, 1/2 and
        // 5/6 of it.
        const float cx = lo.x + (hi.x - lo.x) * (static_cast<float>(k) + 0.5f) / static_cast<float>(p.doors);
        // The 3 cm offset keeps the door from lying in the same plane as the wall picture, where
        // the two would flicker. The quad runs towards -x, hence the start at cx + doorW / 2.
        FaceQuad(b, {cx + doorW * 0.5f, 0, hi.z + 0.03f}, {0, 0, 1}, {0, 1, 0}, doorW, doorH, WholeCell(FacadeCell::RollerDoor));
    }
}

// ---- Mosque --------------------------------------------------------------------------------

struct MosquePlan {
    // hall is the side of the square prayer hall; minaretH is the height where the minaret's shaft
    // ends and its cap begins.
    float hall, wall, drum, domeR, minaretH, minaretR;
    int arch;
    Color wallColor, dome, trim;
    float hallZ;     // the hall's back wall (z)
    float domeTop, top;
};

MosquePlan PlanMosque(float width, float depth, std::uint32_t seed) {
    Rng rng(seed, 5);
    MosquePlan p{};
    // Leaves 3 m of width for the minaret and 5 m of depth for the veranda, but never less than
    // half the shorter side. A 20 × 24 m plot gives min(17, 19) = 17 m.
    p.hall = std::max(std::min(width - 3.0f, depth - 5.0f), std::min(width, depth) * 0.5f);
    p.wall = rng.Range(5.5f, 7.0f);
    p.drum = 1.2f;
    p.domeR = p.hall * rng.Range(0.26f, 0.32f);
    p.minaretR = rng.Range(0.8f, 1.0f);
    p.arch = rng.Int(0, 1);
    const std::vector<Color> walls{kWhite, Color::Bytes(236, 230, 206), Color::Bytes(214, 236, 214), Color::Bytes(240, 226, 190)};
    p.wallColor = rng.Pick(walls);
    p.dome = rng.Pick(kDomes);
    p.trim = rng.Chance(0.5f) ? Color::Bytes(40, 130, 90) : Color::Bytes(200, 170, 80);
    p.hallZ = -depth * 0.5f + 0.5f;
    // The factor 1.45 is the height of the last point in the dome's profile in Mosque; the two
    // must stay equal or the finial floats or sinks. Wall 6 and radius 5 give 6 + 1.2 + 7.25 =
    // 14.45 m.
    p.domeTop = p.wall + p.drum + p.domeR * 1.45f;
    // The minaret's shaft ends at least 3 m over the dome and is never shorter than 14 m.
    p.minaretH = std::max(p.domeTop + rng.Range(3.0f, 7.0f), 14.0f);
    // Finials reach 1.2 m over the dome and over the minaret's cap (1.4 radii tall).
    p.top = std::max(p.minaretH + 1.4f * p.minaretR + 1.2f, p.domeTop + 1.2f);
    return p;
}

// Rod and ball together are exactly 1.2 m tall, the figure the plan adds for them. ball is a
// diameter: 0.35 gives a 0.85 m rod, then a sphere of radius 0.175 centred at 1.025.
void Finial(MeshBuilder& b, Vec3 base, float ball, Color gold) {
    b.color = gold;
    b.Cylinder(base, {0, 1, 0}, 0.05f, 1.2f - ball, 6, false);
    b.Sphere(base + Vec3(0, 1.2f - ball * 0.5f, 0), ball * 0.5f, 6, 4);
}

void Mosque(MeshBuilder& b, float w, float d, const MosquePlan& p) {
    const float hw = w * 0.5f, hd = d * 0.5f;
    const float hs = p.hall * 0.5f;
    // The hall is square, centred in x and pushed to the back of the plot, which leaves the front
    // for the veranda.
    const Vec3 lo{-hs, 0, p.hallZ}, hi{hs, p.wall, p.hallZ + p.hall};
    const float cz = p.hallZ + hs;
    const Color gold = Color::Bytes(220, 180, 70);
    {
        Plain plain(b);
        plain->color = p.wallColor;
        BoxFaces(*plain, lo, hi, kTop);
        // Parapet with a coloured band.
        plain->color = p.trim;
        Block(*plain, {0, p.wall + 0.3f, hi.z - 0.15f}, {p.hall, 0.6f, 0.3f});
        Block(*plain, {0, p.wall + 0.3f, lo.z + 0.15f}, {p.hall, 0.6f, 0.3f});
        Block(*plain, {hs - 0.15f, p.wall + 0.3f, cz}, {0.3f, 0.6f, p.hall - 0.6f});
        Block(*plain, {-hs + 0.15f, p.wall + 0.3f, cz}, {0.3f, 0.6f, p.hall - 0.6f});
        // Drum and onion dome.
        plain->color = p.wallColor;
        plain->Cylinder({0, p.wall, cz}, {0, 1, 0}, p.domeR * 0.95f, p.drum, 12, false);
        plain->color = p.dome;
        const float r = p.domeR;
        // Each pair is a radius and a height over the drum. The outline swells to 1.06 r at 0.35
        // r, then draws in to a point at 1.45 r.
        Lathe(*plain, {0, p.wall + p.drum, cz},
              {{r, 0}, {r * 1.06f, r * 0.35f}, {r * 0.96f, r * 0.75f}, {r * 0.62f, r * 1.08f}, {r * 0.2f, r * 1.34f}, {0, r * 1.45f}}, 12);
        Finial(*plain, {0, p.domeTop, cz}, 0.35f, gold);
        // Veranda in front of the hall: a flat roof on columns.
        const float vz0 = hi.z, vz1 = hd - 0.5f;
        // Skipped when under 1 m of depth remains. On a 20 × 24 m plot the hall ends at z = 5.5
        // and the veranda runs to 11.5, so it is 6 m deep.
        if (vz1 - vz0 > 1.0f) {
            const float vh = std::min(4.0f, p.wall - 1.0f);
            plain->color = p.wallColor;
            Block(*plain, {0, vh + 0.2f, (vz0 + vz1) * 0.5f}, {p.hall, 0.4f, vz1 - vz0});
            plain->color = Shade(p.wallColor, 0.8f);
            BoxFaces(*plain, {-hs, vh, vz0}, {hs, vh + 0.01f, vz1}, kBottom);
            plain->color = p.trim;
            Block(*plain, {0, vh + 0.5f, vz1 - 0.1f}, {p.hall, 0.2f, 0.2f});
            plain->color = kWhite;
            for (int c = 0; c < 4; ++c) {
                const float x = -hs + 0.3f + (p.hall - 0.6f) * static_cast<float>(c) / 3.0f;
                Block(*plain, {x, vh * 0.5f, vz1 - 0.3f}, {0.35f, vh, 0.35f});
            }
            plain->color = Color::Bytes(170, 166, 160);
            Block(*plain, {0, 0.1f, (vz0 + vz1) * 0.5f}, {p.hall + 0.4f, 0.2f, vz1 - vz0});
        }
        // Minaret at the front left corner, beside the veranda: shaft, balcony, upper shaft, cap.
        const Vec3 m{-hw + p.minaretR * 1.45f + 0.1f, 0, hd - p.minaretR * 1.45f - 0.1f};
        const float balcony = p.minaretH * 0.72f;
        plain->color = p.wallColor;
        plain->Cylinder(m, {0, 1, 0}, p.minaretR, balcony, 8, false);
        plain->color = p.trim;
        plain->Cylinder(m + Vec3(0, balcony, 0), {0, 1, 0}, p.minaretR * 1.45f, 0.5f, 8);
        plain->color = p.wallColor;
        // The thinner shaft starts on top of the 0.5 m balcony and is cut so that it ends at
        // minaretH, whatever the balcony's height.
        plain->Cylinder(m + Vec3(0, balcony + 0.5f, 0), {0, 1, 0}, p.minaretR * 0.75f, p.minaretH - balcony - 0.5f, 8, false);
        plain->color = p.dome;
        const float cr = p.minaretR * 0.95f;
        // The cap's radius is 0.95 of the shaft's, and 0.95 × 1.4737 is 1.4, so its tip meets the
        // finial at 1.4 radii as the plan assumes.
        Lathe(*plain, m + Vec3(0, p.minaretH, 0), {{cr, 0}, {cr * 1.02f, cr * 0.5f}, {cr * 0.5f, cr * 1.2f}, {0, cr * 1.4737f}}, 8);
        Finial(*plain, m + Vec3(0, p.minaretH + 1.4f * p.minaretR, 0), 0.25f, gold);
    }
    b.color = p.wallColor;
    // One bay count serves all four sides because the hall is square.
    const int bays = Bays(p.hall, 3.0f);
    for (Face side : {kFront, kBack, kRight, kLeft}) {
        WallPicture(b, lo, hi, side, 0, p.wall, CellRect(FacadeCell::MosqueArch, 0, bays, p.arch, 1));
    }
}

// ---- Temple --------------------------------------------------------------------------------

struct TemplePlan {
    // gap is the width of the open passage between the gate halves; shrineRoof is the base size
    // from which the shrine's roof spans and the top roof's rise are derived.
    float gateH, gap, wallH, shrineBase, shrineRoof;
    // tiers counts the steps over the gate's body, meru the stacked roofs of the shrine.
    int tiers, meru;
    Color brick, stone;
    float shrineTop, top;
};

TemplePlan PlanTemple(float width, float depth, std::uint32_t seed) {
    Rng rng(seed, 6);
    TemplePlan p{};
    p.tiers = rng.Int(3, 5);
    p.gap = rng.Range(1.8f, 2.4f);
    p.wallH = rng.Range(1.8f, 2.2f);
    p.shrineBase = rng.Range(1.2f, 1.6f);
    p.meru = rng.Int(1, 3);
    p.shrineRoof = std::min(width, depth) * 0.16f;
    p.brick = Vary(kBrick, rng, 0.04f);
    p.stone = Vary(kStone, rng, 0.03f);
    // Gate: 1.0 m plinth, 2.6 m body, then the tiers of 0.7 m, a 0.9 m pinnacle.
    p.gateH = 1.0f + 2.6f + 0.7f * static_cast<float>(p.tiers) + 0.9f;
    // Shrine: base, 1.8 m posts, then each roof of its meru (0.9 m apart) and a 0.6 m tip.
    p.shrineTop = p.shrineBase + 1.8f + 0.9f * static_cast<float>(p.meru - 1) + p.shrineRoof * 0.45f + 0.6f;
    p.top = std::max(p.gateH, p.shrineTop);
    return p;
}

// Unlike the other styles this one uses no façade pictures, so a single Plain object lives for the
// whole function.
void Temple(MeshBuilder& b, float w, float d, const TemplePlan& p) {
    const float hw = w * 0.5f, hd = d * 0.5f;
    Plain plain(b);
    // The split gate (candi bentar): two halves, flat on the faces toward the passage,
    // stepping back on their outer sides as they rise.
    const float gateW = std::min(2.6f, (w - p.gap) * 0.25f), gateD = 2.0f;
    const float gz = hd - gateD * 0.5f - 0.1f;
    for (float s : {-1.0f, 1.0f}) {
        const float inner = s * p.gap * 0.5f;
        // Adds one step of a gate half. The inner side stays at the passage while the width grows
        // outwards, so narrower steps pull in on the outer side alone. For the left half x1 is
        // below x0, which is why min and max sort them.
        const auto tier = [&](float y0, float h, float width, float dep, Color c) {
            plain->color = c;
            const float x0 = inner, x1 = inner + s * width;
            BoxFaces(*plain, {std::min(x0, x1), y0, gz - dep * 0.5f}, {std::max(x0, x1), y0 + h, gz + dep * 0.5f}, kSides | kTop);
        };
        tier(0, 1.0f, gateW, gateD, p.stone);
        tier(1.0f, 2.6f, gateW - 0.2f, gateD - 0.3f, p.brick);
        float y = 3.6f, width = gateW - 0.2f, dep = gateD - 0.3f;
        for (int t = 0; t < p.tiers; ++t) {
            // Each tier shrinks from the one below, not from the gate's base: a body of 2.4 m is
            // followed by 1.92, then 1.54.
            width *= 0.8f;
            dep *= 0.85f;
            tier(y, 0.16f, width + 0.12f, dep + 0.12f, p.stone);   // cornice
            // Cornice 0.16 and block 0.54 make up the 0.7 m per tier that the plan counts.
            tier(y + 0.16f, 0.54f, width, dep, t % 2 ? p.stone : p.brick);
            y += 0.7f;
        }
        plain->color = p.stone;
        // After the loop y is 3.6 + 0.7 × tiers, so the 0.9 m pinnacle ends exactly at gateH.
        plain->HipRoof({inner + s * width * 0.5f, y, gz}, width, dep, 0.9f);
    }
    // Enclosure wall of brick with a stone coping, open at the gate.
    const float wt = 0.4f;
    // Takes the ground outline of a wall piece; its height comes from the plan and hi.y is
    // ignored. The coping sticks out 5 cm all round, so pieces are set 5 cm inside the footprint.
    const auto wall = [&](Vec3 lo, Vec3 hi) {
        plain->color = p.brick;
        BoxFaces(*plain, lo, {hi.x, p.wallH - 0.2f, hi.z}, kSides);
        plain->color = p.stone;
        BoxFaces(*plain, {lo.x - 0.05f, p.wallH - 0.2f, lo.z - 0.05f}, {hi.x + 0.05f, p.wallH, hi.z + 0.05f}, kSides | kTop);
    };
    const float wz = hd - wt - 0.25f;
    const float gateOuter = p.gap * 0.5f + gateW;
    // On a narrow plot the gate itself may reach the side walls; the front pieces would then have
    // no length or a negative one, so they are left out.
    if (hw - 0.05f > gateOuter) {
        wall({-hw + 0.05f, 0, wz}, {-gateOuter, 0, wz + wt});
        wall({gateOuter, 0, wz}, {hw - 0.05f, 0, wz + wt});
    }
    wall({-hw + 0.05f, 0, -hd + 0.05f}, {hw - 0.05f, 0, -hd + 0.05f + wt});
    // The side walls fit between the back wall and the front line, so their brick bodies meet the
    // others without overlapping.
    wall({-hw + 0.05f, 0, -hd + 0.05f + wt}, {-hw + 0.05f + wt, 0, wz});
    wall({hw - 0.05f - wt, 0, -hd + 0.05f + wt}, {hw - 0.05f, 0, wz});
    // The shrine (meru) at the back: a stone base, a red pavilion on posts, roofs of black
    // palm fibre stacked one over the other, each smaller.
    const float sz = -hd + std::min(d * 0.3f, 5.0f);
    const float base = std::min(3.2f, w * 0.2f);
    plain->color = p.stone;
    Block(*plain, {0, p.shrineBase * 0.5f, sz}, {base, p.shrineBase, base});
    plain->color = p.brick;
    Block(*plain, {0, p.shrineBase + 0.05f, sz}, {base + 0.2f, 0.1f, base + 0.2f});
    const float post = base * 0.36f;
    plain->color = Color::Bytes(150, 40, 30);
    for (float px : {-post, post}) {
        for (float pz : {-post, post}) Block(*plain, {px, p.shrineBase + 0.9f, sz + pz}, {0.16f, 1.8f, 0.16f});
    }
    plain->color = Color::Bytes(200, 160, 60);
    Block(*plain, {0, p.shrineBase + 0.6f, sz}, {post * 1.2f, 1.0f, post * 1.2f});
    float roofY = p.shrineBase + 1.8f;
    float span = p.shrineRoof * 1.3f;
    // Each roof spans 0.72 of the one below: shrineRoof 3.2 gives 4.16, 3.0 and 2.16 m. A lower
    // roof is drawn 0.9 × 1.25 = 1.125 m tall but the next starts 0.9 m up, so its peak vanishes
    // inside that one.
    for (int m = 0; m < p.meru; ++m) {
        plain->color = Shade(kThatch, 1.0f + 0.08f * static_cast<float>(m));
        const float rise = m + 1 == p.meru ? p.shrineRoof * 0.45f : 0.9f;
        plain->HipRoof({0, roofY, sz}, span, span, rise * (m + 1 == p.meru ? 1.0f : 1.25f));
        if (m + 1 < p.meru) {
            plain->color = Color::Bytes(150, 40, 30);
            // A narrow red core fills the 0.9 m up to the next roof, so the stack doesn't seem to
            // hang in the air.
            Block(*plain, {0, roofY + 0.45f, sz}, {span * 0.35f, 0.9f, span * 0.35f});
        }
        // Ends at the tip of the top roof, where the 0.6 m spike is set to finish at the plan's
        // shrineTop.
        roofY += m + 1 == p.meru ? rise : 0.9f;
        span *= 0.72f;
    }
    plain->color = Color::Bytes(220, 180, 70);
    plain->Cylinder({0, roofY, sz}, {0, 1, 0}, 0.08f, 0.6f, 6, false);
}

}  // namespace

// Makes the plan afresh from its arguments and builds it into b. Nothing is kept between calls, so
// the result depends on style, width, depth and seed alone.
void BuildingMesh(MeshBuilder& b, BuildingStyle style, float width, float depth, std::uint32_t seed) {
    switch (style) {
        case BuildingStyle::Shophouse: Shophouse(b, width, depth, PlanShophouse(width, depth, seed)); break;
        case BuildingStyle::House: House(b, width, depth, PlanHouse(width, depth, seed)); break;
        case BuildingStyle::Block: BlockBuilding(b, width, depth, PlanBlock(width, depth, seed)); break;
        case BuildingStyle::Warehouse: Warehouse(b, width, depth, PlanWarehouse(width, depth, seed)); break;
        case BuildingStyle::Mosque: Mosque(b, width, depth, PlanMosque(width, depth, seed)); break;
        case BuildingStyle::Temple: Temple(b, width, depth, PlanTemple(width, depth, seed)); break;
    }
}

// Runs the plan without building a mesh. It matches BuildingMesh when given exactly the same
// width, depth and seed, since even a small change of size can alter which numbers are drawn.
float BuildingHeight(BuildingStyle style, float width, float depth, std::uint32_t seed) {
    switch (style) {
        case BuildingStyle::Shophouse: return PlanShophouse(width, depth, seed).top;
        case BuildingStyle::House: return PlanHouse(width, depth, seed).top;
        case BuildingStyle::Block: return PlanBlock(width, depth, seed).top;
        case BuildingStyle::Warehouse: return PlanWarehouse(width, depth, seed).top;
        case BuildingStyle::Mosque: return PlanMosque(width, depth, seed).top;
        case BuildingStyle::Temple: return PlanTemple(width, depth, seed).top;
    }
    // Reached for a style value outside the cases above; BuildingMesh adds nothing for such a
    // value, so a height of 0 agrees with it.
    return 0;
}

}  // namespace world
