// Figure meshes and rig. Proportions are fractions of the figure's height H: hips at
// 0.52 H, knees at 0.28 H, shoulders at 0.815 H, head centre at 0.925 H — an ordinary adult
// build, which reads right at the distances a driver sees passengers from.
#include "content/figures/Figures.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ambience/CharacterWalk.h"
#include "trips/PenumpangMover.h"
#include "trips/WaypointMover.h"

#include <string>
#include <utility>
#include <vector>

using engine::Color;
using engine::Vec3;

namespace world::figures {

namespace {

constexpr float kHip = 0.52f;
constexpr float kKnee = 0.28f;
constexpr float kShoulder = 0.815f;
constexpr float kHead = 0.925f;
constexpr float kHeadRadius = 0.062f;
constexpr float kThigh = kHip - kKnee;   // hip to knee
// Walking pace of a passenger heading for the door (m/s).
constexpr float kWalkSpeed = 1.4f;

const Color kEyes = Color::Bytes(30, 24, 20);

// Which way a positive x angle swings a hanging limb: +1 when it swings it forward (+z).
float ForwardSign() { return (engine::Euler(90, 0, 0) * Vec3(0, -1, 0)).z > 0 ? 1.0f : -1.0f; }

std::unique_ptr<engine::Mesh> BodyMesh(const FigureLook& f) {
    const float H = f.height;
    MeshBuilder b;
    // Hips and torso: a waist a little narrower than the chest.
    b.color = f.bottom;
    b.Box({0, (kHip + 0.02f) * H, 0}, {0.19f * H, 0.09f * H, 0.11f * H});
    if (f.longSkirt) b.Frustum({0, (kHip + 0.05f) * H, 0}, {0, -1, 0}, 0.1f * H, 0.14f * H, (kHip - 0.02f) * H, 12);
    b.color = f.top;
    b.Box({0, (kHip + 0.11f) * H, 0}, {0.18f * H, 0.1f * H, 0.11f * H});
    b.Box({0, (kShoulder - 0.07f) * H, 0}, {0.21f * H, 0.15f * H, 0.12f * H});
    b.Box({0, (kShoulder - 0.01f) * H, 0}, {0.24f * H, 0.035f * H, 0.1f * H});
    if (f.backpack) {
        b.color = Color::Bytes(40, 52, 84);
        b.Box({0, (kShoulder - 0.1f) * H, -0.1f * H}, {0.17f * H, 0.2f * H, 0.08f * H});
    }
    // Neck and head.
    b.color = f.skin;
    b.Cylinder({0, (kShoulder - 0.01f) * H, 0}, {0, 1, 0}, 0.028f * H, 0.07f * H, 8);
    b.Sphere({0, kHead * H, 0.005f * H}, kHeadRadius * H, 10, 8);
    b.color = kEyes;
    for (float s : {-1.0f, 1.0f}) b.Box({s * 0.022f * H, (kHead + 0.008f) * H, 0.064f * H}, {0.01f * H, 0.008f * H, 0.004f * H});
    b.color = f.head;
    switch (f.headwear) {
    case Headwear::Hair: b.Sphere({0, (kHead + 0.012f) * H, -0.012f * H}, 0.064f * H, 10, 8); break;
    case Headwear::Peci:
        b.Sphere({0, (kHead + 0.006f) * H, -0.012f * H}, 0.062f * H, 10, 8);
        b.color = Color::Bytes(20, 20, 22);
        b.Cylinder({0, (kHead + 0.025f) * H, -0.003f * H}, {0, 1, 0}, 0.058f * H, 0.05f * H, 12);
        break;
    case Headwear::Cap:
        b.color = Color::Bytes(36, 30, 26);
        b.Sphere({0, (kHead + 0.008f) * H, -0.012f * H}, 0.063f * H, 10, 8);
        b.color = f.head;
        b.Sphere({0, (kHead + 0.028f) * H, -0.004f * H}, 0.058f * H, 10, 6);
        b.Box({0, (kHead + 0.04f) * H, 0.065f * H}, {0.09f * H, 0.008f * H, 0.06f * H});
        break;
    case Headwear::Hijab:
        // Wrapped round the head and draped over the shoulders, the face left open.
        b.Sphere({0, (kHead + 0.005f) * H, -0.014f * H}, 0.07f * H, 10, 8);
        b.Frustum({0, (kHead - 0.045f) * H, -0.005f * H}, {0, -1, 0}, 0.062f * H, 0.13f * H, 0.1f * H, 12);
        b.color = f.skin;
        b.Box({0, (kHead - 0.004f) * H, 0.056f * H}, {0.07f * H, 0.085f * H, 0.02f * H});
        b.color = kEyes;
        for (float s : {-1.0f, 1.0f}) b.Box({s * 0.018f * H, (kHead + 0.008f) * H, 0.0665f * H}, {0.01f * H, 0.008f * H, 0.004f * H});
        break;
    }
    return b.Finish(f.name + "-Body");
}

// An arm hanging from its shoulder pivot.
std::unique_ptr<engine::Mesh> ArmMesh(const FigureLook& f) {
    const float H = f.height;
    MeshBuilder b;
    b.color = f.top;
    b.Box({0, -0.05f * H, 0}, {0.058f * H, 0.1f * H, 0.062f * H});
    b.color = f.longSleeves ? f.top : f.skin;
    b.Box({0, -0.14f * H, 0}, {0.05f * H, 0.09f * H, 0.054f * H});
    b.Box({0, -0.26f * H, 0}, {0.046f * H, 0.16f * H, 0.05f * H});
    b.color = f.skin;
    b.Box({0, -0.37f * H, 0.004f * H}, {0.04f * H, 0.06f * H, 0.034f * H});
    return b.Finish(f.name + "-Arm");
}

std::unique_ptr<engine::Mesh> ThighMesh(const FigureLook& f) {
    const float H = f.height;
    MeshBuilder b;
    b.color = f.bottom;
    b.Box({0, -0.5f * kThigh * H, 0}, {0.085f * H, (kThigh + 0.02f) * H, 0.095f * H});
    return b.Finish(f.name + "-Thigh");
}

// Shin and shoe below the knee pivot; the sole lies kKnee × H below it.
std::unique_ptr<engine::Mesh> ShinMesh(const FigureLook& f) {
    const float H = f.height;
    MeshBuilder b;
    b.color = f.longSkirt ? f.skin : f.bottom;
    b.Box({0, -0.12f * H, 0}, {0.072f * H, 0.24f * H, 0.08f * H});
    b.color = f.shoes;
    b.Box({0, -(kKnee - 0.0175f) * H, 0.03f * H}, {0.075f * H, 0.035f * H, 0.15f * H});
    return b.Finish(f.name + "-Shin");
}

engine::Keyframe Key(float t, Vec3 v) { return engine::Keyframe{t, v}; }

engine::TransformTrack Turn(std::string path, const std::vector<std::pair<float, float>>& keys) {
    engine::TransformTrack track;
    track.path = std::move(path);
    for (const auto& [t, degrees] : keys) track.rotation.push_back(Key(t, {degrees, 0, 0}));
    return track;
}

// The four states. Every state keys every joint, so whichever state plays next puts the
// whole figure in its own pose.
std::vector<engine::AnimationClip> States(float H) {
    const float s = ForwardSign();
    const auto f = [s](float degrees) { return s * degrees; };
    const std::string hipL = "Tubuh/KakiKiri", hipR = "Tubuh/KakiKanan";
    const std::string kneeL = hipL + "/LututKiri", kneeR = hipR + "/LututKanan";
    const std::string armL = "Tubuh/LenganKiri", armR = "Tubuh/LenganKanan";
    const auto rig = [](std::vector<engine::Keyframe> position, std::vector<engine::Keyframe> rotation) {
        engine::TransformTrack t;
        t.path = "Tubuh";
        t.position = std::move(position);
        t.rotation = std::move(rotation);
        return t;
    };
    std::vector<engine::AnimationClip> states;

    engine::AnimationClip idle{"idle", 4.0f, true, {}};
    idle.tracks = {rig({Key(0, {0, 0, 0}), Key(2, {0, -0.004f * H, 0}), Key(4, {0, 0, 0})}, {Key(0, {0, 0, 0})}),
                   Turn(hipL, {{0, 0}}), Turn(hipR, {{0, 0}}), Turn(kneeL, {{0, 0}}), Turn(kneeR, {{0, 0}}),
                   Turn(armL, {{0, f(2)}, {2, f(-2)}, {4, f(2)}}), Turn(armR, {{0, f(-2)}, {2, f(2)}, {4, f(-2)}})};
    states.push_back(std::move(idle));

    // One stride per second at the 1.4 m/s walking pace: 0.7 m a step.
    engine::AnimationClip walk{"walk", 1.0f, true, {}};
    walk.tracks = {rig({Key(0, {0, 0, 0}), Key(0.25f, {0, 0.012f * H, 0}), Key(0.5f, {0, 0, 0}), Key(0.75f, {0, 0.012f * H, 0}),
                        Key(1, {0, 0, 0})},
                       {Key(0, {0, 0, 0})}),
                   Turn(hipL, {{0, f(22)}, {0.5f, f(-22)}, {1, f(22)}}),
                   Turn(hipR, {{0, f(-22)}, {0.5f, f(22)}, {1, f(-22)}}),
                   Turn(kneeL, {{0, f(-4)}, {0.5f, f(-8)}, {0.75f, f(-40)}, {1, f(-4)}}),
                   Turn(kneeR, {{0, f(-8)}, {0.25f, f(-40)}, {0.5f, f(-4)}, {1, f(-8)}}),
                   Turn(armL, {{0, f(-18)}, {0.5f, f(18)}, {1, f(-18)}}),
                   Turn(armR, {{0, f(18)}, {0.5f, f(-18)}, {1, f(18)}})};
    states.push_back(std::move(walk));

    engine::AnimationClip run{"run", 0.6f, true, {}};
    run.tracks = {rig({Key(0, {0, 0, 0}), Key(0.15f, {0, 0.03f * H, 0}), Key(0.3f, {0, 0, 0}), Key(0.45f, {0, 0.03f * H, 0}),
                       Key(0.6f, {0, 0, 0})},
                      {Key(0, {f(10), 0, 0})}),
                  Turn(hipL, {{0, f(40)}, {0.3f, f(-35)}, {0.6f, f(40)}}),
                  Turn(hipR, {{0, f(-35)}, {0.3f, f(40)}, {0.6f, f(-35)}}),
                  Turn(kneeL, {{0, f(-15)}, {0.3f, f(-30)}, {0.45f, f(-80)}, {0.6f, f(-15)}}),
                  Turn(kneeR, {{0, f(-30)}, {0.15f, f(-80)}, {0.3f, f(-15)}, {0.6f, f(-30)}}),
                  Turn(armL, {{0, f(-40)}, {0.3f, f(40)}, {0.6f, f(-40)}}),
                  Turn(armR, {{0, f(40)}, {0.3f, f(-40)}, {0.6f, f(40)}})};
    states.push_back(std::move(run));

    // Sitting: the rig sinks by the thigh's length so the feet stay on the floor, the thighs
    // come up level and the shins hang straight down: the hips end at knee height, a seat.
    engine::AnimationClip sit{"sit", 0.6f, false, {}};
    sit.tracks = {rig({Key(0, {0, 0, 0}), Key(0.6f, {0, -kThigh * H, 0})}, {Key(0, {0, 0, 0})}),
                  Turn(hipL, {{0, 0}, {0.6f, f(90)}}), Turn(hipR, {{0, 0}, {0.6f, f(90)}}),
                  Turn(kneeL, {{0, 0}, {0.6f, f(-90)}}), Turn(kneeR, {{0, 0}, {0.6f, f(-90)}}),
                  Turn(armL, {{0, 0}, {0.6f, f(30)}}), Turn(armR, {{0, 0}, {0.6f, f(30)}})};
    states.push_back(std::move(sit));
    return states;
}

engine::GameObject& Limb(const std::string& name, engine::Transform& parent, engine::Mesh* mesh, engine::Material* material,
                         Vec3 at) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent);
    o.transform().setLocalPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(material);
    return o;
}

}  // namespace

const std::vector<FigureLook>& Looks() {
    using C = Color;
    static const std::vector<FigureLook> looks = {
        // A man in a batik shirt and dark trousers, bare-headed.
        {"Bapak", 1.68f, C::Bytes(168, 118, 84), C::Bytes(150, 82, 34), C::Bytes(46, 44, 52), C::Bytes(30, 24, 20),
         C::Bytes(24, 20, 18), Headwear::Hair, false, false, false},
        // A woman in a hijab, a long-sleeved blouse and an ankle-length skirt.
        {"Ibu", 1.56f, C::Bytes(196, 146, 108), C::Bytes(64, 120, 150), C::Bytes(84, 52, 70), C::Bytes(60, 40, 34),
         C::Bytes(230, 212, 196), Headwear::Hijab, true, true, false},
        // A school pupil: white shirt, grey trousers, a backpack.
        {"Pelajar", 1.48f, C::Bytes(176, 124, 88), C::Bytes(238, 238, 232), C::Bytes(110, 112, 118), C::Bytes(24, 24, 26),
         C::Bytes(22, 18, 16), Headwear::Hair, false, false, true},
        // An older man in a peci and a long-sleeved shirt.
        {"Kakek", 1.62f, C::Bytes(150, 104, 74), C::Bytes(222, 214, 190), C::Bytes(70, 62, 50), C::Bytes(50, 36, 26),
         C::Bytes(170, 166, 160), Headwear::Peci, false, true, false},
        // A young man in a red T-shirt, jeans and a cap.
        {"Pemuda", 1.74f, C::Bytes(182, 130, 92), C::Bytes(188, 36, 40), C::Bytes(48, 70, 112), C::Bytes(230, 230, 226),
         C::Bytes(30, 110, 60), Headwear::Cap, false, false, false},
        // A woman in a pink blouse and trousers, long hair.
        {"Mbak", 1.58f, C::Bytes(204, 156, 118), C::Bytes(214, 120, 150), C::Bytes(40, 40, 48), C::Bytes(120, 70, 50),
         C::Bytes(30, 22, 18), Headwear::Hair, false, true, false},
    };
    return looks;
}

FigureMeshes MakeMeshes(Assets& assets, const FigureLook& look) {
    const std::string dir = "Meshes/Figures/" + look.name + "/";
    FigureMeshes m;
    // Written once per build: every later group (the tiles' stops) shares them.
    m.body = assets.SharedMesh(dir + "Body", [&] { return BodyMesh(look); });
    m.arm = assets.SharedMesh(dir + "Arm", [&] { return ArmMesh(look); });
    m.thigh = assets.SharedMesh(dir + "Thigh", [&] { return ThighMesh(look); });
    m.shin = assets.SharedMesh(dir + "Shin", [&] { return ShinMesh(look); });
    return m;
}

namespace {

// The rig "Tubuh" under the figure's root: body, arms, thighs and shins.
void Body(const FigureLook& look, const FigureMeshes& meshes, engine::Material* paint, engine::GameObject& root) {
    const float H = look.height;
    engine::GameObject& rig = engine::GameObject::Create("Tubuh", &root.transform());
    Limb("Badan", rig.transform(), meshes.body, paint, {0, 0, 0});
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        Limb(left ? "LenganKiri" : "LenganKanan", rig.transform(), meshes.arm, paint, {side * 0.135f * H, (kShoulder - 0.02f) * H, 0});
        engine::GameObject& thigh = Limb(left ? "KakiKiri" : "KakiKanan", rig.transform(), meshes.thigh, paint, {side * 0.05f * H, kHip * H, 0});
        Limb(left ? "LututKiri" : "LututKanan", thigh.transform(), meshes.shin, paint, {0, -kThigh * H, 0});
    }
}

// The jointed body and its animator, nothing else.
engine::GameObject& BuildRig(Assets& assets, const FigureLook& look, const FigureMeshes& meshes, const std::string& name,
                             engine::Transform* parent, const std::string& idleName) {
    engine::Material* paint = assets.VertexLit();
    engine::GameObject& root = engine::GameObject::Create(name, parent);
    Body(look, meshes, paint, root);

    auto& animator = root.AddComponent<engine::AnimationController>();
    animator.states = States(look.height);
    animator.states.front().name = idleName;
    animator.defaultState = idleName;
    return root;
}

}  // namespace

engine::GameObject& BuildFigure(Assets& assets, const FigureLook& look, const FigureMeshes& meshes, const std::string& name,
                                engine::Transform* parent) {
    engine::GameObject& root = BuildRig(assets, look, meshes, name, parent, "idle");
    // The figure's voice (a greeting, a thank-you) plays here; silent until given a clip.
    auto& voice = root.AddComponent<engine::SoundSource>();
    voice.playOnEnable = false;
    voice.spatial = true;
    voice.maxDistance = 40;
    // The walk to a seat: a passenger's follower takes its seat's path from the vehicle's
    // seat table when it boards; it waits disabled. The animation follows the walk.
    auto& walker = root.AddComponent<WaypointMover>();
    walker.speed = kWalkSpeed;
    walker.penumpang = true;
    walker.setEnabled(false);
    root.AddComponent<PenumpangMover>();
    return root;
}

engine::GameObject& BuildPedestrian(Assets& assets, const FigureLook& look, const FigureMeshes& meshes, const std::string& name,
                                    engine::Transform* parent, float pace) {
    engine::GameObject& root = BuildRig(assets, look, meshes, name, parent, "idle1");
    auto& walker = root.AddComponent<WaypointMover>();
    walker.speed = pace;
    walker.turnSpeed = 180;
    walker.loop = true;
    walker.tungguKendaraan = true;
    // The stride follows the pace (the walk's one stride a second is the 1.4 m/s pace).
    root.GetComponent<engine::AnimationController>()->speed = pace / kWalkSpeed;
    root.AddComponent<CharacterWalk>();
    return root;
}

engine::GameObject& BuildPosedRider(Assets& assets, const FigureLook& look, const FigureMeshes& meshes, engine::Transform& parent) {
    engine::Material* paint = assets.VertexLit();
    engine::GameObject& root = engine::GameObject::Create("Pengendara", &parent);
    Body(look, meshes, paint, root);
    return root;
}

FigureJoints Joints(const FigureLook& look) {
    const float H = look.height;
    return {kHip * H, kThigh * H, kKnee * H, (kShoulder - 0.02f) * H, 0.4f * H, ForwardSign()};
}

engine::GameObject& WaitingGroup(Assets& assets, engine::Transform& parent, const std::vector<FigurePlace>& places,
                                 std::uint32_t seed) {
    const auto& looks = Looks();
    engine::GameObject& group = engine::GameObject::Create("Penumpang", &parent);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const FigureLook& look = looks[(seed + i * 5) % looks.size()];
        engine::GameObject& figure = BuildFigure(assets, look, MakeMeshes(assets, look), "Penumpang" + std::to_string(i + 1),
                                                 &group.transform());
        figure.transform().setLocalPosition(places[i].at);
        figure.transform().setLocalRotation(engine::Euler(0, places[i].heading, 0));
        figure.GetComponent<WaypointMover>()->tempatDuduk = static_cast<int>(i) + 1;
    }
    return group;
}

}  // namespace world::figures
