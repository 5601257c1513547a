#include "content/tiles/TileDressing.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/common/WorldPlan.h"
#include "content/figures/Figures.h"
#include "content/props/Cargo.h"
#include "content/props/Props.h"
#include "content/tiles/TileFerry.h"
#include "content/tiles/TilePlan.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "traffic/KAManager.h"
#include "traffic/KeretaApi.h"
#include "traffic/Perempatan.h"
#include "traffic/Pertigaan.h"
#include "traffic/TrafficLightManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

namespace world {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The position is set after parenting and is a world position, so callers need not convert it to
// the parent's frame as they must for props.
GameObject& Child(GameObject& parent, const std::string& name, Vec3 worldPosition = {}) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.transform().setPosition(worldPosition);
    return o;
}

// Searches depth first: a child is tested before its own descendants, and these before its next
// sibling. `o` itself is not tested.
GameObject* FindChild(GameObject& o, const std::string& name) {
    for (engine::Transform* c : o.transform().children()) {
        GameObject& g = c->gameObject();
        if (g.name() == name) return &g;
        if (GameObject* deeper = FindChild(g, name)) return deeper;
    }
    return nullptr;
}

// For example CellName("Simpang", 12, 30) gives "Simpang (12, 30)", which tells apart objects of
// the same kind in different cells.
std::string CellName(const char* what, int column, int row) {
    return std::string(what) + " (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// Props take places in their parent's frame.
Vec3 Local(GameObject& parent, Vec3 world) { return parent.transform().InverseTransformPoint(world); }

// Left of a driver facing `f` (x, z): facing +z the right hand is +x.
Vec2 LeftOf(Vec2 f) { return {-f.y, f.x}; }

// A batch of props drawn as one mesh, placed around its own centre, with a box collider per
// solid thing in it.
struct Batch {
    MeshBuilder builder;
    // World position of the batch's object; the mesh and the boxes are stored relative to it.
    Vec3 centre{0};
    // False until the first thing is added. The batches are created empty by a map lookup, so this
    // tells a new one, whose centre is still to be set.
    bool placed = false;
    struct Box {
        Vec3 centre, size;
    };
    std::vector<Box> boxes;
};

// The rectangle (x, z) a footprint of width × depth covers once turned to `heading`
// (a multiple of 90°) about its centre.
Rect Footprint(Vec2 centre, float width, float depth, float heading) {
    // Odd quarter turns swap width and depth: a lot 5 wide and 12 deep at heading 90 or 270 covers
    // 12 m along x and 5 m along z. Rounding first keeps a heading such as 89.99 on the right
    // side.
    const bool sideways = std::lround(heading / 90.0f) % 2 != 0;
    const float hx = (sideways ? depth : width) * 0.5f, hz = (sideways ? width : depth) * 0.5f;
    return {centre.x - hx, centre.y - hz, centre.x + hx, centre.y + hz};
}

// How far the railway runs north and south (world z) from its crossing at `z`: to the tile's
// edges, short of the coast, and only a siding's length into rising ground, where a line
// kept at the crossing's height would cut a gorge.
std::pair<float, float> RailExtent(int tile, float z) {
    const TileGroundPlan& plan = kGroundPlans[TileIndex(tile)];
    const float north = std::isfinite(plan.coastNorthZ) ? plan.coastNorthZ - 220.0f : kTileSize * 0.5f - 5.0f;
    const float south = plan.southRise > 50.0f ? z - 350.0f : -kTileSize * 0.5f + 5.0f;
    return {south, north};
}

}  // namespace

TileDressing::TileDressing(int tile, const RoadMap& map, Props& props)
    : tile_(tile), map_(map), props_(props), mainPath_(MainRoadPath(map, tile)) {}

float TileDressing::RoadY(float x) const { return RoadSurfaceY(tile_, x); }

// Returns null when nothing within `reach` fits, so callers must be ready to leave their thing
// out.
const RoadPiece* TileDressing::MainStraight(int column, int reach, bool needStraight) const {
    // The main road's straight piece nearest `column` (searching outward up to `reach`
    // columns) whose cell no site uses yet and that is no railway crossing.
    for (int step = 0; step <= reach; ++step) {
        // The higher column is tried before the lower one at equal distance: from column 30 with
        // reach 2 the order is 30, 31, 29, 32, 28.
        for (int sign : {1, -1}) {
            const int c = column + sign * step;
            // The road can pass through several rows of one column where it runs north or south,
            // so the whole path is searched and not just its first cell there.
            for (const RoadCell& cell : mainPath_) {
                if (cell.column != c) continue;
                const RoadPiece* p = map_.At(cell.column, cell.row);
                if (!p || (needStraight && p->Name != "Straight13") || IsRailCrossing(tile_, cell.column, cell.row)) continue;
                bool used = false;
                for (const Site& s : sites_) used = used || (s.column == c && s.row == cell.row);
                if (!used) return p;
            }
            // At step 0 both signs name the same column, so the second pass is skipped.
            if (step == 0) break;
        }
    }
    return nullptr;
}

// True when the rectangle touches no claimed rectangle and no road. It claims nothing itself: a
// caller that uses the place must add it to taken_.
bool TileDressing::Free(const Rect& r) const {
    for (const Rect& t : taken_) {
        if (t.Overlaps(r)) return false;
    }
    // Off every road bed (checked on a 2 m lattice against the pieces around the rectangle).
    const int c0 = std::max(0, static_cast<int>(std::floor((r.x0 - TileWestX(tile_)) / kCellSize)) - 1);
    // The range is one cell wider on each side than the rectangle and then held inside the grid,
    // so pieces of neighbouring cells are tested too.
    const int c1 = std::min(kGridCells - 1, static_cast<int>(std::floor((r.x1 - TileWestX(tile_)) / kCellSize)) + 1);
    // Rows count from the north edge southward while z grows northward, so the rectangle's larger
    // z gives the first row and its smaller z the last.
    const int r0 = std::max(0, static_cast<int>(std::floor((kTileSize * 0.5f - r.z1) / kCellSize)) - 1);
    const int r1 = std::min(kGridCells - 1, static_cast<int>(std::floor((kTileSize * 0.5f - r.z0) / kCellSize)) + 1);
    for (int c = c0; c <= c1; ++c) {
        for (int row = r0; row <= r1; ++row) {
            const RoadPiece* p = map_.At(c, row);
            if (!p) continue;
            // The step is the rectangle's own width when that is under 2 m, so that a narrow one
            // is sampled at both sides, but at least 0.5 m, so that a rectangle without width
            // cannot loop for ever. The 0.01 m allows for rounding at the far side.
            for (float x = r.x0; x <= r.x1 + 0.01f; x += std::max(0.5f, std::min(2.0f, r.x1 - r.x0))) {
                for (float z = r.z0; z <= r.z1 + 0.01f; z += std::max(0.5f, std::min(2.0f, r.z1 - r.z0))) {
                    if (OnPiece(tile_, *p, x, z, 0.8f)) return false;
                }
            }
        }
    }
    return true;
}

GameObject& TileDressing::Marker(GameObject& parent, const std::string& name, const std::string& tag, Vec3 centre, Vec3 size,
                                 bool active) {
    GameObject& o = Child(parent, name, centre);
    o.setTag(tag);
    // The traffic's obstacle rays see the stop markers of red lamps and closed crossings;
    // every other place marker is out of their sight, or a car would take a bus stop or a
    // petrol station across its lane for clear road and run into the car standing in it.
    if (tag != "LampuMerah") o.setLayer(engine::Layers::kIgnoreRaycast);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(true);
    o.SetActive(active);
    places_.push_back({tag, centre});
    return o;
}

// Sites ------------------------------------------------------------------------------------

void TileDressing::PlanSites(TileGround& ground) {
    const TileFeatures& f = kTileFeatures[TileIndex(tile_)];
    const int city = kCityColumn[TileIndex(tile_)];
    // A yard beside the main road on its north (eastbound, kerb-side) edge: `depth` metres
    // deep from just past the road's outer edge, `width` long.
    const auto yardAt = [&](Site::Kind kind, int column, float width, float depth) {
        const RoadPiece* p = MainStraight(column, 6);
        if (!p) return;
        const Vec2 c = CellCentre(tile_, p->I, p->J);
        const float edge = c.y + ArmOuterHalfWidth(tile_, *p, 3) + 1.0f;
        Site s{kind, p->I, p->J, {c.x - width * 0.5f, edge, c.x + width * 0.5f, edge + depth}, {}, 180.0f};
        s.origin = {c.x, RoadY(c.x) - kGroundBelowRoad, edge + depth - 1.0f};
        sites_.push_back(s);
        taken_.push_back(s.yard);
        ground.AddFlatZone(s.yard, RoadY(c.x) - kGroundBelowRoad);
    };
    if (f.petrolStation) yardAt(Site::Station, std::min(city + kCityHalfWidth + 3, kGridCells - 4), 40, 24);
    for (int n = 0; n < f.cargoPoints; ++n) yardAt(Site::Cargo, std::max(city - kCityHalfWidth - 3, 3), 44, 26);

    if (tile_ == kFerryTile) {
        // The two quays: the land behind each is flattened to the road.
        for (int column : {kFerryWestColumn, kFerryEastColumn}) {
            const bool west = column == kFerryWestColumn;
            const float edgeX = TileWestX(tile_) + kCellSize * static_cast<float>(west ? column + 1 : column);
            const float y = RoadY(edgeX);
            Site s{Site::Harbour, column, kMainRow, {}, {edgeX, y, MainRoadZ()}, west ? 90.0f : 270.0f};
            s.yard = west ? Rect{edgeX - 50, MainRoadZ() - 40, edgeX, MainRoadZ() + 40} : Rect{edgeX, MainRoadZ() - 40, edgeX + 50, MainRoadZ() + 40};
            sites_.push_back(s);
            ground.AddFlatZone(s.yard, y - kGroundBelowRoad);
        }
    }
    if (f.railway) {
        for (const GridCell& cell : RailCrossings(tile_)) {
            const float x = GridX(tile_, cell.column);
            const auto [south, north] = RailExtent(tile_, GridZ(cell.row));
            const Rect bed{x - 3.5f, std::max(south - 10.0f, -kTileSize * 0.5f), x + 3.5f, north + 10.0f};
            // The bed lies so the rails' tops (0.4 m over it) meet the crossing's deck.
            ground.AddFlatZone(bed, RoadY(x) - 0.34f);
        }
    }
}

void TileDressing::PlanFields(TileGround& ground) {
    if (!kTileFeatures[TileIndex(tile_)].riceFields) return;
    // Terraces beside the main road out in the country: gentle ground, off the roads, each
    // flattened to its own middle height.
    int made = 0;
    for (std::size_t n = 0; n < mainPath_.size() && made < 18; ++n) {
        const RoadCell& cell = mainPath_[n];
        if (InCityColumns(tile_, cell.column) || std::abs(cell.column - kCityColumn[TileIndex(tile_)]) <= kCityHalfWidth + 2) continue;
        if (Hash(static_cast<std::uint32_t>(tile_), static_cast<std::uint32_t>(cell.column), 11) % 3 != 0) continue;
        const Vec2 c = CellCentre(tile_, cell.column, cell.row);
        for (int side : {1, -1}) {
            const float w = RandomRange(36, 54, static_cast<std::uint32_t>(cell.column), static_cast<std::uint32_t>(side + 5), 12);
            const float d = RandomRange(26, 40, static_cast<std::uint32_t>(cell.column), static_cast<std::uint32_t>(side + 5), 13);
            const float gap = RandomRange(14, 40, static_cast<std::uint32_t>(cell.column), static_cast<std::uint32_t>(side + 5), 14);
            const float zNear = c.y + static_cast<float>(side) * (gap + 8.0f);
            const Rect r = side > 0 ? Rect{c.x - w * 0.5f, zNear, c.x + w * 0.5f, zNear + d} : Rect{c.x - w * 0.5f, zNear - d, c.x + w * 0.5f, zNear};
            if (!Free(r) || r.Overlaps(ground.cityRect())) continue;
            float lo = 1e9f, hi = -1e9f;
            for (float x = r.x0; x <= r.x1; x += (r.x1 - r.x0) / 4) {
                for (float z = r.z0; z <= r.z1; z += (r.z1 - r.z0) / 4) {
                    lo = std::min(lo, ground.Height(x, z));
                    hi = std::max(hi, ground.Height(x, z));
                }
            }
            if (hi - lo > 3.0f || lo < kSeaLevel + 1.0f) continue;
            const float y = (lo + hi) * 0.5f;
            fields_.push_back({r, y});
            taken_.push_back(r);
            ground.AddFlatZone(r, y);
            ++made;
        }
    }
}

// Build --------------------------------------------------------------------------------------

std::vector<GameObject*> TileDressing::Build(TileGround& ground) {
    GameObject& city = GameObject::Create("City");
    GameObject& country = GameObject::Create("Country");
    GameObject& places = GameObject::Create("Places");
    // The order sets who gets a place first. The bus stops claim their lots before the city is
    // built around them, and signs and trees come last because they test against the stops and
    // buildings in taken_.
    BuildSites(ground, places);
    BuildRailway(ground, places);
    BuildStops(places);
    BuildSignals(city);
    BuildLights(city);
    BuildCity(ground, city);
    BuildSigns(places);
    BuildCountry(ground, country);
    return {&city, &country, &places};
}

void TileDressing::BuildSites(TileGround& ground, GameObject& root) {
    (void)ground;
    int stations = 0, cargo = 0;
    for (const Site& s : sites_) {
        if (s.kind == Site::Station) {
            GameObject& station = props_.PetrolStation(root, s.origin, s.heading);
            station.setName("POM " + std::to_string(++stations));
            // Over the pump islands and the whole canopy out to its front edge (5.5 to 18.5 m
            // from the back of the station), short of the road: a vehicle is in reach once it
            // stands under the canopy, whether its nose is at the islands' far end (a 12.5 m
            // coach) or its tail just inside the canopy's edge (a minibus).
            const Vec3 pumps = s.origin + Vec3{0, 2.0f, -12.0f};
            Marker(station, "POM", "POM", pumps, {26, 4, 13});
            continue;
        }
        if (s.kind == Site::Cargo) {
            GameObject& yard = Child(root, "Gudang " + std::to_string(++cargo), s.origin);
            // Turned like the station: its +z toward the road. The goods shed stands at the
            // back of the yard, market stalls (tiles 2 and 4) in front of it.
            yard.transform().setEulerAngles({0, s.heading, 0});
            const std::uint32_t shed = Hash(static_cast<std::uint32_t>(tile_), 31);
            MeshBuilder b;
            {
                auto t = b.Transformed(Translate({0, 0, 6.0f}));
                BuildingMesh(b, BuildingStyle::Warehouse, 30, 12, shed);
            }
            if (tile_ == 2 || tile_ == 4) {
                auto t = b.Transformed(Translate({0, 0, 15.0f}));
                StallsMesh(b, 26, Hash(static_cast<std::uint32_t>(tile_), 32));
            }
            auto& r = yard.AddComponent<engine::MeshRenderer>();
            r.mesh = props_.assets().Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile_) + "/Gudang-" + std::to_string(cargo),
                                          b.Finish("Gudang"));
            r.setSharedMaterial(props_.BuildingMaterial());
            auto& box = yard.AddComponent<engine::BoxCollider>();
            const float h = BuildingHeight(BuildingStyle::Warehouse, 30, 12, shed);
            box.setSize({30, h, 12});
            box.setCenter({0, h * 0.5f, 6.0f});
            // The loading place: the front of the yard, by the road.
            Marker(yard, "Pickup", "Pickup", {s.origin.x, s.origin.y + 2.0f, s.yard.z0 + 5.0f}, {24, 4, 8});
            // The goods waiting to be loaded (the yard's child 1), at the far end of the
            // loading place so a vehicle can pull up beside them.
            GameObject& goods = BuildCargo(props_.assets(), "Barang", &yard.transform(),
                                           (tile_ + cargo) % 2 ? CargoKind::Crates : CargoKind::Sacks);
            goods.transform().setPosition({s.origin.x + 9.0f, s.origin.y, s.yard.z0 + 5.0f});
            continue;
        }
        // Harbour: the quay faces the water, the ferry berths at the end of its ramp.
        GameObject& harbour = props_.Harbour(root, s.origin, s.heading);
        const bool west = s.heading == 90.0f;
        harbour.setName(west ? "Pelabuhan Barat" : "Pelabuhan Timur");
        // The top of each harbour ramp's far end, where the ferry's ramp door lands.
        const auto rampEnd = [](const Site& h) {
            const float dir = h.heading == 90.0f ? 1.0f : -1.0f;
            return Vec3{h.origin.x + dir * Props::kHarbourRampEnd, h.origin.y - Props::kHarbourRampDrop, h.origin.z};
        };
        const Vec3 here = rampEnd(s);
        GameObject& berth = Child(root, west ? "Dermaga Kapal" : "Dermaga Kapal Timur", FerryBerth(here, !west));
        if (west) {
            // The ferry lies here; it crosses to the east harbour's berth and back.
            const Site* far = nullptr;
            for (const Site& o : sites_) {
                if (o.kind == Site::Harbour && o.heading != s.heading) far = &o;
            }
            GameObject& paths = Child(root, "Jalur Kapal");
            GameObject& ferry = BuildFerry(props_, berth, paths, here, far ? rampEnd(*far) : here);
            places_.push_back({"Kapal", ferry.transform().Find("Kapal")->position()});
        } else {
            places_.push_back({"Ferry landing", berth.transform().position()});
        }
    }
}

void TileDressing::BuildRailway(TileGround& ground, GameObject& root) {
    (void)ground;
    if (!kTileFeatures[TileIndex(tile_)].railway) return;
    int n = 0;
    for (const GridCell& cell : RailCrossings(tile_)) {
        const RoadPiece* p = map_.At(cell.column, cell.row);
        if (!p) continue;
        const Vec2 c = CellCentre(tile_, cell.column, cell.row);
        const float roadY = RoadY(c.x);
        const float roadWidth = 2.0f * RoadHalfWidth(p->Lanes);
        GameObject& line = Child(root, "Rel " + std::to_string(++n), {c.x, roadY, c.y});
        // The crossing's road runs along its z: turned a quarter, along the main road (+x).
        GameObject& crossing = props_.RailwayCrossing(line, Local(line, {c.x, roadY, c.y}), 90.0f, roadWidth);
        crossing.setName(CellName("Perlintasan", cell.column, cell.row));
        const auto [south, north] = RailExtent(tile_, c.y);
        const float bedY = roadY - 0.34f;
        const float clear = roadWidth * 0.5f + 4.0f;
        props_.Rails(line, Local(line, {c.x, bedY, south}), Local(line, {c.x, bedY, c.y - clear}));
        props_.Rails(line, Local(line, {c.x, bedY, c.y + clear}), Local(line, {c.x, bedY, north}));
        // Buffer stops where the line ends inside the tile.
        if (north < kTileSize * 0.5f - 10.0f) props_.Barrier(line, Local(line, {c.x, bedY, north + 2.0f}), 180.0f).setName("Ujung Rel Utara");
        if (south > -kTileSize * 0.5f + 10.0f) props_.Barrier(line, Local(line, {c.x, bedY, south - 2.0f}), 0.0f).setName("Ujung Rel Selatan");
        // A train from the north meets the close marker before the road, the open one after.
        // Both are the crossing's children, so each names the crossing it works.
        Marker(crossing, "KAclose", "KAclose", {c.x, bedY + 2.0f, c.y + kCrossingMarkerDistance}, {6, 4, 6});
        Marker(crossing, "KAopen", "KAopen", {c.x, bedY + 2.0f, c.y - kCrossingMarkerDistance}, {6, 4, 6});
        BuildTrain(line, {c.x, bedY + 0.4f, c.y}, south, north);
    }
}

void TileDressing::BuildTrain(GameObject& line, Vec3 crossing, float south, float north) {
    // The line's one train shuttles between its ends, standing a little short of each so the
    // whole train stays on the track. It starts at the north end and runs south first: a
    // forward run, meeting the close marker before the road.
    const float length = Props::TrainLength(kTrainCarriages);
    const float reach = length * 0.5f + 5.0f;
    const Vec3 northEnd{crossing.x, crossing.y, north - reach};
    const Vec3 southEnd{crossing.x, crossing.y, south + reach};
    GameObject& train = props_.Train(line, Local(line, northEnd), 180.0f, kTrainCarriages);
    auto& body = train.AddComponent<engine::RigidBody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    body.setMass(60000.0f);
    // One box round the whole train: it enters each marker once and leaves it once.
    auto& box = train.AddComponent<engine::BoxCollider>();
    box.setSize({Props::kTrainWidth, Props::kTrainHeight, length});
    box.setCenter({0, Props::kTrainHeight * 0.5f, 0});
    auto& run = train.AddComponent<KeretaApi>();
    run.Ujung1 = northEnd;
    run.Ujung2 = southEnd;
    run.menujuUjung2 = true;
    run.kecepatanMaks = kTrainSpeed;
    run.percepatan = kTrainAcceleration;
    run.waktuTunggu = kTrainWait;
    train.AddComponent<KAManager>().Maju = true;
}

void TileDressing::BuildStops(GameObject& root) {
    const TileFeatures& f = kTileFeatures[TileIndex(tile_)];
    const int city = kCityColumn[TileIndex(tile_)];
    // A stop on the kerb of the lane it serves: eastbound stops on the north edge, westbound
    // on the south (traffic keeps left).
    int n = 0;
    const auto stopAt = [&](int column, bool eastbound) {
        const RoadPiece* p = MainStraight(column, 3);
        if (!p) return;
        const Vec2 c = CellCentre(tile_, p->I, p->J);
        const float side = eastbound ? 1.0f : -1.0f;
        const float outer = ArmOuterHalfWidth(tile_, *p, 3);
        const bool inCity = InCityColumns(tile_, p->I);
        const float x = c.x + (eastbound ? 8.0f : -8.0f);
        // In town the shelter stands on the pavement, in the country just past the shoulder.
        const float kerb = inCity ? outer - 0.2f : outer + 2.0f;
        const float y = inCity ? RoadY(x) + 0.15f : RoadY(x) - kGroundBelowRoad;
        const Rect lot{x - 4, c.y + side * kerb - 2.5f, x + 4, c.y + side * kerb + 2.5f};
        for (const Rect& t : taken_) {
            if (t.Overlaps(lot)) return;
        }
        taken_.push_back(lot);
        GameObject& stop = props_.BusStop(root, {x, y, c.y + side * kerb}, eastbound ? 180.0f : 0.0f);
        stop.setName("Halte " + std::to_string(++n));
        const int lanes = p->Lanes == 4 ? 4 : 2;
        const float lane = (lanes == 4 ? 1.5f : 0.5f) * kLaneWidth;   // the kerb-side lane
        Marker(stop, "Penumpang", "Penumpang", {x, RoadY(x) + 1.5f, c.y + side * lane}, {14, 3, kLaneWidth});
        // The waiting group (the stop's child 1): two to four people in front of the
        // shelter, facing the road (the stop's +z).
        const std::uint32_t h = Hash(static_cast<std::uint32_t>(tile_ * 16 + n), 41);
        static const figures::FigurePlace kWaiting[] = {
            {{-1.6f, 0, 0.45f}, 6}, {{0.4f, 0, 0.7f}, -12}, {{1.7f, 0, 0.35f}, 18}, {{-0.6f, 0, 0.95f}, -4}};
        const std::size_t count = 2 + h % 3;
        figures::WaitingGroup(props_.assets(), stop.transform(), {kWaiting, kWaiting + count}, h);
    };
    stopAt(city + 2, true);
    stopAt(city - 2, false);
    if (f.busTerminal) {
        stopAt(city + 4, true);
        stopAt(city - 4, false);
        stopAt(city - 1, true);
        stopAt(city + 1, false);
    }
    // Country stops, one each way.
    stopAt(std::max(3, city - kCityHalfWidth - 7), true);
    stopAt(std::min(kGridCells - 4, city + kCityHalfWidth + 7), false);
}

void TileDressing::BuildSignals(GameObject& root) {
    if (!kTileFeatures[TileIndex(tile_)].signals) return;
    for (const RoadPiece& p : map_.pieces) {
        if (!IsJunction(p) || !InCityColumns(tile_, p.I)) continue;
        // The approaches in side order (1 west, 2 north, 3 east, 4 south): approach k is
        // green in the k-th phase of the junction's cycle.
        std::vector<int> sides;
        for (int s = 1; s <= 4; ++s) {
            if (Joins(p, s)) sides.push_back(s);
        }
        const bool fourWay = sides.size() == 4;
        const Vec2 c = CellCentre(tile_, p.I, p.J);
        const float y = RoadY(c.x);
        GameObject& junction = Child(root, CellName("Simpang", p.I, p.J), {c.x, y, c.y});
        float box = 0;
        for (int s : sides) box = std::max(box, ArmOuterHalfWidth(tile_, p, s));
        // Two layouts: heads and stop markers for keep-left traffic (on each approach's left
        // kerb, across its left-hand lanes), and their mirror for keep-right traffic. The
        // junction's TrafficLightManager shows the one of the drive's lane side.
        GameObject* layouts[2] = {};
        for (int v = 0; v < 2; ++v) {
            const bool keepLeft = v == 0;
            GameObject& layout = Child(junction, keepLeft ? "Lajur Kiri" : "Lajur Kanan", {c.x, y, c.y});
            GameObject* red[4] = {};
            GameObject* green[4] = {};
            for (std::size_t k = 0; k < sides.size(); ++k) {
                // Traffic arrives from side s heading `f`; its kerb is on its left when it
                // keeps left, on its right when it keeps right.
                const int s = sides[k];
                const Vec2 out = SideDirection(s);
                const Vec2 kerb = keepLeft ? LeftOf(-out) : -LeftOf(-out);
                const int lanes = ArmLanes(p, s);
                const float outer = ArmOuterHalfWidth(tile_, p, s);
                const float stopLine = box + 1.5f;
                const Vec2 pole = c + out * (stopLine + 1.0f) + kerb * (outer - 0.6f);
                GameObject& light = props_.TrafficLight(layout, Local(layout, {pole.x, y + 0.15f, pole.y}), HeadingOf(out));
                light.setName("Lampu " + std::to_string(k + 1));
                red[k] = FindChild(light, "Merah");
                green[k] = FindChild(light, "Hijau");
                // The stop marker across the approach lanes rides with the red lens: shown, it
                // stops the cars of this approach.
                const float span = static_cast<float>(lanes / 2) * kLaneWidth;
                const Vec2 m = c + out * stopLine + kerb * (span * 0.5f);
                const bool alongX = s == 1 || s == 3;
                Marker(red[k] ? *red[k] : light, "LampuMerah", "LampuMerah", {m.x, y + 1.5f, m.y},
                       alongX ? Vec3{2.0f, 3.0f, span} : Vec3{span, 3.0f, 2.0f});
            }
            if (fourWay) {
                auto& signal = layout.AddComponent<Perempatan>();
                signal.Merah1 = red[0], signal.Merah2 = red[1], signal.Merah3 = red[2], signal.Merah4 = red[3];
                signal.Hijau1 = green[0], signal.Hijau2 = green[1], signal.Hijau3 = green[2], signal.Hijau4 = green[3];
            } else {
                auto& signal = layout.AddComponent<Pertigaan>();
                signal.Merah1 = red[0], signal.Merah2 = red[1], signal.Merah3 = red[2];
                signal.Hijau1 = green[0], signal.Hijau2 = green[1], signal.Hijau3 = green[2];
            }
            layouts[v] = &layout;
        }
        auto& manager = junction.AddComponent<TrafficLightManager>();
        manager.PerempatanKiri = layouts[0];
        manager.PerempatanKanan = layouts[1];
        // Hidden until the manager starts: a tile without a drive keeps left.
        layouts[1]->SetActive(false);
    }
}

void TileDressing::BuildLights(GameObject& root) {
    // Street lights along the city's streets, one a cell on alternating sides; only every
    // fourth carries a live light (lights are costly to draw), the rest glow.
    GameObject& lights = Child(root, "Lampu Jalan");
    int n = 0;
    for (const RoadPiece& p : map_.pieces) {
        if (!InCityColumns(tile_, p.I) || IsTurn(p) || IsJunction(p)) continue;
        const Vec2 c = CellCentre(tile_, p.I, p.J);
        // Turns and junctions are already ruled out, so a piece that joins side 1 runs along x,
        // and the others run along z.
        const bool alongX = Joins(p, 1);
        const float outer = ArmOuterHalfWidth(tile_, p, alongX ? 3 : 2);
        // The parity of column plus row changes from one cell to the next along a street either
        // way: cells (10, 7) and (11, 7) get opposite sides.
        const float side = ((p.I + p.J) % 2 == 0) ? 1.0f : -1.0f;
        const Vec2 across = alongX ? Vec2{0, side} : Vec2{side, 0};
        const Vec2 at = c + across * (outer - 0.5f);
        const float y = RoadY(at.x) + 0.15f;
        GameObject& lamp = props_.StreetLamp(lights, {at.x, y, at.y}, HeadingOf(-across));
        // Counts lamps and not cells, so lamps 0, 4, 8 and so on keep their light. Only the light
        // component is switched off; the lamp itself stays.
        if (n++ % 4 != 0) {
            for (engine::Light* l : lamp.GetComponentsInChildren<engine::Light>(true)) l->setEnabled(false);
        }
    }
}

void TileDressing::BuildCity(TileGround& ground, GameObject& root) {
    const TileFeatures& f = kTileFeatures[TileIndex(tile_)];
    const Rect& cityRect = ground.cityRect();
    const float groundY = kCityHeight[TileIndex(tile_)] - kGroundBelowRoad;
    const Vec2 centre{GridX(tile_, kCityColumn[TileIndex(tile_)]), MainRoadZ()};
    std::map<std::pair<int, int>, Batch> batches;   // 100 m blocks of the city

    const auto add = [&](BuildingStyle style, Vec2 at, float width, float depth, float heading, std::uint32_t seed) {
        const Rect fp = Footprint(at, width, depth, heading);
        const auto key = std::make_pair(static_cast<int>(std::floor((at.x - cityRect.x0) / 100.0f)),
                                        static_cast<int>(std::floor((at.y - cityRect.z0) / 100.0f)));
        Batch& batch = batches[key];
        if (!batch.placed) {
            batch.centre = {cityRect.x0 + 100.0f * static_cast<float>(key.first) + 50.0f, groundY,
                            cityRect.z0 + 100.0f * static_cast<float>(key.second) + 50.0f};
            batch.placed = true;
        }
        const Vec3 local{at.x - batch.centre.x, 0, at.y - batch.centre.z};
        {
            auto t = batch.builder.Transformed(Translate(local) * RotateY(heading));
            BuildingMesh(batch.builder, style, width, depth, seed);
        }
        const float h = BuildingHeight(style, width, depth, seed);
        batch.boxes.push_back({{local.x, h * 0.5f, local.z}, {fp.x1 - fp.x0, h, fp.z1 - fp.z0}});
        taken_.push_back({fp.x0 - 1.0f, fp.z0 - 1.0f, fp.x1 + 1.0f, fp.z1 + 1.0f});
        ++buildings_;
    };

    // Frontage: along both edges of every street arm in the city, lots set back from the
    // road's outer edge, their fronts to the street.
    struct Edge {
        Vec2 from;     // start of the frontage line (m, world)
        Vec2 along;    // unit, along the street
        Vec2 away;     // unit, from the street into the lot
        float length;
        bool mainRoad;
    };
    std::vector<Edge> edges;
    for (const RoadPiece& p : map_.pieces) {
        if (!InCityColumns(tile_, p.I) || IsTurn(p)) continue;
        const Vec2 c = CellCentre(tile_, p.I, p.J);
        float box = 0;
        if (IsJunction(p)) {
            for (int s = 1; s <= 4; ++s) {
                if (Joins(p, s)) box = std::max(box, ArmOuterHalfWidth(tile_, p, s));
            }
            box += kJunctionCornerRadius + 1.0f;
        }
        for (int s = 1; s <= 4; ++s) {
            if (!Joins(p, s)) continue;
            const Vec2 d = SideDirection(s);
            const float outer = ArmOuterHalfWidth(tile_, p, s) + 1.0f;
            for (float sign : {1.0f, -1.0f}) {
                const Vec2 away = LeftOf(d) * sign;
                const float start = IsJunction(p) ? box : 0.0f;
                edges.push_back({c + d * start + away * outer, d, away, kCellSize * 0.5f - start, p.J == kMainRow});
            }
        }
    }

    // The city's mosque (a temple court in Bali) first, on the largest free lot near the
    // centre; then the frontage.
    std::uint32_t seed = Hash(static_cast<std::uint32_t>(tile_), 1000);
    const bool island = f.city == CityKind::Island;
    std::sort(edges.begin(), edges.end(), [&](const Edge& a, const Edge& b) {
        const float da = glm::length(a.from - centre), db = glm::length(b.from - centre);
        if (da != db) return da < db;
        return std::tie(a.from.x, a.from.y) < std::tie(b.from.x, b.from.y);
    });
    int landmarks = 0;
    for (const Edge& e : edges) {
        if (landmarks >= (island ? 3 : 1) || e.mainRoad) continue;
        const float size = island ? 16.0f : 24.0f;
        const Vec2 at = e.from + e.along * (e.length * 0.5f) + e.away * (size * 0.5f + 1.0f);
        const float heading = HeadingOf(-e.away);
        const Rect fp = Footprint(at, size, size, heading);
        if (!cityRect.Contains(fp.x0, fp.z0) || !cityRect.Contains(fp.x1, fp.z1) || !Free(fp)) continue;
        add(island ? BuildingStyle::Temple : BuildingStyle::Mosque, at, size, size, heading, Hash(seed, 7, static_cast<std::uint32_t>(landmarks)));
        ++landmarks;
    }
    for (const Edge& e : edges) {
        float s = 1.0f;
        std::uint32_t lot = 0;
        while (s < e.length - 3.0f) {
            const std::uint32_t h = Hash(seed, static_cast<std::uint32_t>(std::lround(e.from.x * 3 + e.from.y * 7)), lot++);
            const float distance = glm::length(e.from - centre);
            BuildingStyle style = BuildingStyle::Shophouse;
            float width = 0, depth = 0;
            const bool tall = f.city == CityKind::Metropolis && (e.mainRoad || distance < 170.0f);
            if (tall && (h & 3u) != 0) {
                style = BuildingStyle::Block;
                width = 16.0f + static_cast<float>(h >> 8 & 7u);
                depth = 15.0f + static_cast<float>(h >> 12 & 7u);
            } else if (e.mainRoad || (h & 1u) == 0) {
                style = BuildingStyle::Shophouse;
                width = 5.0f + static_cast<float>(h >> 8 & 3u);
                depth = 12.0f + static_cast<float>(h >> 12 & 7u);
            } else if (island && (h >> 4 & 7u) == 0) {
                style = BuildingStyle::Temple;
                width = depth = 13.0f;
            } else if (f.city == CityKind::Port && (h >> 4 & 7u) == 1) {
                style = BuildingStyle::Warehouse;
                width = 18.0f;
                depth = 16.0f;
            } else {
                style = BuildingStyle::House;
                width = 8.0f + static_cast<float>(h >> 8 & 3u);
                depth = 8.0f + static_cast<float>(h >> 12 & 3u);
            }
            width = std::min(width, e.length - s);
            if (width < 4.0f) break;
            const Vec2 at = e.from + e.along * (s + width * 0.5f) + e.away * (depth * 0.5f);
            const float heading = HeadingOf(-e.away);
            // A lot that will not fit shrinks its depth before it gives up.
            Rect fp = Footprint(at, width, depth, heading);
            bool ok = cityRect.Contains(fp.x0, fp.z0) && cityRect.Contains(fp.x1, fp.z1) && Free(fp);
            if (!ok && style != BuildingStyle::Block) {
                depth = 8.0f;
                const Vec2 at2 = e.from + e.along * (s + width * 0.5f) + e.away * (depth * 0.5f);
                fp = Footprint(at2, width, depth, heading);
                ok = cityRect.Contains(fp.x0, fp.z0) && cityRect.Contains(fp.x1, fp.z1) && Free(fp);
                if (ok) add(style, at2, width, depth, heading, h);
            } else if (ok) {
                add(style, at, width, depth, heading, h);
            }
            s += ok ? width + (style == BuildingStyle::Shophouse ? 0.4f : 2.5f) : 3.0f;
        }
    }

    int n = 0;
    for (auto& [key, batch] : batches) {
        if (batch.builder.empty()) continue;
        GameObject& block = Child(root, "Blok " + std::to_string(key.first) + "-" + std::to_string(key.second), batch.centre);
        auto& r = block.AddComponent<engine::MeshRenderer>();
        r.mesh = props_.assets().Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile_) + "/Blok-" + std::to_string(n++),
                                      batch.builder.Finish(block.name()));
        r.setSharedMaterial(props_.BuildingMaterial());
        for (const Batch::Box& b : batch.boxes) {
            auto& box = block.AddComponent<engine::BoxCollider>();
            box.setCenter(b.centre);
            box.setSize(b.size);
        }
    }
}

void TileDressing::BuildSigns(GameObject& root) {
    // Direction boards for the traffic entering the tile and the city, on the kerb side.
    const int city = kCityColumn[TileIndex(tile_)];
    int n = 0;
    const auto signAt = [&](int column, bool eastbound) {
        const RoadPiece* p = MainStraight(column, 3);
        if (!p) return;
        const Vec2 c = CellCentre(tile_, p->I, p->J);
        const float side = eastbound ? 1.0f : -1.0f;
        const bool inCity = InCityColumns(tile_, p->I);
        const float offset = ArmOuterHalfWidth(tile_, *p, 3) + (inCity ? -0.6f : 1.5f);
        const float x = c.x - 12.0f * side;
        const Rect lot{x - 2, c.y + side * offset - 1, x + 2, c.y + side * offset + 1};
        for (const Rect& t : taken_) {
            if (t.Overlaps(lot)) return;
        }
        const float y = inCity ? RoadY(x) + 0.15f : RoadY(x) - kGroundBelowRoad;
        GameObject& sign = props_.Sign(root, {x, y, c.y + side * offset}, eastbound ? 270.0f : 90.0f);
        sign.setName("Papan " + std::to_string(++n));
    };
    signAt(3, true);
    signAt(kGridCells - 4, false);
    signAt(city - kCityHalfWidth - 1, true);
    signAt(city + kCityHalfWidth + 1, false);
}

void TileDressing::BuildCountry(TileGround& ground, GameObject& root) {
    const TileFeatures& f = kTileFeatures[TileIndex(tile_)];
    const float west = TileWestX(tile_);
    std::map<std::pair<int, int>, Batch> trees;   // 500 m squares

    const auto batchFor = [&](std::map<std::pair<int, int>, Batch>& m, float x, float z, float y) -> Batch& {
        const auto key = std::make_pair(static_cast<int>(std::floor((x - west) / 500.0f)), static_cast<int>(std::floor((z + 1500.0f) / 500.0f)));
        Batch& b = m[key];
        if (!b.placed) {
            b.centre = {west + 500.0f * static_cast<float>(key.first) + 250.0f, std::round(y), -1500.0f + 500.0f * static_cast<float>(key.second) + 250.0f};
            b.placed = true;
        }
        return b;
    };

    // Rice fields.
    if (!fields_.empty()) {
        MeshBuilder b;
        const Rect& first = fields_.front().rect;
        const Vec3 origin{(first.x0 + first.x1) * 0.5f, fields_.front().height, (first.z0 + first.z1) * 0.5f};
        std::uint32_t n = 0;
        for (const Field& field : fields_) {
            const Vec3 c{(field.rect.x0 + field.rect.x1) * 0.5f, field.height, (field.rect.z0 + field.rect.z1) * 0.5f};
            auto t = b.Transformed(Translate(c - origin));
            RiceFieldMesh(b, field.rect.x1 - field.rect.x0 - 1.0f, field.rect.z1 - field.rect.z0 - 1.0f, Hash(static_cast<std::uint32_t>(tile_), n++, 5));
        }
        GameObject& o = Child(root, "Sawah", origin);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = props_.assets().Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile_) + "/Sawah", b.Finish("Sawah"));
        r.setSharedMaterial(props_.assets().VertexLit());
    }

    // Trees: a row along the main road, scattered copses and, where the tile is wooded,
    // forest away from the roads. Palms by the sea and in Bali.
    const float coast = kGroundPlans[TileIndex(tile_)].coastNorthZ;
    const auto plant = [&](float x, float z, std::uint32_t seed, bool solid) {
        if (x < west + 4 || x > west + kTileSize - 4 || z < -1496 || z > 1496) return;
        const float y = ground.Height(x, z);
        if (y < kSeaLevel + 0.8f || ground.Steepness(x, z) > 30.0f || ground.RoadDistance(x, z) < 5.0f) return;
        if (ground.cityRect().Contains(x, z)) return;
        const Rect spot{x - 1.5f, z - 1.5f, x + 1.5f, z + 1.5f};
        for (const Rect& t : taken_) {
            if (t.Overlaps(spot)) return;
        }
        const bool nearSea = std::isfinite(coast) && z > coast - 350.0f;
        const TreeKind kind = (f.palms || nearSea) && (seed & 3u) != 0 ? TreeKind::Palm : ((seed >> 2 & 7u) == 0 ? TreeKind::Shrub : TreeKind::Broadleaf);
        const float scale = 0.8f + 0.4f * Random01(seed, 2);
        Batch& b = batchFor(trees, x, z, y);
        {
            auto t = b.builder.Transformed(Translate({x - b.centre.x, y - 0.1f - b.centre.y, z - b.centre.z}) * RotateY(Random01(seed, 3) * 360.0f));
            TreeMesh(b.builder, kind, scale, seed);
        }
        if (solid && kind != TreeKind::Shrub) b.boxes.push_back({{x - b.centre.x, y + 2.0f - b.centre.y, z - b.centre.z}, {0.6f, 4.0f, 0.6f}});
        ++trees_;
    };
    for (const RoadCell& cell : mainPath_) {
        if (InCityColumns(tile_, cell.column)) continue;
        const Vec2 c = CellCentre(tile_, cell.column, cell.row);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t s = Hash(static_cast<std::uint32_t>(tile_), static_cast<std::uint32_t>(cell.column * 64 + cell.row), static_cast<std::uint32_t>(k) + 100);
            const float side = (s & 1u) ? 1.0f : -1.0f;
            const float off = 12.0f + 10.0f * Random01(s, 1);
            const bool alongX = cell.entry == 1 || cell.entry == 3 ? (cell.exit == 1 || cell.exit == 3) : false;
            const float t = -20.0f + 40.0f * Random01(s, 4);
            const float x = alongX ? c.x + t : c.x + side * off;
            const float z = alongX ? c.y + side * off : c.y + t;
            plant(x, z, s, true);
        }
    }
    // Copses and forest on a jittered 40 m lattice.
    for (float gz = -1480.0f; gz < 1480.0f; gz += 40.0f) {
        for (float gx = west + 20.0f; gx < west + kTileSize - 20.0f; gx += 40.0f) {
            const std::uint32_t s = Hash(static_cast<std::uint32_t>(tile_), static_cast<std::uint32_t>(std::lround(gx)), static_cast<std::uint32_t>(std::lround(gz + 2000)));
            const float x = gx + RandomRange(-16, 16, s, 1), z = gz + RandomRange(-16, 16, s, 2);
            const float d = ground.RoadDistance(x, z);
            // Few trees right by the road (the row above has them), more away from it.
            const float density = f.forest * SmoothStep(30.0f, 250.0f, d) * 0.6f + 0.02f;
            if (Random01(s, 3) > density) continue;
            plant(x, z, s, d < 40.0f);
        }
    }

    int k = 0;
    for (auto& [key, b] : trees) {
        if (b.builder.empty()) continue;
        GameObject& o = Child(root, "Pohon " + std::to_string(key.first) + "-" + std::to_string(key.second), b.centre);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = props_.assets().Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile_) + "/Pohon-" + std::to_string(k++), b.builder.Finish(o.name()));
        r.setSharedMaterial(props_.assets().VertexLit());
        for (const Batch::Box& box : b.boxes) {
            auto& c = o.AddComponent<engine::BoxCollider>();
            c.setCenter(box.centre);
            c.setSize(box.size);
        }
    }
}

}  // namespace world
