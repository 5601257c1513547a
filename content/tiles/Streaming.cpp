/*
 * Adds the run-time streaming components to objects of one tile scene that have already been made.
 * AttachStreaming finds them by name, first the tile's data object with its teleport points, then
 * the sensor manager with its two sensors, and last gives the manager its barrier from
 * BlockerTemplate. The first thing found missing ends the work: it is logged, marked on the assets
 * and returned as false, and components added up to then stay on their objects.
 */
#include "content/tiles/Streaming.h"

#include "content/common/Assets.h"
#include "content/props/Props.h"
#include "content/tiles/TilePlan.h"
#include "core/SceneLoader.h"
#include "core/SensorManager.h"
#include "core/TeleportData.h"
#include "core/TeleportPoint.h"
#include "engine/app/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace world {

namespace {

constexpr const char* kBlockerPath = "Markers/Blocker";

engine::GameObject* Root(const std::vector<engine::GameObject*>& roots, const std::string& name) {
    for (engine::GameObject* r : roots) {
        // Null entries are passed over, and the first root with the name wins.
        if (r && r->name() == name) return r;
    }
    return nullptr;
}

engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

engine::GameObject* BlockerTemplate(Assets& assets) {
    if (engine::Resources::Exists(kBlockerPath)) {
        // A path that exists but loads as null falls through, so the template is built anew
        // instead of null being handed on.
        if (engine::GameObject* t = engine::Resources::LoadTemplate(kBlockerPath)) return t;
    }
    // Turned a quarter round so its 20 m span lies across a road along x; the sensor
    // manager sets only the position.
    engine::GameObject& root = engine::GameObject::Create("Blocker");
    Props props(assets);
    props.Barrier(root, {0, 0, 0}, 90.0f);
    return assets.Template(kBlockerPath, root);
}

bool AttachStreaming(Assets& assets, const std::vector<engine::GameObject*>& roots, int tile) {
    const std::string name = "Terrain " + std::to_string(tile);
    // Returns false itself, so a check can log, mark the build as failed and leave in one
    // statement.
    const auto fail = [&](const std::string& what) {
        engine::Log::Error("{}: {}", name, what);
        assets.fail();
        return false;
    };

    engine::GameObject* data = Root(roots, name + " Data");
    if (!data) return fail("no data object \"" + name + " Data\" for the tile streaming");
    auto& teleport = data->AddComponent<TeleportData>();
    teleport.generateTeleport();
    // These members are read only after generateTeleport has run, since that call fills them.
    for (engine::GameObject* point : {teleport.Crane, teleport.Teleport1, teleport.Teleport2, teleport.Teleport3, teleport.Teleport4}) {
        if (!point) return fail("the data object lacks a rescue or entry point");
        point->AddComponent<TeleportPoint>();
    }
    if (!teleport.Cinematic) return fail("the data object lacks its \"CinematicFolder\"");

    engine::GameObject* managerObject = Root(roots, "SensorManager");
    if (!managerObject) return fail("no \"SensorManager\" object");
    engine::GameObject* backward = Child(*managerObject, "Sensor Backward");
    engine::GameObject* forward = Child(*managerObject, "Sensor Forward");
    if (!backward || !forward) return fail("the sensor manager lacks \"Sensor Backward\" or \"Sensor Forward\"");
    const EdgeSensor plans[2] = {BackwardSensor(tile), ForwardSensor(tile)};
    // Same order as `plans`: index 0 pairs the backward sensor with BackwardSensor(tile), index 1
    // the forward one.
    engine::GameObject* sensors[2] = {backward, forward};
    for (int i = 0; i < 2; ++i) {
        auto& loader = sensors[i]->AddComponent<SceneLoader>();
        loader.before = plans[i].before;
        loader.sensorID = plans[i].sensorID;
    }

    if (engine::GameObject* placed = Child(*managerObject, "Blocker")) engine::DestroyNow(placed);
    engine::GameObject* blocker = BlockerTemplate(assets);
    if (!blocker) return fail("the barrier template \"" + std::string(kBlockerPath) + "\" was not written");
    auto& manager = managerObject->AddComponent<SensorManager>();
    manager.Sensor1 = backward;
    manager.Sensor2 = forward;
    manager.Blocker = blocker;
    return true;
}

}  // namespace world
