// The menu scene writer: the menu controller (inactive while the scene is written, so its
// creation steps run only when the game loads the scene), the UI sound player, the main
// canvas, and the parts of menu_parts.h in the order they draw: showroom, frame (top bar,
// garage, map, loading), settings, customisation, splash and consent on top.
#include "content/play/MenuScene.h"

#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/play/HudPictures.h"
#include "content/play/menu_parts.h"
#include "engine/app/FileWrite.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "menu/MenuManager.h"
#include "vehicle/SndPlayer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using engine::GameObject;

namespace world {
namespace {

// Null when the resource does not exist, without a log line; the clip field then stays empty and
// the scene is still written.
engine::SoundClip* Sound(const char* name) {
    const std::string path = std::string("Sounds/") + name;
    return engine::Resources::Exists(path) ? engine::Resources::Load<engine::SoundClip>(path) : nullptr;
}

// The file as written, with the controller and the splash active: the menu starts when the
// scene loads.
bool WriteFile(const std::filesystem::path& file, const std::vector<const GameObject*>& roots) {
    nlohmann::json doc = engine::SceneWriter::ToJson(roots);
    for (auto& object : doc["objects"]) {
        const std::string name = object.value("name", "");
        if (name == "MenuManager" || name == "AppOpenShow") object.erase("active");
    }
    std::string reason;
    if (!engine::ReplaceFile(file, doc.dump(1, '\t') + '\n', reason)) {
        engine::Log::Error("cannot write {}{}", file.string(), reason.empty() ? "" : ": " + reason);
        return false;
    }
    return true;
}

}  // namespace

bool WriteMenuScene(Assets& assets, const std::filesystem::path& scenes) {
    engine::SceneManager::CreateScene(std::string(kMenuScene));
    std::vector<const GameObject*> roots;
    const HudPictures pictures = MakeHudPictures(assets);

    GameObject& controller = GameObject::Create("MenuManager");
    controller.setTag("MenuManager");
    controller.SetActive(false);
    roots.push_back(&controller);
    MenuManager& menu = controller.AddComponent<MenuManager>();

    GameObject& sound = GameObject::Create("SndPlayer");
    sound.AddComponent<engine::SoundSource>().playOnEnable = false;
    auto& snd = sound.AddComponent<SndPlayer>();
    snd.clickClip = Sound("Click");
    snd.beepClip = Sound("Beep");
    roots.push_back(&sound);

    GameObject& canvas = GameObject::Create("Menu");
    canvas.AddComponent<engine::Canvas>();
    roots.push_back(&canvas);

    MenuBuild b{assets, pictures, roots, controller, menu, canvas};
    WriteShowroom(b);
    WriteMenuFrame(b);
    WriteSettingsPanel(b);
    WriteCustomPanel(b);
    WriteSplashAndConsent(b);
    const bool ok = assets.ok() && WriteFile(scenes / (std::string(kMenuScene) + ".scene.json"), roots);
    for (const GameObject* root : roots) engine::DestroyNow(const_cast<GameObject*>(root));
    return ok;
}

}  // namespace world
