#include "content/play/MenuScene.h"

#include "content/common/Assets.h"
#include "content/common/UiKit.h"
#include "content/common/WorldPlan.h"
#include "core/SceneSwitch.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "vehicle/SndPlayer.h"

#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {
namespace {

engine::SoundClip* Sound(const char* name) {
    const std::string path = std::string("Sounds/") + name;
    return engine::Resources::Exists(path) ? engine::Resources::Load<engine::SoundClip>(path) : nullptr;
}

}  // namespace

bool WriteMenuScene(Assets& assets, const std::filesystem::path& scenes) {
    engine::SceneManager::CreateScene(std::string(kMenuScene));
    std::vector<const GameObject*> roots;

    GameObject& cameraObject = GameObject::Create("MainCamera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Color;
    camera.backgroundColor = Color::Bytes(14, 22, 34);
    roots.push_back(&cameraObject);

    GameObject& sound = GameObject::Create("SndPlayer");
    sound.AddComponent<engine::SoundSource>().playOnEnable = false;
    auto& snd = sound.AddComponent<SndPlayer>();
    snd.clickClip = Sound("Click");
    snd.beepClip = Sound("Beep");
    roots.push_back(&sound);

    GameObject& canvas = GameObject::Create("Menu");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<SceneSwitch>();
    roots.push_back(&canvas);
    const Vec2 middle{0.5f, 0.5f};
    const auto centred = engine::TextAlignment::MiddleCenter;
    ui::Text(ui::Centred("Title", canvas, middle, {0, 150}, {900, 110}), "Lintas", 96, centred, true);
    ui::Text(ui::Centred("Subtitle", canvas, middle, {0, 70}, {900, 44}), "Bus dan truk di jalan Nusantara", 30, centred,
             false);
    // Big enough for a thumb, in the middle of the screen: the one thing to press.
    GameObject& play = ui::Centred("TombolPlay", canvas, middle, {0, -90}, {420, 120});
    ui::Fill(play, ui::kAccent);
    ui::OnClick(play, &canvas, "SceneSwitch.LoadScene", "\"" + std::string(kPlayScene) + "\"");
    ui::Text(ui::Centred("Label", play, middle, {0, 0}, {420, 120}), "Mulai", 44, centred, true);

    const bool ok = assets.ok() &&
                    engine::SceneWriter::Write(scenes / (std::string(kMenuScene) + ".scene.json"), roots);
    for (const GameObject* root : roots) engine::DestroyNow(const_cast<GameObject*>(root));
    return ok;
}

}  // namespace world
