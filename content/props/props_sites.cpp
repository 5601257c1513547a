// Larger sites the road leads through: the petrol station, the ferry harbour and the
// barriers at the world's closed ends.
#include "content/props/Props.h"

#include "content/common/MeshKit.h"
#include "content/props/Facades.h"
#include "content/props/PropKit.h"
#include "content/props/PropObjects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <iterator>

using engine::Color;
using engine::Vec3;

namespace world {

using namespace props;

namespace {

const Color kCanopyRed = Color::Bytes(206, 34, 40);
const Color kPaint = Color::Bytes(244, 244, 240);
const Color kSlab = Color::Bytes(188, 186, 180);

// Petrol station, origin at the middle of the back edge, the forecourt opening to +z.
constexpr float kColumnX = 7.0f, kColumnZ0 = 9.0f, kColumnZ1 = 16.0f;
constexpr float kIslandX = 3.5f, kIslandZ = 12.5f, kIslandLength = 6.0f;
const Vec3 kPylon{13.6f, 0, 18.6f};

void MakePetrolStation(MeshBuilder& b) {
    {
        Plain plain(b);
        plain->color = kSlab;
        Block(*plain, {0, 0.02f, 10}, {30, 0.04f, 20});
        // Kiosk: white walls, a red fascia along the front, flat roof.
        plain->color = kPaint;
        BoxFaces(*plain, {-13, 0, 1}, {-3, 3.4f, 6.5f}, kTop | kBack | kLeft | kRight);
        plain->color = kCanopyRed;
        Block(*plain, {-8, 3.7f, 6.45f}, {10.2f, 0.6f, 0.2f});
        // Toilets and the prayer room.
        plain->color = Color::Bytes(236, 236, 226);
        BoxFaces(*plain, {5, 0, 1}, {12, 3.0f, 5}, kTop | kBack | kLeft | kRight);
        plain->color = Color::Bytes(40, 130, 90);
        Block(*plain, {8.5f, 3.15f, 4.95f}, {7.2f, 0.3f, 0.15f});
        // Canopy on four columns, a red band round its edge, a pale underside.
        plain->color = kPaint;
        for (float x : {-kColumnX, kColumnX}) {
            for (float z : {kColumnZ0, kColumnZ1}) Block(*plain, {x, 2.6f, z}, {0.5f, 5.2f, 0.5f});
        }
        BoxFaces(*plain, {-9, 5.2f, 7}, {9, 6.1f, 18}, kTop);
        plain->color = Color::Bytes(226, 226, 222);
        BoxFaces(*plain, {-9, 5.2f, 7}, {9, 6.1f, 18}, kBottom);
        plain->color = kCanopyRed;
        BoxFaces(*plain, {-9, 5.2f, 7}, {9, 6.1f, 18}, kSides);
        plain->color = kPaint;
        for (float z : {7.0f, 18.0f}) Block(*plain, {0, 5.65f, z + (z > 10 ? 0.01f : -0.01f)}, {18.02f, 0.16f, 0.02f});
        // Pump islands with two pumps each, yellow-tipped guard posts at their ends.
        for (float x : {-kIslandX, kIslandX}) {
            plain->color = Color::Bytes(150, 150, 146);
            Block(*plain, {x, 0.12f, kIslandZ}, {1.2f, 0.2f, kIslandLength});
            for (float dz : {-1.5f, 1.5f}) {
                plain->color = kPaint;
                Block(*plain, {x, 1.15f, kIslandZ + dz}, {0.7f, 1.9f, 0.5f});
                plain->color = kCanopyRed;
                Block(*plain, {x, 2.2f, kIslandZ + dz}, {0.74f, 0.2f, 0.54f});
                plain->color = Color::Bytes(30, 40, 46);
                plain->Box({x, 1.55f, kIslandZ + dz}, {0.72f, 0.35f, 0.3f});   // displays on both sides
                plain->color = Color::Bytes(40, 40, 40);
                plain->Box({x, 1.0f, kIslandZ + dz}, {0.78f, 0.12f, 0.12f});   // nozzle holsters
            }
            for (float dz : {-kIslandLength * 0.5f + 0.2f, kIslandLength * 0.5f - 0.2f}) {
                plain->color = Color::Bytes(236, 196, 30);
                plain->Cylinder({x, 0.2f, kIslandZ + dz}, {0, 1, 0}, 0.09f, 0.9f, 6);
            }
        }
        // Price pylon: a red column on a concrete foot, the price board near its top.
        plain->color = Color::Bytes(176, 174, 168);
        Block(*plain, kPylon + Vec3(0, 0.2f, 0), {0.9f, 0.4f, 2.2f});
        plain->color = kCanopyRed;
        BoxFaces(*plain, kPylon + Vec3(-0.25f, 0.4f, -0.9f), kPylon + Vec3(0.25f, 6.6f, 0.9f), kFront | kBack | kTop);
        BoxFaces(*plain, kPylon + Vec3(-0.25f, 0.4f, -0.9f), kPylon + Vec3(0.25f, 3.6f, 0.9f), kLeft | kRight);
    }
    b.color = kPaint;
    // Kiosk front: a glass shop front; the toilet block gets windows and doors.
    WallPicture(b, {-13, 0, 1}, {-3, 3.4f, 6.5f}, kFront, 0, 3.4f, CellRect(FacadeCell::ShopFront, 4, 3, 2, 1));
    WallPicture(b, {5, 0, 1}, {12, 3.0f, 5}, kFront, 0, 3.0f, CellRect(FacadeCell::HouseWall, 2, 2, 1, 1));
    b.color = Color::White();
    const Vec3 lo = kPylon + Vec3(-0.25f, 3.6f, -0.9f), hi = kPylon + Vec3(0.25f, 6.6f, 0.9f);
    WallPicture(b, lo, hi, kRight, lo.y, hi.y, WholeCell(FacadeCell::PriceBoard));
    WallPicture(b, lo, hi, kLeft, lo.y, hi.y, WholeCell(FacadeCell::PriceBoard));
    b.BeginSubmesh();
    // Light panels under the canopy.
    Plain glow(b);
    glow->color = Color::White();
    for (float x : {-kIslandX, kIslandX}) {
        for (float z : {10.5f, 14.5f}) {
            glow->QuadFacing({x - 0.8f, 5.19f, z - 1.0f}, {x + 0.8f, 5.19f, z - 1.0f}, {x + 0.8f, 5.19f, z + 1.0f},
                             {x - 0.8f, 5.19f, z + 1.0f}, {0, -1, 0});
        }
    }
}

// Harbour, origin at the middle of the landward edge on the deck.
constexpr float kQuayHalf = 30.0f, kQuayDepth = 30.0f, kQuayWall = 6.0f;
constexpr float kRampHalf = 4.0f, kRampLength = Props::kHarbourRampEnd - kQuayDepth, kRampDrop = Props::kHarbourRampDrop;

float RampPitch() { return std::atan2(kRampDrop, kRampLength) * engine::kRadToDeg; }

void MakeHarbour(MeshBuilder& b) {
    {
        Plain plain(b);
        // Quay: pale deck, walls darkening and greening toward the water line.
        plain->color = Color::Bytes(186, 184, 176);
        BoxFaces(*plain, {-kQuayHalf, -kQuayWall, 0}, {kQuayHalf, 0, kQuayDepth}, kTop);
        plain->color = Color::Bytes(150, 148, 140);
        BoxFaces(*plain, {-kQuayHalf, -2.0f, 0}, {kQuayHalf, 0, kQuayDepth}, kSides);
        plain->color = Color::Bytes(88, 96, 84);
        BoxFaces(*plain, {-kQuayHalf, -kQuayWall, 0}, {kQuayHalf, -2.0f, kQuayDepth}, kSides);
        plain->color = Color::Bytes(236, 200, 30);
        Block(*plain, {0, 0.01f, kQuayDepth - 0.2f}, {kQuayHalf * 2, 0.02f, 0.3f});   // edge line
        // Fenders and bollards along the sea edge, none in front of the ramp.
        for (float x = -27.0f; x <= 27.0f; x += 6.0f) {
            if (std::abs(x) < kRampHalf + 2.0f) continue;
            plain->color = Color::Bytes(30, 30, 32);
            plain->Box({x, -1.1f, kQuayDepth + 0.2f}, {1.0f, 1.8f, 0.4f});
            plain->color = Color::Bytes(50, 52, 56);
            plain->Cylinder({x, 0, kQuayDepth - 0.8f}, {0, 1, 0}, 0.22f, 0.45f, 8, false);
            plain->Cylinder({x, 0.45f, kQuayDepth - 0.8f}, {0, 1, 0}, 0.32f, 0.1f, 8);
        }
        // The ramp: a steel deck hinged at the quay edge, sloping down to where the ferry's
        // bow door lands, yellow girders either side.
        {
            auto sloped = plain->Transformed(Translate({0, -kRampDrop * 0.5f, kQuayDepth + kRampLength * 0.5f}) * RotateX(RampPitch()));
            const float len = std::hypot(kRampLength, kRampDrop);
            plain->color = Color::Bytes(90, 94, 98);
            plain->Box({0, -0.2f, 0}, {kRampHalf * 2, 0.4f, len});
            plain->color = Color::Bytes(230, 190, 30);
            for (float s : {-1.0f, 1.0f}) plain->Box({s * (kRampHalf + 0.15f), 0.2f, 0}, {0.3f, 1.0f, len});
        }
        // Lifting towers at the quay edge with the hoist cables down to the ramp's end.
        plain->color = Color::Bytes(210, 214, 218);
        for (float s : {-1.0f, 1.0f}) {
            for (float dz : {-0.8f, 0.8f}) Block(*plain, {s * (kRampHalf + 1.0f), 5.0f, kQuayDepth - 1.0f + dz}, {0.5f, 10.0f, 0.5f});
        }
        plain->Box({0, 10.3f, kQuayDepth - 1.0f}, {kRampHalf * 2 + 2.6f, 0.6f, 2.1f});
        plain->color = Color::Bytes(40, 40, 40);
        for (float s : {-1.0f, 1.0f}) {
            plain->Beam({s * (kRampHalf + 0.15f), 10.0f, kQuayDepth - 1.0f}, {s * (kRampHalf + 0.15f), -kRampDrop + 0.7f, kQuayDepth + kRampLength - 0.3f},
                        0.05f, 0.05f);
        }
        // Entrance gantry over the road into the harbour.
        plain->color = Color::Bytes(24, 80, 170);
        for (float s : {-1.0f, 1.0f}) Block(*plain, {s * 6.5f, 3.0f, 1.5f}, {0.6f, 6.0f, 0.6f});
        BoxFaces(*plain, {-7.0f, 6.0f, 1.3f}, {7.0f, 7.4f, 1.7f}, kAll & ~unsigned(kBack));
        // A ticket booth by the gantry.
        plain->color = kPaint;
        BoxFaces(*plain, {8.5f, 0, 2.0f}, {11.0f, 2.6f, 4.5f}, kTop | kBack | kRight | kFront);
        plain->color = Color::Bytes(40, 90, 150);
        Block(*plain, {9.75f, 2.75f, 3.25f}, {2.9f, 0.3f, 2.9f});
    }
    // Shipping containers waiting on the quay: corrugated steel in a few line colours.
    const Color boxes[] = {Color::Bytes(190, 60, 40), Color::Bytes(40, 100, 160), Color::Bytes(60, 140, 80),
                           Color::Bytes(220, 160, 40), Color::Bytes(150, 150, 156)};
    const struct {
        float x, y, z;
    } stack[] = {{14, 0, 14}, {14, 0, 17}, {14, 0, 20}, {21, 0, 14}, {21, 0, 17}, {14, 2.6f, 17}, {21, 2.6f, 14}};
    for (std::size_t k = 0; k < std::size(stack); ++k) {
        const Vec3 lo{stack[k].x - 3.05f, stack[k].y, stack[k].z - 1.22f}, hi{stack[k].x + 3.05f, stack[k].y + 2.59f, stack[k].z + 1.22f};
        Plain box(b);
        box->color = boxes[k % std::size(boxes)];
        BoxFaces(*box, lo, hi, kSides | kTop);
        // Darker corner posts and rails frame each box, so a stack reads as separate boxes.
        box->color = Shade(boxes[k % std::size(boxes)], 0.6f);
        BoxFaces(*box, {lo.x - 0.02f, hi.y - 0.15f, lo.z - 0.02f}, {hi.x + 0.02f, hi.y, hi.z + 0.02f}, kSides);
        for (float x : {lo.x, hi.x - 0.15f}) {
            BoxFaces(*box, {x - 0.02f, lo.y, lo.z - 0.02f}, {x + 0.17f, hi.y, hi.z + 0.02f}, kSides);
        }
    }
    b.color = Color::White();
    // "PELABUHAN" faces the road that arrives from −z.
    WallPicture(b, {-7.0f, 6.0f, 1.3f}, {7.0f, 7.4f, 1.7f}, kBack, 6.2f, 7.2f, WholeCell(FacadeCell::HarbourSign));
    b.color = kPaint;
    WallPicture(b, {8.5f, 0, 2.0f}, {11.0f, 2.6f, 4.5f}, kLeft, 0, 2.6f, CellRect(FacadeCell::ShopFront, 7, 1, 2, 1));
    // The terminal shed beside the road, its doors toward the arriving traffic.
    auto turned = b.Transformed(Translate({-19.0f, 0, 9.0f}) * RotateY(180));
    BuildingMesh(b, BuildingStyle::Warehouse, 16.0f, 12.0f, 7);
}

// Barrier: ten striped Jersey blocks across 20 m, a chevron board and two no-entry discs
// behind them.
void JerseyBlock(MeshBuilder& b, float x0, float x1) {
    // Profile from the base outward: (half width, height) at the foot, the kink, the top.
    const float w0 = 0.3f, w1 = 0.2f, w2 = 0.1f, h1 = 0.28f, h2 = 0.85f;
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 out{0, 0.2f, s};
        b.QuadFacing({x0, 0, s * w0}, {x1, 0, s * w0}, {x1, h1, s * w1}, {x0, h1, s * w1}, out);
        b.QuadFacing({x0, h1, s * w1}, {x1, h1, s * w1}, {x1, h2, s * w2}, {x0, h2, s * w2}, out);
    }
    b.QuadFacing({x0, h2, -w2}, {x1, h2, -w2}, {x1, h2, w2}, {x0, h2, w2}, {0, 1, 0});
    for (float x : {x0, x1}) {
        const Vec3 out{x > x0 ? 1.0f : -1.0f, 0, 0};
        b.QuadFacing({x, 0, -w0}, {x, 0, w0}, {x, h1, w1}, {x, h1, -w1}, out);
        b.QuadFacing({x, h1, -w1}, {x, h1, w1}, {x, h2, w2}, {x, h2, -w2}, out);
    }
}

void MakeBarrier(MeshBuilder& b) {
    {
        Plain plain(b);
        for (int i = 0; i < 10; ++i) {
            plain->color = i % 2 == 0 ? Color::Bytes(206, 36, 36) : Color::Bytes(242, 242, 238);
            const float x0 = -10.0f + 2.0f * static_cast<float>(i) + 0.05f;
            JerseyBlock(*plain, x0, x0 + 1.9f);
        }
        plain->color = Color::Bytes(120, 124, 126);
        for (float x : {-2.6f, 2.6f, -6.0f, 6.0f}) plain->Cylinder({x, 0, -0.55f}, {0, 1, 0}, 0.06f, x * x > 10 ? 2.3f : 2.1f, 6);
        plain->color = Color::Bytes(140, 140, 140);
        BoxFaces(*plain, {-3.0f, 0.9f, -0.52f}, {3.0f, 2.1f, -0.48f}, kAll & ~unsigned(kFront));
        for (float x : {-6.0f, 6.0f}) BoxFaces(*plain, {x - 0.6f, 1.1f, -0.52f}, {x + 0.6f, 2.3f, -0.48f}, kAll & ~unsigned(kFront));
    }
    b.color = Color::White();
    FaceQuad(b, {3.0f, 0.9f, -0.48f}, {0, 0, 1}, {0, 1, 0}, 6.0f, 1.2f, WholeCell(FacadeCell::Chevron));
    for (float x : {-6.0f, 6.0f}) {
        FaceQuad(b, {x + 0.6f, 1.1f, -0.48f}, {0, 0, 1}, {0, 1, 0}, 1.2f, 1.2f, WholeCell(FacadeCell::NoEntry));
    }
}

}  // namespace

engine::GameObject& Props::PetrolStation(engine::GameObject& parent, Vec3 position, float heading) {
    engine::GameObject& o = Place(parent, "PetrolStation", position, heading);
    Draw(o, Shared("Meshes/Props/PetrolStation", MakePetrolStation), {BuildingMaterial(), GlowMaterial()});
    SolidPart(o, "Kiosk", {-8, 1.7f, 3.75f}, {10, 3.4f, 5.5f});
    SolidPart(o, "Toilet", {8.5f, 1.5f, 3}, {7, 3.0f, 4});
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? -kIslandX : kIslandX;
        SolidPart(o, k == 0 ? "Pompa 1" : "Pompa 2", {x, 1.2f, kIslandZ}, {1.2f, 2.4f, kIslandLength});
    }
    for (float x : {-kColumnX, kColumnX}) {
        for (float z : {kColumnZ0, kColumnZ1}) SolidPart(o, "Tiang", {x, 2.6f, z}, {0.5f, 5.2f, 0.5f});
    }
    SolidPart(o, "Papan Harga", kPylon + Vec3(0, 3.3f, 0), {0.9f, 6.6f, 2.2f});
    return o;
}

engine::GameObject& Props::Harbour(engine::GameObject& parent, Vec3 position, float heading) {
    engine::GameObject& o = Place(parent, "Harbour", position, heading);
    Draw(o, Shared("Meshes/Props/Harbour", MakeHarbour), {BuildingMaterial()});
    Solid(o, {0, -kQuayWall * 0.5f, kQuayDepth * 0.5f}, {kQuayHalf * 2, kQuayWall, kQuayDepth});
    engine::GameObject& ramp = Place(o, "Rampa", {0, -kRampDrop * 0.5f, kQuayDepth + kRampLength * 0.5f});
    ramp.transform().setLocalEulerAngles({RampPitch(), 0, 0});
    Solid(ramp, {0, -0.2f, 0}, {kRampHalf * 2, 0.4f, std::hypot(kRampLength, kRampDrop)});
    SolidPart(o, "Terminal", {-19.0f, 4.0f, 9.0f}, {16.0f, 8.0f, 12.0f});
    for (float s : {-1.0f, 1.0f}) SolidPart(o, "Tiang", {s * 6.5f, 3.0f, 1.5f}, {0.6f, 6.0f, 0.6f});
    SolidPart(o, "Loket", {9.75f, 1.45f, 3.25f}, {2.9f, 2.9f, 2.9f});
    SolidPart(o, "Peti Kemas", {17.5f, 2.6f, 17.0f}, {13.1f, 5.2f, 8.5f});
    return o;
}

engine::GameObject& Props::Barrier(engine::GameObject& parent, Vec3 position, float heading) {
    engine::GameObject& o = Place(parent, "Barrier", position, heading);
    Draw(o, Shared("Meshes/Props/Barrier", MakeBarrier), {BuildingMaterial()});
    Solid(o, {0, 1.15f, -0.15f}, {20.0f, 2.3f, 0.9f});
    return o;
}

}  // namespace world
