// The railway: plain track in shared 25 m pieces, and the level crossing with its gates,
// warning posts and the stop markers the road traffic halts at while a train passes.
#include "content/props/Props.h"

#include "content/common/MeshKit.h"
#include "content/props/Facades.h"
#include "content/props/PropKit.h"
#include "content/props/PropObjects.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Color;
using engine::Vec3;

namespace world {

using namespace props;

namespace {

// Track cross-section (m): metre gauge between the rails' centres.
constexpr float kGauge = 1.067f;
constexpr float kBallastBottom = 3.2f, kBallastTop = 2.3f, kBallastHeight = 0.2f;
constexpr float kSleeperLength = 2.0f, kSleeperWidth = 0.22f, kSleeperTop = 0.26f, kSleeperDepth = 0.12f;
constexpr float kRailTop = 0.40f, kRailWidth = 0.07f, kRailHeight = 0.14f;
constexpr float kSleeperPitch = 0.65f;
constexpr float kPieceLength = 25.0f;

const Color kBallast = Color::Bytes(128, 122, 112);
const Color kSleeper = Color::Bytes(170, 168, 160);
const Color kRail = Color::Bytes(96, 88, 80);
const Color kRailHead = Color::Bytes(190, 192, 196);

// Track along +z from z = 0 to `length`, the whole section raised by `lift0` at the start and
// `lift1` at the end (negative: sunk into the ground, as where the track meets a road).
void Track(MeshBuilder& b, float length, float lift0, float lift1) {
    const auto lift = [&](float z) { return lift0 + (lift1 - lift0) * z / length; };
    const auto at = [&](float x, float y, float z) { return Vec3(x, y + lift(z), z); };
    b.color = kBallast;
    const float hb = kBallastBottom * 0.5f, ht = kBallastTop * 0.5f;
    b.QuadFacing(at(-ht, kBallastHeight, 0), at(ht, kBallastHeight, 0), at(ht, kBallastHeight, length),
                 at(-ht, kBallastHeight, length), {0, 1, 0});
    b.QuadFacing(at(ht, kBallastHeight, 0), at(hb, 0, 0), at(hb, 0, length), at(ht, kBallastHeight, length), {1, 0.5f, 0});
    b.QuadFacing(at(-hb, 0, 0), at(-ht, kBallastHeight, 0), at(-ht, kBallastHeight, length), at(-hb, 0, length), {-1, 0.5f, 0});
    b.color = kSleeper;
    // A stub shorter than one pitch gets rails only, so nothing reaches past its end.
    const int sleepers = static_cast<int>(length / kSleeperPitch);
    for (int i = 0; i < sleepers; ++i) {
        const float z = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(sleepers);
        const float y = lift(z);
        BoxFaces(b, {-kSleeperLength * 0.5f, y + kSleeperTop - kSleeperDepth, z - kSleeperWidth * 0.5f},
                 {kSleeperLength * 0.5f, y + kSleeperTop, z + kSleeperWidth * 0.5f}, kTop | kFront | kBack | kLeft | kRight);
    }
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * kGauge * 0.5f - kRailWidth * 0.5f, x1 = x0 + kRailWidth;
        const float y1 = kRailTop, y0 = kRailTop - kRailHeight;
        b.color = kRail;
        b.QuadFacing(at(x1, y0, 0), at(x1, y1, 0), at(x1, y1, length), at(x1, y0, length), {1, 0, 0});
        b.QuadFacing(at(x0, y0, 0), at(x0, y1, 0), at(x0, y1, length), at(x0, y0, length), {-1, 0, 0});
        b.color = kRailHead;
        b.QuadFacing(at(x0, y1, 0), at(x1, y1, 0), at(x1, y1, length), at(x0, y1, length), {0, 1, 0});
    }
}

std::string Centimetres(float metres) { return std::to_string(static_cast<int>(std::lround(metres * 100.0f))); }

// The crossing's layout (m, crossing frame: road along z, track along x at z = 0).
constexpr float kGateZ = 4.5f, kPostZ = 3.0f, kStopZ = 7.0f;
constexpr float kArmHeight = 1.0f;
constexpr float kLampY = 2.35f, kLampSpread = 0.32f, kLampFront = 0.165f;
constexpr float kTransition = 4.0f;   // track climbs from the deck to its standard height

// The fixed parts for a road `w` m wide: deck, rails, the climbing track either side,
// warning posts (facing the traffic that comes toward them) and the gates' motor housings.
void MakeCrossing(MeshBuilder& b, float w) {
    const float hw = w * 0.5f;
    {
        Plain plain(b);
        plain->color = Color::Bytes(70, 72, 74);
        Block(*plain, {0, 0.02f, 0}, {w, 0.04f, 3.0f});
        plain->color = kRailHead;
        for (float side : {-1.0f, 1.0f}) Block(*plain, {0, 0.03f, side * kGauge * 0.5f}, {w, 0.06f, kRailWidth});
        for (float side : {-1.0f, 1.0f}) {
            auto turned = plain->Transformed(Translate({side * hw, 0, 0}) * RotateY(side * 90));
            Track(*plain, kTransition, 0.06f - kRailTop, 0.0f);
        }
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 at{side * (hw + 1.0f), 0, side * kPostZ};
            const float facing = side;   // −1: toward traffic arriving from −z
            plain->color = Color::Bytes(176, 174, 168);
            Block(*plain, at + Vec3(0, 0.1f, 0), {0.4f, 0.2f, 0.4f});
            plain->color = Color::Bytes(240, 240, 240);
            plain->Cylinder(at, {0, 1, 0}, 0.06f, 3.65f, 8);
            plain->color = Color::Bytes(30, 30, 30);
            plain->Box(at + Vec3(0, kLampY, facing * 0.08f), {kLampSpread * 2 + 0.4f, 0.12f, 0.06f});
            for (float lx : {-kLampSpread, kLampSpread}) {
                plain->Cylinder(at + Vec3(lx, kLampY, facing * 0.1f), {0, 0, facing}, 0.16f, 0.06f, 10);
                plain->Box(at + Vec3(lx, kLampY + 0.17f, facing * 0.2f), {0.34f, 0.02f, 0.18f});   // visor
            }
            plain->color = Color::Bytes(200, 200, 200);
            const float boardFront = facing * 0.105f;
            BoxFaces(*plain, {at.x - 0.45f, 2.75f, std::min(boardFront, facing * 0.075f)},
                     {at.x + 0.45f, 3.65f, std::max(boardFront, facing * 0.075f)}, kAll & ~unsigned(facing > 0 ? kFront : kBack));
            // The gate's motor housing by the kerb, just behind the pivot.
            plain->color = Color::Bytes(230, 196, 40);
            Block(*plain, {side * (hw + 0.8f), 0.45f, side * (kGateZ + 0.35f)}, {0.45f, 0.9f, 0.4f});
        }
    }
    b.color = Color::White();
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 at{side * (hw + 1.0f), 0, side * kPostZ};
        FaceQuad(b, {at.x + side * 0.45f, 2.75f, at.z + side * 0.105f}, {0, 0, side}, {0, 1, 0}, 0.9f, 0.9f,
                 WholeCell(FacadeCell::CrossingSign));
    }
}

// A gate arm in its pivot's frame: hub at the origin, the striped boom along +x (`length`),
// a counterweight behind the pivot.
void MakeArm(MeshBuilder& b, float length) {
    Plain plain(b);
    plain->color = Color::Bytes(60, 60, 60);
    plain->Cylinder({0, 0, -0.15f}, {0, 0, 1}, 0.12f, 0.3f, 8);
    plain->Box({-0.35f, 0, 0}, {0.4f, 0.3f, 0.2f});
    const int stripes = std::max(2, static_cast<int>(std::lround((length - 0.15f) / 0.5f)));
    const float step = (length - 0.15f) / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        plain->color = i % 2 == 0 ? Color::Bytes(210, 30, 34) : Color::Bytes(245, 245, 245);
        plain->Box({0.15f + step * (static_cast<float>(i) + 0.5f), 0, 0}, {step, 0.1f, 0.08f});
    }
}


// The train (m, its own frame: running along z, origin at the rail tops under its middle).
constexpr float kLocoLength = 15.0f, kCarLength = 20.0f, kCoupling = 1.0f;
constexpr float kTrainWidth = Props::kTrainWidth, kFloor = 1.1f;

// Two bogies and the frame a vehicle of `length` stands on, from the rail tops up to kFloor.
void Running(MeshBuilder& b, float length) {
    b.color = Color::Bytes(36, 36, 38);
    b.Box({0, kFloor - 0.25f, 0}, {kTrainWidth - 0.2f, 0.3f, length - 0.4f});
    for (float end : {-1.0f, 1.0f}) {
        const float z = end * (length * 0.5f - 2.6f);
        b.Box({0, 0.55f, z}, {kGauge + 0.5f, 0.45f, 2.6f});
        for (float axle : {-0.9f, 0.9f}) {
            for (float side : {-1.0f, 1.0f}) b.Cylinder({side * (kGauge * 0.5f + 0.05f), 0.45f, z + axle}, {side, 0, 0}, 0.45f, 0.12f, 10);
        }
    }
}

// The locomotive: a long hood with the cab at the +z end, in the railway's orange and blue.
void MakeLocomotive(MeshBuilder& b) {
    Plain plain(b);
    Running(*plain, kLocoLength);
    const float half = kLocoLength * 0.5f;
    plain->color = Color::Bytes(228, 110, 30);
    plain->Box({0, kFloor + 1.1f, -1.8f}, {kTrainWidth - 0.7f, 2.2f, kLocoLength - 4.0f});   // hood
    plain->Box({0, kFloor + 1.3f, half - 2.3f}, {kTrainWidth, 2.6f, 3.4f});                   // cab
    plain->color = Color::Bytes(30, 60, 140);
    plain->Box({0, kFloor + 0.25f, 0}, {kTrainWidth + 0.02f, 0.5f, kLocoLength - 0.2f});     // stripe
    plain->color = Color::Bytes(40, 44, 52);
    plain->Box({0, kFloor + 2.05f, half - 0.58f}, {kTrainWidth - 0.5f, 0.8f, 0.06f});        // windscreen
    for (float side : {-1.0f, 1.0f}) plain->Box({side * (kTrainWidth * 0.5f), kFloor + 2.0f, half - 2.3f}, {0.04f, 0.8f, 1.6f});
    plain->color = Color::Bytes(200, 200, 190);
    plain->Box({0, kFloor + 2.65f, half - 2.3f}, {kTrainWidth + 0.1f, 0.1f, 3.6f});          // cab roof
    plain->color = Color::Bytes(250, 240, 200);
    for (float side : {-0.8f, 0.8f}) plain->Box({side, kFloor + 0.9f, half - 0.55f}, {0.3f, 0.3f, 0.1f});   // head lamps
}

// A passenger carriage: white body, a blue band under a dark window strip, grey roof.
void MakeCarriage(MeshBuilder& b) {
    Plain plain(b);
    Running(*plain, kCarLength);
    plain->color = Color::Bytes(232, 234, 236);
    plain->Box({0, kFloor + 1.25f, 0}, {kTrainWidth, 2.5f, kCarLength - 0.3f});
    plain->color = Color::Bytes(30, 60, 140);
    plain->Box({0, kFloor + 0.45f, 0}, {kTrainWidth + 0.02f, 0.35f, kCarLength - 0.3f});
    plain->color = Color::Bytes(44, 50, 60);
    plain->Box({0, kFloor + 1.55f, 0}, {kTrainWidth + 0.03f, 0.8f, kCarLength - 3.5f});
    plain->color = Color::Bytes(150, 152, 156);
    plain->Box({0, kFloor + 2.6f, 0}, {kTrainWidth - 0.3f, 0.2f, kCarLength - 0.6f});
}

}  // namespace

engine::GameObject& Props::RailwayCrossing(engine::GameObject& parent, Vec3 position, float heading, float roadWidth) {
    const float w = std::max(roadWidth, 3.0f);
    const float hw = w * 0.5f;
    engine::GameObject& o = Place(parent, "RailwayCrossing", position, heading);
    engine::GameObject& rel = Place(o, "Rel", {0, 0, 0});
    Draw(rel, SharedMesh("Meshes/Props/Crossing-" + Centimetres(w), [w](MeshBuilder& b) { MakeCrossing(b, w); }),
         {BuildingMaterial()});
    for (float side : {-1.0f, 1.0f}) {
        SolidPart(rel, "Tiang", {side * (hw + 1.0f), 1.85f, side * kPostZ}, {0.5f, 3.7f, 0.4f});
        SolidPart(rel, "Motor", {side * (hw + 0.8f), 0.45f, side * (kGateZ + 0.35f)}, {0.45f, 0.9f, 0.4f});
    }

    const float armLength = hw + 0.6f;
    engine::Mesh* arm = SharedMesh("Meshes/Props/CrossingArm-" + Centimetres(armLength),
                                   [armLength](MeshBuilder& b) { MakeArm(b, armLength); });
    // Both pivots have their boom along local +x; the right-hand one is turned to reach
    // across from the far kerb. Raised is 80° about the pivot's z.
    struct Gate {
        const char* name;
        float side, yaw;
    };
    engine::GameObject* gates[2] = {};
    int index = 0;
    for (const Gate& g : {Gate{"PalangKiri", -1.0f, 0.0f}, Gate{"PalangKanan", 1.0f, 180.0f}}) {
        engine::GameObject& pivot = Place(o, g.name, {g.side * (hw + 0.8f), kArmHeight, g.side * kGateZ});
        pivot.transform().setLocalEulerAngles({0, g.yaw, 80});
        Draw(pivot, arm, {BuildingMaterial()});
        auto& anim = pivot.AddComponent<engine::AnimationController>();
        const auto clip = [&](const char* name, float from, float to) {
            engine::AnimationClip c;
            c.name = name;
            c.length = 4.0f;
            engine::TransformTrack t;
            t.rotation = {{0.0f, {0, g.yaw, from}}, {4.0f, {0, g.yaw, to}}};
            c.tracks.push_back(std::move(t));
            return c;
        };
        anim.states.push_back(clip("KAclose", 80, 0));
        anim.states.push_back(clip("KAopen", 0, 80));
        gates[index++] = &pivot;
    }
    // The bell rings from the first gate while the crossing is closed.
    auto& bell = gates[0]->AddComponent<engine::SoundSource>();
    bell.loop = true;
    bell.playOnEnable = false;
    bell.spatial = true;
    bell.minDistance = 6.0f;
    bell.maxDistance = 150.0f;
    if (engine::Resources::Exists("Sounds/CrossingBell")) bell.clip = engine::Resources::Load<engine::SoundClip>("Sounds/CrossingBell");

    // Shown while closed: the lamps lit, and the markers the traffic stops at.
    engine::GameObject& sensor = Place(o, "Sensor", {0, 0, 0});
    engine::Mesh* lens = Shared("Meshes/Props/SignalLens", MakeLensDisc);
    for (float side : {-1.0f, 1.0f}) {
        for (float lx : {-kLampSpread, kLampSpread}) {
            engine::GameObject& l = Place(sensor, "Lampu", {side * (hw + 1.0f) + lx, kLampY, side * (kPostZ + kLampFront)},
                                          side > 0 ? 0.0f : 180.0f);
            l.transform().setLocalScale({1.3f, 1.3f, 1.0f});
            Draw(l, lens, {LensMaterial(0)});
        }
        engine::GameObject& stop = SolidPart(sensor, "StopMarker", {side * hw * 0.5f, 1.25f, side * kStopZ}, {hw, 2.5f, 0.5f});
        stop.setTag("LampuMerah");
        stop.GetComponent<engine::BoxCollider>()->setIsTrigger(true);
    }
    sensor.SetActive(false);
    return o;
}

float Props::TrainLength(int carriages) {
    return kLocoLength + static_cast<float>(std::max(carriages, 0)) * (kCarLength + kCoupling);
}

engine::GameObject& Props::Train(engine::GameObject& parent, Vec3 position, float heading, int carriages) {
    engine::GameObject& o = Place(parent, "Kereta", position, heading);
    const float length = TrainLength(carriages);
    // The locomotive leads toward +z; the carriages follow behind it.
    float front = length * 0.5f;
    engine::GameObject& loco = Place(o, "Lokomotif", {0, 0, front - kLocoLength * 0.5f});
    Draw(loco, Shared("Meshes/Props/Lokomotif", MakeLocomotive), {BuildingMaterial()});
    front -= kLocoLength + kCoupling;
    engine::Mesh* car = Shared("Meshes/Props/Gerbong", MakeCarriage);
    for (int i = 1; i <= carriages; ++i) {
        engine::GameObject& g = Place(o, "Gerbong " + std::to_string(i), {0, 0, front - kCarLength * 0.5f});
        Draw(g, car, {BuildingMaterial()});
        front -= kCarLength + kCoupling;
    }
    return o;
}

engine::GameObject& Props::Rails(engine::GameObject& parent, Vec3 from, Vec3 to) {
    engine::GameObject& o = Place(parent, "Rails", from);
    const Vec3 along = to - from;
    const float length = glm::length(along);
    if (length < 0.01f) return o;
    o.transform().setLocalRotation(engine::LookRotation(along));
    const int pieces = static_cast<int>(std::ceil(length / kPieceLength - 1e-4f));
    for (int i = 0; i < pieces; ++i) {
        const float start = kPieceLength * static_cast<float>(i);
        const float piece = std::min(kPieceLength, length - start);
        const std::string path = "Meshes/Props/Track-" + Centimetres(piece);
        engine::GameObject& part = Place(o, "Rel", {0, 0, start});
        Draw(part, SharedMesh(path, [piece](MeshBuilder& b) {
                 Plain plain(b);
                 Track(*plain, piece, 0, 0);
             }),
             {BuildingMaterial()});
    }
    return o;
}

}  // namespace world
