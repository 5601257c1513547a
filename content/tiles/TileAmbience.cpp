#include "content/tiles/TileAmbience.h"

#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/figures/Animals.h"
#include "content/figures/Bicycle.h"
#include "content/figures/Figures.h"
#include "content/tiles/TileGround.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/TilePlan.h"
#include "engine/animation/AnimationController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "trips/WaypointMover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace world {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The pavement's walking line, from the asphalt's edge: a metre in from the kerb.
constexpr float kPavementLine = 1.3f;
constexpr float kPavementY = 0.15f;
// The cyclists' line on the gravel shoulder, from the asphalt's edge.
constexpr float kShoulderLine = 0.9f;

struct Builder {
    Assets& assets;
    int tile;
    const RoadMap& map;
    const TileGround& ground;
    GameObject& root;
    int ways = 0;
    // One list of animation states per look, on an inactive object under "Gerak"; every
    // walker of the look plays it instead of carrying its own copy.
    GameObject* motions = nullptr;
    std::map<std::string, engine::AnimationController*> shared;

    void Share(GameObject& walker, const std::string& key) {
        auto* anim = walker.GetComponent<engine::AnimationController>();
        auto [it, fresh] = shared.try_emplace(key, nullptr);
        if (fresh) {
            if (!motions) {
                // In the middle of the tile, like everything the tile holds.
                motions = &GameObject::Create("Gerak", &root.transform());
                motions->transform().setPosition({TileWestX(tile) + kTileSize * 0.5f, 0, 0});
                motions->SetActive(false);
            }
            GameObject& shelf = GameObject::Create(key, &motions->transform());
            shelf.transform().setLocalPosition({0, 0, 0});
            auto& owner = shelf.AddComponent<engine::AnimationController>();
            owner.states = std::move(anim->states);
            it->second = &owner;
        }
        anim->states.clear();
        anim->statesFrom = it->second;
    }

    std::uint32_t Seed(std::uint32_t a, std::uint32_t b = 0) const { return Hash(static_cast<std::uint32_t>(tile) * 977u + 31u, a, b); }

    // A way of points under the root, and the walker going round it from point `start`.
    void Way(GameObject& walker, const std::vector<Vec3>& points, std::size_t start) {
        GameObject& way = GameObject::Create("Jalan " + std::to_string(++ways), &root.transform());
        auto* mover = walker.GetComponent<WaypointMover>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject& p = GameObject::Create("Titik " + std::to_string(i), &way.transform());
            p.transform().setPosition(points[(start + i) % points.size()]);
            mover->waypoints.push_back({&p.transform(), "", ""});
        }
    }

    void Pedestrians();
    void Cyclists();
    void Animals();
};

// The main road's straight cells along x, in driving order.
std::vector<const RoadPiece*> Straights(const RoadMap& map, int tile) {
    std::vector<const RoadPiece*> out;
    for (const RoadCell& cell : MainRoadPath(map, tile)) {
        const RoadPiece* p = map.At(cell.column, cell.row);
        if (p && p->Name == "Straight13" && !IsRailCrossing(tile, cell.column, cell.row)) out.push_back(p);
    }
    return out;
}

void Builder::Pedestrians() {
    const int city = kCityColumn[TileIndex(tile)];
    const bool terminal = kTileFeatures[TileIndex(tile)].busTerminal;
    // The bus stops' shelters stand on the pavement 8 m along from their cell's centre: on
    // the north side east of it, on the south side west of it (see the stops of the city).
    const auto stopAt = [&](int column, float side) {
        if (side > 0) return column == city + 2 || (terminal && (column == city + 4 || column == city - 1));
        return column == city - 2 || (terminal && (column == city - 4 || column == city + 1));
    };
    const auto& looks = figures::Looks();
    int n = 0;
    for (const RoadPiece* p : Straights(map, tile)) {
        if (!InCityColumns(tile, p->I)) continue;
        const Vec2 c = CellCentre(tile, p->I, p->J);
        const float line = RoadHalfWidth(p->Lanes == 4 ? 4 : 2) + kPavementLine;
        for (float side : {1.0f, -1.0f}) {
            const std::uint32_t s = Seed(static_cast<std::uint32_t>(p->I), side > 0 ? 1u : 2u);
            float west = c.x - 22.0f, east = c.x + 22.0f;
            if (stopAt(p->I, side)) {
                if (side > 0) east = c.x + 1.0f;   // short of the shelter at c.x + 8
                else west = c.x - 1.0f;
            }
            const int count = 1 + static_cast<int>(s % 2);
            for (int k = 0; k < count; ++k) {
                const std::uint32_t h = Hash(s, static_cast<std::uint32_t>(k), 3);
                const figures::FigureLook& look = looks[h % looks.size()];
                // Each on a line of its own across the pavement, so two never meet head on.
                const float across = side * (line + (k == 0 ? 0.0f : 0.9f));
                const float pace = RandomRange(1.05f, 1.45f, h, 4);
                GameObject& walker = figures::BuildPedestrian(assets, look, figures::MakeMeshes(assets, look),
                                                              "Pejalan " + std::to_string(++n), &root.transform(), pace);
                Share(walker, "Pejalan " + look.name);
                const float a = west + (east - west) * RandomRange(0.0f, 0.3f, h, 5);
                const float b = east - (east - west) * RandomRange(0.0f, 0.3f, h, 6);
                const Vec3 pa{a, RoadSurfaceY(tile, a) + kPavementY, c.y + across};
                const Vec3 pb{b, RoadSurfaceY(tile, b) + kPavementY, c.y + across};
                const float t = Random01(h, 7);
                walker.transform().setPosition(pa + (pb - pa) * t);
                // Half of them set off east, half west.
                const bool eastward = (h >> 8 & 1u) != 0;
                walker.transform().setRotation(engine::Euler(0, eastward ? 90.0f : -90.0f, 0));
                Way(walker, {pa, pb}, eastward ? 1 : 0);
            }
        }
    }
}

void Builder::Cyclists() {
    // Stretches of straight country road at least 200 m long, a cyclist or two on each,
    // riding to and fro along the left shoulder of its way.
    const auto& looks = figures::Looks();
    std::vector<std::vector<const RoadPiece*>> runs;
    for (const RoadPiece* p : Straights(map, tile)) {
        if (InCityColumns(tile, p->I)) {
            runs.emplace_back();
            continue;
        }
        if (runs.empty() || (!runs.back().empty() && runs.back().back()->I + 1 != p->I)) runs.emplace_back();
        runs.back().push_back(p);
    }
    int n = 0;
    for (const auto& run : runs) {
        for (std::size_t from = 0; from + 4 <= run.size() && n < 8; from += 8) {
            const std::size_t to = std::min(run.size(), from + 6) - 1;
            const RoadPiece& first = *run[from];
            const Vec2 c0 = CellCentre(tile, first.I, first.J), c1 = CellCentre(tile, run[to]->I, run[to]->J);
            const std::uint32_t h = Seed(static_cast<std::uint32_t>(first.I), 20);
            // Keep-left traffic: the north shoulder is an eastbound rider's left.
            const float side = (h & 1u) != 0 ? 1.0f : -1.0f;
            const float z = c0.y + side * (RoadHalfWidth(first.Lanes == 4 ? 4 : 2) + kShoulderLine);
            const float x0 = c0.x - 20.0f, x1 = c1.x + 20.0f;
            const Vec3 a{x0, RoadSurfaceY(tile, x0), z}, b{x1, RoadSurfaceY(tile, x1), z};
            const figures::FigureLook& look = looks[(h >> 4) % looks.size()];
            if (look.longSkirt) continue;   // no one rides in an ankle-length skirt here
            GameObject& cyclist = figures::BuildCyclist(assets, look, "Pesepeda " + std::to_string(++n), &root.transform());
            Share(cyclist, "Pesepeda " + look.name);
            const float t = Random01(h, 2);
            cyclist.transform().setPosition(a + (b - a) * t);
            const bool eastward = side > 0;
            cyclist.transform().setRotation(engine::Euler(0, eastward ? 90.0f : -90.0f, 0));
            Way(cyclist, {a, b}, eastward ? 1 : 0);
        }
    }
}

void Builder::Animals() {
    if (!kTileFeatures[TileIndex(tile)].riceFields) return;
    // The rice fields are the terraces the tile's dressing flattened beside the main road:
    // the same cells and sizes, each found again by its level ground.
    const auto& looks = figures::AnimalLooks();
    std::vector<const figures::AnimalLook*> cows, goats;
    for (const figures::AnimalLook& l : looks) (l.kind == figures::AnimalKind::Sapi ? cows : goats).push_back(&l);
    int fields = 0, n = 0;
    for (const RoadCell& cell : MainRoadPath(map, tile)) {
        if (fields >= 18) break;
        if (InCityColumns(tile, cell.column) || std::abs(cell.column - kCityColumn[TileIndex(tile)]) <= kCityHalfWidth + 2) continue;
        if (Hash(static_cast<std::uint32_t>(tile), static_cast<std::uint32_t>(cell.column), 11) % 3 != 0) continue;
        const Vec2 c = CellCentre(tile, cell.column, cell.row);
        for (int side : {1, -1}) {
            const auto col = static_cast<std::uint32_t>(cell.column), sd = static_cast<std::uint32_t>(side + 5);
            const float w = RandomRange(36, 54, col, sd, 12);
            const float d = RandomRange(26, 40, col, sd, 13);
            const float gap = RandomRange(14, 40, col, sd, 14);
            const float zNear = c.y + static_cast<float>(side) * (gap + 8.0f);
            const Rect r = side > 0 ? Rect{c.x - w * 0.5f, zNear, c.x + w * 0.5f, zNear + d} : Rect{c.x - w * 0.5f, zNear - d, c.x + w * 0.5f, zNear};
            if (r.Overlaps(ground.cityRect())) continue;
            const float y = ground.Height((r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f);
            bool level = true;
            for (float fx : {0.1f, 0.5f, 0.9f}) {
                for (float fz : {0.1f, 0.5f, 0.9f}) {
                    level = level && std::abs(ground.Height(r.x0 + (r.x1 - r.x0) * fx, r.z0 + (r.z1 - r.z0) * fz) - y) < 0.05f;
                }
            }
            if (!level) continue;
            ++fields;
            const std::uint32_t h = Seed(col, static_cast<std::uint32_t>(side + 40));
            // Between the road and the field: a cow, and goats with now and then another cow,
            // grazing.
            const float nearEdge = side > 0 ? r.z0 : r.z1;
            const int grazers = 2 + static_cast<int>(h % 3);
            for (int k = 0; k < grazers; ++k) {
                const std::uint32_t g = Hash(h, static_cast<std::uint32_t>(k), 50);
                const bool cow = k == 0 || (g & 3u) == 0;
                const figures::AnimalLook& look = cow ? *cows[g % cows.size()] : *goats[g % goats.size()];
                const float x = RandomRange(r.x0 + 3, r.x1 - 3, g, 1);
                const float z = nearEdge - static_cast<float>(side) * RandomRange(2.5f, std::max(3.0f, gap * 0.5f), g, 2);
                if (ground.OnRoad(x, z) || ground.RoadDistance(x, z) < 4.0f) continue;
                GameObject& animal = figures::BuildGrazer(assets, look, (cow ? "Sapi " : "Kambing ") + std::to_string(++n), &root.transform());
                Share(animal, "Ternak " + look.name);
                animal.transform().setPosition({x, ground.Height(x, z), z});
                animal.transform().setRotation(engine::Euler(0, Random01(g, 3) * 360.0f, 0));
            }
            // Now and then a cow led along the field's bund by the road, to and fro.
            if (h % 3 == 0) {
                const figures::AnimalLook& look = *cows[(h >> 3) % cows.size()];
                const float z = nearEdge + static_cast<float>(side) * 0.3f;
                const Vec3 a{r.x0 + 2.0f, y, z}, b{r.x1 - 2.0f, y, z};
                GameObject& cow = figures::BuildWalkingCow(assets, look, "Sapi " + std::to_string(++n), &root.transform(), 0.7f);
                Share(cow, "Ternak " + look.name);
                cow.transform().setPosition(a + (b - a) * Random01(h, 9));
                cow.transform().setRotation(engine::Euler(0, 90, 0));
                Way(cow, {a, b}, 1);
            }
        }
    }
}

}  // namespace

GameObject& BuildAmbience(Assets& assets, int tile, const RoadMap& map, const TileGround& ground) {
    GameObject& root = GameObject::Create("Ambience");
    Builder b{assets, tile, map, ground, root, 0, nullptr, {}};
    b.Pedestrians();
    b.Cyclists();
    b.Animals();
    return root;
}

}  // namespace world
