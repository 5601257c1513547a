/*
 * Plays the UI click, then hands the scene name to the scene manager and returns its answer
 * unchanged.
 */
#include "core/SceneSwitch.h"

#include "engine/scene/SceneManager.h"
#include "vehicle/SndPlayer.h"

void SceneSwitch::Reflect(engine::Reflector<SceneSwitch>& r) { r.operation("LoadScene", &SceneSwitch::LoadScene); }

bool SceneSwitch::LoadScene(std::string name) {
    SndPlayer::playClick();
    return engine::SceneManager::LoadScene(name);
}

ENGINE_REGISTER_TYPE(SceneSwitch)
