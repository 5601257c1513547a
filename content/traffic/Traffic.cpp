// The traffic car templates, the waiting-passenger groups and the finish marker.
//
// The passenger groups and the finish marker are placed at a city's spawn point: their
// origin is the spawn point on the kerb-side lane, 0.5 m above the road, +z the driving
// direction. The city roads (content/roads) put the asphalt edge 2.25 m from the kerb-side
// lane's centre, then a 0.3 m kerb and a 3 m pavement 0.15 m above the road.
#include "content/traffic/Traffic.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/figures/Figures.h"
#include "content/traffic/TrafficCars.h"
#include "engine/app/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using engine::Color;
using engine::Vec3;

namespace world {

namespace {

// Spawn-point frame: the road surface lies 0.5 m below the origin, the pavement 0.15 m above it.
constexpr float kRoadY = -0.5f;
constexpr float kPavementY = kRoadY + 0.15f;
// The kerb-side asphalt edge, and the far edge of a four-lane road (whose kerb-side lane is
// the outer one, 1.5 lanes from the centre line), across the lane (m).
constexpr float kNearEdge = -2.25f;
constexpr float kFarEdgeFourLanes = 12.75f;

engine::GameObject& Mesh(const std::string& name, engine::Transform& parent, engine::Mesh* mesh, engine::Material* material) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(material);
    return o;
}

// A trigger zone the AI drivers' obstacle rays do not see (they skip "Ignore Raycast"):
// a car must never stop for a passenger stop or take the finish for an obstacle.
engine::GameObject& Zone(const std::string& name, const char* tag, engine::Transform& parent, Vec3 centre, Vec3 size) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent);
    o.setTag(tag);
    o.setLayer(engine::Layers::kIgnoreRaycast);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    box.setCenter(centre);
    box.setSize(size);
    return o;
}

bool WriteCars(Assets& assets) {
    for (const auto* set : {&traffic::FastCars(), &traffic::SlowCars()}) {
        for (const traffic::CarModel& model : *set) {
            engine::GameObject& car = traffic::BuildCar(assets, model);
            if (!assets.Template(model.path, car)) {
                engine::Log::Error("traffic: cannot write the car template '{}'", model.path);
                return false;
            }
        }
    }
    return true;
}

// Where the waiting passengers stand, kerb side at x < 0 (mirrored for the right-hand
// kerb): on the pavement 1–2 m beyond the kerb, spread along it, facing the road.
struct Place {
    float x, z, heading;   // m, m, degrees away from facing the road
};
constexpr std::array<Place, 5> kPlaces{{{-3.3f, -2.6f, 8}, {-3.9f, -1.2f, -15}, {-3.2f, 0.3f, 4}, {-4.1f, 1.5f, 25}, {-3.4f, 2.9f, -6}}};

// A stop sign on its post at the back of the pavement.
void StopSign(MeshBuilder& b, float x) {
    b.color = Color::Bytes(150, 154, 160);
    b.Cylinder({x, kPavementY, -4.2f}, {0, 1, 0}, 0.04f, 2.6f, 8);
    b.color = Color::Bytes(20, 90, 170);
    b.Box({x, kPavementY + 2.35f, -4.2f}, {0.5f, 0.5f, 0.03f});
    b.color = Color::White();
    b.Box({x, kPavementY + 2.35f, -4.19f + 0.006f}, {0.04f, 0.34f, 0.02f});
    b.Box({x, kPavementY + 2.5f, -4.19f + 0.006f}, {0.26f, 0.04f, 0.02f});
    b.Box({x, kPavementY + 2.35f, -4.21f - 0.006f}, {0.04f, 0.34f, 0.02f});
    b.Box({x, kPavementY + 2.5f, -4.21f - 0.006f}, {0.26f, 0.04f, 0.02f});
}

// A waiting group as the passenger detector reads a stop: child 0 the trigger "Tanda"
// tagged "Penumpang" over the lane, child 1 the group "Penumpang" whose children are the
// passengers (seat numbers 1, 2, … in child order), child 2 the stop sign.
bool WritePassengers(Assets& assets, const std::string& path, float kerbSide, std::uint32_t seed) {
    const std::string name = path.substr(path.find('/') + 1);
    engine::GameObject& root = engine::GameObject::Create(name);
    // Long enough for a 12 m coach whose spawn point is its middle.
    Zone("Tanda", "Penumpang", root.transform(), {0, 1.0f, 0}, {3.5f, 3.0f, 14.0f});
    std::vector<figures::FigurePlace> places;
    // Facing the road: +x on the left kerb, −x on the right one.
    for (const Place& p : kPlaces) places.push_back({{kerbSide * -p.x, kPavementY, p.z}, kerbSide < 0 ? 90 + p.heading : -90 - p.heading});
    figures::WaitingGroup(assets, root.transform(), places, seed);
    MeshBuilder sign;
    StopSign(sign, kerbSide * 4.9f);
    engine::Mesh* signMesh = assets.Mesh("Meshes/Passengers/" + name + "-Sign", sign.Finish(name + "-Sign"));
    Mesh("Rambu", root.transform(), signMesh, assets.VertexLit());
    return assets.Template(path, root) != nullptr;
}

// 5 × 7 letters, rows top to bottom, bit 4 the leftmost column.
constexpr std::array<std::array<std::uint8_t, 7>, 4> kGlyphs{{
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},   // F
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},   // I
    {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},   // N
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},   // S
}};
constexpr std::array<int, 6> kFinishWord{0, 1, 2, 1, 3, 4};   // F I N I S H (4: H below)
constexpr std::array<std::uint8_t, 7> kGlyphH{0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};

// The banner's face toward `facing` (−1: toward traffic arriving along +z), the word reading
// left to right for a driver looking at it, checks above and below.
void BannerFace(MeshBuilder& b, float x0, float x1, float y0, float y1, float z, float facing) {
    const float width = x1 - x0, height = y1 - y0;
    const float cx = (x0 + x1) * 0.5f;
    // For a driver facing +z (the −z face) the left is −x; from the other side it is +x.
    const float across = facing < 0 ? 1.0f : -1.0f;
    const float proud = facing * 0.03f;
    b.color = Color::White();
    b.Box({cx, (y0 + y1) * 0.5f, z + proud * 0.5f}, {width, height, 0.03f});
    const float check = height * 0.11f;
    const int columns = static_cast<int>(width / check);
    const float step = width / static_cast<float>(columns);
    b.color = Color::Bytes(16, 16, 18);
    for (int row = 0; row < 2; ++row) {
        for (int k = row; k < columns; k += 2) {
            const float x = x0 + (static_cast<float>(k) + 0.5f) * step;
            const float dy = (static_cast<float>(row) + 0.5f) * check;
            b.Box({x, y1 - dy, z + proud * 1.1f}, {step, check, 0.01f});
            b.Box({x, y0 + dy, z + proud * 1.1f}, {step, check, 0.01f});
        }
    }
    const float pixel = (height - 4 * check) * 0.8f / 7.0f;
    const float wordWidth = pixel * (6 * 6 - 1);
    b.color = Color::Bytes(200, 24, 28);
    for (std::size_t letter = 0; letter < kFinishWord.size(); ++letter) {
        const auto& glyph = kFinishWord[letter] == 4 ? kGlyphH : kGlyphs[static_cast<std::size_t>(kFinishWord[letter])];
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (!(glyph[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
                const float u = static_cast<float>(letter) * 6 * pixel + (static_cast<float>(col) + 0.5f) * pixel - wordWidth * 0.5f;
                const float y = (y0 + y1) * 0.5f + (3.0f - static_cast<float>(row)) * pixel;
                b.Box({cx + across * u, y, z + proud * 1.1f}, {pixel * 1.02f, pixel * 1.02f, 0.01f});
            }
        }
    }
}

// The finish: a cantilever gantry from the kerb-side pavement with a checked "FINISH"
// banner over the lanes, and a trigger tagged "Finish" across the whole road (four lanes and
// both directions), so the vehicle drives into it whichever way and lane it arrives.
bool WriteFinish(Assets& assets) {
    engine::GameObject& root = engine::GameObject::Create("Finish");
    Zone("FinishZone", "Finish", root.transform(), {(kNearEdge + kFarEdgeFourLanes) * 0.5f, kRoadY + 2.5f, 0},
         {kFarEdgeFourLanes - kNearEdge + 0.5f, 5.0f, 3.0f});

    const float poleX = -4.2f, armY = kRoadY + 6.6f, reach = 9.2f;
    MeshBuilder b;
    // Footing, pole and the truss arm (two chords with diagonals).
    b.color = Color::Bytes(150, 150, 146);
    b.Box({poleX, kPavementY + 0.15f, 0}, {0.9f, 0.3f, 0.9f});
    b.color = Color::Bytes(200, 30, 34);
    b.Cylinder({poleX, kPavementY + 0.3f, 0}, {0, 1, 0}, 0.17f, armY - kPavementY + 0.2f, 12);
    b.color = Color::Bytes(210, 212, 216);
    for (float y : {armY, armY - 0.6f}) b.Box({(poleX + reach) * 0.5f, y, 0}, {reach - poleX, 0.12f, 0.12f});
    for (float x = poleX + 0.2f; x + 0.6f <= reach; x += 0.6f) b.Beam({x, armY - 0.6f, 0}, {x + 0.6f, armY, 0}, 0.05f, 0.05f);
    b.Beam({poleX, armY - 1.6f, 0}, {poleX + 1.4f, armY - 0.6f, 0}, 0.1f, 0.1f);   // the brace under the arm
    // The banner hangs on two straps under the arm, 4.3 m clear of the road.
    const float bx0 = -1.9f, bx1 = 8.8f, by1 = armY - 0.75f, by0 = by1 - 1.55f;
    b.color = Color::Bytes(60, 60, 64);
    for (float x : {bx0 + 0.4f, bx1 - 0.4f}) b.Box({x, (by1 + armY - 0.6f) * 0.5f, 0}, {0.05f, armY - 0.6f - by1, 0.05f});
    BannerFace(b, bx0, bx1, by0, by1, -0.02f, -1);
    BannerFace(b, bx0, bx1, by0, by1, 0.02f, 1);
    // Chequered flags at both ends of the arm.
    for (float x : {poleX, reach - 0.1f}) {
        b.color = Color::Bytes(60, 60, 64);
        b.Cylinder({x, armY, 0}, {0, 1, 0}, 0.03f, 1.4f, 6);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                b.color = (i + j) % 2 ? Color::White() : Color::Bytes(16, 16, 18);
                b.Box({x + 0.12f + 0.2f * static_cast<float>(i), armY + 1.28f - 0.18f * static_cast<float>(j), 0}, {0.2f, 0.18f, 0.02f});
            }
        }
    }
    engine::Mesh* mesh = assets.Mesh("Meshes/Markers/Finish", b.Finish("Finish"));
    engine::GameObject& gantry = Mesh("Gapura", root.transform(), mesh, assets.VertexLit());
    // The pole is solid: a vehicle on the pavement stops against it.
    auto& pole = gantry.AddComponent<engine::BoxCollider>();
    pole.setCenter({poleX, (kPavementY + armY) * 0.5f, 0});
    pole.setSize({0.4f, armY - kPavementY, 0.4f});
    return assets.Template("Markers/Finish", root) != nullptr;
}

}  // namespace

bool WriteTraffic(Assets& assets) {
    if (!WriteCars(assets)) return false;
    if (!WritePassengers(assets, "Passengers/PenumpangKiri", -1.0f, 1)) return false;
    if (!WritePassengers(assets, "Passengers/PenumpangKanan", 1.0f, 4)) return false;
    if (!WriteFinish(assets)) return false;
    return assets.ok();
}

}  // namespace world
