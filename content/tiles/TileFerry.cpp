#include "content/tiles/TileFerry.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/props/PropKit.h"
#include "content/props/PropObjects.h"
#include "content/props/Props.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WaypointFollower.h"
#include "trips/KapalWalk.h"

#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace world {

using namespace props;

namespace {

constexpr float kHalfLength = FerryPlan::kLength * 0.5f;
constexpr float kHalfWidth = FerryPlan::kWidth * 0.5f;
constexpr float kCasing = (FerryPlan::kWidth - FerryPlan::kLane) * 0.5f;   // m, each side
constexpr float kCasingHeight = 4.0f;
constexpr float kDraught = 3.5f;          // hull below the deck, m
constexpr float kDoorWidth = 8.0f;
constexpr float kDoorThickness = 0.25f;
constexpr float kDoorSeconds = 3.0f;
// Raised, a door stands straight up: its pivot's local +z (the way it lies when down) turned
// to +y.
constexpr float kRaised = -90.0f;

void MakeHull(MeshBuilder& b) {
    Plain plain(b);
    // Hull: dark blue below a white band, red boot topping at the water.
    plain->color = Color::Bytes(30, 52, 110);
    BoxFaces(*plain, {-kHalfWidth, -kDraught, -kHalfLength}, {kHalfWidth, -0.6f, kHalfLength}, kSides | kBottom);
    plain->color = Color::Bytes(236, 238, 240);
    BoxFaces(*plain, {-kHalfWidth, -0.6f, -kHalfLength}, {kHalfWidth, 0, kHalfLength}, kSides);
    // Deck: grey steel with a yellow line down each side of the lane.
    plain->color = Color::Bytes(96, 100, 104);
    BoxFaces(*plain, {-kHalfWidth + kCasing, -0.05f, -kHalfLength}, {kHalfWidth - kCasing, 0, kHalfLength}, kTop);
    plain->color = Color::Bytes(232, 196, 30);
    for (float s : {-1.0f, 1.0f}) Block(*plain, {s * (FerryPlan::kLane * 0.5f - 0.4f), 0.005f, 0}, {0.2f, 0.01f, FerryPlan::kLength - 1.0f});
    // Side casings: white with a row of dark windows, lifeboats on top.
    for (float s : {-1.0f, 1.0f}) {
        const float x0 = s < 0 ? -kHalfWidth : kHalfWidth - kCasing, x1 = x0 + kCasing;
        plain->color = Color::Bytes(240, 240, 236);
        BoxFaces(*plain, {x0, 0, -kHalfLength + 1}, {x1, kCasingHeight, kHalfLength - 1}, kAll & ~unsigned(kBottom));
        plain->color = Color::Bytes(40, 60, 80);
        for (float z = -kHalfLength + 3; z < kHalfLength - 3; z += 3.0f) {
            const float x = s < 0 ? -kHalfWidth - 0.02f : kHalfWidth + 0.02f;
            plain->Box({x, 2.6f, z + 1.0f}, {0.04f, 0.9f, 1.6f});
        }
        plain->color = Color::Bytes(240, 120, 30);
        plain->Box({(x0 + x1) * 0.5f, kCasingHeight + 0.5f, -6.0f}, {1.2f, 1.0f, 5.0f});
        plain->Box({(x0 + x1) * 0.5f, kCasingHeight + 0.5f, 6.0f}, {1.2f, 1.0f, 5.0f});
    }
    // The bridge across the lane, high over the vehicles, and a funnel on the south casing.
    plain->color = Color::Bytes(244, 244, 240);
    BoxFaces(*plain, {-kHalfWidth, 6.0f, -2.5f}, {kHalfWidth, 8.5f, 2.5f}, kAll);
    plain->color = Color::Bytes(40, 60, 80);
    for (float z : {-2.52f, 2.52f}) plain->Box({0, 7.6f, z}, {FerryPlan::kWidth - 1.0f, 0.9f, 0.04f});
    plain->color = Color::Bytes(240, 240, 236);
    for (float s : {-1.0f, 1.0f}) Block(*plain, {s * (kHalfWidth - kCasing * 0.5f), kCasingHeight + 1.0f, 0}, {kCasing, 2.0f, 5.0f});
    plain->color = Color::Bytes(200, 40, 36);
    plain->Cylinder({-kHalfWidth + kCasing * 0.5f, 8.5f, 0}, {0, 1, 0}, 0.8f, 3.0f, 12);
}

// The door on its hinge, lying flat (+z outward, top face at the deck).
void MakeDoor(MeshBuilder& b) {
    Plain plain(b);
    plain->color = Color::Bytes(232, 196, 30);
    BoxFaces(*plain, {-kDoorWidth * 0.5f, -kDoorThickness, 0}, {kDoorWidth * 0.5f, 0, FerryPlan::kDoorLength}, kAll);
    plain->color = Color::Bytes(60, 60, 64);
    for (float z = 0.4f; z < FerryPlan::kDoorLength; z += 0.6f) plain->Box({0, 0.01f, z}, {kDoorWidth - 0.6f, 0.02f, 0.12f});
}

engine::AnimationClip DoorClip(const char* name, float yaw, float from, float to) {
    engine::AnimationClip c;
    c.name = name;
    c.length = kDoorSeconds;
    engine::TransformTrack t;
    t.rotation = {{0.0f, {from, yaw, 0}}, {kDoorSeconds, {to, yaw, 0}}};
    c.tracks.push_back(std::move(t));
    return c;
}

GameObject& Marker(GameObject& parent, const std::string& name, const std::string& tag, Vec3 local, Vec3 size) {
    GameObject& o = Place(parent, name, local);
    o.setTag(tag);
    o.setLayer(engine::Layers::kIgnoreRaycast);   // out of the traffic's obstacle rays
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(true);
    return o;
}

}  // namespace

Vec3 FerryBerth(Vec3 rampEnd, bool east) {
    const float out = east ? -1.0f : 1.0f;
    return {rampEnd.x + out * (FerryPlan::kGap + kHalfLength), rampEnd.y, rampEnd.z};
}

GameObject& BuildFerry(Props& props, GameObject& berth, GameObject& paths, Vec3 westRampEnd, Vec3 eastRampEnd) {
    Assets& assets = props.assets();
    const Vec3 west = FerryBerth(westRampEnd, false), east = FerryBerth(eastRampEnd, true);
    GameObject& ferry = GameObject::Create("Kapal", &berth.transform());
    ferry.transform().SetPositionAndRotation(west, engine::Euler(0, 90, 0));
    Draw(ferry, assets.Mesh("Meshes/Tiles/Terrain-7/Kapal", [] {
             MeshBuilder b;
             MakeHull(b);
             return b.Finish("Kapal");
         }()),
         {props.BuildingMaterial()});
    // Solid: the deck, the two casings and the bridge's legs are the casings' tops.
    Solid(ferry, {0, -kDraught * 0.5f, 0}, {FerryPlan::kWidth, kDraught, FerryPlan::kLength});
    for (float s : {-1.0f, 1.0f}) {
        SolidPart(ferry, "Lambung", {s * (kHalfWidth - kCasing * 0.5f), kCasingHeight * 0.5f, 0},
                  {kCasing, kCasingHeight, FerryPlan::kLength - 2.0f});
    }
    // No body of its own: its colliders are static ones that the ferry moves (a body's
    // trigger markers would ride it as part of the body, and the markers move on their own).

    // The marker over the middle of the deck, apart from both door triggers.
    GameObject& marker = Marker(ferry, "Kapal", "Kapal", {0, 2.0f, 0}, {FerryPlan::kLane, 4.0f, 14.0f});

    engine::Mesh* doorMesh = assets.Mesh("Meshes/Tiles/Terrain-7/Kapal Pintu", [] {
        MeshBuilder b;
        MakeDoor(b);
        return b.Finish("Kapal Pintu");
    }());
    auto& walk = ferry.AddComponent<KapalWalk>();
    walk.Tanda = &marker;
    for (const auto& [name, end] : {std::pair{"Pintu Timur", 1.0f}, std::pair{"Pintu Barat", -1.0f}}) {
        const float yaw = end > 0 ? 0.0f : 180.0f;
        GameObject& group = Place(ferry, name, {0, 0, end * kHalfLength});
        // Across the hinge line: 5 m over the harbour ramp and 5 m onto the deck.
        Marker(group, "PintuKapal", "PintuKapal", {0, 2.0f, 0}, {kDoorWidth, 4.0f, 10.0f});
        GameObject& door = Place(group, "Pintu", {0, 0, 0}, yaw);
        door.transform().setLocalEulerAngles({kRaised, yaw, 0});
        Draw(door, doorMesh, {props.BuildingMaterial()});
        Solid(door, {0, -kDoorThickness * 0.5f, FerryPlan::kDoorLength * 0.5f}, {kDoorWidth, kDoorThickness, FerryPlan::kDoorLength});
        auto& anim = door.AddComponent<engine::AnimationController>();
        anim.defaultState = "";
        anim.states.push_back(DoorClip("Buka", yaw, kRaised, 0.0f));
        anim.states.push_back(DoorClip("Tutup", yaw, 0.0f, kRaised));
        walk.pintu.push_back(&group);
    }

    // The crossings: straight over the strait, each ending at the far berth with "Hilang".
    const auto path = [&](const char* name, Vec3 from, Vec3 to) {
        GameObject& p = GameObject::Create(name, &paths.transform());
        std::vector<engine::Waypoint> points;
        const Vec3 along[] = {from + (to - from) * 0.5f, to};
        for (int i = 0; i < 2; ++i) {
            GameObject& point = GameObject::Create("Titik " + std::to_string(i), &p.transform());
            point.transform().setPosition(along[i]);
            points.push_back({&point.transform(), i == 1 ? "Hilang" : "", ""});
        }
        return points;
    };
    walk.keTimur = path("Ke Timur", west, east);
    walk.keBarat = path("Ke Barat", east, west);

    auto& follower = ferry.AddComponent<engine::WaypointFollower>();
    follower.speed = FerryPlan::kSpeed;
    follower.turnSpeed = 0;   // double-ended: it never turns
    follower.setEnabled(false);
    return ferry;
}

}  // namespace world
