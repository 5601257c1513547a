#include "content/tiles/TileDecor.h"

#include "ambience/CityManager.h"
#include "ambience/FlagAnimatedMesh.h"
#include "ambience/SignManager.h"
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/common/WorldPlan.h"
#include "content/tiles/TileGround.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/TilePlan.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextPlate.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace world {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
const Color kFlagRed = Color::Bytes(206, 17, 38);
const Color kFlagWhite = Color::Bytes(246, 246, 240);
const Color kSignGreen = Color::Bytes(18, 104, 58);
const Color kPoleGrey = Color::Bytes(176, 178, 182);

// The cloth: 1.8 m × 1.2 m, red over white, fixed to the pole along its left edge (local x 0)
// and rippling out along +x: a wave runs from the pole to the free edge, its swing growing with
// the distance from the pole. One whole period over the frames, so wrapping is seamless.
std::unique_ptr<engine::Mesh> FlagFrame(int frame) {
    constexpr int kAlong = 12, kUp = 4;
    constexpr float kLength = 1.8f, kHeight = 1.2f;
    const float phase = 2.0f * kPi * static_cast<float>(frame) / static_cast<float>(kFlagFrames);
    const auto at = [&](int i, int j) {
        const float u = static_cast<float>(i) / kAlong, v = static_cast<float>(j) / kUp;
        const float swing = 0.22f * u * std::sin(2.0f * kPi * 1.3f * u - phase + 0.4f * v);
        const float droop = 0.12f * u * u;
        return Vec3{u * kLength * (1.0f - 0.04f * std::abs(std::sin(phase))), v * kHeight - droop, swing};
    };
    MeshBuilder b;
    for (int j = 0; j < kUp; ++j) {
        b.color = j >= kUp / 2 ? kFlagRed : kFlagWhite;
        for (int i = 0; i < kAlong; ++i) {
            const Vec3 p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
            b.Quad(p00, p01, p11, p10);   // seen from -z
            b.Quad(p00, p10, p11, p01);   // and from +z
        }
    }
    return b.Finish("Flag-" + std::to_string(frame));
}

struct Kit {
    Assets& assets;
    std::vector<engine::Mesh*> frames;
    engine::Mesh* pole = nullptr;
    engine::Material* lit = nullptr;
    std::vector<Rect> taken;   // collider footprints of the tile, and what is placed here
};

bool Free(const Kit& kit, const Rect& r) {
    return std::none_of(kit.taken.begin(), kit.taken.end(), [&](const Rect& t) { return t.Overlaps(r); });
}

// The footprints of every box collider under the tile's roots, in world x-z.
void CollectFootprints(const std::vector<GameObject*>& roots, std::vector<Rect>& out) {
    for (GameObject* root : roots) {
        for (engine::BoxCollider* box : root->GetComponentsInChildren<engine::BoxCollider>(true)) {
            if (box->isTrigger()) continue;
            const engine::Transform& t = box->transform();
            Rect r{1e9f, 1e9f, -1e9f, -1e9f};
            for (int k = 0; k < 8; ++k) {
                const Vec3 h = box->size() * 0.5f;
                const Vec3 corner = box->center() + Vec3{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z};
                const Vec3 w = t.TransformPoint(corner);
                r = {std::min(r.x0, w.x), std::min(r.z0, w.z), std::max(r.x1, w.x), std::max(r.z1, w.z)};
            }
            out.push_back(r);
        }
    }
}

GameObject& Child(GameObject& parent, const std::string& name, Vec3 local, float heading = 0) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.transform().setLocalPosition(local);
    o.transform().setLocalEulerAngles({0, heading, 0});
    return o;
}

engine::TextPlate& Label(GameObject& parent, const std::string& name, Vec3 local, float heading, float lineHeight,
                         float maxWidth, const std::string& text = {}) {
    auto& plate = Child(parent, name, local, heading).AddComponent<engine::TextPlate>();
    plate.lineHeight = lineHeight;
    plate.maxWidth = maxWidth;
    plate.pixelHeight = 128;
    plate.bold = true;
    plate.text = text;
    return plate;
}

// A flag on an 8 m pole standing at `local` in `parent`, the cloth blowing toward local +x
// at first (each flag turns at random about the pole when it starts).
void Flag(Kit& kit, GameObject& parent, const std::string& name, Vec3 local) {
    GameObject& pole = Child(parent, name, local);
    auto& r = pole.AddComponent<engine::MeshRenderer>();
    r.mesh = kit.pole;
    r.setSharedMaterial(kit.lit);
    GameObject& cloth = Child(pole, "Kain", {0, 6.6f, 0});   // kain: cloth
    GameObject& frames = Child(cloth, "Frames", {});
    for (int i = 0; i < kFlagFrames; ++i) {
        auto& fr = Child(frames, "Frame " + std::to_string(i), {}).AddComponent<engine::MeshRenderer>();
        fr.mesh = kit.frames[static_cast<std::size_t>(i)];
        fr.setSharedMaterial(kit.lit);
    }
    frames.SetActive(false);
    auto& cr = cloth.AddComponent<engine::MeshRenderer>();
    cr.mesh = kit.frames[0];
    cr.setSharedMaterial(kit.lit);
    auto& flag = cloth.AddComponent<FlagAnimatedMesh>();
    flag.meshContainerFBX = &frames.transform();
    flag.playSpeed = 14;
    flag.playSpeedRandom = 4;
    flag.randomRotateY = true;
    flag.randomStartDelay = {0, 0.5f};
}

// A straight east-west piece of the main road within `reach` columns of `column`, searched
// from `column` toward `inward` (+1 or -1).
const RoadCell* StraightNear(const std::vector<RoadCell>& path, const RoadMap& map, int column, int inward, int reach) {
    for (int k = 0; k <= reach; ++k) {
        const int c = column + inward * k;
        for (const RoadCell& cell : path) {
            if (cell.column != c) continue;
            for (const RoadPiece& p : map.pieces) {
                if (p.I == cell.column && p.J == cell.row && Joins(p, 1) && Joins(p, 3) && !IsJunction(p)) return &cell;
            }
        }
    }
    return nullptr;
}

const RoadPiece* PieceAt(const RoadMap& map, int column, int row) {
    for (const RoadPiece& p : map.pieces) {
        if (p.I == column && p.J == row) return &p;
    }
    return nullptr;
}

// City-name sign: two posts, a green board 4.4 m × 1.7 m with its bottom 2.2 m up. The front
// (local -z) greets the traffic coming in: "Selamat Datang di" (welcome to) over the city; the
// back names where the road leads: "Menuju" (toward) over the neighbour's name.
void CitySign(Kit& kit, GameObject& root, int tile, const std::string& name, Vec3 at, float heading, bool west) {
    GameObject& sign = Child(root, name, at, heading);
    MeshBuilder b;
    b.color = kPoleGrey;
    for (float x : {-1.7f, 1.7f}) b.Cylinder({x, -0.5f, 0.12f}, {0, 1, 0}, 0.06f, 4.5f, 8);
    b.color = Color::Bytes(240, 240, 240);
    b.Box({0, 3.05f, 0}, {4.6f, 1.9f, 0.1f});
    b.color = kSignGreen;
    b.Box({0, 3.05f, 0}, {4.4f, 1.7f, 0.14f});
    auto& r = sign.AddComponent<engine::MeshRenderer>();
    r.mesh = kit.assets.Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile) + "/" + name, b.Finish(name));
    r.setSharedMaterial(kit.lit);
    auto& box = sign.AddComponent<engine::BoxCollider>();
    box.setSize({4.6f, 4.5f, 0.3f});
    box.setCenter({0, 1.75f, 0.05f});

    auto& manager = sign.AddComponent<SignManager>();
    constexpr float kFace = 0.08f;
    Label(sign, "Salam", {0, 3.55f, -kFace}, 0, 0.34f, 4.0f, "Selamat Datang di");
    manager.textCurrent = &Label(sign, "Kota", {0, 2.85f, -kFace}, 0, 0.75f, 4.0f);
    // The world's closed ends have no neighbour to name.
    const bool neighbour = west ? tile > 1 : tile < kTiles;
    if (neighbour) {
        Label(sign, "Menuju", {0, 3.55f, kFace}, 180, 0.34f, 4.0f, "Menuju");
        engine::TextPlate& other = Label(sign, west ? "Kota Sebelum" : "Kota Berikut", {0, 2.85f, kFace}, 180, 0.75f, 4.0f);
        (west ? manager.textBefore : manager.textNext) = &other;
    }
}

// The city hall: a white two-storey hall with a red hip roof and a portico on a stone plinth
// reaching down to the lowest ground under it, its front (local +z) to the road; a name board
// (CityManager) and a flag in front.
void CityHall(Kit& kit, GameObject& root, int tile, Vec3 at, float heading, float plinth) {
    GameObject& hall = Child(root, "Balai Kota", at, heading);
    constexpr float kW = 22, kD = 12, kH = 8;
    MeshBuilder b;
    b.color = Color::Bytes(150, 146, 138);
    b.Box({0, 0.6f - plinth * 0.5f, 2}, {kW + 4, plinth + 1.2f, kD + 8});
    b.color = Color::Bytes(244, 242, 234);
    b.Box({0, 1.2f + kH * 0.5f, 0}, {kW, kH, kD});
    b.color = Color::Bytes(120, 150, 176);   // window bands
    for (float y : {3.0f, 6.8f}) b.Box({0, y, kD * 0.5f + 0.02f}, {kW - 3, 1.3f, 0.05f});
    b.color = Color::Bytes(250, 250, 246);
    for (float x : {-3.6f, -1.2f, 1.2f, 3.6f}) b.Cylinder({x, 1.2f, kD * 0.5f + 2.6f}, {0, 1, 0}, 0.3f, 6.0f, 10);
    b.Box({0, 7.5f, kD * 0.5f + 1.6f}, {9.4f, 0.6f, 3.4f});
    b.color = Color::Bytes(170, 60, 40);
    b.HipRoof({0, 1.2f + kH, 0}, kW + 1.0f, kD + 1.0f, 3.2f);
    b.GableRoof({0, 7.8f, kD * 0.5f + 1.6f}, 9.4f, 3.4f, 1.2f);
    auto& r = hall.AddComponent<engine::MeshRenderer>();
    r.mesh = kit.assets.Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile) + "/Balai-Kota", b.Finish("Balai Kota"));
    r.setSharedMaterial(kit.lit);
    auto& box = hall.AddComponent<engine::BoxCollider>();
    box.setSize({kW + 4, kH + 1.2f + plinth, kD + 8});
    box.setCenter({0, (kH + 1.2f - plinth) * 0.5f, 2});

    // The name board on two posts before the steps, read from the road (+z) and from the hall.
    GameObject& board = Child(hall, "Papan Nama", {-6.5f, 1.2f, kD * 0.5f + 5.0f});
    MeshBuilder nb;
    nb.color = kPoleGrey;
    for (float x : {-1.5f, 1.5f}) nb.Cylinder({x, 0, 0}, {0, 1, 0}, 0.05f, 1.4f, 8);
    nb.color = Color::Bytes(24, 40, 90);
    nb.Box({0, 1.55f, 0}, {3.6f, 1.1f, 0.12f});
    auto& br = board.AddComponent<engine::MeshRenderer>();
    br.mesh = kit.assets.Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile) + "/Papan-Nama", nb.Finish("Papan Nama"));
    br.setSharedMaterial(kit.lit);
    auto& city = board.AddComponent<CityManager>();
    for (float side : {1.0f, -1.0f}) {
        const float heading2 = side > 0 ? 180.0f : 0.0f;
        Label(board, side > 0 ? "Judul Depan" : "Judul Belakang", {0, 1.85f, side * 0.07f}, heading2, 0.28f, 3.3f, "BALAI KOTA");
        engine::TextPlate& name = Label(board, side > 0 ? "Kota Depan" : "Kota Belakang", {0, 1.4f, side * 0.07f}, heading2, 0.45f, 3.3f);
        (side > 0 ? city.textMeshPro1 : city.textMeshPro2) = &name;
    }
    Flag(kit, hall, "Bendera Balai Kota", {6.5f, 1.2f, kD * 0.5f + 5.0f});
}

}  // namespace

void BuildDecorations(Assets& assets, int tile, const RoadMap& map, const TileGround& ground, std::vector<GameObject*>& roots) {
    Kit kit{assets, {}, nullptr, assets.VertexLit(), {}};
    for (int i = 0; i < kFlagFrames; ++i) kit.frames.push_back(assets.Mesh("Meshes/Props/Flag/Frame-" + std::to_string(i), FlagFrame(i)));
    {
        MeshBuilder b;
        b.color = kPoleGrey;
        b.Cylinder({0, -0.4f, 0}, {0, 1, 0}, 0.06f, 8.4f, 8);
        b.Sphere({0, 8.05f, 0}, 0.1f, 8, 4);
        b.color = Color::Bytes(120, 120, 120);
        b.Box({0, 0.1f, 0}, {0.5f, 0.2f, 0.5f});
        kit.pole = assets.Mesh("Meshes/Props/Flag/Pole", b.Finish("Pole"));
    }
    CollectFootprints(roots, kit.taken);
    GameObject& root = GameObject::Create("Hiasan");

    // Flags at the petrol stations and the harbours, where the builder left them standing.
    for (GameObject* r : roots) {
        if (r->name() != "Places") continue;
        for (engine::Transform* site : r->transform().children()) {
            const std::string& name = site->gameObject().name();
            if (name.rfind("POM ", 0) == 0) {
                // The forecourt's front corner by the road, beside the price pylon's side.
                Flag(kit, site->gameObject(), "Bendera " + name, {-14.0f, 0, 18.5f});
            } else if (name.rfind("Pelabuhan", 0) == 0) {
                Flag(kit, site->gameObject(), "Bendera " + name, {14.0f, 0, 3.0f});
                Flag(kit, site->gameObject(), "Bendera " + name + " 2", {18.0f, 0, 3.0f});
            }
        }
    }

    const std::vector<RoadCell> path = MainRoadPath(map, tile);
    // The signs, on the kerb of the traffic they greet, set back past the road's outer edge;
    // the closed ends' signs stand inside their barriers.
    const auto placeSign = [&](bool west) {
        const int start = west ? (tile == 1 ? 5 : 2) : (tile == kTiles ? 44 : kGridCells - 3);
        const RoadCell* cell = StraightNear(path, map, start, west ? 1 : -1, 4);
        if (!cell) return;
        const RoadPiece* p = PieceAt(map, cell->column, cell->row);
        const Vec2 c = CellCentre(tile, cell->column, cell->row);
        const float side = west ? 1.0f : -1.0f;   // eastbound traffic keeps to the north (+z)
        const float z = c.y + side * (ArmOuterHalfWidth(tile, *p, 3) + 2.5f);
        const Rect lot{c.x - 2.5f, z - 1.0f, c.x + 2.5f, z + 1.0f};
        if (!Free(kit, lot)) return;
        kit.taken.push_back(lot);
        CitySign(kit, root, tile, west ? "Papan Kota Barat" : "Papan Kota Timur", {c.x, ground.Height(c.x, z), z},
                 west ? 90.0f : 270.0f, west);
    };
    placeSign(true);
    placeSign(false);

    // The city hall: the first free lot beside the main road just outside the city, trying
    // the south side (the north has the yards and the station) on either end, then further out.
    const int city = kCityColumn[TileIndex(tile)];
    bool hall = false;
    for (int out = kCityHalfWidth + 2; out <= kCityHalfWidth + 8 && !hall; ++out) {
        for (int dir : {-1, 1}) {
            const RoadCell* cell = StraightNear(path, map, city + dir * out, 0, 0);
            if (!cell || hall) continue;
            const RoadPiece* p = PieceAt(map, cell->column, cell->row);
            const Vec2 c = CellCentre(tile, cell->column, cell->row);
            const float front = c.y - ArmOuterHalfWidth(tile, *p, 3) - 6.0f;   // plinth's front edge
            const Rect lot{c.x - 14.0f, front - 22.0f, c.x + 14.0f, front};
            if (!Free(kit, lot)) continue;
            bool road = false;
            float lo = 1e9f, hi = -1e9f;
            for (float x = lot.x0; x <= lot.x1; x += 7.0f) {
                for (float z = lot.z0; z <= lot.z1; z += 5.5f) {
                    lo = std::min(lo, ground.Height(x, z));
                    hi = std::max(hi, ground.Height(x, z));
                    for (const RoadPiece& q : map.pieces) road = road || OnPiece(tile, q, x, z, 2.0f);
                }
            }
            if (road || hi - lo > 4.0f || lo < kSeaLevel + 0.5f) continue;
            kit.taken.push_back(lot);
            // The plinth's top stands 0.3 m over the highest ground; the hall's origin is at
            // the plinth's top less its 1.2 m, so the walls start on it.
            const float top = hi + 0.3f;
            CityHall(kit, root, tile, {c.x, top - 1.2f, front - 10.0f - 2.0f}, 0.0f, top - 1.2f - lo + 0.5f);
            hall = true;
        }
    }
    roots.push_back(&root);
}

}  // namespace world
