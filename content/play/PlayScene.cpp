// The driving scene "Play": the drive controller on the object tagged "GameController", the
// eight cities' spawn points on the main road, the vehicle, passenger and finish templates,
// the main camera with its rig, a tropical sun and sky with haze, the UI sound player, the
// GPS route line (GraphwayGPS with a flat line renderer), and the HUD for a phone held in
// landscape (reference 1280 × 720, readable on a desktop):
//
//   top bar        home, hide controls, route, wallet, trip pay, four camera buttons
//   under the bar  the dashboard lamps in the middle, speedometer and rev counter right
//   left           the cockpit keys above the steering wheel (or the two steering buttons)
//   bottom right   gear selector P R N D, handbrake, brake and the pedal of the gear
//   beside gears   the fuel gauge and the unlimited-fuel key (play_fuel.cpp)
//   hidden         context buttons, the go-on, finish, fuel, shop and warning cards
//   over all       the screen fade, and over it the loading screen with its bar
//
// This file writes the world side and puts the parts together; the HUD's parts are built in
// the play_*.cpp files (see play_parts.h), its pictures in HudPictures.cpp, its widgets by
// content/common/UiKit.
//
// World positions are metres in the world frame of content/common/WorldPlan.h.
#include "content/play/PlayScene.h"

#include "cameras/CameraController.h"
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/play/HudPictures.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/app/FileWrite.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "navigation/GraphwayGPS.h"
#include "traffic/ObjectPooler.h"
#include "vehicle/Autopilot.h"
#include "vehicle/GameInput.h"
#include "vehicle/KeyboardDriving.h"
#include "vehicle/SndPlayer.h"

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace world {
namespace {

engine::GameObject* TemplateOrNull(const std::string& path, const char* what) {
    if (!engine::Resources::Exists(path)) {
        engine::Log::Warning("Play scene: no template \"{}\" ({}): the field stays empty", path, what);
        return nullptr;
    }
    return engine::Resources::LoadTemplate(path);
}

engine::SoundClip* Sound(const std::string& name) {
    const std::string path = "Sounds/" + name;
    if (!engine::Resources::Exists(path)) {
        engine::Log::Warning("Play scene: no sound \"{}\"", path);
        return nullptr;
    }
    return engine::Resources::Load<engine::SoundClip>(path);
}

engine::Material* SkyMaterial(Assets& assets) {
    auto sky = std::make_unique<engine::Material>(engine::Shader::Find("Sky"), "TropicalSky");
    sky->SetColor("_SkyColor", Color::Bytes(52, 126, 214));
    sky->SetColor("_HorizonColor", Color::Bytes(214, 226, 230));
    sky->SetColor("_GroundColor", Color::Bytes(112, 122, 104));
    sky->SetFloat("_Exposure", 1.05f);
    return assets.Save("Materials/TropicalSky", std::move(sky));
}

// The drive controller, made inactive so its creation does not run while writing, with the
// eight spawn points and the templates it instantiates.
GameManager& DriveController(std::vector<const GameObject*>& roots) {
    GameObject& controller = Object("GameController", nullptr);
    controller.setTag("GameController");
    controller.SetActive(false);
    roots.push_back(&controller);
    GameManager& gm = controller.AddComponent<GameManager>();
    gm.lajurTraffic = LajurTraffic::LajurKiri;   // the world's traffic keeps left

    GameObject& spawns = Object("SpawnPoints", nullptr);
    roots.push_back(&spawns);
    GameObject** spawnFields[kTiles] = {&gm.Spawn1, &gm.Spawn2, &gm.Spawn3, &gm.Spawn4,
                                        &gm.Spawn5, &gm.Spawn6, &gm.Spawn7, &gm.Spawn8};
    for (int city = 1; city <= kTiles; ++city) {
        GameObject& s = Object("Spawn" + std::to_string(city), &spawns, SpawnPosition(city));
        s.transform().setLocalEulerAngles({0, kSpawnHeading, 0});
        *spawnFields[city - 1] = &s;
    }
    gm.Spawnpoint = gm.Spawn1;
    gm.finishPoint = gm.Spawn2;

    for (std::string_view path : kVehicles) gm.Vehicle.push_back(TemplateOrNull(std::string(path), "vehicle"));
    gm.PenumpangKiri = TemplateOrNull("Passengers/PenumpangKiri", "waiting passengers, keep-left traffic");
    gm.PenumpangKanan = TemplateOrNull("Passengers/PenumpangKanan", "waiting passengers, keep-right traffic");
    gm.finishObject = TemplateOrNull("Markers/Finish", "finish marker");

    // The maker's pages (the link buttons live in the menu's layout; the addresses are the
    // scene's, so they change without a build of the game).
    gm.urlInstagram = "https://www.instagram.com/";
    gm.urlYoutube = "https://www.youtube.com/";
    return gm;
}

// The sky, the haze and the sun.
void Environment(Assets& assets, std::vector<const GameObject*>& roots) {
    GameObject& environment = Object("Environment", nullptr);
    roots.push_back(&environment);
    auto& atmosphere = environment.AddComponent<engine::Atmosphere>();
    atmosphere.ambientMode = engine::AmbientMode::Sky;
    atmosphere.ambientIntensity = 0.9f;
    atmosphere.skyMaterial = SkyMaterial(assets);
    atmosphere.fog = true;   // the humid haze of the lowlands: the hills fade before the far clip
    atmosphere.fogColor = Color::Bytes(206, 216, 222);
    atmosphere.fogStartDistance = 180.0f;
    atmosphere.fogEndDistance = 1400.0f;
    // Early-afternoon sun, high in the north-west sky, shining down toward the south-east.
    GameObject& sunObject = Object("Sun", &environment, {0, 200, 0});
    sunObject.transform().setLocalEulerAngles({58, 150, 0});
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = Color::Bytes(255, 246, 228);
    sun.intensity = 1.1f;
}

// The main camera with its rig: behind the first spawn point until the rig takes over in its
// first late tick.
GameObject& MainCamera(std::vector<const GameObject*>& roots, GameManager& gm) {
    const Vec3 start = SpawnPosition(1);
    GameObject& cameraObject = Object("MainCamera", nullptr, start + Vec3(-12, 5, 0));
    cameraObject.setTag("MainCamera");
    roots.push_back(&cameraObject);
    cameraObject.transform().LookAt(start + Vec3(10, 1, 0));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Sky;
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.3f;
    camera.farClip = 1500.0f;
    gm.cameraControl = &cameraObject.AddComponent<CameraController>();
    return cameraObject;
}

void UiSounds(std::vector<const GameObject*>& roots) {
    GameObject& sound = Object("SndPlayer", nullptr);
    roots.push_back(&sound);
    auto& source = sound.AddComponent<engine::SoundSource>();
    source.playOnEnable = false;
    auto& snd = sound.AddComponent<SndPlayer>();
    snd.engineStartClip = Sound("EngineStart");
    snd.clickClip = Sound("Click");
    snd.beepClip = Sound("Beep");
}

// The one pool of traffic cars. Made inactive here, so writing the scene makes no cars;
// the file has it active, and it fills its queues when the scene loads.
void TrafficPool(std::vector<const GameObject*>& roots) {
    GameObject& pooler = Object("ObjectPooler", nullptr);
    pooler.SetActive(false);
    roots.push_back(&pooler);
    // Copies of each car template: 60 cars. The spawners always use the whole pool, so
    // this is the traffic's density; 6 fills the main road without queues at the town's
    // signals reaching back to the junction before (docs/traffic.md, "Density").
    pooler.AddComponent<Kavra::ObjectPooler>().amountCar = 6;
}

// The GPS route line: a flat stripe a little above the road, bright enough to read against
// asphalt and grass by day. Inactive while writing (its start looks for the drive), active
// in the file.
void RouteLine(std::vector<const GameObject*>& roots) {
    GameObject& route = Object("GPS Route", nullptr);
    route.SetActive(false);
    roots.push_back(&route);
    auto& line = route.AddComponent<engine::LineRenderer>();
    line.flat = true;
    line.width = 1.6f;   // metres: under half a lane, still a clear stripe 50 m ahead of a bus
    line.color = Color::Bytes(40, 150, 255);
    auto& gps = route.AddComponent<GraphwayGPS>();
    gps.lineRenderer = &line;
    gps.lineHeight = 0.25f;
}

// The file as written, with the controller and the pool active: the drive starts when the
// scene loads.
bool WriteFile(const fs::path& file, const std::vector<const GameObject*>& roots) {
    nlohmann::json doc = engine::SceneWriter::ToJson(roots);
    for (auto& object : doc["objects"]) {
        const std::string name = object.value("name", "");
        if (name == "GameController" || name == "ObjectPooler" || name == "GPS Route") object.erase("active");
    }
    std::string reason;
    if (!engine::ReplaceFile(file, doc.dump(1, '\t') + '\n', reason)) {
        engine::Log::Error("cannot write {}{}", file.string(), reason.empty() ? "" : ": " + reason);
        return false;
    }
    return true;
}

}  // namespace

bool WritePlayScene(Assets& assets, const fs::path& scenes) {
    engine::SceneManager::CreateScene(std::string(kPlayScene));
    const HudPictures pics = MakeHudPictures(assets);
    std::vector<const GameObject*> roots;

    GameManager& gm = DriveController(roots);
    GameObject& controller = gm.gameObject();
    Environment(assets, roots);
    GameObject& cameraObject = MainCamera(roots, gm);
    UiSounds(roots);
    TrafficPool(roots);
    RouteLine(roots);

    // The HUD canvas, under the dialogs, the fade and the loading screen.
    GameObject& hud = Object("HUD", nullptr);
    roots.push_back(&hud);
    hud.AddComponent<engine::Canvas>().sortOrder = 0;
    GameObject& input = Object("GameInput", &hud);
    input.AddComponent<GameInput>();
    WriteTopBar(hud, controller, cameraObject, gm, pics);
    WriteDrivingControls(hud, input, controller, gm, pics);
    WriteFuel(roots, hud, controller, gm, pics);
    WriteMirrors(roots, gm, cameraObject, pics);
    // The testers' driver: idle until a script gives it a route.
    auto& pilot = controller.AddComponent<Autopilot>();
    pilot.controls = gm.PanelKontrol;
    if (const auto* keyboard = hud.GetComponent<KeyboardDriving>()) pilot.transmisi = keyboard->transmisi;

    WriteDialogs(roots, controller, gm, pics);
    WriteScreenFade(roots, gm);
    WriteTileEdgeDialog(roots, controller, gm, pics);
    WriteLoadingScreen(roots, gm);
    WriteMusicPlayer(roots, hud, pics);
    WriteDayNight(assets, roots, hud);
    WriteWinchKey(hud, pics);

    const bool ok = assets.ok() && WriteFile(scenes / (std::string(kPlayScene) + ".scene.json"), roots);
    for (const GameObject* root : roots) engine::DestroyNow(const_cast<GameObject*>(root));
    return ok;
}

}  // namespace world
