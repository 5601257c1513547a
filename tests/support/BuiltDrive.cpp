/*
 * Brings the built Play scene to the point where a test can drive: it stores the route, loads the
 * scene, then runs frames until the origin's tile is in. Each stage that fails records a test
 * failure and returns null, so callers must check the result.
 */
#include "support/BuiltDrive.h"

#include "core/CityWords.h"
#include "core/GameManager.h"
#include "engine/app/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "support/BuiltWorld.h"
#include "support/Traffic.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

GameManager* StartBuiltDrive(World& world, int city, bool emptyRoads) {
    engine::SettingsStore::Instance().SetString("Origin", std::string(CityWords::WordOf(city)));
    // City 8 gets destination 1 and any other gets 8, so the two never match.
    engine::SettingsStore::Instance().SetString("Destination", std::string(CityWords::WordOf(city == 8 ? 1 : 8)));
    engine::Paths::SetDataDir(kBuiltData);
    if (!engine::SceneManager::LoadScene("Play")) {
        ADD_FAILURE() << "no Play scene in " << kBuiltData.string();
        return nullptr;
    }
    // Done before the first frame here, so no frame runs with a full pool.
    if (emptyRoads) EmptyTrafficPool(world);
    world.RunFrames(1);
    engine::GameObject* controller = engine::FindWithTag("GameController");
    GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gm || !gm->player) {
        ADD_FAILURE() << "no controller or vehicle in Play";
        return nullptr;
    }
    // Waits for both conditions together.
    if (!world.RunUntil([&] { return engine::SceneManager::IsLoaded(TileName(city)) && !gm->CanvasLoading->activeSelf(); }, 30.0)) {
        ADD_FAILURE() << TileName(city) << " did not come in";
        return nullptr;
    }
    return gm;
}

}  // namespace test
