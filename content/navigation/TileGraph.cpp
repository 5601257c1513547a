/*
 * Turns one tile's road map into a navigation graph, and can build that graph in a scratch scene
 * to print it. Geometry tests say whether a point or a whole link lies on asphalt; planning
 * functions choose the interchange and the route markers as plain positions. The graph builder
 * puts those plans into the scene as temporary objects, runs the generator's steps over them in a
 * fixed order with the asphalt test as its link filter, then removes them and keeps the "GPS"
 * object. The tile's data object with its teleport record must exist before the graph is built.
 */
#include "content/navigation/TileGraph.h"

#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/props/Props.h"
#include "content/tiles/Streaming.h"
#include "content/tiles/TileEdges.h"
#include "content/tiles/TileLayout.h"
#include "content/traffic/TrafficRoutes.h"
#include "core/TeleportData.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/Cinema.h"
#include "navigation/GPSGenerator.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayConnection.h"
#include "navigation/GraphwayNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace world {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Centre of a cell to the middle of a side, and also the radius of a turn's centreline, which runs
// from one side's middle to the next.
constexpr float kHalfCell = kCellSize * 0.5f;
constexpr float kPi = 3.14159265358979f;
// Taken from the generator's own constant, so the template stored here and the path the generator
// names cannot drift apart.
constexpr const char* kNodeTemplatePath = GPSGenerator::kNodeTemplate;
// Between two samples of a link tested for asphalt (m): well under the narrowest gap
// between two roads that do not meet.
constexpr float kLinkSampleStep = 1.0f;

// The asphalt of one piece, (lx, lz) from its cell's centre.
bool OnPieceAsphalt(const RoadPiece& p, float lx, float lz) {
    // The arm strips below have no outer end of their own, so this check is what stops a piece's
    // asphalt at its cell. The centimetre of slack keeps a point on a seam from falling between
    // two cells through rounding: 0.005 m past the edge still counts.
    if (std::abs(lx) > kHalfCell + 0.01f || std::abs(lz) > kHalfCell + 0.01f) return false;
    // Bit s stands for side s: 1 is −x, 2 is +z, 3 is +x and 4 is −z. A piece open to sides 1 and
    // 2 has the value 0b110.
    const int sides = PieceSides(p.Name);
    if (IsTurn(p)) {
        int a = 0, b = 0;
        for (int s = 1; s <= 4; ++s) {
            if ((sides >> s) & 1) (a == 0 ? a : b) = s;
        }
        // A turn is a quarter ring about the cell corner between its two arms, so a point is on it
        // when its distance from that corner differs from kHalfCell by no more than half the
        // road's width. Arm a, the lower-numbered side, gives the width for the whole bend.
        const Vec2 corner = (SideDirection(a) + SideDirection(b)) * kHalfCell;
        const float r = std::hypot(lx - corner.x, lz - corner.y);
        return std::abs(r - kHalfCell) <= RoadHalfWidth(ArmLanes(p, a));
    }
    // Each arm is a strip from the centre outward: `along` is the distance toward the side and
    // `across` the distance from the centreline. Every arm is tested with its own lane count, so a
    // piece may have arms of different widths.
    for (int s = 1; s <= 4; ++s) {
        if (!((sides >> s) & 1)) continue;
        const Vec2 d = SideDirection(s);
        const float along = lx * d.x + lz * d.y;
        const float across = std::abs(lx * d.y - lz * d.x);
        if (along >= 0 && across <= RoadHalfWidth(ArmLanes(p, s))) return true;
    }
    if (!IsJunction(p)) return false;
    // The box where the roads cross: as wide along x as the arms to north and south, along z
    // as the arms to west and east; between two neighbouring arms its corner is rounded.
    float hx = 0, hz = 0;
    // The wider of two opposite arms sets the box, so where a wide arm meets a narrow one the
    // crossing is as wide as the wide one.
    for (int s : {2, 4}) {
        if (Joins(p, s)) hx = std::max(hx, RoadHalfWidth(ArmLanes(p, s)));
    }
    for (int s : {1, 3}) {
        if (Joins(p, s)) hz = std::max(hz, RoadHalfWidth(ArmLanes(p, s)));
    }
    const float ax = std::abs(lx), az = std::abs(lz);
    if (ax <= hx && az <= hz) return true;
    // Only the quarter the point lies in matters, and its corner is rounded only if both arms
    // beside it exist. At a three-way junction the closed side therefore gains no asphalt beyond
    // the box.
    const int sideX = lx > 0 ? 3 : 1, sideZ = lz > 0 ? 2 : 4;
    if (!Joins(p, sideX) || !Joins(p, sideZ)) return false;
    const float R = kJunctionCornerRadius;
    if (ax > hx + R || az > hz + R) return false;
    // The kerb is an arc of radius R about (hx + R, hz + R), and the asphalt lies outside that
    // circle. With hx = hz = 5 and R = 4 the centre is (9, 9): (6, 6) is 4.24 away and on the
    // road, (7, 7) is 2.83 away and off it.
    return std::hypot(ax - (hx + R), az - (hz + R)) >= R;
}

// The plan's second coordinate is world z; the height comes from the tile's road surface, which
// here depends on x alone.
Vec3 OnRoad(int tile, Vec2 p) { return {p.x, TileRoadSurfaceY(tile, p.x), p.y}; }

GameObject* ChildNamed(GameObject& parent, const char* name) {
    engine::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

bool OnAsphalt(const RoadMap& map, float x, float z) {
    // Columns count from the tile's west edge toward +x, rows from its +z edge toward −z, hence
    // the opposite signs.
    const int column = static_cast<int>(std::floor((x - TileWestX(map.tile)) / kCellSize));
    const int row = static_cast<int>(std::floor((kTileSize * 0.5f - z) / kCellSize));
    // The neighbours too: a point on a seam belongs to both cells.
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            const RoadPiece* p = map.At(column + dc, row + dr);
            if (!p) continue;
            const Vec2 c = CellCentre(map.tile, p->I, p->J);
            if (OnPieceAsphalt(*p, x - c.x, z - c.y)) return true;
        }
    }
    return false;
}

// Tests points along the straight line in plan, ignoring height, and fails at the first one off
// the asphalt. Both ends are included, so a link starting or ending off the road is refused too.
bool LinkStaysOnRoad(const RoadMap& map, const Vec3& a, const Vec3& b) {
    const Vec2 from{a.x, a.z}, to{b.x, b.z};
    // Rounding up keeps the spacing at or below the sample step: 2.5 m gives 3 steps, so 4 samples
    // about 0.83 m apart. The minimum of 1 avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / kLinkSampleStep)));
    for (int i = 0; i <= steps; ++i) {
        const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        if (!OnAsphalt(map, p.x, p.y)) return false;
    }
    return true;
}

// Returns false, leaving `out` untouched, when the main road has no junction on this tile.
bool PlanInterchange(const RoadMap& map, InterchangePlan& out) {
    const int tile = map.tile;
    const int city = kCityColumn[TileIndex(tile)];
    const RoadPiece* best = nullptr;
    for (const RoadCell& c : MainRoadPath(map, tile)) {
        const RoadPiece* p = map.At(c.column, c.row);
        if (!p || !IsJunction(*p)) continue;
        // The strict comparison keeps the first junction on a tie: with the city at column 10 and
        // junctions at 8 and then 12, the one at 8 stays.
        if (!best || std::abs(p->I - city) < std::abs(best->I - city)) best = p;
    }
    if (!best) return false;
    out = {};
    out.junction = {best->I, best->J};
    const Vec2 centre = CellCentre(tile, best->I, best->J);
    std::int32_t id = 1;
    // The junction's centre is always node 1 and its arms follow from 2, each linked to node 1. A
    // three-way junction uses ids 1 to 4, so on the ferry tile the quays become 5 and 6.
    out.nodes.push_back({id, OnRoad(tile, centre)});
    for (int s = 1; s <= 4; ++s) {
        if (!Joins(*best, s)) continue;
        out.nodes.push_back({++id, OnRoad(tile, centre + SideDirection(s) * kInterchangeArm)});
        out.connections.push_back({1, id});
    }
    if (tile == kFerryTile) {
        // The ferry crossing: from a metre inland of the west harbour's end to the east one's.
        const Vec2 west = CellCentre(tile, kFerryWestColumn, kMainRow) + SideDirection(3) * (kHalfCell - kQuayNodeInset);
        const Vec2 east = CellCentre(tile, kFerryEastColumn, kMainRow) + SideDirection(1) * (kHalfCell - kQuayNodeInset);
        out.nodes.push_back({++id, OnRoad(tile, west)});
        out.nodes.push_back({++id, OnRoad(tile, east)});
        // The quays are joined only to each other in this plan; nothing here ties them to the
        // junction.
        out.connections.push_back({id - 1, id});
    }
    return true;
}

std::vector<Vec3> PlanRouteMarkers(const RoadMap& map) {
    const int tile = map.tile;
    InterchangePlan interchange;
    const bool hasInterchange = PlanInterchange(map, interchange);
    std::vector<Vec3> out;
    std::set<std::pair<long, long>> seen;   // decimetres: a side's middle is shared by two pieces
    const auto add = [&](Vec2 p) {
        // Positions that round to the same decimetre become one marker: x = 12.31 and x = 12.34
        // both give 123.
        const std::pair<long, long> key{std::lround(p.x * 10.0f), std::lround(p.y * 10.0f)};
        if (seen.insert(key).second) out.push_back(OnRoad(tile, p));
    };
    for (const RoadPiece& p : map.pieces) {
        const Vec2 c = CellCentre(tile, p.I, p.J);
        for (int s = 1; s <= 4; ++s) {
            if (Joins(p, s)) add(c + SideDirection(s) * kHalfCell);
        }
        if (IsTurn(p)) {
            int a = 0, b = 0;
            for (int s = 1; s <= 4; ++s) {
                if (Joins(p, s)) (a == 0 ? a : b) = s;
            }
            const Vec2 dIn = SideDirection(a), dOut = SideDirection(b);
            const Vec2 corner = c + (dIn + dOut) * kHalfCell;
            for (float degrees : {30.0f, 60.0f}) {
                const float phi = degrees * kPi / 180.0f;
                // At 0° this formula gives the middle of side a and at 90° the middle of side b,
                // both already added above. The angles 30° and 60° cut the bend into three equal
                // arcs, so straight links between markers stay closer to the curve.
                add(corner - dOut * (kHalfCell * std::cos(phi)) - dIn * (kHalfCell * std::sin(phi)));
            }
        } else if (!(hasInterchange && p.I == interchange.junction.column && p.J == interchange.junction.row)) {
            // The interchange's own junction gets no centre marker because node 1 already stands
            // there; its side middles are still marked. Without an interchange the plan's cell
            // means nothing, so it is not compared.
            add(c);
        }
    }
    return out;
}

GameObject* GraphwayNodeTemplate(Assets& assets) {
    if (engine::Resources::Exists(kNodeTemplatePath)) {
        if (GameObject* t = engine::Resources::LoadTemplate(kNodeTemplatePath)) return t;
    }
    // Out of the way of every ray and sweep (AI cars' obstacle rays, the orbit camera): only
    // the generator's range query, which asks for all layers, finds a node.
    GameObject& root = GameObject::Create("GraphwayNode");
    root.setLayer(engine::Layers::kIgnoreRaycast);
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.setRadius(1.0f);
    sphere.setIsTrigger(true);
    return assets.Template(kNodeTemplatePath, root);
}

// Returns the "GPS" root, or null with `error` set. The record, template and interchange are
// checked before any graph object is created, so those failures leave no half-built graph behind.
GameObject* BuildTileGraph(Assets& assets, const RoadMap& map, std::string& error) {
    const int tile = map.tile;
    const std::string dataName = "Terrain " + std::to_string(tile) + " Data";
    GameObject* data = engine::FindByName(dataName);
    auto* record = data ? data->GetComponent<TeleportData>() : nullptr;
    if (!record) {
        error = "no data object \"" + dataName + "\" with its teleport record for the graph generator";
        return nullptr;
    }
    if (!GraphwayNodeTemplate(assets)) {
        error = "the node template \"" + std::string(kNodeTemplatePath) + "\" was not written";
        return nullptr;
    }
    InterchangePlan plan;
    if (!PlanInterchange(map, plan)) {
        error = "the main road has no junction for the interchange";
        return nullptr;
    }

    GameObject& gps = GameObject::Create("GPS");
    auto& graph = gps.AddComponent<Graphway>();
    auto& generator = gps.AddComponent<GPSGenerator>();
    GameObject::Create("Nodes", &gps.transform());
    GameObject::Create("Connections", &gps.transform());

    // The interchange as an author would place it, ids of its own.
    GameObject& interchange = GameObject::Create("GPS-Interchange");
    GameObject& iNodes = GameObject::Create("Nodes", &interchange.transform());
    GameObject& iLinks = GameObject::Create("Connections", &interchange.transform());
    GameObject* tmpl = engine::Resources::LoadTemplate(kNodeTemplatePath);
    std::map<std::int32_t, Vec3> at;
    for (const auto& [id, position] : plan.nodes) {
        GameObject& node = engine::Instantiate(*tmpl, position, engine::Quat(1, 0, 0, 0), &iNodes.transform());
        node.setName(std::to_string(id));
        node.setTag("Graphway");
        node.AddComponent<GraphwayNode>().SetNodeID(id);
        at[id] = position;
    }
    for (const auto& [a, b] : plan.connections) {
        GameObject& link = GameObject::Create(std::to_string(a) + "->" + std::to_string(b), &iLinks.transform());
        // A link sits midway between its nodes. Both ids must be among the plan's nodes, since
        // looking up an unknown one in `at` would quietly add an entry instead of failing.
        link.transform().setPosition((at[a] + at[b]) * 0.5f);
        link.AddComponent<GraphwayConnection>().SetConnectionData(a, b, GraphwayConnectionTypes::Bidirectional);
    }

    GameObject& markers = GameObject::Create("GPS Markers");
    for (const Vec3& p : PlanRouteMarkers(map)) {
        GameObject& m = GameObject::Create("Marker", &markers.transform());
        m.setTag("GPS");
        m.transform().setPosition(p);
    }

    // A tile being built is in no tile scene yet: the generator is given its record.
    generator.teleportData = record;
    generator.generateGPS();
    generator.copyGPS();
    // The filter is static and holds `map` by reference, so it is set just for the linking step
    // and cleared straight after; left in place, it would outlive the map and apply to other
    // tiles.
    GPSGenerator::linkFilter = [&map](const Vec3& a, const Vec3& b) { return LinkStaysOnRoad(map, a, b); };
    generator.linkGPS();
    GPSGenerator::linkFilter = nullptr;
    generator.generateCinematic();
    generator.generateTeleport();
    generator.listTraffic();

    engine::DestroyNow(&markers);
    engine::DestroyNow(&interchange);
    // The nodes of this pass are the graph's now; a later pass starts its own list.
    graph.nodeListTemp.clear();
    if (!ChildNamed(gps, "Nodes") || graph.nodeList.empty()) {
        engine::DestroyNow(&gps);
        error = "the graph generator made no nodes";
        return nullptr;
    }
    return &gps;
}

bool ReportTileGraph(int tile, const std::filesystem::path& roads, bool print) {
    RoadMap map;
    std::string error;
    // The range test comes first, so a bad tile number never reaches the file reader; `error` is
    // then still empty and the message falls back to "no such tile".
    if (tile < 1 || tile > kTiles || !ReadRoadMap(RoadMapFile(tile, roads), tile, map, error)) {
        std::fprintf(stderr, "lintas-world: %s\n", error.empty() ? "no such tile" : error.c_str());
        return false;
    }
    // Templates go to a scratch folder: this run writes no world.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "lintas-gps-scratch";
    engine::Paths::SetDataDir(scratch);
    Assets assets(scratch / "resources");
    Props props(assets);
    std::vector<GameObject*> roots{&BuildTraffic(PlanTrafficRoutes(map))};
    TileEdges edges(tile, map, props);
    bool ok = edges.Build(error);
    // The roots are collected even if the build failed, so whatever it did create is destroyed on
    // the way out.
    for (GameObject* r : edges.roots()) roots.push_back(r);
    ok = ok && AttachStreaming(assets, edges.roots(), tile);
    // The graph comes last because it looks up the tile's data object by name and gives up if that
    // is absent.
    GameObject* gps = ok ? BuildTileGraph(assets, map, error) : nullptr;
    if (!gps) {
        if (!error.empty()) std::fprintf(stderr, "lintas-world: tile %d: %s\n", tile, error.c_str());
        for (GameObject* r : roots) engine::DestroyNow(r);
        return false;
    }
    roots.push_back(gps);

    GameObject* nodes = ChildNamed(*gps, "Nodes");
    GameObject* links = ChildNamed(*gps, "Connections");
    const auto* generator = gps->GetComponent<GPSGenerator>();
    std::printf("Terrain %d: %d nodes, %d connections, %zu traffic paths, %zu cinematic points\n", tile,
                nodes->transform().childCount(), links->transform().childCount(), generator->Traffic.size(),
                generator->cinema ? generator->cinema->cinematic.size() : std::size_t{0});
    if (print) {
        std::printf("nodes:\n");
        for (engine::Transform* t : nodes->transform().children()) {
            const Vec3 p = t->position();
            std::printf("  %s (%.1f, %.2f, %.1f)\n", t->gameObject().name().c_str(), p.x, p.y, p.z);
        }
        std::printf("connections:\n");
        for (engine::Transform* t : links->transform().children()) std::printf("  %s\n", t->gameObject().name().c_str());
        std::printf("traffic paths:\n");
        for (GameObject* path : generator->Traffic) std::printf("  %s\n", path->name().c_str());
        std::printf("cinematic points:\n");
        if (generator->cinema) {
            for (GameObject* point : generator->cinema->cinematic) std::printf("  %s\n", point->name().c_str());
        }
        const TeleportData* record = generator->teleportData;
        std::printf("teleport record:\n");
        const std::pair<const char*, GameObject*> fields[] = {{"Crane", record->Crane},         {"Teleport1", record->Teleport1},
                                                             {"Teleport2", record->Teleport2}, {"Teleport3", record->Teleport3},
                                                             {"Teleport4", record->Teleport4}, {"Cinematic", record->Cinematic}};
        for (const auto& [field, object] : fields) std::printf("  %s = %s\n", field, object ? object->name().c_str() : "(none)");
    }
    for (GameObject* r : roots) engine::DestroyNow(r);
    std::error_code ec;
    // The error-code overload does not throw on a file system error, and its result is ignored:
    // leftover scratch files do not turn a good report into a failure.
    std::filesystem::remove_all(scratch, ec);
    return true;
}

}  // namespace world
