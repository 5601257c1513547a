// Animal meshes and rig. Proportions follow the look's barrel: the withers stand at the leg
// height plus the barrel's depth, the neck leaves the chest's top front, the head hangs a
// little below the withers, as cattle and goats carry it.
#include "content/figures/Animals.h"

#include "ambience/IdleAnimal.h"
#include "ambience/SapiWalk.h"
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "engine/animation/AnimationController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "trips/WaypointMover.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using engine::Color;
using engine::Vec3;

namespace world::figures {

namespace {

// Plain pointers to meshes obtained through Assets; nothing here frees them. One leg mesh serves
// all four legs.
struct AnimalMeshes {
    engine::Mesh* body = nullptr;
    engine::Mesh* neck = nullptr;
    engine::Mesh* tail = nullptr;
    engine::Mesh* leg = nullptr;
};

const Color kHoof = Color::Bytes(40, 34, 30);
const Color kEye = Color::Bytes(20, 16, 14);

// Which way a positive x angle swings a hanging limb: +1 when it swings it forward (+z).
float ForwardSign() { return (engine::Euler(90, 0, 0) * Vec3(0, -1, 0)).z > 0 ? 1.0f : -1.0f; }

// Height of the barrel's centre above the ground: legs of 0.6 and a depth of 0.7 give 0.95. The
// body mesh, the leg pivots and the leg's reach all use it, so they move together when a look
// changes.
float BarrelY(const AnimalLook& a) { return a.legHeight + a.depth * 0.5f; }

// Built with its origin on the ground between the legs, the barrel already raised by BarrelY,
// which is why BuildAnimal places this piece at zero. The other meshes have their origin at the
// joint they turn about. Setting b.color colours the boxes added after it.
std::unique_ptr<engine::Mesh> BodyMesh(const AnimalLook& a) {
    MeshBuilder b;
    const float y = BarrelY(a), L = a.length;
    b.color = a.coat;
    b.Box({0, y, 0}, {a.width, a.depth, L});
    // Rounded off by a narrower chest and rump.
    b.Box({0, y + 0.02f, L * 0.5f}, {a.width * 0.85f, a.depth * 0.9f, a.depth * 0.35f});
    // Cattle get a rump in the belly colour, goats one in the coat colour.
    b.color = a.kind == AnimalKind::Sapi ? a.belly : a.coat;
    b.Box({0, y - 0.02f, -L * 0.5f}, {a.width * 0.9f, a.depth * 0.9f, a.depth * 0.3f});
    b.color = a.belly;
    // The strip spans 0.39 to 0.51 of the depth below the centre, while the barrel ends at 0.5.
    // That last hundredth keeps the belly colour visible from below instead of buried in the
    // barrel.
    b.Box({0, y - a.depth * 0.45f, 0}, {a.width * 0.8f, a.depth * 0.12f, L * 0.8f});
    if (a.kind == AnimalKind::Sapi) {
        b.color = a.coat;
        // Sunk into the barrel so no gap shows: the hump starts at 0.425 of the depth above the
        // centre, under the back at 0.5, and rises to 0.675. The dewlap below overlaps the
        // underside in the same way.
        b.Box({0, y + a.depth * 0.55f, L * 0.32f}, {a.width * 0.45f, a.depth * 0.25f, L * 0.2f});   // the hump
        b.Box({0, y - a.depth * 0.55f, L * 0.42f}, {a.width * 0.3f, a.depth * 0.3f, L * 0.15f});    // the dewlap
    }
    return b.Finish(a.name + "-Body");
}

// Neck and head from the withers pivot, reaching forward and a little down.
std::unique_ptr<engine::Mesh> NeckMesh(const AnimalLook& a) {
    MeshBuilder b;
    // Most offsets scale with the barrel's depth and most widths with its width, so one set of
    // ratios serves both cattle and goats.
    const float d = a.depth;
    const bool cow = a.kind == AnimalKind::Sapi;
    b.color = a.coat;
    b.Beam({0, 0, 0}, {0, -0.05f * d, d * 0.75f}, a.width * 0.45f, d * 0.65f);
    // The head: a long box, the muzzle at its front end.
    const Vec3 head{0, -0.15f * d, d * 0.95f};
    b.color = a.head;
    // The head drops 0.35 of the depth over a run of 0.6, about 30 degrees below level when the
    // neck joint is at zero. The neck angles in States add to this.
    b.Beam(head + Vec3(0, 0.1f * d, -0.15f * d), head + Vec3(0, -0.25f * d, 0.45f * d), a.width * 0.42f, d * 0.45f);
    b.color = cow ? Color::Bytes(36, 30, 28) : a.head;
    b.Box(head + Vec3(0, -0.28f * d, 0.47f * d), {a.width * 0.36f, d * 0.22f, d * 0.12f});
    b.color = kEye;
    // The head reaches 0.21 of the width to each side, so eyes centred at 0.215 stand half out of
    // its surface.
    for (float s : {-1.0f, 1.0f}) b.Box(head + Vec3(s * a.width * 0.215f, 0.03f * d, 0.05f * d), {0.02f, 0.03f, 0.03f});
    // Ears out to the sides, and the horns.
    b.color = a.head;
    // Each ear spans 0.21 to 0.51 of the width from the middle, so its inner end meets the side of
    // the head.
    for (float s : {-1.0f, 1.0f}) b.Box(head + Vec3(s * a.width * 0.36f, 0.08f * d, -0.1f * d), {a.width * 0.3f, d * 0.08f, d * 0.16f});
    b.color = a.horn;
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 root = head + Vec3(s * a.width * 0.15f, 0.22f * d, -0.12f * d);
        // Cattle horns go mostly outward and a little up; goat horns sweep back and up with hardly
        // any spread. The factor s mirrors the pair.
        if (cow) b.Beam(root, root + Vec3(s * a.width * 0.3f, 0.12f * d, -0.02f), 0.05f, 0.05f);
        else b.Beam(root, root + Vec3(s * 0.03f, 0.12f * d, -0.22f * d), 0.035f, 0.035f);
    }
    if (!cow) {   // a goat's beard
        b.color = a.belly;
        b.Box(head + Vec3(0, -0.42f * d, 0.3f * d), {0.04f, d * 0.22f, 0.04f});
    }
    return b.Finish(a.name + "-Neck");
}

// Hangs from its root at the origin, so turning the piece swings the whole tail. Cattle have a
// long tail, 1.3 times the barrel's depth, ending in a dark tuft; goats have a stub of 0.35 in the
// coat colour.
std::unique_ptr<engine::Mesh> TailMesh(const AnimalLook& a) {
    MeshBuilder b;
    const float len = a.kind == AnimalKind::Sapi ? a.depth * 1.3f : a.depth * 0.35f;
    b.color = a.coat;
    b.Beam({0, 0, 0}, {0, -len, -0.04f}, 0.05f, 0.05f);
    b.color = a.kind == AnimalKind::Sapi ? Color::Bytes(30, 24, 22) : a.coat;
    b.Box({0, -len, -0.04f}, {0.09f, a.depth * 0.25f, 0.09f});
    return b.Finish(a.name + "-Tail");
}

// A leg hanging from its pivot at the barrel's middle height, the hoof on the ground.
std::unique_ptr<engine::Mesh> LegMesh(const AnimalLook& a) {
    MeshBuilder b;
    // Distance from the pivot down to the ground. The pivot stands at BarrelY in BuildAnimal, so
    // both have to use the same value for the hoof to touch down.
    const float reach = BarrelY(a);
    const float w = a.width * 0.22f;
    b.color = a.coat;
    // The thigh runs from the pivot to 0.6 of the depth below it, past the barrel's underside at
    // 0.5, so the joint stays covered as the leg swings.
    b.Box({0, -a.depth * 0.3f, 0}, {w * 1.3f, a.depth * 0.6f, w * 1.5f});
    b.color = a.legs;
    b.Box({0, -(a.depth * 0.5f + a.legHeight) * 0.5f - 0.05f, 0}, {w, a.legHeight + 0.02f, w});
    b.color = kHoof;
    // Half of the 0.08 height is added to -reach, which puts the sole exactly on the ground.
    b.Box({0, -reach + 0.04f, 0.01f}, {w * 1.1f, 0.08f, w * 1.3f});
    return b.Finish(a.name + "-Leg");
}

AnimalMeshes MakeAnimalMeshes(Assets& assets, const AnimalLook& a) {
    // The look's name alone makes the path, so looks need distinct names; two with the same name
    // would ask for the same meshes.
    const std::string dir = "Meshes/Animals/" + a.name + "/";
    AnimalMeshes m;
    // Written once per build: every later animal of the look shares them.
    m.body = assets.SharedMesh(dir + "Body", [&] { return BodyMesh(a); });
    m.neck = assets.SharedMesh(dir + "Neck", [&] { return NeckMesh(a); });
    m.tail = assets.SharedMesh(dir + "Tail", [&] { return TailMesh(a); });
    m.leg = assets.SharedMesh(dir + "Leg", [&] { return LegMesh(a); });
    return m;
}

engine::Keyframe Key(float t, Vec3 v) { return engine::Keyframe{t, v}; }

// Keys are pairs of seconds and degrees about x, the axis that swings a limb forward and back. The
// path names a piece by its place below the object that carries the animator.
engine::TransformTrack Turn(std::string path, const std::vector<std::pair<float, float>>& keys) {
    engine::TransformTrack track;
    track.path = std::move(path);
    for (const auto& [t, degrees] : keys) track.rotation.push_back(Key(t, {degrees, 0, 0}));
    return track;
}

// Takes full Euler angles in degrees; the tracks here use x for the swing and y for the sideways
// turn.
engine::TransformTrack TurnXY(std::string path, const std::vector<std::pair<float, Vec3>>& keys) {
    engine::TransformTrack track;
    track.path = std::move(path);
    for (const auto& [t, euler] : keys) track.rotation.push_back(Key(t, euler));
    return track;
}

// Every state keys every joint, so whichever plays next puts the whole animal in its pose.
std::vector<engine::AnimationClip> States(const AnimalLook& a) {
    const float s = ForwardSign();
    // Lets the clips give angles as degrees forward, whatever the engine's rotation sign is.
    const auto f = [s](float degrees) { return s * degrees; };
    // These paths have to match the object names BuildAnimal gives the rig and its pieces. Rename
    // a piece in both places, or its track no longer has a target.
    const std::string fl = "Tubuh/KakiDepanKiri", fr = "Tubuh/KakiDepanKanan";
    const std::string bl = "Tubuh/KakiBelakangKiri", br = "Tubuh/KakiBelakangKanan";
    const std::string neck = "Tubuh/Leher", tail = "Tubuh/Ekor";
    // Moves the whole body. The rotation is keyed to zero as well, so a tilt left by another state
    // does not stay.
    const auto rig = [](std::vector<engine::Keyframe> position) {
        engine::TransformTrack t;
        t.path = "Tubuh";
        t.position = std::move(position);
        t.rotation = {Key(0, {0, 0, 0})};
        return t;
    };
    // A single zero key holds a leg straight; leaving the track out would keep the angle of the
    // state before.
    const auto still = [&](const std::string& leg) { return Turn(leg, {{0, 0}}); };
    // The neck points forward, so the swing that brings a hanging leg forward lifts it:
    // the head goes down the other way.
    const auto down = [&](float degrees) { return f(-degrees); };
    std::vector<engine::AnimationClip> states;

    engine::AnimationClip idle{"idle", 3.0f, true, {}};
    // As in the other looping clips, the pose at the end equals the one at the start, so the cycle
    // repeats without a jump. The tail flicks 25 degrees to one side, then to the other.
    idle.tracks = {rig({Key(0, {0, 0, 0})}), still(fl), still(fr), still(bl), still(br),
                   Turn(neck, {{0, down(5)}, {1.5f, down(8)}, {3, down(5)}}),
                   TurnXY(tail, {{0, {f(8), 0, 0}}, {0.6f, {f(12), 25, 0}}, {1.2f, {f(8), 0, 0}}, {1.8f, {f(12), -25, 0}},
                                 {2.4f, {f(8), 0, 0}}, {3, {f(8), 0, 0}}})};
    states.push_back(std::move(idle));

    // A walk: the legs in the four-beat order (back left, front left, back right, front
    // right), the head nodding with the stride.
    const float swing = a.kind == AnimalKind::Sapi ? 18.0f : 22.0f;
    // Samples one cosine cycle at five evenly spaced keys; phase is the fraction of the cycle the
    // leg starts at, and the fifth key repeats the first to close the loop. With length 1.2, phase
    // 0.25 and amount 18, the keys at 0, 0.3, 0.6, 0.9 and 1.2 s are 0, -18, 0, 18 and 0 degrees
    // forward.
    const auto leg = [&](const std::string& path, float phase, float length, float amount) {
        std::vector<std::pair<float, float>> keys;
        for (int k = 0; k <= 4; ++k) {
            const float t = length * static_cast<float>(k) / 4.0f;
            const float p = phase + static_cast<float>(k) / 4.0f;
            const float angle = amount * std::cos(p * 6.2831853f);
            keys.push_back({t, f(angle)});
        }
        return Turn(path, keys);
    };
    engine::AnimationClip walk{"walk", 1.2f, true, {}};
    // Phases a quarter apart bring one leg to its full forward swing every 0.3 s. The body rises
    // 1.5 cm twice per stride, and the neck dips at the same moments. Change the length in the
    // clip, the keys and the leg calls together.
    walk.tracks = {rig({Key(0, {0, 0, 0}), Key(0.3f, {0, 0.015f, 0}), Key(0.6f, {0, 0, 0}), Key(0.9f, {0, 0.015f, 0}), Key(1.2f, {0, 0, 0})}),
                   leg(bl, 0.0f, 1.2f, swing), leg(fl, 0.25f, 1.2f, swing), leg(br, 0.5f, 1.2f, swing), leg(fr, 0.75f, 1.2f, swing),
                   Turn(neck, {{0, down(8)}, {0.3f, down(12)}, {0.6f, down(8)}, {0.9f, down(12)}, {1.2f, down(8)}}),
                   Turn(tail, {{0, f(10)}, {0.6f, f(14)}, {1.2f, f(10)}})};
    states.push_back(std::move(walk));

    // A trot: diagonal pairs together.
    engine::AnimationClip run{"run", 0.6f, true, {}};
    // Legs of a diagonal pair share a phase, and the pairs are half a cycle apart, so one is fully
    // forward while the other is fully back. The swing grows by 1.6, from 18 to 28.8 degrees for
    // cattle and from 22 to 35.2 for goats.
    run.tracks = {rig({Key(0, {0, 0, 0}), Key(0.15f, {0, 0.05f, 0}), Key(0.3f, {0, 0, 0}), Key(0.45f, {0, 0.05f, 0}), Key(0.6f, {0, 0, 0})}),
                  leg(bl, 0.0f, 0.6f, swing * 1.6f), leg(fr, 0.0f, 0.6f, swing * 1.6f), leg(br, 0.5f, 0.6f, swing * 1.6f),
                  leg(fl, 0.5f, 0.6f, swing * 1.6f), Turn(neck, {{0, down(2)}, {0.3f, down(6)}, {0.6f, down(2)}}),
                  Turn(tail, {{0, f(30)}, {0.3f, f(40)}, {0.6f, f(30)}})};
    states.push_back(std::move(run));

    // Grazing: the head down at the grass, nibbling; the front legs a little apart.
    engine::AnimationClip eat{"eat", 2.4f, true, {}};
    // Three small dips of 4 to 5 degrees make the nibbling, then the head holds still from 1.6 to
    // 2.4 s before the cycle starts again.
    eat.tracks = {rig({Key(0, {0, -0.01f, 0})}), Turn(fl, {{0, f(6)}}), Turn(fr, {{0, f(-3)}}), still(bl), still(br),
                  Turn(neck, {{0, down(52)}, {0.4f, down(56)}, {0.8f, down(52)}, {1.2f, down(57)}, {1.6f, down(52)}, {2.4f, down(52)}}),
                  TurnXY(tail, {{0, {f(6), 0, 0}}, {1.2f, {f(10), 20, 0}}, {2.4f, {f(6), 0, 0}}})};
    states.push_back(std::move(eat));

    // Looking about: the head up and turned one way, then the other.
    engine::AnimationClip look{"look", 4.0f, true, {}};
    // A negative angle passed to down raises the head, here by 6 degrees, and it is repeated in
    // every key so the head stays up while it turns 35 degrees each way.
    look.tracks = {rig({Key(0, {0, 0, 0})}), still(fl), still(fr), still(bl), still(br),
                   TurnXY(neck, {{0, {down(-6), 0, 0}}, {1, {down(-6), 35, 0}}, {2, {down(-6), 0, 0}}, {3, {down(-6), -35, 0}},
                                 {4, {down(-6), 0, 0}}}),
                   Turn(tail, {{0, f(8)}})};
    states.push_back(std::move(look));
    return states;
}

// Places a mesh at its joint as a child of parent. The clips key rotation alone for these pieces,
// so the position set here is what keeps each one attached to the body.
engine::GameObject& Piece(const std::string& name, engine::Transform& parent, engine::Mesh* mesh, engine::Material* material, Vec3 at) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent);
    o.transform().setLocalPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(material);
    return o;
}

}  // namespace

const std::vector<AnimalLook>& AnimalLooks() {
    using C = Color;
    // Built on the first call and kept for the rest of the run, so references to its entries stay
    // valid. Each name also serves as a mesh folder, and the kind selects the shapes, tail and
    // stride.
    static const std::vector<AnimalLook> looks = {
        {"SapiBali", AnimalKind::Sapi, 1.7f, 0.62f, 0.68f, 0.52f, C::Bytes(160, 82, 40), C::Bytes(236, 230, 220),
         C::Bytes(236, 232, 224), C::Bytes(150, 76, 38), C::Bytes(60, 52, 46)},
        {"SapiPutih", AnimalKind::Sapi, 1.8f, 0.66f, 0.72f, 0.56f, C::Bytes(214, 210, 200), C::Bytes(232, 228, 220),
         C::Bytes(196, 192, 184), C::Bytes(190, 186, 178), C::Bytes(50, 46, 42)},
        {"KambingCoklat", AnimalKind::Kambing, 0.8f, 0.36f, 0.34f, 0.26f, C::Bytes(120, 80, 48), C::Bytes(200, 180, 150),
         C::Bytes(110, 74, 44), C::Bytes(128, 86, 52), C::Bytes(90, 80, 66)},
        {"KambingHitam", AnimalKind::Kambing, 0.78f, 0.35f, 0.33f, 0.25f, C::Bytes(36, 32, 30), C::Bytes(70, 64, 58),
         C::Bytes(40, 36, 34), C::Bytes(44, 40, 38), C::Bytes(120, 110, 96)},
        {"KambingPutih", AnimalKind::Kambing, 0.82f, 0.37f, 0.35f, 0.27f, C::Bytes(226, 222, 212), C::Bytes(240, 236, 228),
         C::Bytes(210, 206, 196), C::Bytes(230, 226, 216), C::Bytes(110, 100, 86)},
    };
    return looks;
}

engine::GameObject& BuildAnimal(Assets& assets, const AnimalLook& a, const std::string& name, engine::Transform* parent) {
    const AnimalMeshes m = MakeAnimalMeshes(assets, a);
    engine::Material* paint = assets.VertexLit();
    engine::GameObject& root = engine::GameObject::Create(name, parent);
    // The clips move this inner object and its pieces, not the root. That leaves the root's
    // transform free for whatever moves the animal through the world, such as the mover in
    // BuildWalkingCow.
    engine::GameObject& rig = engine::GameObject::Create("Tubuh", &root.transform());
    Piece("Badan", rig.transform(), m.body, paint, {0, 0, 0});
    const float y = BarrelY(a), half = a.length * 0.5f;
    // The pivot lies inside the chest box, which reaches 0.175 of the depth past the barrel's end,
    // so the neck's base stays hidden as it turns.
    Piece("Leher", rig.transform(), m.neck, paint, {0, y + a.depth * 0.3f, half + a.depth * 0.05f});
    // The rump box sticks out 0.15 of the depth behind the barrel, so this pivot sits right on its
    // rear face.
    Piece("Ekor", rig.transform(), m.tail, paint, {0, y + a.depth * 0.35f, -half - a.depth * 0.15f});
    // At 0.32 of the width, plus half a thigh of 0.143, a leg's outer side reaches 0.463 and stays
    // within the barrel's 0.5.
    const float legX = a.width * 0.32f, legZ = half - a.depth * 0.2f;
    Piece("KakiDepanKiri", rig.transform(), m.leg, paint, {-legX, y, legZ});
    Piece("KakiDepanKanan", rig.transform(), m.leg, paint, {legX, y, legZ});
    Piece("KakiBelakangKiri", rig.transform(), m.leg, paint, {-legX, y, -legZ});
    Piece("KakiBelakangKanan", rig.transform(), m.leg, paint, {legX, y, -legZ});
    auto& animator = root.AddComponent<engine::AnimationController>();
    animator.states = States(a);
    // Has to be the name of one of the clips made by States.
    animator.defaultState = "idle";
    return root;
}

engine::GameObject& BuildWalkingCow(Assets& assets, const AnimalLook& look, const std::string& name, engine::Transform* parent,
                                    float pace) {
    // Components go on the root returned here, so the mover carries the whole animal while the
    // clips work on the pieces below it. No waypoints are set here.
    engine::GameObject& cow = BuildAnimal(assets, look, name, parent);
    auto& mover = cow.AddComponent<WaypointMover>();
    mover.speed = pace;
    mover.turnSpeed = 60;
    mover.loop = true;
    mover.tungguKendaraan = true;
    // Half the width plus a share of the length: an animal 0.6 wide and 1.8 long gives 0.3 + 0.54
    // = 0.84.
    mover.lebar = look.width * 0.5f + look.length * 0.3f;
    cow.AddComponent<SapiWalk>();
    return cow;
}

engine::GameObject& BuildGrazer(Assets& assets, const AnimalLook& look, const std::string& name, engine::Transform* parent) {
    engine::GameObject& animal = BuildAnimal(assets, look, name, parent);
    // The two controllers are different types, so both branches are cast to their common base for
    // the conditional to have one type. The names assigned below have to be states from States;
    // listing "eat" twice gives grazing two of the four entries.
    IdleAnimal& idler = look.kind == AnimalKind::Sapi ? static_cast<IdleAnimal&>(animal.AddComponent<CattleController>())
                                                      : static_cast<IdleAnimal&>(animal.AddComponent<GoatController>());
    // Mostly grazing.
    idler.animNames = {"eat", "eat", "idle", "look"};
    return animal;
}

}  // namespace world::figures
