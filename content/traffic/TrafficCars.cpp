// The traffic car models. Every model is drawn from a few pieces in its body frame (see
// TrafficCars.h): a lower body extruded from a side outline, a glasshouse above the belt
// line, pillars and roof, bumpers, lamps, grille, door seams and handles, mirrors, plates,
// dark wheel arches, and four wheel meshes. Proportions follow the real classes: a car about
// 4.4 m long on 0.31 m tyres, a van 4.3 m, a light truck 7 m on 0.45 m twin-tyred wheels, an
// intercity bus 11.5 m.
#include "content/traffic/TrafficCars.h"

#include "ambience/RandomTextureAI.h"
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WheelCollider.h"
#include "vehicle/CarWheels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace world::traffic {

namespace {

const Color kWhite = Color::White();
const Color kTyre = Color::Bytes(22, 22, 24);
const Color kRim = Color::Bytes(176, 180, 186);
const Color kHub = Color::Bytes(96, 98, 104);
const Color kWell = Color::Bytes(12, 12, 14);
const Color kBumper = Color::Bytes(46, 48, 52);
const Color kGrille = Color::Bytes(24, 25, 28);
const Color kSeam = Color::Bytes(28, 28, 30);
const Color kChrome = Color::Bytes(214, 218, 224);
const Color kGlass = Color::Bytes(44, 58, 72);
const Color kHeadlamp = Color::Bytes(236, 238, 226);
const Color kTailLamp = Color::Bytes(196, 20, 18);
const Color kIndicator = Color::Bytes(238, 140, 20);
const Color kPlate = Color::Bytes(18, 18, 20);
const Color kPlateRim = Color::Bytes(230, 230, 230);
const Color kChassis = Color::Bytes(34, 34, 36);

// Suspension: the wheel collider's travel is 0.05 m (Configure's value). The spring is set
// so the car's weight settles each wheel 0.04 m into it: the target point (half the travel)
// plus 0.015 m of sag. A stiffer spring would bounce on joints; a softer one sits on the bump stop.
constexpr float kTravel = 0.05f;
constexpr float kSag = 0.015f;
constexpr float kRestCompression = 0.04f;
constexpr float kDampingRatio = 0.6f;
constexpr float kGravity = 9.81f;
// Collider radius share of the tyre mesh (CarWheels.Configure).
constexpr float kRadiusShare = 0.92f;

// A triangle whose front faces toward `outward`.
void TriangleFacing(MeshBuilder& b, Vec3 p, Vec3 q, Vec3 r, Vec3 outward) {
    if (glm::dot(glm::cross(q - p, r - p), outward) < 0) {
        b.Triangle(p, r, q);
    } else {
        b.Triangle(p, q, r);
    }
}

// A convex side outline (z, y corners in order) extruded across x from x0 to x1.
void Prism(MeshBuilder& b, const std::vector<Vec2>& zy, float x0, float x1) {
    const std::size_t n = zy.size();
    if (n < 3) return;
    Vec2 centre{0};
    for (const Vec2& p : zy) centre += p;
    centre /= static_cast<float>(n);
    const auto at = [&](float x, Vec2 p) { return Vec3{x, p.y, p.x}; };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        TriangleFacing(b, at(x0, zy[0]), at(x0, zy[i]), at(x0, zy[i + 1]), {-1, 0, 0});
        TriangleFacing(b, at(x1, zy[0]), at(x1, zy[i]), at(x1, zy[i + 1]), {1, 0, 0});
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = zy[i], q = zy[(i + 1) % n];
        const Vec2 d = q - p;
        if (glm::length(d) < 1e-5f) continue;
        Vec2 normal{d.y, -d.x};
        if (glm::dot(normal, (p + q) * 0.5f - centre) < 0) normal = -normal;
        b.QuadFacing(at(x0, p), at(x1, p), at(x1, q), at(x0, q), {0, normal.y, normal.x});
    }
}

// A licence plate: white rim, black face, facing +z (facing > 0) or −z.
void Plate(MeshBuilder& b, Vec3 centre, float facing) {
    b.color = kPlateRim;
    b.Box(centre, {0.46f, 0.13f, 0.012f});
    b.color = kPlate;
    b.Box(centre + Vec3{0, 0, facing * 0.004f}, {0.43f, 0.1f, 0.012f});
    b.color = kPlateRim;
    for (int k = 0; k < 6; ++k)
        b.Box(centre + Vec3{-0.15f + 0.06f * static_cast<float>(k), 0, facing * 0.0105f}, {0.03f, 0.055f, 0.002f});
}

// Dark arch discs on both body sides round a wheel at (y, z), just proud of the side at hw.
void Arches(MeshBuilder& b, float hw, float y, float z, float radius) {
    b.color = kWell;
    for (float s : {-1.0f, 1.0f}) b.Cylinder({s * (hw + 0.001f), y, z}, {s, 0, 0}, radius, 0.004f, 12);
}

// A tyre and rim, axle along x, centred on the origin (bounds ±radius along y and z, which
// CarWheels.Configure reads the collider radius from). The rim faces `side` (+1 right).
std::unique_ptr<engine::Mesh> WheelMesh(const std::string& name, float radius, float width, bool twin, int side) {
    MeshBuilder b;
    const float s = static_cast<float>(side);
    const float total = twin ? 2 * width + 0.04f : width;
    b.color = kTyre;
    if (twin) {
        b.Cylinder({-total / 2, 0, 0}, {1, 0, 0}, radius, width, 16);
        b.Cylinder({total / 2 - width, 0, 0}, {1, 0, 0}, radius, width, 16);
        b.Cylinder({-0.02f, 0, 0}, {1, 0, 0}, radius * 0.8f, 0.04f, 16);
    } else {
        b.Cylinder({-total / 2, 0, 0}, {1, 0, 0}, radius, total, 16);
    }
    const float face = s * total / 2;
    b.color = kRim;
    b.Cylinder({face, 0, 0}, {s, 0, 0}, radius * 0.64f, 0.012f, 16);
    // Five dark openings between the spokes, and the hub.
    b.color = kHub;
    for (int k = 0; k < 5; ++k) {
        auto turned = b.Transformed(RotateX(72.0f * static_cast<float>(k)));
        b.Box({face + s * 0.013f, radius * 0.4f, 0}, {0.004f, radius * 0.2f, radius * 0.16f});
    }
    b.Cylinder({face, 0, 0}, {s, 0, 0}, radius * 0.2f, 0.025f, 10);
    return b.Finish(name);
}

// Where the axles and wheels go.
struct Layout {
    float hw;          // half width of the body
    float frontZ, rearZ;
    float meshRadius;  // tyre mesh
    float colliderRadius;
    float mountY;      // wheel object height: the top of the suspension travel
    float frontTrack, rearTrack;
};

Layout LayoutOf(const CarModel& c) {
    Layout l;
    l.hw = c.width * 0.5f;
    l.frontZ = c.axleShift + c.wheelbase * 0.5f;
    l.rearZ = c.axleShift - c.wheelbase * 0.5f;
    l.meshRadius = c.tyreRadius;
    l.colliderRadius = c.tyreRadius * kRadiusShare;
    // At rest each wheel sits kRestCompression into its travel, so its centre is
    // (travel − compression) below the mount and its contact one radius lower, at y = 0.
    l.mountY = l.colliderRadius + (kTravel - kRestCompression);
    // The tyres' outer faces stand 1 cm proud of the body side.
    l.frontTrack = c.width - c.tyreWidth + 0.02f;
    const float rearWidth = c.twinRear ? 2 * c.tyreWidth + 0.04f : c.tyreWidth;
    l.rearTrack = c.width - rearWidth + 0.02f;
    return l;
}

// Shared side and end details of the car-shaped bodies.
struct CarShape {
    float clearance, noseY, belt, tailY, roof;
    float wsBottomZ, wsTopZ;     // windscreen: front bottom and top edges (z)
    float rwTopZ, rwBottomZ;     // rear window: top and bottom edges (z)
    std::vector<float> pillars;  // z of the side pillars between the windows, at the belt
    std::vector<float> seams;    // z of the door seams on the lower body
    float tumblehome = 0.1f;     // how far the glass stands in from the body side (m)
};

struct Builders {
    MeshBuilder paint, trim;
};

// The lower body, glasshouse, roof and pillars of a car, van or pickup cab.
void CarBody(Builders& m, const CarModel& c, const CarShape& s, const Layout& l, float glassFromZ = -1e9f) {
    const float L = c.length, hw = l.hw;
    const float front = L * 0.5f, rear = -L * 0.5f;
    MeshBuilder& p = m.paint;
    p.color = kWhite;
    Prism(p,
          {{rear + 0.06f, s.clearance}, {front - 0.1f, s.clearance}, {front, s.clearance + 0.1f}, {front, s.noseY},
           {front - 0.16f, s.noseY + 0.05f}, {s.wsBottomZ + 0.04f, s.belt}, {s.rwBottomZ - 0.04f, s.belt},
           {rear + 0.1f, s.tailY + 0.03f}, {rear, s.tailY}, {rear, s.clearance + 0.08f}},
          -hw, hw);

    // Glasshouse: the glass band, with painted panels behind glassFromZ (a panel van's load
    // bay), the roof and the pillars.
    const float gw = hw - s.tumblehome;
    const float top = s.roof - 0.05f;
    if (glassFromZ > s.rwBottomZ) {
        const float cut = glassFromZ;
        m.trim.color = kGlass;
        Prism(m.trim, {{cut, s.belt}, {s.wsBottomZ, s.belt}, {s.wsTopZ, top}, {cut, top}}, -gw, gw);
        p.color = kWhite;
        Prism(p, {{s.rwBottomZ, s.belt}, {cut, s.belt}, {cut, top}, {s.rwTopZ, top}}, -gw - 0.002f, gw + 0.002f);
        // A small rear window in the back doors.
        m.trim.color = kGlass;
        m.trim.Box({0, (s.belt + top) * 0.5f + 0.12f, s.rwBottomZ - 0.004f}, {2 * gw - 0.5f, (top - s.belt) * 0.45f, 0.01f});
    } else {
        m.trim.color = kGlass;
        Prism(m.trim, {{s.rwBottomZ, s.belt}, {s.wsBottomZ, s.belt}, {s.wsTopZ, top}, {s.rwTopZ, top}}, -gw, gw);
    }
    p.color = kWhite;
    p.Box({0, s.roof - 0.03f, (s.wsTopZ + s.rwTopZ) * 0.5f}, {2 * gw + 0.04f, 0.06f, s.wsTopZ - s.rwTopZ + 0.04f});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (gw + 0.005f);
        p.Beam({x, s.belt, s.wsBottomZ}, {x, top, s.wsTopZ}, 0.05f, 0.09f);
        p.Beam({x, s.belt, s.rwBottomZ}, {x, top, s.rwTopZ}, 0.05f, 0.11f);
        for (float z : s.pillars) p.Beam({x, s.belt, z}, {x, top, z - 0.04f}, 0.05f, 0.09f);
    }

    // Door seams, handles and mirrors.
    MeshBuilder& t = m.trim;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (hw + 0.002f);
        t.color = kSeam;
        for (float z : s.seams) t.Box({x, (s.clearance + 0.06f + s.belt) * 0.5f, z}, {0.006f, s.belt - s.clearance - 0.1f, 0.012f});
        if (!s.seams.empty()) t.Box({x, s.clearance + 0.07f, (s.seams.front() + s.seams.back()) * 0.5f}, {0.006f, 0.012f, s.seams.front() - s.seams.back()});
        t.color = kChrome;
        for (std::size_t k = 0; k + 1 < s.seams.size(); ++k) t.Box({x + side * 0.006f, s.belt - 0.09f, s.seams[k] - 0.14f}, {0.014f, 0.03f, 0.12f});
        // The mirror on its sail, which bridges the step from the glass out to the door skin.
        p.color = kWhite;
        p.Box({side * (hw + 0.07f), s.belt + 0.1f, s.wsBottomZ - 0.1f}, {0.13f, 0.1f, 0.05f});
        p.Box({side * (gw + hw + 0.02f) * 0.5f, s.belt + 0.05f, s.wsBottomZ - 0.1f}, {hw + 0.02f - gw, 0.08f, 0.12f});
        t.color = kGlass;
        t.Box({side * (hw + 0.08f), s.belt + 0.1f, s.wsBottomZ - 0.127f}, {0.1f, 0.075f, 0.004f});
    }

    // Front: grille, headlamps with indicators, bumper, plate. Rear: tail lamps, bumper, plate.
    t.color = kGrille;
    t.Box({0, s.noseY - 0.13f, front + 0.004f}, {c.width * 0.38f, 0.12f, 0.01f});
    for (float side : {-1.0f, 1.0f}) {
        t.color = kHeadlamp;
        t.Box({side * (hw - 0.24f), s.noseY - 0.08f, front + 0.006f}, {0.3f, 0.1f, 0.012f});
        t.color = kIndicator;
        t.Box({side * (hw - 0.05f), s.noseY - 0.08f, front + 0.006f}, {0.08f, 0.1f, 0.012f});
        t.color = kTailLamp;
        t.Box({side * (hw - 0.18f), s.tailY - 0.09f, rear - 0.006f}, {0.3f, 0.12f, 0.012f});
        t.color = kIndicator;
        t.Box({side * (hw - 0.18f), s.tailY - 0.18f, rear - 0.006f}, {0.3f, 0.05f, 0.012f});
    }
    t.color = kBumper;
    t.Box({0, s.clearance + 0.1f, front + 0.03f}, {c.width + 0.02f, 0.2f, 0.08f});
    t.Box({0, s.clearance + 0.1f, rear - 0.03f}, {c.width + 0.02f, 0.2f, 0.08f});
    Plate(t, {0, s.clearance + 0.11f, front + 0.076f}, 1);
    Plate(t, {0, s.clearance + 0.11f, rear - 0.076f}, -1);

    Arches(t, hw, l.mountY, l.frontZ, l.meshRadius + 0.05f);
    Arches(t, hw, l.mountY, l.rearZ, l.meshRadius + 0.05f);
}

// A cab-over truck cab at the front: lower panel, glass band, roof, grille, lamps, bumper.
void TruckCab(Builders& m, const CarModel& c, const Layout& l, float cabLength, float floorY, float glassY, float roofY) {
    const float front = c.length * 0.5f, back = front - cabLength, hw = l.hw;
    MeshBuilder& p = m.paint;
    MeshBuilder& t = m.trim;
    p.color = kWhite;
    Prism(p, {{back, floorY}, {front, floorY}, {front, glassY}, {back, glassY}}, -hw, hw);
    t.color = kGlass;
    Prism(t, {{back + 0.55f, glassY}, {front - 0.02f, glassY}, {front - 0.12f, roofY - 0.08f}, {back + 0.55f, roofY - 0.08f}}, -hw + 0.03f,
          hw - 0.03f);
    p.color = kWhite;
    Prism(p, {{back, glassY}, {back + 0.55f, glassY}, {back + 0.55f, roofY - 0.08f}, {back, roofY - 0.08f}}, -hw, hw);
    p.Box({0, roofY - 0.04f, back + cabLength * 0.5f - 0.05f}, {2 * hw, 0.08f, cabLength - 0.1f});
    for (float side : {-1.0f, 1.0f}) {
        p.Beam({side * (hw - 0.02f), glassY, front - 0.02f}, {side * (hw - 0.02f), roofY - 0.08f, front - 0.12f}, 0.06f, 0.1f);
        // Door seam and handle, mirror on its arm.
        t.color = kSeam;
        t.Box({side * (hw + 0.002f), (floorY + roofY) * 0.5f - 0.1f, back + 0.5f}, {0.006f, roofY - floorY - 0.3f, 0.012f});
        t.color = kChrome;
        t.Box({side * (hw + 0.008f), glassY - 0.1f, back + 0.65f}, {0.014f, 0.04f, 0.14f});
        t.color = kSeam;
        t.Beam({side * hw, glassY + 0.3f, front - 0.2f}, {side * (hw + 0.25f), glassY + 0.35f, front - 0.15f}, 0.03f, 0.03f);
        t.Box({side * (hw + 0.28f), glassY + 0.42f, front - 0.15f}, {0.05f, 0.34f, 0.18f});
        t.color = kHeadlamp;
        t.Box({side * (hw - 0.25f), floorY + 0.25f, front + 0.006f}, {0.32f, 0.16f, 0.012f});
        t.color = kIndicator;
        t.Box({side * (hw - 0.05f), floorY + 0.25f, front + 0.006f}, {0.08f, 0.16f, 0.012f});
    }
    t.color = kGrille;
    t.Box({0, floorY + 0.42f, front + 0.004f}, {c.width * 0.45f, 0.3f, 0.01f});
    t.color = kBumper;
    t.Box({0, floorY - 0.08f, front + 0.04f}, {c.width + 0.02f, 0.22f, 0.1f});
    Plate(t, {0, floorY - 0.08f, front + 0.096f}, 1);
    Arches(t, hw, l.mountY, l.frontZ, l.meshRadius + 0.06f);
}

// Ladder chassis, rear lamps on a cross bar, mudguards over the rear wheels.
void TruckChassis(Builders& m, const CarModel& c, const Layout& l, float fromZ, float toZ, float y) {
    MeshBuilder& t = m.trim;
    t.color = kChassis;
    for (float side : {-1.0f, 1.0f}) t.Box({side * 0.45f, y, (fromZ + toZ) * 0.5f}, {0.16f, 0.24f, toZ - fromZ});
    const float rear = -c.length * 0.5f;
    t.Box({0, y - 0.05f, rear + 0.08f}, {c.width - 0.1f, 0.14f, 0.14f});
    for (float side : {-1.0f, 1.0f}) {
        t.color = kTailLamp;
        t.Box({side * (l.hw - 0.25f), y - 0.05f, rear + 0.005f}, {0.3f, 0.1f, 0.012f});
        t.color = kIndicator;
        t.Box({side * (l.hw - 0.5f), y - 0.05f, rear + 0.005f}, {0.14f, 0.1f, 0.012f});
        // Mudguard and flap over each rear wheel.
        const float x = side * (l.rearTrack * 0.5f);
        const float width = 2 * c.tyreWidth + 0.12f;
        t.color = kChassis;
        t.Box({x, l.mountY + l.meshRadius + 0.06f, l.rearZ}, {width, 0.04f, 2 * l.meshRadius + 0.3f});
        t.Box({x, l.mountY - 0.05f, l.rearZ - l.meshRadius - 0.16f}, {width, l.meshRadius * 1.6f, 0.02f});
        // Side guard bar between the axles, and the fuel tank.
        t.color = Color::Bytes(150, 152, 156);
        t.Box({side * (l.hw - 0.05f), y - 0.1f, (l.frontZ + l.rearZ) * 0.5f}, {0.04f, 0.08f, l.frontZ - l.rearZ - 2 * l.meshRadius - 0.5f});
    }
    t.color = Color::Bytes(120, 122, 126);
    t.Cylinder({-l.hw + 0.15f, y - 0.15f, l.frontZ - l.meshRadius - 0.4f}, {0, 0, -1}, 0.22f, 0.9f, 10);
    Plate(t, {0, y + 0.14f, rear + 0.01f}, -1);
}

void Sedan(Builders& m, const CarModel& c, const Layout& l, bool taxi) {
    CarShape s;
    s.clearance = 0.2f;
    s.noseY = 0.72f;
    s.belt = 0.92f;
    s.tailY = 0.9f;
    s.roof = c.height;
    const float f = c.length * 0.5f;
    s.wsBottomZ = f - 1.45f;
    s.wsTopZ = f - 2.2f;
    s.rwTopZ = -f + 1.85f;
    s.rwBottomZ = -f + 1.05f;
    s.pillars = {s.wsBottomZ - 1.05f};
    s.seams = {s.wsBottomZ + 0.05f, s.wsBottomZ - 1.07f, s.rwBottomZ + 0.15f};
    CarBody(m, c, s, l);
    if (taxi) {
        // Roof sign: a light box with a dark band for the lettering.
        m.trim.color = c.accent;
        m.trim.Box({0, s.roof + 0.09f, (s.wsTopZ + s.rwTopZ) * 0.5f + 0.1f}, {0.55f, 0.16f, 0.24f});
        m.trim.color = kSeam;
        for (float z : {0.121f, -0.121f})
            m.trim.Box({0, s.roof + 0.1f, (s.wsTopZ + s.rwTopZ) * 0.5f + 0.1f + z}, {0.4f, 0.05f, 0.004f});
    }
}

void Hatchback(Builders& m, const CarModel& c, const Layout& l) {
    CarShape s;
    s.clearance = 0.19f;
    s.noseY = 0.72f;
    s.belt = 0.9f;
    s.tailY = 0.86f;
    s.roof = c.height;
    const float f = c.length * 0.5f;
    s.wsBottomZ = f - 1.05f;
    s.wsTopZ = f - 1.85f;
    s.rwTopZ = -f + 0.32f;
    s.rwBottomZ = -f + 0.12f;
    s.pillars = {s.wsBottomZ - 1.0f};
    s.seams = {s.wsBottomZ + 0.05f, s.wsBottomZ - 1.02f, -f + 0.55f};
    CarBody(m, c, s, l);
}

void Mpv(Builders& m, const CarModel& c, const Layout& l) {
    CarShape s;
    s.clearance = 0.22f;
    s.noseY = 0.78f;
    s.belt = 0.98f;
    s.tailY = 0.95f;
    s.roof = c.height;
    const float f = c.length * 0.5f;
    s.wsBottomZ = f - 1.15f;
    s.wsTopZ = f - 1.9f;
    s.rwTopZ = -f + 0.2f;
    s.rwBottomZ = -f + 0.08f;
    s.pillars = {s.wsBottomZ - 1.0f, s.wsBottomZ - 2.0f};
    s.seams = {s.wsBottomZ + 0.05f, s.wsBottomZ - 1.02f, s.wsBottomZ - 2.0f};
    CarBody(m, c, s, l);
    // Roof rails.
    m.trim.color = kSeam;
    for (float side : {-0.55f, 0.55f}) m.trim.Box({side, s.roof + 0.03f, (s.wsTopZ + s.rwTopZ) * 0.5f}, {0.04f, 0.04f, s.wsTopZ - s.rwTopZ - 0.3f});
}

void Van(Builders& m, const CarModel& c, const Layout& l) {
    CarShape s;
    s.clearance = 0.22f;
    s.noseY = 0.82f;
    s.belt = 1.0f;
    s.tailY = 0.98f;
    s.roof = c.height;
    const float f = c.length * 0.5f;
    s.wsBottomZ = f - 0.5f;
    s.wsTopZ = f - 1.05f;
    s.rwTopZ = -f + 0.05f;
    s.rwBottomZ = -f + 0.03f;
    s.pillars = {};
    s.seams = {s.wsBottomZ + 0.05f, s.wsBottomZ - 1.0f, -f + 0.25f};
    s.tumblehome = 0.04f;
    CarBody(m, c, s, l, s.wsBottomZ - 1.0f);
    // A sliding-door rail on the left side.
    m.trim.color = kSeam;
    m.trim.Box({-(l.hw + 0.004f), s.belt + 0.35f, s.wsBottomZ - 1.9f}, {0.01f, 0.03f, 1.6f});
}

void Pickup(Builders& m, const CarModel& c, const Layout& l) {
    CarShape s;
    s.clearance = 0.25f;
    s.noseY = 0.95f;
    s.belt = 1.05f;
    s.tailY = 1.05f;
    s.roof = c.height;
    const float f = c.length * 0.5f;
    s.wsBottomZ = f - 1.35f;
    s.wsTopZ = f - 1.95f;
    s.rwTopZ = f - 2.95f;
    s.rwBottomZ = f - 3.0f;
    s.seams = {s.wsBottomZ + 0.05f, s.rwBottomZ + 0.15f};
    CarBody(m, c, s, l);
    // The load bed: its inside dark below the side rails, a seam at the tailgate.
    const float bedFront = s.rwBottomZ - 0.12f, bedRear = -f + 0.06f;
    m.trim.color = Color::Bytes(40, 40, 42);
    m.trim.Box({0, s.belt + 0.001f, (bedFront + bedRear) * 0.5f}, {c.width - 0.14f, 0.002f, bedFront - bedRear});
    m.trim.color = kSeam;
    m.trim.Box({0, s.belt - 0.05f, -f - 0.002f}, {c.width - 0.1f, 0.012f, 0.006f});
}

void BoxTruck(Builders& m, const CarModel& c, const Layout& l) {
    const float floorY = 0.62f;
    TruckCab(m, c, l, 1.65f, floorY, 1.45f, 2.6f);
    const float front = c.length * 0.5f - 1.75f, rear = -c.length * 0.5f;
    TruckChassis(m, c, l, rear, front + 1.2f, 0.88f);
    // The cargo box, with ribs, a roof edge and the rear doors.
    MeshBuilder& t = m.trim;
    t.color = c.accent;
    t.Box({0, (1.05f + c.height) * 0.5f, (front + rear) * 0.5f}, {c.width, c.height - 1.05f, front - rear});
    t.color = Color::Bytes(150, 154, 158);
    for (float z = rear + 0.1f; z < front; z += 0.8f)
        for (float side : {-1.0f, 1.0f}) t.Box({side * (l.hw + 0.01f), (1.05f + c.height) * 0.5f, z}, {0.02f, c.height - 1.05f, 0.06f});
    t.Box({0, c.height + 0.02f, (front + rear) * 0.5f}, {c.width + 0.04f, 0.04f, front - rear + 0.04f});
    t.Box({0, 1.07f, (front + rear) * 0.5f}, {c.width + 0.04f, 0.06f, front - rear + 0.04f});
    t.color = kSeam;
    t.Box({0, (1.05f + c.height) * 0.5f, rear - 0.004f}, {0.02f, c.height - 1.15f, 0.008f});
    for (float side : {-0.5f, 0.5f}) t.Box({side, (1.05f + c.height) * 0.5f, rear - 0.012f}, {0.04f, c.height - 1.3f, 0.02f});
    // A coloured band along the box sides.
    t.color = c.paint;
    for (float side : {-1.0f, 1.0f}) t.Box({side * (l.hw + 0.012f), 1.4f, (front + rear) * 0.5f}, {0.01f, 0.25f, front - rear - 0.2f});
}

void Tanker(Builders& m, const CarModel& c, const Layout& l) {
    const float floorY = 0.62f;
    TruckCab(m, c, l, 1.65f, floorY, 1.45f, 2.6f);
    const float front = c.length * 0.5f - 1.85f, rear = -c.length * 0.5f + 0.15f;
    TruckChassis(m, c, l, rear - 0.15f, front + 1.3f, 0.88f);
    MeshBuilder& t = m.trim;
    const float r = 0.95f, y = 1.1f + r;
    t.color = c.accent;
    t.Cylinder({0, y, rear}, {0, 0, 1}, r, front - rear, 20);
    // Dished ends, red bands, the walkway with its hatches and rail, the rear ladder.
    t.Frustum({0, y, front}, {0, 0, 1}, r, r * 0.7f, 0.12f, 20);
    t.Frustum({0, y, rear}, {0, 0, -1}, r, r * 0.7f, 0.12f, 20);
    t.color = c.paint;
    for (float z : {rear + 0.6f, front - 0.6f}) t.Cylinder({0, y, z}, {0, 0, 1}, r + 0.01f, 0.25f, 20);
    t.Cylinder({0, y, (front + rear) * 0.5f - 0.4f}, {0, 0, 1}, r + 0.01f, 0.8f, 20);
    t.color = Color::Bytes(120, 122, 126);
    t.Box({0, y + r + 0.02f, (front + rear) * 0.5f}, {0.5f, 0.04f, front - rear - 0.4f});
    for (float z : {rear + 1.2f, (front + rear) * 0.5f, front - 1.2f}) t.Cylinder({0, y + r - 0.02f, z}, {0, 1, 0}, 0.22f, 0.1f, 10);
    for (float side : {-0.3f, 0.3f}) {
        for (float z = rear + 0.4f; z < front - 0.2f; z += 1.0f) t.Box({side, y + r + 0.25f, z}, {0.03f, 0.45f, 0.03f});
        t.Box({side, y + r + 0.47f, (front + rear) * 0.5f}, {0.03f, 0.03f, front - rear - 0.6f});
        t.Box({side * 0.8f, y - 0.2f, rear - 0.16f}, {0.04f, 1.6f, 0.04f});
    }
    for (float k = 0; k < 6; ++k) t.Box({0, y - 0.9f + 0.3f * k, rear - 0.16f}, {0.5f, 0.03f, 0.03f});
    // Saddles that carry the tank on the chassis.
    t.color = kChassis;
    for (float z : {rear + 0.8f, front - 0.5f}) t.Box({0, 1.05f, z}, {1.4f, 0.22f, 0.2f});
}

void Bus(Builders& m, const CarModel& c, const Layout& l) {
    const float L = c.length, hw = l.hw, front = L * 0.5f, rear = -L * 0.5f;
    const float skirt = 0.42f, glassY = 1.25f, glassTop = 2.6f;
    MeshBuilder& p = m.paint;
    MeshBuilder& t = m.trim;
    p.color = kWhite;
    Prism(p, {{rear, skirt}, {front, skirt}, {front, glassY}, {rear, glassY}}, -hw, hw);
    Prism(p,
          {{rear, glassTop}, {front - 0.25f, glassTop}, {front - 0.45f, c.height - 0.05f}, {front - 0.8f, c.height},
           {rear + 0.3f, c.height}, {rear + 0.05f, c.height - 0.15f}},
          -hw, hw);
    t.color = kGlass;
    Prism(t, {{rear + 0.05f, glassY}, {front - 0.02f, glassY}, {front - 0.25f, glassTop}, {rear + 0.05f, glassTop}}, -hw + 0.02f,
          hw - 0.02f);
    // The rear wall below and above the engine grille.
    p.color = kWhite;
    p.Box({0, (glassY + glassTop) * 0.5f, rear + 0.03f}, {2 * hw, glassTop - glassY, 0.06f});
    t.color = kGlass;
    t.Box({0, (glassY + glassTop) * 0.5f + 0.25f, rear - 0.002f}, {2 * hw - 0.4f, 0.7f, 0.01f});
    // Window pillars every 1.25 m and the driver's door and passenger door seams.
    p.color = kWhite;
    for (float z = rear + 0.8f; z < front - 1.6f; z += 1.25f)
        for (float side : {-1.0f, 1.0f}) p.Box({side * (hw - 0.012f), (glassY + glassTop) * 0.5f, z}, {0.03f, glassTop - glassY, 0.12f});
    for (float side : {-1.0f, 1.0f}) p.Beam({side * (hw - 0.03f), glassY, front - 0.02f}, {side * (hw - 0.03f), glassTop, front - 0.25f}, 0.08f, 0.12f);
    t.color = kSeam;
    for (float z : {front - 0.35f, front - 1.35f})
        t.Box({-(hw + 0.004f), (skirt + glassTop) * 0.5f, z}, {0.008f, glassTop - skirt - 0.1f, 0.014f});
    t.Box({hw + 0.004f, (skirt + glassY) * 0.5f, front - 0.9f}, {0.008f, glassY - skirt - 0.1f, 0.014f});
    // Livery stripes, destination sign, lamps, bumpers, grille.
    for (float side : {-1.0f, 1.0f}) {
        t.color = c.accent;
        t.Box({side * (hw + 0.003f), 0.95f, 0}, {0.006f, 0.16f, L - 0.4f});
        t.Box({side * (hw + 0.003f), 0.72f, 0}, {0.006f, 0.06f, L - 0.4f});
        t.color = kHeadlamp;
        t.Box({side * (hw - 0.3f), 0.78f, front + 0.006f}, {0.4f, 0.16f, 0.012f});
        t.color = kIndicator;
        t.Box({side * (hw - 0.06f), 0.78f, front + 0.006f}, {0.1f, 0.16f, 0.012f});
        t.color = kTailLamp;
        t.Box({side * (hw - 0.12f), 1.0f, rear - 0.006f}, {0.14f, 0.5f, 0.012f});
        t.color = kSeam;
        t.Beam({side * hw, glassTop - 0.1f, front - 0.1f}, {side * (hw + 0.2f), glassTop - 0.25f, front + 0.15f}, 0.03f, 0.03f);
        t.Box({side * (hw + 0.22f), glassTop - 0.55f, front + 0.15f}, {0.05f, 0.45f, 0.18f});
    }
    t.color = kGrille;
    t.Box({0, glassTop + 0.2f, front - 0.3f}, {1.4f, 0.25f, 0.02f});
    t.color = kIndicator;
    t.Box({0, glassTop + 0.2f, front - 0.285f}, {1.2f, 0.12f, 0.012f});
    t.color = kGrille;
    t.Box({0, 0.78f, front + 0.004f}, {0.9f, 0.22f, 0.01f});
    t.Box({0, 0.75f, rear - 0.004f}, {1.4f, 0.4f, 0.01f});
    t.color = kBumper;
    t.Box({0, skirt + 0.1f, front + 0.04f}, {c.width + 0.02f, 0.24f, 0.1f});
    t.Box({0, skirt + 0.1f, rear - 0.04f}, {c.width + 0.02f, 0.24f, 0.1f});
    Plate(t, {0, skirt + 0.12f, front + 0.096f}, 1);
    Plate(t, {0, skirt + 0.12f, rear - 0.096f}, -1);
    Arches(t, hw, l.mountY, l.frontZ, l.meshRadius + 0.07f);
    Arches(t, hw, l.mountY, l.rearZ, l.meshRadius + 0.07f);
}

engine::GameObject& Part(const std::string& name, engine::Transform& parent, engine::Mesh* mesh,
                         std::vector<engine::Material*> materials) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = std::move(materials);
    return o;
}

std::string NameOf(const CarModel& c) { return std::filesystem::path(c.path).filename().string(); }

}  // namespace

float BodyClearance(const CarModel& model) {
    switch (model.style) {
    case BodyStyle::BoxTruck:
    case BodyStyle::Tanker: return 0.5f;
    case BodyStyle::Bus: return 0.42f;
    case BodyStyle::Pickup: return 0.25f;
    default: return 0.2f;
    }
}

const std::vector<CarModel>& FastCars() {
    using S = BodyStyle;
    using D = engine::CarDrive;
    // Cars cruise at 24 m/s (86 km/h) and top out at 30 m/s; about 0.25 g of drive on the
    // 2000 kg body, 0.8 g of braking.
    static const std::vector<CarModel> cars = {
        {.path = "Traffic/Car01-Sedan", .style = S::Sedan, .paint = Color::Bytes(190, 194, 200), .accent = kWhite,
         .length = 4.42f, .width = 1.73f, .height = 1.47f, .wheelbase = 2.55f, .axleShift = 0.04f,
         .tyreRadius = 0.325f, .tyreWidth = 0.2f, .twinRear = false, .mass = 1300, .centreOfMassY = 0.52f,
         .drive = D::FrontWheels, .torque = 1600, .brakeTorque = 950, .topSpeed = 30, .maxSteerAngle = 32, .gears = 5},
        {.path = "Traffic/Car02-Sedan", .style = S::Sedan, .paint = Color::Bytes(140, 22, 30), .accent = kWhite,
         .length = 4.63f, .width = 1.78f, .height = 1.45f, .wheelbase = 2.7f, .axleShift = 0.05f,
         .tyreRadius = 0.33f, .tyreWidth = 0.21f, .twinRear = false, .mass = 1400, .centreOfMassY = 0.52f,
         .drive = D::FrontWheels, .torque = 1650, .brakeTorque = 980, .topSpeed = 30, .maxSteerAngle = 32, .gears = 5},
        {.path = "Traffic/Car03-Hatchback", .style = S::Hatchback, .paint = Color::Bytes(236, 120, 24), .accent = kWhite,
         .length = 3.8f, .width = 1.68f, .height = 1.5f, .wheelbase = 2.45f, .axleShift = 0.02f,
         .tyreRadius = 0.31f, .tyreWidth = 0.19f, .twinRear = false, .mass = 1000, .centreOfMassY = 0.5f,
         .drive = D::FrontWheels, .torque = 1500, .brakeTorque = 900, .topSpeed = 30, .maxSteerAngle = 34, .gears = 5},
        {.path = "Traffic/Car04-MPV", .style = S::Mpv, .paint = Color::Bytes(236, 236, 232), .accent = kWhite,
         .length = 4.4f, .width = 1.73f, .height = 1.7f, .wheelbase = 2.75f, .axleShift = 0.0f,
         .tyreRadius = 0.33f, .tyreWidth = 0.2f, .twinRear = false, .mass = 1250, .centreOfMassY = 0.58f,
         .drive = D::RearWheels, .torque = 1700, .brakeTorque = 980, .topSpeed = 30, .maxSteerAngle = 32, .gears = 5},
        {.path = "Traffic/Car05-Pickup", .style = S::Pickup, .paint = Color::Bytes(40, 40, 44), .accent = kWhite,
         .length = 4.9f, .width = 1.76f, .height = 1.75f, .wheelbase = 3.0f, .axleShift = 0.15f,
         .tyreRadius = 0.36f, .tyreWidth = 0.22f, .twinRear = false, .mass = 1600, .centreOfMassY = 0.62f,
         .drive = D::RearWheels, .torque = 1800, .brakeTorque = 1080, .topSpeed = 30, .maxSteerAngle = 32, .gears = 5},
        {.path = "Traffic/Car06-Van", .style = S::Van, .paint = Color::Bytes(200, 206, 212), .accent = kWhite,
         .length = 4.3f, .width = 1.68f, .height = 1.9f, .wheelbase = 2.65f, .axleShift = 0.15f,
         .tyreRadius = 0.33f, .tyreWidth = 0.2f, .twinRear = false, .mass = 1700, .centreOfMassY = 0.55f,
         .drive = D::RearWheels, .torque = 1750, .brakeTorque = 910, .topSpeed = 30, .maxSteerAngle = 34, .gears = 5},
        {.path = "Traffic/Car07-Taxi", .style = S::Taxi, .paint = Color::Bytes(70, 140, 205), .accent = Color::Bytes(245, 245, 238),
         .length = 4.42f, .width = 1.73f, .height = 1.47f, .wheelbase = 2.55f, .axleShift = 0.04f,
         .tyreRadius = 0.325f, .tyreWidth = 0.2f, .twinRear = false, .mass = 1300, .centreOfMassY = 0.52f,
         .drive = D::FrontWheels, .torque = 1600, .brakeTorque = 950, .topSpeed = 30, .maxSteerAngle = 32, .gears = 5},
    };
    return cars;
}

const std::vector<CarModel>& SlowCars() {
    using S = BodyStyle;
    using D = engine::CarDrive;
    // The slow set cruises at 14 m/s (50 km/h) and tops out at 22 m/s: about 0.1 g of
    // drive, braking about 0.55 g.
    static const std::vector<CarModel> cars = {
        {.path = "TrafficSlow/Slow01-BoxTruck", .style = S::BoxTruck, .paint = Color::Bytes(232, 196, 30), .accent = Color::Bytes(212, 216, 220),
         .length = 7.0f, .width = 2.1f, .height = 3.1f, .wheelbase = 3.9f, .axleShift = 0.45f,
         .tyreRadius = 0.46f, .tyreWidth = 0.22f, .twinRear = true, .mass = 6500, .centreOfMassY = 1.0f,
         .drive = D::RearWheels, .torque = 3400, .brakeTorque = 4200, .topSpeed = 22, .maxSteerAngle = 35, .gears = 6},
        {.path = "TrafficSlow/Slow02-Bus", .style = S::Bus, .paint = Color::Bytes(30, 120, 72), .accent = Color::Bytes(236, 180, 30),
         .length = 11.5f, .width = 2.5f, .height = 3.4f, .wheelbase = 5.8f, .axleShift = 0.35f,
         .tyreRadius = 0.52f, .tyreWidth = 0.25f, .twinRear = true, .mass = 11000, .centreOfMassY = 1.05f,
         .drive = D::RearWheels, .torque = 6400, .brakeTorque = 7500, .topSpeed = 22, .maxSteerAngle = 38, .gears = 6},
        {.path = "TrafficSlow/Slow03-Tanker", .style = S::Tanker, .paint = Color::Bytes(200, 30, 36), .accent = Color::Bytes(236, 238, 240),
         .length = 8.0f, .width = 2.3f, .height = 3.2f, .wheelbase = 4.5f, .axleShift = 0.55f,
         .tyreRadius = 0.48f, .tyreWidth = 0.23f, .twinRear = true, .mass = 9000, .centreOfMassY = 1.15f,
         .drive = D::RearWheels, .torque = 5000, .brakeTorque = 6000, .topSpeed = 22, .maxSteerAngle = 35, .gears = 6},
    };
    return cars;
}

engine::GameObject& BuildCar(Assets& assets, const CarModel& c) {
    const std::string name = NameOf(c);
    const Layout l = LayoutOf(c);

    Builders m;
    switch (c.style) {
    case BodyStyle::Sedan: Sedan(m, c, l, false); break;
    case BodyStyle::Taxi: Sedan(m, c, l, true); break;
    case BodyStyle::Hatchback: Hatchback(m, c, l); break;
    case BodyStyle::Mpv: Mpv(m, c, l); break;
    case BodyStyle::Pickup: Pickup(m, c, l); break;
    case BodyStyle::Van: Van(m, c, l); break;
    case BodyStyle::BoxTruck: BoxTruck(m, c, l); break;
    case BodyStyle::Tanker: Tanker(m, c, l); break;
    case BodyStyle::Bus: Bus(m, c, l); break;
    }
    MeshBuilder body;
    body.Append(*m.paint.Finish(name + "-Paint"));
    body.BeginSubmesh();
    body.Append(*m.trim.Finish(name + "-Trim"));
    const std::string meshes = "Meshes/Traffic/" + name;
    engine::Mesh* bodyMesh = assets.Mesh(meshes + "/Body", body.Finish(name));
    engine::Material* paint = assets.Material("Materials/Traffic/" + name + "-Body", "Lit", c.paint);

    engine::GameObject& car = engine::GameObject::Create(name);
    // The box ends 5 cm short of the nose: the AI driver casts its obstacle rays from the
    // front of the box length, and they must start outside the car's own collider.
    const float clearance = BodyClearance(c);
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.setSize({c.width, c.height - clearance, c.length - 0.1f});
    box.setCenter({0, clearance + (c.height - clearance) * 0.5f, -0.05f});
    car.AddComponent<engine::RigidBody>().setMass(c.mass);
    Part("Body", car.transform(), bodyMesh, {paint, assets.VertexLit()});
    // Each car of the model in a livery of its own; the taxi keeps its fleet's colours.
    if (c.style != BodyStyle::Taxi) car.AddComponent<RandomTextureAI>().vehicleMaterial = paint;

    // Wheels: one mesh per side (the rim faces out); twin tyres on the rear of the slow set.
    engine::Mesh* frontRight = assets.Mesh(meshes + "/WheelRight", WheelMesh(name + "-WheelRight", l.meshRadius, c.tyreWidth, false, 1));
    engine::Mesh* frontLeft = assets.Mesh(meshes + "/WheelLeft", WheelMesh(name + "-WheelLeft", l.meshRadius, c.tyreWidth, false, -1));
    engine::Mesh* rearRight = frontRight;
    engine::Mesh* rearLeft = frontLeft;
    if (c.twinRear) {
        rearRight = assets.Mesh(meshes + "/WheelRearRight", WheelMesh(name + "-WheelRR", l.meshRadius, c.tyreWidth, true, 1));
        rearLeft = assets.Mesh(meshes + "/WheelRearLeft", WheelMesh(name + "-WheelRL", l.meshRadius, c.tyreWidth, true, -1));
    }
    const struct {
        const char* name;
        engine::Mesh* mesh;
        Vec3 at;
    } wheels[] = {
        {"WheelFR", frontRight, {l.frontTrack * 0.5f, l.mountY, l.frontZ}},
        {"WheelFL", frontLeft, {-l.frontTrack * 0.5f, l.mountY, l.frontZ}},
        {"WheelRR", rearRight, {l.rearTrack * 0.5f, l.mountY, l.rearZ}},
        {"WheelRL", rearLeft, {-l.rearTrack * 0.5f, l.mountY, l.rearZ}},
    };
    for (const auto& w : wheels) Part(w.name, car.transform(), w.mesh, {assets.VertexLit()}).transform().setLocalPosition(w.at);

    auto& carWheels = car.AddComponent<CarWheels>();
    carWheels.Configure();
    // The centre of mass sits between the axles (so the four springs share the weight) at
    // the class's height: low enough that a 50 m bend at 15 m/s leaves the inner wheels down.
    carWheels.useCustomCenterOfMass = true;
    carWheels.centerOfMassOffset = {0, c.centreOfMassY, c.axleShift};

    auto* move = car.GetComponent<engine::CarMove>();
    move->drive = c.drive;
    move->fullTorqueOverAllWheels = c.torque;
    move->reverseTorque = c.torque * 0.4f;
    move->brakeTorque = c.brakeTorque;
    move->maxHandbrakeTorque = c.brakeTorque * 1.5f;
    move->topSpeed = c.topSpeed;
    move->maxSteerAngle = c.maxSteerAngle;
    move->gearCount = c.gears;

    const float mass = car.GetComponent<engine::RigidBody>()->mass();
    const float corner = mass * 0.25f;
    const float spring = corner * kGravity / kSag;
    for (engine::WheelCollider* w : carWheels.WheelColliders) {
        if (!w) continue;
        w->setSpring(spring);
        w->setDamper(kDampingRatio * 2.0f * std::sqrt(spring * corner));
        w->setTargetPosition((kRestCompression - kSag) / kTravel);
    }
    return car;
}

}  // namespace world::traffic
