// The four drivable vehicles. Each function lays out one model in its body frame (metres,
// standing at the origin facing +z, y up, +x to the right) and hands it to VehicleRig. The
// figures follow the vehicle classes' real proportions: length, width, wheelbase, tyre
// size, floor and window heights. Indonesia drives on the left: the passenger doors are on
// the left (kerb) side and the driver sits on the right.
#include "content/vehicles/Vehicles.h"

#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/vehicles/VehicleKit.h"
#include "content/vehicles/VehicleRig.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using world::kit::Bands;
using world::kit::GlassSpan;
using world::kit::Lengthwise;
using world::kit::Opening;
using world::kit::PartMesh;
using world::kit::Profile;

namespace world {

namespace {

// Vertex colours, not materials. The helpers below set a MeshBuilder's color and then add shapes
// that take it up, so a color assignment holds for every shape after it until the next one. Moving
// a Box above its assignment changes its colour.
const Color kBlackTrim = Color::Bytes(24, 25, 28);
const Color kDarkGrey = Color::Bytes(58, 60, 64);
const Color kSilver = Color::Bytes(182, 186, 192);
const Color kChrome = Color::Bytes(228, 231, 236);
const Color kRubber = Color::Bytes(16, 16, 18);
const Color kWell = Color::Bytes(14, 14, 16);
const Color kLiningColor = Color::Bytes(150, 146, 136);
const Color kSeatColor = Color::Bytes(120, 32, 36);
const Color kPlate = Color::Bytes(20, 20, 22);
const Color kPlateText = Color::Bytes(235, 235, 235);

// With −90 the pivot's +z points to the body's −x, the left side; with 180 it points to the rear.
// Those are the two directions a luggage door has to swing out to.
Quat TurnY(float degrees) { return engine::AngleAxis(degrees, {0, 1, 0}); }

// A licence plate: black with a white rim and white characters, facing +z or −z.
void Plate(MeshBuilder& b, Vec3 centre, float facing) {
    // Three layers stacked along `facing`, so none shares a plane with another: the white rim's
    // outer face lies 6 mm from the centre, the black field's at 10 mm and the characters' at 11
    // mm. The rim's back lies 6 mm inward, which is why callers put the plate 6 mm beyond the
    // surface it sits on.
    b.color = kPlateText;
    b.Box(centre, {0.52f, 0.15f, 0.012f});
    b.color = kPlate;
    b.Box(centre + Vec3{0, 0, facing * 0.004f}, {0.49f, 0.12f, 0.012f});
    b.color = kPlateText;
    // Six blocks at x = −0.18, −0.108 … +0.18, so the row is centred on the plate and stays inside
    // the black field's ±0.245.
    for (int k = 0; k < 6; ++k)
        b.Box(centre + Vec3{-0.18f + 0.072f * static_cast<float>(k), 0, facing * 0.009f}, {0.035f, 0.07f, 0.004f});
}

// Three front bumpers: stock (plain dark grey), sport (silver, a black lip and fog lamps),
// chrome (a bright bar with a guard of tubes). `z` is the body's face, `facing` +1 front.
std::vector<MeshBuilder> Bumpers(float halfWidth, float z, float y0, float y1, float facing) {
    // The order of the items matters: KitItems shows item 0 and hides the others, so the stock
    // bumper has to come first. The same holds for Skirts and Spoilers. Every z offset is
    // multiplied by `facing`, so passing the rear face with −1 mirrors the whole set to the back.
    std::vector<MeshBuilder> items(3);
    // The bar overhangs the body by 2 cm on each side. For the minibus front (halfWidth 0.81, y0
    // 0.34, y1 0.6) this gives w = 1.66, h = 0.26 and yc = 0.47.
    const float h = y1 - y0, yc = 0.5f * (y0 + y1), w = 2 * halfWidth + 0.04f;
    {
        MeshBuilder& b = items[0];
        b.color = kDarkGrey;
        // The centre is offset by half the depth, so the bar's back lies on the body's face and
        // its front 0.14 m out. The plate's 0.146 below is that front plus half the rim's
        // thickness; the sport (0.18 and 0.186) and chrome (0.12 and 0.126) items follow the same
        // rule, so a change of depth must move the plate too.
        b.Box({0, yc, z + facing * 0.07f}, {w, h, 0.14f});
        b.color = kBlackTrim;
        // Reaches from 0.05 to 0.15 m out, 1 cm past the bar, so the lip shows below it instead of
        // merging with its front.
        b.Box({0, y0 + 0.03f, z + facing * 0.1f}, {w - 0.1f, 0.05f, 0.1f});
        Plate(b, {0, yc, z + facing * 0.146f}, facing);
    }
    {
        MeshBuilder& b = items[1];
        b.color = kSilver;
        b.Box({0, yc + 0.02f, z + facing * 0.09f}, {w, h + 0.04f, 0.18f});
        b.color = kBlackTrim;
        b.Box({0, y0 - 0.04f, z + facing * 0.12f}, {w - 0.2f, 0.06f, 0.2f});
        b.color = Color::Bytes(250, 240, 170);
        for (float s : {-1.0f, 1.0f}) b.Cylinder({s * (halfWidth - 0.22f), y0 + 0.06f, z + facing * 0.18f}, {0, 0, facing}, 0.06f, 0.01f, 12);
        Plate(b, {0, yc + 0.02f, z + facing * 0.186f}, facing);
    }
    {
        MeshBuilder& b = items[2];
        b.color = kChrome;
        b.Box({0, yc, z + facing * 0.06f}, {w, h * 0.6f, 0.12f});
        b.color = kSilver;
        for (float s : {-1.0f, 1.0f}) {
            b.Cylinder({s * (halfWidth - 0.3f), y0, z + facing * 0.2f}, {0, 1, 0}, 0.03f, h + 0.25f, 8);
            // The guard's arms and the cross bar share the height y1 + 0.24 and the x of the
            // uprights. Each arm runs from the uprights' plane at 0.2 m back to 2 cm short of the
            // body, so the guard looks attached to it.
            b.Beam({s * (halfWidth - 0.3f), y1 + 0.24f, z + facing * 0.2f}, {s * (halfWidth - 0.3f), y1 + 0.24f, z + facing * 0.02f}, 0.05f, 0.05f);
        }
        b.Beam({-(halfWidth - 0.3f), y1 + 0.24f, z + facing * 0.2f}, {halfWidth - 0.3f, y1 + 0.24f, z + facing * 0.2f}, 0.05f, 0.05f);
        Plate(b, {0, yc, z + facing * 0.126f}, facing);
    }
    return items;
}

// Three side skirts along the sills between the wheel arches: a thin rubber strip, a
// deeper silver skirt, a chrome strip with a red pinstripe.
std::vector<MeshBuilder> Skirts(float halfWidth, float yBottom, const std::vector<std::pair<float, float>>& runs) {
    // Each run is a (z0, z1) stretch in body coordinates with z1 above z0. All three styles are
    // filled in the same pass, on both sides, so a gap left for a door on the left also appears in
    // the right skirt. With no runs the three items come back empty.
    std::vector<MeshBuilder> items(3);
    for (float s : {-1.0f, 1.0f}) {
        for (const auto& [z0, z1] : runs) {
            const float len = z1 - z0, zc = 0.5f * (z0 + z1), x = s * (halfWidth + 0.02f);
            items[0].color = kBlackTrim;
            items[0].Box({x, yBottom + 0.03f, zc}, {0.04f, 0.1f, len});
            items[1].color = kSilver;
            items[1].Box({x, yBottom - 0.02f, zc}, {0.06f, 0.22f, len});
            items[2].color = kChrome;
            items[2].Box({x, yBottom + 0.05f, zc}, {0.03f, 0.08f, len});
            items[2].color = Color::Bytes(200, 30, 30);
            // The chrome strip is 0.03 wide about halfWidth + 0.02, so its outer face is at
            // +0.035. The pinstripe covers +0.034 to +0.038 and stands 3 mm proud, which keeps the
            // two faces from coinciding.
            items[2].Box({s * (halfWidth + 0.036f), yBottom + 0.05f, zc}, {0.004f, 0.02f, len});
        }
    }
    return items;
}

// Three spoilers: a small lip on the rear roof edge, a tall rear wing on stalks, a sun
// visor over the windscreen.
std::vector<MeshBuilder> Spoilers(float halfWidth, float roofY, float zRear, float zFront) {
    // zRear and zFront are the rear end of the roofed part and the front edge of the flat roof,
    // not necessarily the ends of the vehicle. The truck passes its cab's 1.3 and 2.68, which puts
    // the wing on the cab.
    std::vector<MeshBuilder> items(3);
    items[0].color = kBlackTrim;
    items[0].Box({0, roofY + 0.02f, zRear + 0.12f}, {2 * halfWidth - 0.1f, 0.05f, 0.24f});
    items[1].color = kBlackTrim;
    items[1].Box({0, roofY + 0.26f, zRear + 0.2f}, {2 * halfWidth + 0.02f, 0.04f, 0.36f});
    for (float s : {-1.0f, 1.0f}) {
        // The stalk is 0.26 high and centred 0.13 above the roof, so it runs from the roof to the
        // middle of the wing. Raising the wing means changing both figures here as well. The
        // second box is the end plate just outside the wing's tip.
        items[1].Box({s * (halfWidth - 0.25f), roofY + 0.13f, zRear + 0.22f}, {0.05f, 0.26f, 0.14f});
        items[1].Box({s * (halfWidth + 0.01f), roofY + 0.2f, zRear + 0.2f}, {0.02f, 0.16f, 0.4f});
    }
    items[2].color = Color::Bytes(40, 48, 56);
    // A tilted slab, nearly as wide as the body, that starts 5 cm behind the roof's front edge and
    // drops 7 cm while reaching 0.28 m ahead of it.
    items[2].Beam({0, roofY - 0.03f, zFront - 0.05f}, {0, roofY - 0.1f, zFront + 0.28f}, 2 * halfWidth - 0.06f, 0.03f);
    return items;
}

// A turn-signal lens pair: one at the front corner, one at the rear, on one side.
void SignalPair(MeshBuilder& b, Vec3 front, Vec3 rear, Vec3 size) {
    // Front and rear lens go into one mesh, and Single gives a mesh one material, so both lenses
    // of a side change state together. Left and right therefore need a builder each. The colour is
    // set here, so callers need not set it for these builders.
    b.color = Color::White();
    kit::Lens(b, front, size);
    kit::Lens(b, rear, size);
}

// Glass for a windscreen or rear window between two outline corners (z, y), with pillars
// and rubber round it, `halfWidth` across; `pillar` metres of frame at each side.
void Windscreen(PartMesh& part, Vec2 bottom, Vec2 top, float halfWidth, float pillar, bool front) {
    // The glass stops `pillar` short of each side, so pillar has to stay below halfWidth; at
    // equality the pane has no width and the cross product below cannot be normalised.
    const float x = halfWidth - pillar;
    // `bottom` and `top` hold (z, y) as the outlines do, so .x goes to the corner's z and .y to
    // its height.
    const Vec3 b0{-x, bottom.y, bottom.x}, b1{x, bottom.y, bottom.x}, t1{x, top.y, top.x}, t0{-x, top.y, top.x};
    // Up the glass crossed with left-to-right gives a normal toward −z, which is then flipped for
    // a front pane. For the minibus the edge rises 0.72 while going back 0.48, so after the flip
    // the normal is (0, 0.48, 0.72) normalised: forward and up. For a vertical rear window it is
    // (0, 0, −1) and stays as it is.
    Vec3 outward = glm::normalize(glm::cross(t0 - b0, b1 - b0));
    if ((outward.z > 0) != front) outward = -outward;
    part.glass.color = Color::White();
    kit::Pane(part.glass, b0, b1, t1, t0, outward);
    part.trim.color = kRubber;
    for (float s : {-1.0f, 1.0f}) {
        // Centred half a pillar in from the side and one pillar wide, so the post fills exactly
        // the strip between the glass edge and the body's side.
        part.trim.Beam({s * (halfWidth - pillar * 0.5f), bottom.y, bottom.x}, {s * (halfWidth - pillar * 0.5f), top.y, top.x}, pillar,
                       0.04f);
    }
    part.trim.Beam({-halfWidth, bottom.y, bottom.x}, {halfWidth, bottom.y, bottom.x}, 0.05f, 0.04f);
    part.trim.Beam({-halfWidth, top.y, top.x}, {halfWidth, top.y, top.x}, 0.05f, 0.04f);
}

// Painted rear or front panel (the picture's front strip, like the shell's end faces) of a
// door covering a whole end face, with an optional window.
void EndPanel(PartMesh& part, float halfWidth, float z, float y0, float y1, const Bands& bands, float facing,
              float glassY0 = 0, float glassY1 = 0) {
    // Paints one horizontal strip of the panel across its full width. Heights are body
    // coordinates, because bands.V looks up the texture row by height; strips of the same vehicle
    // therefore line up with the shell's paint.
    auto paint = [&](float ya, float yb) {
        // A window that touches the panel's top or bottom edge leaves a strip of no height; strips
        // under 1 mm are dropped instead of adding a degenerate quad.
        if (yb - ya < 1e-3f) return;
        const Vec3 p[4] = {{-halfWidth, ya, z}, {halfWidth, ya, z}, {halfWidth, yb, z}, {-halfWidth, yb, z}};
        Vec2 uv[4];
        // u runs from 0.02 at the left edge to 0.12 at the right one whatever the width: at x = 0
        // it is 0.07.
        for (int k = 0; k < 4; ++k) uv[k] = {0.02f + 0.1f * (p[k].x + halfWidth) / (2 * halfWidth), bands.V(p[k].y)};
        // Corners in this order face +z; reversed they face −z.
        if (facing > 0) {
            part.paint.Quad(p[0], p[1], p[2], p[3], uv[0], uv[1], uv[2], uv[3]);
        } else {
            part.paint.Quad(p[0], p[3], p[2], p[1], uv[0], uv[3], uv[2], uv[1]);
        }
    };
    // The default 0, 0 means no window, and the panel becomes one strip from y0 to y1. A real
    // window must lie within y0 … y1, or the strips above and below it overlap or vanish.
    if (glassY1 > glassY0) {
        paint(y0, glassY0);
        paint(glassY1, y1);
        const float pillar = 0.1f;
        paint(glassY0, glassY1);   // drawn behind the glass as the frame's back
        part.glass.color = Color::White();
        const float x = halfWidth - pillar;
        // Three layers outward from the painted face: the paint at 0, the dark box below from 1 to
        // 5 mm and the glass at 6 mm. The spacing keeps them from fighting for the same depth.
        // Both are 0.1 m short of each side, which leaves the painted frame visible.
        kit::Pane(part.glass, {-x, glassY0, z + facing * 0.006f}, {x, glassY0, z + facing * 0.006f}, {x, glassY1, z + facing * 0.006f},
                  {-x, glassY1, z + facing * 0.006f}, {0, 0, facing});
        // Only the frame of the painted band shows: the glass is dark enough on its own.
        part.trim.color = Color::Bytes(32, 40, 46);
        part.trim.Box({0, 0.5f * (glassY0 + glassY1), z + facing * 0.003f}, {2 * x, glassY1 - glassY0, 0.004f});
    } else {
        paint(y0, y1);
    }
}

// Seats: a cushion and a back, facing +z.
void Seat(MeshBuilder& b, Vec3 at, float width) {
    // `at` is the middle of the cushion's underside. The cushion rises 0.12 from it, the back
    // covers 0.10 to 0.66 above it at the rear edge, and the foot reaches 0.4 below. A seat
    // therefore goes 0.4 above its floor: the bus's saloon seats at 0.82 end at 0.42.
    b.color = kSeatColor;
    b.Box(at + Vec3{0, 0.06f, 0}, {width, 0.12f, 0.44f});
    b.Box(at + Vec3{0, 0.38f, -0.2f}, {width, 0.56f, 0.08f});
    b.color = kDarkGrey;
    b.Box(at + Vec3{0, -0.2f, 0}, {0.06f, 0.4f, 0.3f});
}

// Runs of the sill between the openings that reach down to it.
std::vector<std::pair<float, float>> SillRuns(float zRear, float zFront, std::vector<std::pair<float, float>> gaps) {
    // Sorted because callers list the gaps in whatever order suits them, and the walk below
    // assumes rising z. `gaps` is a copy, so the caller's list keeps its order.
    std::sort(gaps.begin(), gaps.end());
    std::vector<std::pair<float, float>> runs;
    // `z` is the rear end of the next possible run. Example: zRear −2, zFront 2 and gaps (0.8,
    // 1.6) and (−1.6, −0.8) give the runs (−1.95, −1.63), (−0.77, 0.77) and (1.63, 1.95).
    float z = zRear + 0.05f;
    for (const auto& [a, b] : gaps) {
        // Stretches of 0.2 m or less are left out. The test comes before the 3 cm clearance is
        // taken off, so the shortest run is a little over 0.17 m and no run can turn out negative.
        if (a - z > 0.2f) runs.emplace_back(z, a - 0.03f);
        // Taking the maximum keeps the cursor from moving back when one gap lies inside or
        // overlaps an earlier one, which would lay a run across the wider gap.
        z = std::max(z, b + 0.03f);
    }
    if (zFront - 0.05f - z > 0.2f) runs.emplace_back(z, zFront - 0.05f);
    return runs;
}

Opening Arch(float axleZ, float radius, float bottom, int side) {
    return {axleZ - radius - 0.13f, axleZ + radius + 0.13f, bottom, 2 * radius + 0.16f, side};
}

// ---- tuning ---------------------------------------------------------------------------------
//
// Each vehicle's settings sit beside its model, named only where they differ from the
// engine's defaults (a small car). Tuned against the figures of the vehicle classes: masses,
// engine torque and rpm range, gear count, top speeds, tyre sizes, centre-of-mass heights
// (about 40 % of the body height for cars, 30 % for buses with the engine under the floor),
// steering locks and full-brake decelerations (about 0.8 g for cars, 0.5 g for a loaded bus).
// Buses, coaches and trucks are governed at their top speed, the minibus runs into its air drag.

// Brake torque over all wheels (N·m) for a deceleration of `g` (in g) of `mass` (kg) on
// tyres of `radius` (m).
constexpr float BrakesFor(float mass, float g, float radius) { return mass * 9.81f * g * radius; }

// ---- minibus: the city share-taxi ----------------------------------------------------------

const engine::VehicleSettings kMinibusTuning{
    .engine = {.torqueCurve = {{700, 80}, {1500, 100}, {3000, 115}, {4500, 112}, {5500, 100}, {6000, 80}, {6400, 0}}},
    .gearbox = {.forwardRatios = {3.6f, 2.1f, 1.4f, 1.0f, 0.82f}, .finalDrive = 4.3f},
    .steering = {.maxSteerAngle = 38},
    .brakes = {.brakeTorque = BrakesFor(1100, 0.75f, 0.30f), .handbrakeTorque = 1500},
    .chassis = {.mass = 1100, .centerOfMassHeight = 0.75f, .antiRollStiffness = 10000, .dragArea = 1.5f},
    .wheels = {.radius = 0.30f},
};

bool Minibus(Assets& assets, const VehicleMaterials& mats) {
    const kit::FactoryPaint paint{Color::Bytes(34, 146, 196), Color::Bytes(245, 245, 242), Color::Bytes(252, 208, 28), 0.22f, 0.34f,
                                  0.38f, 0.42f, false};
    VehicleRig rig(assets, mats, "Minibus", 0, kMinibusTuning, paint);
    const float hw = 0.81f, zF = 2.0f, zR = -2.0f, bottom = 0.32f, r = rig.wheelRadius();
    const Profile outline{{zR, bottom}, {zF, bottom}, {zF, 0.98f}, {1.9f, 1.08f}, {1.42f, 1.8f},
                          {1.3f, 1.92f}, {-1.95f, 1.92f}, {zR, 1.86f}, {zR, 0.40f}};
    const Bands bands{bottom, 1.08f, 1.74f, 1.92f};
    const Lengthwise along{zR, zF};
    const std::vector<GlassSpan> open{{1.08f, 1.8f, true}, {0.40f, 1.86f, false}};
    const float axleF = 1.2f, axleR = -1.2f;
    std::vector<Opening> arches;
    for (int s : {-1, 1}) {
        arches.push_back(Arch(axleF, r, bottom, s));
        arches.push_back(Arch(axleR, r, bottom, s));
    }
    const Opening sideDoor{-0.62f, 0.62f, 0.36f, 1.8f, -1};
    const Opening driverDoor{0.74f, 1.62f, 0.76f, 1.8f, 1};
    std::vector<Opening> openings = arches;
    openings.push_back(sideDoor);
    openings.push_back(driverDoor);

    PartMesh shell;
    kit::PaintedShell(shell, outline, hw, bands, along, openings, open);
    Windscreen(shell, {1.9f, 1.08f}, {1.42f, 1.8f}, hw, 0.07f, true);
    shell.trim.color = kWell;
    kit::WheelWells(shell.trim, arches, hw, 0.34f);
    shell.trim.color = kLiningColor;
    kit::Lining(shell.trim, shell.glass, outline, hw, 0.04f, 0.5f, open, bands, along);
    // Rear corner pillars with the tail lamps, grille and headlamp bezels, roof gutter.
    shell.trim.color = kBlackTrim;
    for (float s : {-1.0f, 1.0f}) shell.trim.Box({s * (hw - 0.05f), 1.13f, zR + 0.01f}, {0.1f, 1.46f, 0.04f});
    shell.trim.Box({0, 0.82f, zF + 0.012f}, {0.72f, 0.2f, 0.02f});
    shell.trim.color = kSilver;
    for (int k = 0; k < 4; ++k) shell.trim.Box({0, 0.75f + 0.045f * static_cast<float>(k), zF + 0.024f}, {0.68f, 0.015f, 0.01f});
    shell.trim.color = kDarkGrey;
    for (float s : {-1.0f, 1.0f}) shell.trim.Box({s * (hw - 0.01f), 1.9f, -0.3f}, {0.03f, 0.03f, 3.2f});
    // Cab: dashboard, driver's seat and the passenger benches along both sides.
    shell.trim.color = kDarkGrey;
    shell.trim.Box({0, 1.02f, 1.74f}, {2 * hw - 0.12f, 0.16f, 0.26f});
    Seat(shell.trim, {0.38f, 0.95f, 1.0f}, 0.46f);
    Seat(shell.trim, {-0.3f, 0.95f, 1.0f}, 0.6f);
    shell.trim.color = kSeatColor;
    for (float s : {-1.0f, 1.0f}) {
        shell.trim.Box({s * (hw - 0.28f), 0.72f, -0.95f}, {0.4f, 0.1f, 1.8f});
        shell.trim.Box({s * (hw - 0.1f), 1.0f, -0.95f}, {0.08f, 0.5f, 1.8f});
    }
    rig.Part("Bodywork", shell);

    const PaintedSides sides{outline, hw, bands, along};
    // Doors: the passenger door on the left, hinged at its front edge; the driver's door on
    // the right; the rear hatch hinged along the roof.
    rig.SideDoor("Pintu_Kiri", sides, sideDoor, {-0.45f, 1.0f});
    rig.SideDoor("Pintu_Kanan", sides, driverDoor, {0.9f, 1.05f});
    {
        PartMesh leaf;
        EndPanel(leaf, hw - 0.1f, zR - 0.012f, 0.4f, 1.86f, bands, -1, 1.08f, 1.72f);
        leaf.trim.color = kSilver;
        leaf.trim.Box({0, 1.0f, zR - 0.03f}, {0.2f, 0.04f, 0.03f});
        rig.Door("Pintu_Bagasi", {0, 1.86f, zR - 0.012f}, TurnY(180), leaf);
    }

    // Lamps.
    MeshBuilder head, tail, right, left;
    head.color = tail.color = Color::White();
    for (float s : {-1.0f, 1.0f}) {
        kit::Lens(head, {s * 0.56f, 0.84f, zF + 0.02f}, {0.24f, 0.15f, 0.04f});
        kit::Lens(tail, {s * (hw - 0.05f), 1.0f, zR - 0.02f}, {0.08f, 0.3f, 0.03f});
    }
    SignalPair(right, {hw - 0.1f, 0.84f, zF + 0.02f}, {hw - 0.05f, 0.78f, zR - 0.02f}, {0.08f, 0.1f, 0.03f});
    SignalPair(left, {-(hw - 0.1f), 0.84f, zF + 0.02f}, {-(hw - 0.05f), 0.78f, zR - 0.02f}, {0.08f, 0.1f, 0.03f});
    rig.Lamps({.head = &head, .tail = &tail, .right = &right, .left = &left}, {0, 1.0f, 0});

    // Exterior mirrors on short arms at the front corners; their glass is the mirror set.
    MeshBuilder mirrors;
    mirrors.color = kBlackTrim;
    for (float s : {-1.0f, 1.0f}) {
        mirrors.Beam({s * (hw - 0.02f), 1.25f, 1.75f}, {s * (hw + 0.14f), 1.3f, 1.75f}, 0.03f, 0.03f);
        mirrors.Box({s * (hw + 0.17f), 1.34f, 1.75f}, {0.05f, 0.2f, 0.14f});
    }
    rig.Mirrors(mirrors, {{-(hw + 0.17f), 1.34f, 1.672f}, {hw + 0.17f, 1.34f, 1.672f}}, {0.11f, 0.17f});

    rig.Wipers({.boxFront = 2.05f, .glassBottom = {0, 1.08f, 1.9f}, .rise = 0.72f, .setBack = 0.48f, .upInset = 0.05f, .outInset = 0.015f,
                .pivotX = 0.5f, .bladeLength = 0.5f});
    rig.CabControls({0.38f, 1.2f, 1.52f}, 32, 0.18f, {0.38f, 1.52f, 1.02f});
    rig.Sounds({0, 0.6f, 1.1f});
    rig.Wheels({{axleF, hw - 0.12f, true, false, false}, {axleR, hw - 0.12f, false, true, true}}, 0.19f);

    rig.BodyKit(Bumpers(hw, zF, 0.34f, 0.6f, 1),
                Bumpers(hw, zR, 0.34f, 0.58f, -1),
                Skirts(hw, bottom, SillRuns(zR, zF, {{arches[1].z0, arches[1].z1}, {arches[0].z0, arches[0].z1}})),
                Spoilers(hw, 1.92f, zR, 1.3f));
    // Passengers: in by the sliding door on the left, four on the left bench and five on the
    // right facing across, one beside the driver.
    {
        constexpr float floor = 0.38f, bench = 0.77f - kSeatedFeetBelowCushion;
        SeatPlan plan{{-1.4f, 0, 0}, {-0.45f, floor, 0}, {1.4f, 0, 1.2f}, {0.25f, floor, 0.3f}, {{0, floor, -0.2f}}, {}};
        plan.seats.push_back({{-0.15f, floor, 0.55f}, {-0.3f, 1.07f - kSeatedFeetBelowCushion, 0.88f}, 0});
        for (float z : {-0.3f, -0.65f, -1.0f, -1.35f, -1.7f}) plan.seats.push_back({{0.1f, floor, z}, {0.64f, bench, z}, -90});
        for (float z : {-0.9f, -1.25f, -1.6f, -0.55f}) plan.seats.push_back({{-0.1f, floor, z}, {-0.64f, bench, z}, 90});
        rig.Seats(plan);
    }
    return rig.Finish({0, 1.14f, 0}, {2 * hw, 1.56f, 4.1f}, 7.5f, 2.8f);
}

// ---- city bus: 12 m, a front door and a double door ----------------------------------------

const engine::VehicleSettings kCityBusTuning{
    .engine = {.torqueCurve = {{600, 550}, {1000, 850}, {1200, 900}, {1800, 900}, {2100, 820}, {2400, 650}, {2500, 560}, {2650, 0}},
               .idleRpm = 600,
               .redlineRpm = 2500,
               .engineBrakeTorque = 250,
               .launchRpm = 1100},
    // An economy shift program: city buses change up early and ride the torque.
    .gearbox = {.forwardRatios = {2.8f, 1.8f, 1.35f, 1.0f, 0.85f, 0.73f},
                .reverseRatio = 3.0f,
                .finalDrive = 6.2f,
                .efficiency = 0.8f,
                .upshiftRpm = 1900,
                .downshiftRpm = 1050,
                .shiftSeconds = 0.6f},
    .steering = {.maxSteerAngle = 42, .fullLockSpeed = 10, .highSpeedSteerAngle = 4, .steerSpeed = 80},
    .brakes = {.brakeTorque = BrakesFor(12000, 0.5f, 0.52f), .frontShare = 0.55f, .handbrakeTorque = 20000},
    .chassis = {.mass = 11500,
                .centerOfMassHeight = 1.0f,
                .centerOfMassForward = -0.4f,
                .antiRollStiffness = 250000,
                .dragArea = 6.0f,
                .topSpeed = 100,
                .maxReverseSpeed = 10},
    .wheels = {.radius = 0.52f, .suspensionDistance = 0.25f, .mass = 90, .rideFrequency = 1.3f, .dampingRatio = 0.4f},
};

bool CityBus(Assets& assets, const VehicleMaterials& mats) {
    const kit::FactoryPaint paint{Color::Bytes(196, 36, 40), Color::Bytes(245, 245, 242), Color::Bytes(252, 208, 28), 0.3f, 0.42f,
                                  0.46f, 0.5f, false};
    VehicleRig rig(assets, mats, "CityBus", 1, kCityBusTuning, paint);
    const float hw = 1.25f, zF = 6.0f, zR = -6.0f, bottom = 0.34f, roof = 3.12f, r = rig.wheelRadius();
    const Profile outline{{zR, bottom}, {zF, bottom}, {zF, 1.1f}, {5.9f, 2.95f}, {5.75f, roof},
                          {-5.85f, roof}, {zR, 2.98f}, {zR, 2.8f}, {zR, 2.0f}};
    const Bands bands{bottom, 1.22f, 2.78f, roof};
    const Lengthwise along{zR, zF};
    const std::vector<GlassSpan> open{{1.1f, 2.95f, true}, {2.0f, 2.8f, false}};
    const float axleF = 3.3f, axleR = -2.7f;
    std::vector<Opening> arches;
    for (int s : {-1, 1}) {
        arches.push_back(Arch(axleF, r, bottom, s));
        arches.push_back(Arch(axleR, r, bottom, s));
    }
    const Opening frontDoor{4.5f, 5.7f, 0.38f, 2.85f, -1};
    const Opening midDoor{-1.0f, 0.4f, 0.38f, 2.85f, -1};
    const Opening driverDoor{4.6f, 5.5f, 0.9f, 2.7f, 1};
    std::vector<Opening> openings = arches;
    openings.insert(openings.end(), {frontDoor, midDoor, driverDoor});

    PartMesh shell;
    kit::PaintedShell(shell, outline, hw, bands, along, openings, open);
    Windscreen(shell, {zF, 1.1f}, {5.9f, 2.95f}, hw, 0.08f, true);
    Windscreen(shell, {zR, 2.0f}, {zR, 2.8f}, hw, 0.12f, false);
    shell.trim.color = kWell;
    kit::WheelWells(shell.trim, arches, hw, 0.42f);
    shell.trim.color = kLiningColor;
    kit::Lining(shell.trim, shell.glass, outline, hw, 0.05f, 0.42f, open, bands, along);
    // Destination sign behind the top of the windscreen, grille, the engine bay behind its
    // cover, roof air conditioning.
    shell.trim.color = kBlackTrim;
    shell.trim.Box({0, 2.8f, 5.84f}, {2.0f, 0.26f, 0.04f});
    shell.trim.color = Color::Bytes(255, 150, 20);
    shell.trim.Box({0, 2.8f, 5.865f}, {1.5f, 0.1f, 0.01f});
    shell.trim.color = kBlackTrim;
    shell.trim.Box({0, 0.8f, zF + 0.012f}, {1.2f, 0.3f, 0.02f});
    shell.trim.color = kWell;
    shell.trim.Box({0, 1.15f, zR - 0.004f}, {2.0f, 1.2f, 0.006f});
    shell.trim.color = Color::Bytes(225, 228, 230);
    shell.trim.Box({0, roof + 0.12f, 0.2f}, {1.8f, 0.24f, 3.4f});
    shell.trim.color = kDarkGrey;
    for (int k = 0; k < 3; ++k) shell.trim.Box({0, roof + 0.245f, -0.9f + 1.1f * static_cast<float>(k)}, {1.2f, 0.01f, 0.7f});
    // Cab and saloon: the driver's dash and seat, rows of seats down both sides.
    shell.trim.color = kDarkGrey;
    shell.trim.Box({0.45f, 1.05f, 5.6f}, {1.5f, 0.3f, 0.5f});
    shell.trim.Box({0.75f, 0.55f, 5.0f}, {0.9f, 0.3f, 1.2f});   // driver's platform
    Seat(shell.trim, {0.75f, 0.95f, 4.75f}, 0.5f);
    for (float z = -5.3f; z < 3.9f; z += 0.85f) {
        Seat(shell.trim, {0.72f, 0.82f, z}, 0.85f);
        const bool inDoor = z > midDoor.z0 - 0.3f && z < midDoor.z1 + 0.3f;
        if (!inDoor) Seat(shell.trim, {-0.72f, 0.82f, z}, 0.85f);
    }
    rig.Part("Bodywork", shell);

    const PaintedSides sides{outline, hw, bands, along};
    // Doors: the front door and the two leaves of the double door on the left, hinged at
    // their outer edges; the driver's door on the right; the engine cover on the rear face.
    rig.SideDoor("Pintu_Kiri", sides, frontDoor, {4.7f, 1.3f});
    const float midZ = 0.5f * (midDoor.z0 + midDoor.z1);
    engine::GameObject* leaves[2] = {};
    for (int k = 0; k < 2; ++k) {
        const Opening half = k == 0 ? Opening{midDoor.z0, midZ, midDoor.y0, midDoor.y1, -1}
                                    : Opening{midZ, midDoor.z1, midDoor.y0, midDoor.y1, -1};
        // The first leaf turns on its rear edge, the second on its front edge.
        leaves[k] = &rig.SideDoor(k == 0 ? "Pintu_Double1" : "Pintu_Double2", sides, half,
                                  {k == 0 ? half.z1 - 0.08f : half.z0 + 0.08f, 1.3f}, k == 0 ? Hinge::RearEdge : Hinge::FrontEdge);
    }
    rig.SideDoor("Pintu_Kanan", sides, driverDoor, {4.75f, 1.5f});
    {
        PartMesh leaf;
        EndPanel(leaf, 1.02f, zR - 0.012f, 0.56f, 1.76f, bands, -1);
        leaf.trim.color = kBlackTrim;
        for (int k = 0; k < 6; ++k) leaf.trim.Box({0, 1.3f + 0.07f * static_cast<float>(k), zR - 0.02f}, {1.6f, 0.03f, 0.012f});
        rig.Door("Pintu_Mesin", {0, 1.76f, zR - 0.012f}, Quat(1, 0, 0, 0), leaf);
    }

    MeshBuilder head, tail, tailHigh, right, left, rightSide, leftSide;
    for (MeshBuilder* b : {&head, &tail, &tailHigh, &rightSide, &leftSide}) b->color = Color::White();
    for (float s : {-1.0f, 1.0f}) {
        kit::Lens(head, {s * (hw - 0.3f), 0.76f, zF + 0.02f}, {0.36f, 0.16f, 0.04f});
        kit::Lens(tail, {s * (hw - 0.12f), 1.0f, zR - 0.02f}, {0.16f, 0.5f, 0.03f});
        kit::Lens(tailHigh, {s * 0.9f, 2.9f, zR - 0.02f}, {0.24f, 0.06f, 0.03f});
    }
    SignalPair(right, {hw - 0.08f, 0.76f, zF + 0.02f}, {hw - 0.12f, 1.4f, zR - 0.02f}, {0.12f, 0.16f, 0.03f});
    SignalPair(left, {-(hw - 0.08f), 0.76f, zF + 0.02f}, {-(hw - 0.12f), 1.4f, zR - 0.02f}, {0.12f, 0.16f, 0.03f});
    for (float z : {4.2f, -3.7f}) {
        kit::Lens(rightSide, {hw + 0.01f, 1.0f, z}, {0.02f, 0.06f, 0.14f});
        kit::Lens(leftSide, {-(hw + 0.01f), 1.0f, z}, {0.02f, 0.06f, 0.14f});
    }
    rig.Lamps({.head = &head,
               .tail = &tail,
               .tailHigh = &tailHigh,
               .right = &right,
               .left = &left,
               .rightSide = &rightSide,
               .leftSide = &leftSide},
              {0, 1.2f, 0});

    // Bus mirrors on long arms reaching forward and down from the front roof corners.
    MeshBuilder mirrors;
    mirrors.color = kBlackTrim;
    for (float s : {-1.0f, 1.0f}) {
        mirrors.Beam({s * (hw - 0.1f), 2.9f, 5.8f}, {s * (hw + 0.1f), 2.6f, 6.25f}, 0.04f, 0.04f);
        mirrors.Box({s * (hw + 0.1f), 2.32f, 6.26f}, {0.26f, 0.42f, 0.08f});
    }
    rig.Mirrors(mirrors, {{-(hw + 0.1f), 2.32f, 6.216f}, {hw + 0.1f, 2.32f, 6.216f}}, {0.22f, 0.36f});

    rig.Wipers({.boxFront = 6.05f, .glassBottom = {0, 1.1f, zF}, .rise = 1.85f, .setBack = 0.1f, .upInset = 0.1f, .outInset = 0.02f,
                .pivotX = 1.05f, .bladeLength = 1.0f});
    rig.CabControls({0.75f, 1.38f, 5.25f}, 55, 0.24f, {0.75f, 2.0f, 4.72f});
    rig.Sounds({0, 1.0f, -5.2f});
    rig.Wheels({{axleF, hw - 0.2f, true, false, false}, {axleR, hw - 0.36f, false, true, true, true}}, 0.3f);

    rig.BodyKit(Bumpers(hw, zF, 0.36f, 0.62f, 1),
                Bumpers(hw, zR, 0.36f, 0.58f, -1),
                Skirts(hw, bottom, SillRuns(zR, zF, {{arches[1].z0, arches[1].z1}, {arches[0].z0, arches[0].z1},
                                                    {frontDoor.z0, frontDoor.z1}, {midDoor.z0, midDoor.z1}})),
                Spoilers(hw, roof, zR, 5.75f));
    // Passengers: in by the front door, up the aisle to the forward rows of both sides.
    {
        constexpr float floor = 0.42f, cushion = 0.94f - kSeatedFeetBelowCushion;
        SeatPlan plan{{-2.0f, 0, 5.1f}, {-0.8f, floor, 5.1f}, {2.0f, 0, 5.0f}, {0.3f, floor, 4.2f}, {{-0.1f, floor, 4.1f}}, {}};
        for (float z : {3.2f, 2.35f, 1.5f, 0.65f, -0.2f}) plan.seats.push_back({{0.05f, floor, z}, {0.72f, cushion, z - 0.12f}, 0});
        for (float z : {3.2f, 2.35f, 1.5f, -1.9f, -2.75f}) plan.seats.push_back({{-0.05f, floor, z}, {-0.72f, cushion, z - 0.12f}, 0});
        rig.Seats(plan);
    }
    return rig.Finish({0, 1.75f, 0}, {2 * hw, 2.78f, 12.1f}, 15, 4.5f, &leaves[0]->transform(), &leaves[1]->transform());
}

// ---- coach: 12.5 m high-deck with a tag axle and a luggage bay -----------------------------

const engine::VehicleSettings kCoachTuning{
    .engine = {.torqueCurve = {{600, 800}, {1000, 1300}, {1100, 1400}, {1600, 1400}, {1900, 1300}, {2200, 1050}, {2400, 800}, {2550, 0}},
               .idleRpm = 600,
               .redlineRpm = 2400,
               .engineBrakeTorque = 350,
               .launchRpm = 1100},
    .gearbox = {.forwardRatios = {3.4f, 2.0f, 1.4f, 1.0f, 0.8f, 0.66f},
                .reverseRatio = 3.2f,
                .finalDrive = 4.8f,
                .efficiency = 0.85f,
                .upshiftRpm = 1900,
                .downshiftRpm = 1050,
                .shiftSeconds = 0.6f},
    .steering = {.maxSteerAngle = 42, .fullLockSpeed = 10, .highSpeedSteerAngle = 4, .steerSpeed = 80},
    .brakes = {.brakeTorque = BrakesFor(14000, 0.5f, 0.52f), .frontShare = 0.55f, .handbrakeTorque = 24000},
    .chassis = {.mass = 14000,
                .centerOfMassHeight = 1.05f,
                .centerOfMassForward = -0.3f,
                .antiRollStiffness = 300000,
                .dragArea = 5.0f,
                .topSpeed = 110,
                .maxReverseSpeed = 10},
    .wheels = {.radius = 0.52f, .suspensionDistance = 0.25f, .mass = 90, .rideFrequency = 1.2f, .dampingRatio = 0.4f},
};

bool Coach(Assets& assets, const VehicleMaterials& mats) {
    const kit::FactoryPaint paint{Color::Bytes(245, 245, 242), Color::Bytes(18, 34, 92), Color::Bytes(88, 182, 238), 0.16f, 0.28f,
                                  0.31f, 0.35f, true};
    VehicleRig rig(assets, mats, "Coach", 2, kCoachTuning, paint);
    const float hw = 1.25f, zF = 6.25f, zR = -6.25f, bottom = 0.38f, roof = 3.6f, r = rig.wheelRadius();
    const Profile outline{{zR, bottom}, {zF, bottom}, {zF, 1.35f}, {6.0f, 3.3f}, {5.7f, roof},
                          {-6.1f, roof}, {zR, 3.42f}, {zR, 3.3f}, {zR, 2.45f}};
    const Bands bands{bottom, 2.05f, 3.32f, roof};
    const Lengthwise along{zR, zF};
    const std::vector<GlassSpan> open{{1.35f, 3.3f, true}, {2.45f, 3.3f, false}};
    // Wheelbase 6.2 m from the front axle to the middle of the drive and tag axles.
    const float axleF = 3.55f, axleDrive = -2.0f, axleTag = -3.3f;
    std::vector<Opening> arches;
    for (int s : {-1, 1}) {
        arches.push_back(Arch(axleF, r, bottom, s));
        Opening twin = Arch(axleDrive, r, bottom, s);
        twin.z0 = Arch(axleTag, r, bottom, s).z0;   // one long arch over both rear axles
        arches.push_back(twin);
    }
    const Opening frontDoor{5.0f, 6.05f, 0.42f, 3.2f, -1};
    const Opening driverDoor{5.0f, 5.9f, 1.2f, 2.5f, 1};
    const Opening bay{-0.9f, 2.4f, 0.48f, 1.8f, -1};
    std::vector<Opening> openings = arches;
    openings.insert(openings.end(), {frontDoor, driverDoor, bay});

    PartMesh shell;
    kit::PaintedShell(shell, outline, hw, bands, along, openings, open);
    Windscreen(shell, {zF, 1.35f}, {6.0f, 3.3f}, hw, 0.08f, true);
    Windscreen(shell, {zR, 2.45f}, {zR, 3.3f}, hw, 0.14f, false);
    shell.trim.color = kWell;
    kit::WheelWells(shell.trim, arches, hw, 0.42f);
    shell.trim.color = Color::Bytes(50, 52, 56);
    kit::WheelWells(shell.trim, {bay}, hw, 1.1f);
    shell.trim.color = kLiningColor;
    kit::Lining(shell.trim, shell.glass, outline, hw, 0.05f, 0.5f, open, bands, along);
    // Luggage-bay door seams on the right side, destination sign, grille, engine bay, roof
    // air conditioning.
    shell.trim.color = kBlackTrim;
    for (float z : {-0.9f, 0.75f, 2.4f}) shell.trim.Box({hw + 0.004f, 1.14f, z}, {0.008f, 1.32f, 0.02f});
    shell.trim.Box({0, 3.18f, 5.99f}, {2.0f, 0.22f, 0.04f});
    shell.trim.color = Color::Bytes(60, 220, 60);
    shell.trim.Box({0, 3.18f, 6.015f}, {1.5f, 0.08f, 0.01f});
    shell.trim.color = kBlackTrim;
    shell.trim.Box({0, 0.95f, zF + 0.012f}, {1.3f, 0.36f, 0.02f});
    shell.trim.color = kSilver;
    for (int k = 0; k < 5; ++k) shell.trim.Box({0, 0.82f + 0.07f * static_cast<float>(k), zF + 0.024f}, {1.26f, 0.02f, 0.01f});
    shell.trim.color = kWell;
    shell.trim.Box({0, 1.35f, zR - 0.004f}, {2.1f, 1.5f, 0.006f});
    shell.trim.color = Color::Bytes(232, 234, 236);
    shell.trim.Box({0, roof + 0.12f, -1.0f}, {1.9f, 0.24f, 3.0f});
    // Saloon: a raised deck above the luggage bay with rows of reclining seats, the driver
    // below at the front.
    shell.trim.color = kDarkGrey;
    shell.trim.Box({0, 1.3f, -0.6f}, {2 * hw - 0.12f, 0.1f, 10.6f});
    shell.trim.Box({0.4f, 1.4f, 5.9f}, {1.6f, 0.3f, 0.5f});
    Seat(shell.trim, {0.7f, 1.3f, 5.15f}, 0.5f);
    for (float z = -5.6f; z < 4.4f; z += 0.9f) {
        Seat(shell.trim, {0.62f, 1.78f, z}, 0.95f);
        Seat(shell.trim, {-0.62f, 1.78f, z}, 0.95f);
    }
    rig.Part("Bodywork", shell);

    const PaintedSides sides{outline, hw, bands, along};
    rig.SideDoor("Pintu_Kiri", sides, frontDoor, {5.15f, 1.6f});
    rig.SideDoor("Pintu_Kanan", sides, driverDoor, {5.15f, 1.8f});
    // The luggage door is hinged along its top edge and swings up and out.
    rig.SideDoor("Pintu_Bagasi", sides, bay, {0.75f, 0.7f}, Hinge::TopEdge);
    {
        PartMesh leaf;
        EndPanel(leaf, 1.06f, zR - 0.012f, 0.62f, 2.08f, bands, -1);
        leaf.trim.color = kBlackTrim;
        for (int k = 0; k < 8; ++k) leaf.trim.Box({0, 1.45f + 0.07f * static_cast<float>(k), zR - 0.02f}, {1.7f, 0.03f, 0.012f});
        rig.Door("Pintu_Mesin", {0, 2.08f, zR - 0.012f}, Quat(1, 0, 0, 0), leaf);
    }

    MeshBuilder head, tail, tailHigh, right, left, rightSide, leftSide, strobe, strobeBar;
    for (MeshBuilder* b : {&head, &tail, &tailHigh, &rightSide, &leftSide, &strobe, &strobeBar}) b->color = Color::White();
    for (float s : {-1.0f, 1.0f}) {
        kit::Lens(head, {s * (hw - 0.38f), 0.95f, zF + 0.02f}, {0.48f, 0.14f, 0.04f});
        kit::Lens(head, {s * (hw - 0.38f), 1.12f, zF + 0.02f}, {0.48f, 0.1f, 0.04f});
        kit::Lens(tail, {s * (hw - 0.12f), 1.2f, zR - 0.02f}, {0.18f, 0.8f, 0.03f});
        kit::Lens(strobe, {s * 0.45f, 0.62f, zF + 0.16f}, {0.14f, 0.06f, 0.03f});
    }
    for (int k = 0; k < 8; ++k) kit::Lens(tailHigh, {-0.7f + 0.2f * static_cast<float>(k), 3.38f, zR - 0.02f}, {0.12f, 0.05f, 0.03f});
    for (int k = 0; k < 6; ++k) kit::Lens(strobeBar, {-0.75f + 0.3f * static_cast<float>(k), roof + 0.04f, 5.45f}, {0.24f, 0.08f, 0.12f});
    SignalPair(right, {hw - 0.07f, 0.95f, zF + 0.02f}, {hw - 0.12f, 1.75f, zR - 0.02f}, {0.12f, 0.26f, 0.03f});
    SignalPair(left, {-(hw - 0.07f), 0.95f, zF + 0.02f}, {-(hw - 0.12f), 1.75f, zR - 0.02f}, {0.12f, 0.26f, 0.03f});
    for (float z : {4.5f, -4.4f}) {
        kit::Lens(rightSide, {hw + 0.01f, 1.3f, z}, {0.02f, 0.06f, 0.16f});
        kit::Lens(leftSide, {-(hw + 0.01f), 1.3f, z}, {0.02f, 0.06f, 0.16f});
    }
    MeshBuilder barBase;
    barBase.color = kBlackTrim;
    barBase.Box({0, roof + 0.01f, 5.45f}, {1.9f, 0.03f, 0.16f});
    rig.Lamps({.head = &head,
               .tail = &tail,
               .tailHigh = &tailHigh,
               .right = &right,
               .left = &left,
               .rightSide = &rightSide,
               .leftSide = &leftSide,
               .strobe = &strobe,
               .strobeBase = &barBase,
               .strobeBar = &strobeBar},
              {0, 1.3f, 0});

    MeshBuilder mirrors;
    mirrors.color = kBlackTrim;
    for (float s : {-1.0f, 1.0f}) {
        mirrors.Beam({s * (hw - 0.1f), 3.3f, 6.0f}, {s * (hw + 0.12f), 2.9f, 6.55f}, 0.04f, 0.04f);
        mirrors.Box({s * (hw + 0.12f), 2.6f, 6.56f}, {0.28f, 0.44f, 0.08f});
    }
    rig.Mirrors(mirrors, {{-(hw + 0.12f), 2.6f, 6.516f}, {hw + 0.12f, 2.6f, 6.516f}}, {0.24f, 0.38f});

    rig.Wipers({.boxFront = 6.3f, .glassBottom = {0, 1.35f, zF}, .rise = 1.95f, .setBack = 0.25f, .upInset = 0.1f, .outInset = 0.02f,
                .pivotX = 1.05f, .bladeLength = 1.05f});
    rig.CabControls({0.7f, 1.72f, 5.6f}, 55, 0.24f, {0.7f, 2.35f, 5.05f});
    rig.Sounds({0, 1.0f, -5.5f});
    rig.Wheels({{axleF, hw - 0.2f, true, false, false},
                {axleDrive, hw - 0.36f, false, true, true, true},
                {axleTag, hw - 0.2f, false, false, true}},
               0.3f);

    rig.BodyKit(Bumpers(hw, zF, 0.42f, 0.7f, 1),
                Bumpers(hw, zR, 0.42f, 0.66f, -1),
                Skirts(hw, bottom, SillRuns(zR, zF, {{arches[1].z0, arches[1].z1}, {arches[0].z0, arches[0].z1},
                                                    {frontDoor.z0, frontDoor.z1}})),
                Spoilers(hw, roof, zR, 5.7f));
    // Passengers: in by the front door, up the steps to the deck and the forward rows; the
    // luggage bay carries the cargo.
    {
        constexpr float deck = 1.35f, cushion = 1.9f - kSeatedFeetBelowCushion;
        SeatPlan plan{{-2.0f, 0, 5.5f}, {-0.85f, 0.45f, 5.5f}, {2.0f, 0, 5.4f}, {0.3f, 0.45f, 5.4f},
                      {{-0.2f, 0.9f, 4.95f}, {0, deck, 4.3f}}, {}};
        for (float z : {3.4f, 2.5f, 1.6f, 0.7f, -0.2f}) {
            plan.seats.push_back({{-0.05f, deck, z}, {-0.62f, cushion, z - 0.12f}, 0});
            plan.seats.push_back({{0.05f, deck, z}, {0.62f, cushion, z - 0.12f}, 0});
        }
        rig.Seats(plan);
        rig.CargoHold({0, 0.46f, 0.75f});
    }
    return rig.Finish({0, 1.99f, 0}, {2 * hw, 3.22f, 12.6f}, 16, 5);
}

// ---- light truck: 6 m, a cab over the engine and a cargo box -------------------------------

const engine::VehicleSettings kLightTruckTuning{
    .engine = {.torqueCurve = {{700, 220}, {1400, 330}, {1800, 350}, {3000, 350}, {3600, 300}, {4000, 250}, {4300, 0}},
               .redlineRpm = 4000,
               .engineBrakeTorque = 70,
               .launchRpm = 1600},
    .gearbox = {.forwardRatios = {4.5f, 2.6f, 1.6f, 1.1f, 0.85f},
                .reverseRatio = 4.2f,
                .finalDrive = 4.1f,
                .upshiftRpm = 3600,
                .downshiftRpm = 1600,
                .shiftSeconds = 0.4f},
    .steering = {.maxSteerAngle = 38, .highSpeedSteerAngle = 4},
    .brakes = {.brakeTorque = BrakesFor(3500, 0.65f, 0.38f), .handbrakeTorque = 5000},
    .chassis = {.mass = 3500, .centerOfMassHeight = 0.9f, .antiRollStiffness = 40000, .dragArea = 3.5f, .topSpeed = 110},
    .wheels = {.radius = 0.38f, .suspensionDistance = 0.25f, .mass = 35, .rideFrequency = 1.5f},
};

bool LightTruck(Assets& assets, const VehicleMaterials& mats) {
    const kit::FactoryPaint paint{Color::Bytes(252, 208, 28), Color::Bytes(28, 150, 68), Color::Bytes(38, 40, 44), 0.2f, 0.32f, 0.36f,
                                  0.4f, false};
    VehicleRig rig(assets, mats, "LightTruck", 3, kLightTruckTuning, paint);
    const float hw = 1.0f, boxHw = 1.06f, zF = 3.0f, zR = -3.0f, cabBottom = 0.55f, cabRoof = 2.45f, boxBottom = 0.98f,
                boxTop = 3.05f, r = rig.wheelRadius();
    const Lengthwise along{zR, zF};
    const Profile cab{{1.3f, cabBottom}, {zF, cabBottom}, {zF, 1.3f}, {2.86f, 2.22f}, {2.68f, cabRoof}, {1.3f, cabRoof}};
    const Bands cabBands{cabBottom, 1.35f, 2.2f, cabRoof};
    const std::vector<GlassSpan> cabOpen{{1.3f, 2.22f, true}};
    const Profile box{{zR, boxBottom}, {1.1f, boxBottom}, {1.1f, boxTop}, {zR, boxTop}};
    // The box carries the painted body of the picture only: no window band.
    const Bands boxBands{boxBottom, boxTop, boxTop + 0.01f, boxTop + 0.02f};
    const std::vector<GlassSpan> boxOpen{{boxBottom, boxTop, false}};
    const float axleF = 1.95f, axleR = -1.45f;
    std::vector<Opening> cabArches{{axleF - r - 0.12f, axleF + r + 0.12f, cabBottom, 1.0f, -1},
                                   {axleF - r - 0.12f, axleF + r + 0.12f, cabBottom, 1.0f, 1}};
    const Opening leftDoor{1.42f, 2.62f, 1.02f, 2.36f, -1};
    const Opening rightDoor{1.42f, 2.62f, 1.02f, 2.36f, 1};
    std::vector<Opening> openings = cabArches;
    openings.insert(openings.end(), {leftDoor, rightDoor});

    PartMesh shell;
    kit::PaintedShell(shell, cab, hw, cabBands, along, openings, cabOpen);
    kit::PaintedShell(shell, box, boxHw, boxBands, along, {}, boxOpen);
    Windscreen(shell, {zF, 1.3f}, {2.86f, 2.22f}, hw, 0.07f, true);
    shell.trim.color = kWell;
    kit::WheelWells(shell.trim, cabArches, hw, 0.3f);
    shell.trim.color = kLiningColor;
    kit::Lining(shell.trim, shell.glass, cab, hw, 0.04f, 0.9f, cabOpen, cabBands, along);
    shell.trim.color = Color::Bytes(70, 66, 60);
    kit::Lining(shell.trim, shell.glass, box, boxHw, 0.03f, boxBottom + 0.02f, boxOpen, boxBands, along);
    // Chassis: frame rails, cross members, fuel tank, battery box, mudguards over the twin
    // rear wheels, the rear underrun bar, cab steps, grille.
    shell.trim.color = kBlackTrim;
    for (float s : {-1.0f, 1.0f}) shell.trim.Box({s * 0.45f, 0.74f, -0.15f}, {0.1f, 0.24f, 5.6f});
    for (float z : {-2.7f, -1.0f, 0.6f}) shell.trim.Box({0, 0.74f, z}, {0.9f, 0.16f, 0.1f});
    shell.trim.Box({0, 0.9f, -1.95f}, {2 * boxHw, 0.12f, 2.1f});   // box sub-frame
    for (float s : {-1.0f, 1.0f}) {
        shell.trim.Box({s * (boxHw - 0.25f), 0.94f, axleR}, {0.56f, 0.05f, 1.1f});
        shell.trim.Box({s * (boxHw - 0.02f), 0.72f, axleR + 0.56f}, {0.04f, 0.4f, 0.03f});
        shell.trim.Box({s * 0.9f, 0.45f, 1.95f - r - 0.25f}, {0.22f, 0.05f, 0.3f});   // step
    }
    shell.trim.color = kSilver;
    shell.trim.Cylinder({0.5f, 0.62f, -0.2f}, {1, 0, 0}, 0.22f, 0.45f, 12);
    shell.trim.color = kBlackTrim;
    shell.trim.Box({-0.72f, 0.66f, -0.2f}, {0.3f, 0.3f, 0.5f});
    shell.trim.Box({0, 0.6f, zR + 0.05f}, {1.9f, 0.1f, 0.1f});
    shell.trim.Box({0, 0.95f, zF + 0.012f}, {1.1f, 0.34f, 0.02f});
    shell.trim.color = kSilver;
    for (int k = 0; k < 4; ++k) shell.trim.Box({0, 0.84f + 0.07f * static_cast<float>(k), zF + 0.024f}, {1.06f, 0.02f, 0.01f});
    // Cab inside: dashboard, bench seat.
    shell.trim.color = kDarkGrey;
    shell.trim.Box({0, 1.2f, 2.72f}, {2 * hw - 0.1f, 0.2f, 0.3f});
    Seat(shell.trim, {0.45f, 1.05f, 1.85f}, 0.5f);
    Seat(shell.trim, {-0.35f, 1.05f, 1.85f}, 0.8f);
    rig.Part("Bodywork", shell);

    const PaintedSides sides{cab, hw, cabBands, along};
    rig.SideDoor("Pintu_Kiri", sides, leftDoor, {1.6f, 1.5f});
    rig.SideDoor("Pintu_Kanan", sides, rightDoor, {1.6f, 1.5f});
    {
        // The cargo door covers the box's rear face, hinged along the roof.
        PartMesh leaf;
        EndPanel(leaf, boxHw, zR - 0.012f, boxBottom, boxTop, boxBands, -1);
        leaf.trim.color = kSilver;
        for (float x : {-0.5f, 0.5f}) leaf.trim.Box({x, 0.5f * (boxBottom + boxTop), zR - 0.03f}, {0.04f, boxTop - boxBottom - 0.1f, 0.03f});
        leaf.trim.color = kBlackTrim;
        leaf.trim.Box({0, 0.5f * (boxBottom + boxTop), zR - 0.02f}, {0.02f, boxTop - boxBottom, 0.012f});
        rig.Door("Pintu_Bagasi", {0, boxTop, zR - 0.012f}, TurnY(180), leaf);
    }

    MeshBuilder head, tail, right, left, rightSide, leftSide, beacon;
    for (MeshBuilder* b : {&head, &tail, &rightSide, &leftSide, &beacon}) b->color = Color::White();
    for (float s : {-1.0f, 1.0f}) {
        kit::Lens(head, {s * 0.72f, 0.95f, zF + 0.02f}, {0.3f, 0.18f, 0.04f});
        kit::Lens(tail, {s * 0.85f, 0.84f, zR - 0.04f}, {0.2f, 0.1f, 0.03f});
    }
    SignalPair(right, {0.93f, 0.95f, zF + 0.02f}, {0.62f, 0.84f, zR - 0.04f}, {0.1f, 0.14f, 0.03f});
    SignalPair(left, {-0.93f, 0.95f, zF + 0.02f}, {-0.62f, 0.84f, zR - 0.04f}, {0.1f, 0.14f, 0.03f});
    kit::Lens(rightSide, {hw + 0.01f, 1.15f, 2.75f}, {0.02f, 0.05f, 0.12f});
    kit::Lens(leftSide, {-(hw + 0.01f), 1.15f, 2.75f}, {0.02f, 0.05f, 0.12f});
    for (int k = 0; k < 4; ++k) kit::Lens(beacon, {-0.45f + 0.3f * static_cast<float>(k), cabRoof + 0.06f, 2.1f}, {0.24f, 0.1f, 0.14f});
    MeshBuilder brackets;
    brackets.color = kBlackTrim;
    brackets.Box({0, cabRoof + 0.005f, 2.1f}, {1.3f, 0.02f, 0.18f});
    brackets.Box({0, 0.84f, zR - 0.01f}, {2.0f, 0.16f, 0.03f});   // lamp bar under the box
    rig.Lamps({.head = &head,
               .tail = &tail,
               .right = &right,
               .left = &left,
               .rightSide = &rightSide,
               .leftSide = &leftSide,
               .strobeBar = &beacon,
               .brackets = &brackets},
              {0, 1.1f, 0});

    MeshBuilder mirrors;
    mirrors.color = kBlackTrim;
    for (float s : {-1.0f, 1.0f}) {
        mirrors.Beam({s * (hw - 0.02f), 1.7f, 2.6f}, {s * (hw + 0.2f), 1.75f, 2.6f}, 0.03f, 0.03f);
        mirrors.Beam({s * (hw - 0.02f), 2.15f, 2.55f}, {s * (hw + 0.2f), 2.1f, 2.6f}, 0.03f, 0.03f);
        mirrors.Box({s * (hw + 0.22f), 1.92f, 2.6f}, {0.05f, 0.38f, 0.18f});
    }
    rig.Mirrors(mirrors, {{-(hw + 0.22f), 1.92f, 2.508f}, {hw + 0.22f, 1.92f, 2.508f}}, {0.15f, 0.32f});

    rig.Wipers({.boxFront = 3.05f, .glassBottom = {0, 1.3f, zF}, .rise = 0.92f, .setBack = 0.14f, .upInset = 0.06f, .outInset = 0.015f,
                .pivotX = 0.72f, .bladeLength = 0.62f});
    rig.CabControls({0.45f, 1.45f, 2.45f}, 38, 0.2f, {0.45f, 2.0f, 1.95f});
    rig.Sounds({0, 0.8f, 2.2f});
    rig.Wheels({{axleF, hw - 0.14f, true, false, false}, {axleR, boxHw - 0.29f, false, true, true, true}}, 0.22f);

    rig.BodyKit(Bumpers(hw, zF, 0.42f, 0.66f, 1),
                Bumpers(0.95f, zR, 0.48f, 0.66f, -1),
                Skirts(boxHw, boxBottom, {{axleR + r + 0.15f, 1.0f}, {zR + 0.05f, axleR - r - 0.15f}}),
                Spoilers(hw, cabRoof, 1.3f, 2.68f));
    // Two passengers on the cab's bench beside the driver; the box carries the cargo.
    {
        constexpr float floor = 0.66f, cushion = 1.17f - kSeatedFeetBelowCushion;
        SeatPlan plan{{-1.6f, 0, 2.0f}, {-0.75f, floor, 2.0f}, {1.6f, 0, 2.0f}, {0.2f, floor, 2.1f}, {}, {}};
        plan.seats.push_back({{-0.5f, floor, 2.15f}, {-0.52f, cushion, 1.73f}, 0});
        plan.seats.push_back({{-0.2f, floor, 2.15f}, {-0.18f, cushion, 1.73f}, 0});
        rig.Seats(plan);
        rig.CargoHold({0, boxBottom + 0.02f, -1.2f});
    }
    return rig.Finish({0, 1.8f, 0.025f}, {2 * boxHw, 2.5f, 6.05f}, 10, 3.8f);
}

}  // namespace

bool WriteVehicles(Assets& assets) {
    // VehicleRig keeps a reference to the materials, so this object has to outlive each builder
    // call; all vehicles share the one set.
    const VehicleMaterials mats = VehicleMaterials::Make(assets);
    // The order follows the car IDs 0 to 3 that the builders pass to their rigs.
    bool (*const builders[])(Assets&, const VehicleMaterials&) = {Minibus, CityBus, Coach, LightTruck};
    // Stops the build when a vehicle is added on one side but not the other. It compares counts,
    // so a wrong order would still compile.
    static_assert(std::size(builders) == kVehicles.size(), "one builder per garage vehicle");
    bool ok = true;
    // The call stands left of && so that it runs even after a failure. With `ok && build(...)` the
    // first failed vehicle would skip the remaining ones.
    for (auto* build : builders) ok = build(assets, mats) && ok;
    if (!ok) engine::Log::Error("vehicle builder: a vehicle template could not be written");
    // A builder can succeed while the shared assets still report a failure, so both have to be
    // good.
    return ok && assets.ok();
}

const engine::VehicleSettings& VehicleTuning(int carID) {
    static const engine::VehicleSettings* const tunings[] = {&kMinibusTuning, &kCityBusTuning, &kCoachTuning, &kLightTruckTuning};
    static_assert(std::size(tunings) == kVehicles.size(), "one tuning per garage vehicle");
    return *tunings[std::clamp(carID, 0, static_cast<int>(std::size(tunings)) - 1)];
}

}  // namespace world
