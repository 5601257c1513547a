#include "content/tiles/TileEdges.h"

#include "content/common/WorldPlan.h"
#include "content/props/Props.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/TilePlan.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

using engine::GameObject;
using engine::Vec3;

GameObject& Point(GameObject& parent, const std::string& name, Vec3 position, float heading) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.transform().setPosition(position);
    o.transform().setEulerAngles({0, heading, 0});
    return o;
}

// The kerb-side (keep-left) lane's centre, metres from the centre line.
float KerbLane(int lanes) { return (lanes == 4 ? 1.5f : 0.5f) * kLaneWidth; }

}  // namespace

bool PlanEntries(int tile, const RoadMap& map, std::vector<EntryPoint>& entries, EntryPoint& crane, std::string& error) {
    const std::vector<RoadCell> path = MainRoadPath(map, tile);
    const int lanes = kMainLanes[TileIndex(tile)];
    // The first straight along x, from one end of the main road, at least 50 m inside the edge;
    // one of the tile's own lane count if there is one within ten cells.
    const auto pick = [&](bool fromWest) -> const RoadPiece* {
        const RoadPiece* any = nullptr;
        for (std::size_t n = 0; n < path.size() && n < 12; ++n) {
            const RoadCell& c = fromWest ? path[n] : path[path.size() - 1 - n];
            const RoadPiece* p = map.At(c.column, c.row);
            if (!p || p->Name != "Straight13") continue;
            if (fromWest ? c.column < 1 : c.column > kGridCells - 2) continue;
            if (IsRailCrossing(tile, c.column, c.row)) continue;
            if (p->Lanes == lanes) return p;
            if (!any) any = p;
        }
        return any;
    };
    const RoadPiece* west = pick(true);
    const RoadPiece* east = pick(false);
    if (!west || !east) {
        error = "the main road has no straight cell near the " + std::string(west ? "east" : "west") + " edge for the entry points";
        return false;
    }
    entries.clear();
    const auto at = [&](const RoadPiece* p, float zOffset, const char* name, float heading) {
        const float x = GridX(tile, p->I);
        entries.push_back({name, {x, RoadSurfaceY(tile, x) + 0.5f, GridZ(p->J) + zOffset}, heading});
    };
    // With keep-left traffic the loader adds +2 (Teleport1), −2 (Teleport2), +3 (Teleport3)
    // and −3 (Teleport4) along z.
    const int westLanes = west->Lanes == 4 ? 4 : 2, eastLanes = east->Lanes == 4 ? 4 : 2;
    at(west, kLaneWidth * 0.5f - 2.0f, "Teleport1", 90.0f);
    at(east, -kLaneWidth * 0.5f + 2.0f, "Teleport2", 270.0f);
    at(west, KerbLane(westLanes) - 3.0f, "Teleport3", 90.0f);
    at(east, -KerbLane(eastLanes) + 3.0f, "Teleport4", 270.0f);

    // The rescue point: the main road in the city, a few cells west of the centre.
    const RoadPiece* rescue = nullptr;
    for (int step = 0; step < 12 && !rescue; ++step) {
        const int column = kCityColumn[TileIndex(tile)] - 3 - step;
        for (const RoadCell& c : path) {
            const RoadPiece* p = map.At(c.column, c.row);
            if (c.column == column && p && p->Name == "Straight13" && !IsRailCrossing(tile, c.column, c.row)) rescue = p;
        }
    }
    if (!rescue) rescue = west;
    const float x = GridX(tile, rescue->I);
    crane = {"CraneTeleport", {x, RoadSurfaceY(tile, x) + 0.5f, GridZ(rescue->J) + KerbLane(rescue->Lanes)}, 90.0f};
    return true;
}

TileEdges::TileEdges(int tile, const RoadMap& map, Props& props) : tile_(tile), map_(map), props_(props) {}

bool TileEdges::Build(std::string& error) {
    std::vector<EntryPoint> entries;
    EntryPoint crane;
    if (!PlanEntries(tile_, map_, entries, crane, error)) return false;
    const std::string name = "Terrain " + std::to_string(tile_);
    const float west = TileWestX(tile_), east = TileEastX(tile_);

    // The data object stands at the tile's rescue point; its children keep world places.
    GameObject& data = GameObject::Create(name + " Data");
    data.transform().setPosition(crane.position);
    roots_.push_back(&data);
    Point(data, crane.name, crane.position, crane.heading);
    for (const EntryPoint& e : entries) Point(data, e.name, e.position, e.heading);

    // Camera points along the main road: beside it in the country (18 m off, 6 m up), over
    // its centre line in town where buildings line it; each looks at the road.
    GameObject& folder = GameObject::Create("CinematicFolder", &data.transform());
    folder.transform().setPosition(crane.position);
    const std::vector<RoadCell> path = MainRoadPath(map_, tile_);
    int n = 0;
    for (float share : {0.08f, 0.3f, 0.5f, 0.7f, 0.92f}) {
        if (path.empty()) break;
        const RoadCell& c = path[std::min(path.size() - 1, static_cast<std::size_t>(share * static_cast<float>(path.size())))];
        const engine::Vec2 centre = CellCentre(tile_, c.column, c.row);
        const float roadY = RoadSurfaceY(tile_, centre.x);
        const bool town = InCityColumns(tile_, c.column);
        const float side = (n % 2 == 0) ? 1.0f : -1.0f;
        const bool alongX = c.exit == 1 || c.exit == 3;
        const engine::Vec2 off = town ? engine::Vec2{-20.0f, 0} : (alongX ? engine::Vec2{0, side * 18.0f} : engine::Vec2{side * 18.0f, 0});
        const Vec3 pos{centre.x + off.x, roadY + (town ? 9.0f : 6.0f), centre.y + off.y};
        GameObject& p = GameObject::Create("Cinematic " + std::to_string(++n), &folder.transform());
        p.setTag("Cinematic");
        p.transform().setPosition(pos);
        p.transform().LookAt(Vec3{centre.x, roadY + 1.0f, centre.y});
    }

    // The sensor manager, placed so that its barrier's local place is on the main road.
    const bool last = tile_ == kTiles;
    const Vec3 blocker = last ? kEastBlockerLocal : kWestBlockerLocal;
    const float blockerX = west + (last ? kEastBlockerX : kWestBlockerX);
    GameObject& manager = GameObject::Create("SensorManager");
    manager.transform().setPosition({blockerX - blocker.x, RoadSurfaceY(tile_, blockerX) - blocker.y, MainRoadZ() - blocker.z});
    roots_.push_back(&manager);
    const auto sensor = [&](const char* sensorName, float x, bool active) {
        GameObject& s = GameObject::Create(sensorName, &manager.transform());
        s.setTag("Sensor");
        s.transform().setPosition({x, RoadSurfaceY(tile_, x) + kSensorHeight * 0.5f, MainRoadZ()});
        auto& box = s.AddComponent<engine::BoxCollider>();
        box.setSize({kSensorDepth, kSensorHeight, kSensorWidth});
        box.setIsTrigger(true);
        s.SetActive(active);
    };
    sensor("Sensor Backward", west + kSensorInset, tile_ != 1);
    sensor("Sensor Forward", east - kSensorInset, tile_ != kTiles);
    // The barrier at a closed end is not placed here: the tile's SensorManager puts its
    // Blocker template at the local place above when the tile starts.
    return true;
}

}  // namespace world
