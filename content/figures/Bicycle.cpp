// The bicycle's geometry: 26-inch wheels (0.34 m to the tread) 1.1 m apart, the bottom
// bracket just behind the middle, a tall saddle over it and swept-back bars, as the old
// upright roadsters of Java's towns are built. The rider's legs are posed on the pedals by a
// two-joint reach from the hip at each eighth of a crank turn.
#include "content/figures/Bicycle.h"

#include "ambience/BicycleRun.h"
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/figures/Figures.h"
#include "engine/animation/AnimationController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "trips/WaypointMover.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using engine::Color;
using engine::Vec3;

namespace world::figures {

namespace {

constexpr float kWheelRadius = 0.34f;
constexpr float kAxleZ = 0.55f;           // front +, rear −
const Vec3 kBracket{0, 0.3f, -0.04f};     // the crank's axle
constexpr float kCrank = 0.17f;           // crank length
const Vec3 kSaddle{0, 0.9f, -0.24f};      // the hips rest here
const Vec3 kBars{0, 1.02f, 0.38f};        // the grips
const Vec3 kHead{0, 0.86f, 0.46f};        // top of the head tube
constexpr float kPi = 3.14159265f;
// Wheel turns for one crank turn (the chainring over the sprocket).
constexpr float kGear = 2.0f;

const Color kFrame = Color::Bytes(24, 24, 28);
const Color kChrome = Color::Bytes(176, 178, 182);
const Color kTyre = Color::Bytes(30, 30, 30);
const Color kLeather = Color::Bytes(86, 54, 34);

std::unique_ptr<engine::Mesh> FrameMesh() {
    MeshBuilder b;
    const Vec3 rear{0, kWheelRadius, -kAxleZ}, front{0, kWheelRadius, kAxleZ};
    const Vec3 seatTop{0, 0.82f, -0.2f};
    b.color = kFrame;
    const float t = 0.035f;
    b.Beam(kBracket, seatTop, t, t);                  // seat tube
    b.Beam(seatTop, kHead, t, t);                     // top tube
    b.Beam(kHead, kBracket, t, t);                    // down tube
    for (float s : {-0.05f, 0.05f}) {
        b.Beam(kBracket + Vec3(s, 0, 0), rear + Vec3(s, 0, 0), 0.02f, 0.02f);     // chain stays
        b.Beam(seatTop + Vec3(s, 0, 0), rear + Vec3(s, 0, 0), 0.02f, 0.02f);      // seat stays
        b.Beam(kHead + Vec3(s, -0.05f, 0), front + Vec3(s, 0, 0), 0.025f, 0.025f); // fork
    }
    // Mudguards over both wheels, the carrier over the rear one.
    for (float z : {-kAxleZ, kAxleZ}) {
        for (int k = 0; k < 5; ++k) {
            const float a0 = kPi * (0.15f + 0.14f * static_cast<float>(k)), a1 = a0 + kPi * 0.14f;
            const float r = kWheelRadius + 0.04f;
            b.Beam({0, kWheelRadius + r * std::sin(a0), z + r * std::cos(a0)}, {0, kWheelRadius + r * std::sin(a1), z + r * std::cos(a1)},
                   0.06f, 0.01f);
        }
    }
    b.color = kChrome;
    b.Box({0, 0.72f, -kAxleZ - 0.02f}, {0.3f, 0.02f, 0.42f});
    b.Beam({0, 0.72f, -kAxleZ - 0.2f}, {0, kWheelRadius, -kAxleZ}, 0.02f, 0.02f);
    // Stem, bars swept back to the grips.
    b.Beam(kHead, kHead + Vec3(0, 0.12f, 0), 0.03f, 0.03f);
    for (float s : {-1.0f, 1.0f}) b.Beam(kHead + Vec3(0, 0.12f, 0), kBars + Vec3(s * 0.28f, 0, 0), 0.025f, 0.025f);
    b.color = kFrame;
    for (float s : {-1.0f, 1.0f}) b.Box(kBars + Vec3(s * 0.3f, 0, 0), {0.1f, 0.035f, 0.035f});
    // The saddle on its post; a lamp on the head tube.
    b.color = kChrome;
    b.Beam(seatTop, kSaddle + Vec3(0, -0.04f, 0), 0.025f, 0.025f);
    b.color = kLeather;
    b.Box(kSaddle + Vec3(0, -0.02f, 0.02f), {0.2f, 0.06f, 0.26f});
    b.color = kChrome;
    b.Cylinder(kHead + Vec3(0, -0.1f, 0.06f), {0, 0, 1}, 0.05f, 0.08f, 8);
    return b.Finish("Sepeda-Rangka");
}

// A wheel about its axle (x): tyre, rim and spokes.
std::unique_ptr<engine::Mesh> WheelMesh() {
    MeshBuilder b;
    constexpr int kSegments = 16;
    for (int k = 0; k < kSegments; ++k) {
        const float a0 = 2 * kPi * static_cast<float>(k) / kSegments, a1 = 2 * kPi * static_cast<float>(k + 1) / kSegments;
        b.color = kTyre;
        b.Beam({0, kWheelRadius * std::sin(a0), kWheelRadius * std::cos(a0)}, {0, kWheelRadius * std::sin(a1), kWheelRadius * std::cos(a1)},
               0.04f, 0.04f);
        b.color = kChrome;
        const float r = kWheelRadius - 0.035f;
        b.Beam({0, r * std::sin(a0), r * std::cos(a0)}, {0, r * std::sin(a1), r * std::cos(a1)}, 0.02f, 0.015f);
        if (k % 2 == 0) b.Beam({0, 0, 0}, {0, r * std::sin(a0), r * std::cos(a0)}, 0.006f, 0.006f);
    }
    b.Cylinder({-0.05f, 0, 0}, {1, 0, 0}, 0.025f, 0.1f, 8);
    return b.Finish("Sepeda-Roda");
}

// The crank about the bottom bracket (x): the chainring, two arms opposite each other and
// the pedals at their ends; the right arm points forward at the clip's start.
std::unique_ptr<engine::Mesh> CrankMesh() {
    MeshBuilder b;
    b.color = kChrome;
    b.Cylinder({0.06f, 0, 0}, {1, 0, 0}, 0.1f, 0.01f, 16);
    b.Beam({0.08f, 0, 0}, {0.08f, 0, kCrank}, 0.02f, 0.025f);
    b.Beam({-0.08f, 0, 0}, {-0.08f, 0, -kCrank}, 0.02f, 0.025f);
    b.color = kFrame;
    b.Box({0.13f, 0, kCrank}, {0.1f, 0.025f, 0.06f});
    b.Box({-0.13f, 0, -kCrank}, {0.1f, 0.025f, 0.06f});
    return b.Finish("Sepeda-Engkol");
}

struct BicycleMeshes {
    engine::Mesh* frame = nullptr;
    engine::Mesh* wheel = nullptr;
    engine::Mesh* crank = nullptr;
};

BicycleMeshes MakeBicycleMeshes(Assets& assets) {
    const std::string dir = "Meshes/Figures/Sepeda/";
    BicycleMeshes m;
    if (engine::Resources::Exists(dir + "Engkol")) {
        m.frame = engine::Resources::Load<engine::Mesh>(dir + "Rangka");
        m.wheel = engine::Resources::Load<engine::Mesh>(dir + "Roda");
        m.crank = engine::Resources::Load<engine::Mesh>(dir + "Engkol");
        if (m.frame && m.wheel && m.crank) return m;
    }
    m.frame = assets.Mesh(dir + "Rangka", FrameMesh());
    m.wheel = assets.Mesh(dir + "Roda", WheelMesh());
    m.crank = assets.Mesh(dir + "Engkol", CrankMesh());
    return m;
}

// Which way a positive x angle turns +z: toward +y (up) or −y.
float SpinSign() { return (engine::Euler(90, 0, 0) * Vec3(0, 0, 1)).y > 0 ? 1.0f : -1.0f; }

engine::Keyframe Key(float t, Vec3 v) { return engine::Keyframe{t, v}; }

// The two angles (forward swing of the thigh, bend of the knee, degrees) that put the sole
// of a leg hanging from `hip` on `foot`, the knee forward; points in the bicycle's frame.
std::pair<float, float> Reach(Vec3 hip, Vec3 foot, float thigh, float shin) {
    const float dy = foot.y - hip.y, dz = foot.z - hip.z;
    const float d = std::clamp(std::sqrt(dy * dy + dz * dz), std::abs(thigh - shin) + 1e-3f, (thigh + shin) * 0.999f);
    const float toFoot = std::atan2(dz, -dy);   // forward of straight down
    const float atHip = std::acos(std::clamp((thigh * thigh + d * d - shin * shin) / (2 * thigh * d), -1.0f, 1.0f));
    const float a = toFoot + atHip;
    const float kneeY = hip.y - thigh * std::cos(a), kneeZ = hip.z + thigh * std::sin(a);
    const float b = std::atan2(hip.z + d * std::sin(toFoot) - kneeZ, -(hip.y - d * std::cos(toFoot) - kneeY));
    constexpr float kDegrees = 180.0f / kPi;
    return {a * kDegrees, (b - a) * kDegrees};
}

// Rider joints and bicycle parts for the riding clip of `length` seconds (one crank turn).
engine::AnimationClip Riding(const std::string& name, float length, const FigureJoints& j, Vec3 riderAt) {
    const float f = j.forward, spin = SpinSign();
    engine::AnimationClip clip{name, length, true, {}};
    engine::TransformTrack crank{"Engkol", {}, {}, {}}, front{"RodaDepan", {}, {}, {}}, rear{"RodaBelakang", {}, {}, {}};
    engine::TransformTrack hipL{"Pengendara/Tubuh/KakiKiri", {}, {}, {}}, hipR{"Pengendara/Tubuh/KakiKanan", {}, {}, {}};
    engine::TransformTrack kneeL{"Pengendara/Tubuh/KakiKiri/LututKiri", {}, {}, {}};
    engine::TransformTrack kneeR{"Pengendara/Tubuh/KakiKanan/LututKanan", {}, {}, {}};
    const Vec3 hip = riderAt + Vec3(0, j.hip, 0);
    constexpr int kSteps = 8;
    for (int k = 0; k <= kSteps; ++k) {
        const float u = static_cast<float>(k) / kSteps;
        const float t = length * u;
        // The pedals go over the top going forward: the right one starts forward.
        const float phase = 2 * kPi * u;
        crank.rotation.push_back(Key(t, {-spin * 360.0f * u, 0, 0}));
        for (engine::TransformTrack* w : {&front, &rear}) w->rotation.push_back(Key(t, {0, 0, 0}));
        for (int side = 0; side < 2; ++side) {
            const float p = phase + (side == 0 ? kPi : 0.0f);   // left, then right
            const Vec3 pedal = kBracket + Vec3(0, -kCrank * std::sin(p), kCrank * std::cos(p)) + Vec3(0, 0.03f, 0);
            const auto [thigh, knee] = Reach(hip, pedal, j.thigh, j.shin);
            (side == 0 ? hipL : hipR).rotation.push_back(Key(t, {f * thigh, 0, 0}));
            (side == 0 ? kneeL : kneeR).rotation.push_back(Key(t, {f * knee, 0, 0}));
        }
    }
    // The wheels turn kGear times a crank turn, in quarter turns (keys under half a turn
    // apart, so each step turns the right way).
    front.rotation.clear();
    rear.rotation.clear();
    const int quarters = static_cast<int>(kGear * 4);
    for (int k = 0; k <= quarters; ++k) {
        const float t = length * static_cast<float>(k) / static_cast<float>(quarters);
        for (engine::TransformTrack* w : {&front, &rear}) w->rotation.push_back(Key(t, {-spin * 90.0f * static_cast<float>(k), 0, 0}));
    }
    clip.tracks = {crank, front, rear, hipL, hipR, kneeL, kneeR};
    return clip;
}

// Arms forward to the grips, the same in every state.
std::vector<engine::TransformTrack> Arms(const FigureJoints& j, Vec3 riderAt) {
    const Vec3 shoulder = riderAt + Vec3(0, j.shoulder, 0);
    const float dy = kBars.y - shoulder.y, dz = kBars.z - shoulder.z;
    const float angle = std::atan2(dz, -dy) * 180.0f / kPi;
    return {{"Pengendara/Tubuh/LenganKiri", {}, {Key(0, {j.forward * angle, 0, -4})}, {}},
            {"Pengendara/Tubuh/LenganKanan", {}, {Key(0, {j.forward * angle, 0, 4})}, {}}};
}

}  // namespace

float CyclingSpeed() { return kGear * 2 * kPi * kWheelRadius; }   // one crank turn a second

engine::GameObject& BuildCyclist(Assets& assets, const FigureLook& look, const std::string& name, engine::Transform* parent) {
    const BicycleMeshes m = MakeBicycleMeshes(assets);
    engine::Material* paint = assets.VertexLit();
    engine::GameObject& root = engine::GameObject::Create(name, parent);
    const auto part = [&](const char* n, engine::Mesh* mesh, Vec3 at) {
        engine::GameObject& o = engine::GameObject::Create(n, &root.transform());
        o.transform().setLocalPosition(at);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.setSharedMaterial(paint);
    };
    part("Rangka", m.frame, {0, 0, 0});
    part("RodaDepan", m.wheel, {0, kWheelRadius, kAxleZ});
    part("RodaBelakang", m.wheel, {0, kWheelRadius, -kAxleZ});
    part("Engkol", m.crank, kBracket);

    // The rider: hips on the saddle.
    const FigureJoints j = Joints(look);
    engine::GameObject& rider = BuildPosedRider(assets, look, MakeMeshes(assets, look), root.transform());
    const Vec3 riderAt{0, kSaddle.y - j.hip, kSaddle.z};
    rider.transform().setLocalPosition(riderAt);

    auto& animator = root.AddComponent<engine::AnimationController>();
    engine::AnimationClip ride = Riding("Take 001", 1.0f, j, riderAt);
    engine::AnimationClip sprint = Riding("run", 0.6f, j, riderAt);
    // Stopped: the crank level, the right foot on its pedal, the left one down on the road.
    engine::AnimationClip stand{"idle1", 2.0f, true, {}};
    {
        const Vec3 hip = riderAt + Vec3(0, j.hip, 0);
        const auto [thighR, kneeR] = Reach(hip, kBracket + Vec3(0, 0.03f, kCrank), j.thigh, j.shin);
        const auto [thighL, kneeL] = Reach(hip, {0, 0, hip.z + 0.12f}, j.thigh, j.shin);
        stand.tracks = {{"Engkol", {}, {Key(0, {0, 0, 0})}, {}},
                        {"RodaDepan", {}, {Key(0, {0, 0, 0})}, {}},
                        {"RodaBelakang", {}, {Key(0, {0, 0, 0})}, {}},
                        {"Pengendara/Tubuh/KakiKiri", {}, {Key(0, {j.forward * thighL, 0, -6})}, {}},
                        {"Pengendara/Tubuh/KakiKanan", {}, {Key(0, {j.forward * thighR, 0, 0})}, {}},
                        {"Pengendara/Tubuh/KakiKiri/LututKiri", {}, {Key(0, {j.forward * kneeL, 0, 0})}, {}},
                        {"Pengendara/Tubuh/KakiKanan/LututKanan", {}, {Key(0, {j.forward * kneeR, 0, 0})}, {}}};
    }
    for (engine::AnimationClip* c : {&ride, &sprint, &stand}) {
        for (engine::TransformTrack& arm : Arms(j, riderAt)) c->tracks.push_back(arm);
    }
    animator.states = {std::move(stand), std::move(ride), std::move(sprint)};
    animator.defaultState = "idle1";

    auto& mover = root.AddComponent<WaypointMover>();
    mover.speed = CyclingSpeed();
    mover.turnSpeed = 90;
    mover.loop = true;
    mover.tungguKendaraan = true;
    mover.lebar = 0.4f;
    root.AddComponent<BicycleRun>();
    return root;
}

}  // namespace world::figures
