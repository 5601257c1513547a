/*
 * Assembles a drive scene in code around one GameManager on an inactive controller. Each step
 * creates objects or writes scenes and templates through the test world, stores them in the
 * manager's fields and returns the scene, so a test chains just the steps it needs. Start ends the
 * chain by activating the controller, so whatever the manager needs at start-up has to be set
 * before it.
 */
#include "support/DriveScene.h"

#include "core/GameManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "support/World.h"

namespace test {

// For "Terrain 1" this gives a single object named "Terrain 1 Data".
nlohmann::json EmptyTileScene(const std::string& name) {
    return {{"format", 1},
            {"objects", {{{"id", 1}, {"name", name + " Data"}, {"components", {{{"type", "TeleportData"}}}}}}}};
}

namespace {

// A template's root takes the name of its file.
nlohmann::json OneObject(const std::string& name) {
    return {{"format", 1}, {"objects", {{{"id", 1}, {"name", name}}}}};
}

}  // namespace

// The controller is switched off before the manager is added, so the manager sits on an inactive
// object while the steps fill its fields.
DriveScene::DriveScene(World& w) : world(&w) {
    controller = &w.Object("GameController");
    controller->setTag("GameController");
    controller->SetActive(false);
    gm = &controller->AddComponent<GameManager>();
}

// Tiles count from 1: a count of 2 writes "Terrain 1" and "Terrain 2".
DriveScene& DriveScene::Tiles(int count, const std::function<nlohmann::json(int tile)>& scene) {
    for (int tile = 1; tile <= count; ++tile) world->WriteScene("Terrain " + std::to_string(tile), scene(tile));
    return *this;
}

// Cities count from 1 but the array from 0: city 3 is placed by at(3), kept in spawns[2] and
// stored in Spawn3. A count above 8 is cut to 8, and fields past the count are left as they were.
// Without a heading the rotation is not touched.
DriveScene& DriveScene::Spawns(int count, const std::function<engine::Vec3(int city)>& at, std::optional<float> heading) {
    engine::GameObject** fields[8] = {&gm->Spawn1, &gm->Spawn2, &gm->Spawn3, &gm->Spawn4,
                                      &gm->Spawn5, &gm->Spawn6, &gm->Spawn7, &gm->Spawn8};
    for (int i = 0; i < count && i < 8; ++i) {
        spawns[i] = &world->Object("Spawn" + std::to_string(i + 1), at(i + 1));
        if (heading) spawns[i]->transform().setRotation(engine::Euler(0, *heading, 0));
        *fields[i] = spawns[i];
    }
    return *this;
}

DriveScene& DriveScene::Vehicles(const std::vector<std::pair<std::string, nlohmann::json>>& templates) {
    for (const auto& [name, doc] : templates) world->WriteTemplate("Vehicles/" + name, doc);
    // Clearing first means a second call replaces the list, and index i in it matches
    // templates[i].
    gm->Vehicle.clear();
    for (const auto& entry : templates) gm->Vehicle.push_back(engine::Resources::LoadTemplate("Vehicles/" + entry.first));
    return *this;
}

DriveScene& DriveScene::Finish() {
    // The template has to be written before the load below can find it.
    world->WriteTemplate("Markers/TestFinish", OneObject("TestFinish"));
    gm->finishObject = engine::Resources::LoadTemplate("Markers/TestFinish");
    return *this;
}

DriveScene& DriveScene::Passengers() {
    world->WriteTemplate("Passengers/PenumpangKiri", OneObject("PenumpangKiri"));
    world->WriteTemplate("Passengers/PenumpangKanan", OneObject("PenumpangKanan"));
    gm->PenumpangKiri = engine::Resources::LoadTemplate("Passengers/PenumpangKiri");
    gm->PenumpangKanan = engine::Resources::LoadTemplate("Passengers/PenumpangKanan");
    return *this;
}

// Only the address is kept, so the vehicle must outlive its use by the manager.
DriveScene& DriveScene::Player(engine::GameObject& vehicle) {
    gm->player = &vehicle;
    return *this;
}

// The screen starts hidden and the fade black. Both are also kept in this scene's own fields, so a
// test can watch them change.
DriveScene& DriveScene::LoadingScreen() {
    loading = &world->Object("CanvasLoading");
    loading->SetActive(false);
    gm->CanvasLoading = loading;
    gm->loadingBar = &world->Add<engine::Image>("LoadingBar");
    fade = &world->Add<engine::Image>("ScreenFade");
    fade->color = engine::Color::Black();
    gm->screenFade = fade;
    return *this;
}

DriveScene& DriveScene::TileDialog() {
    dialog = &world->Object("PanelLoadingMap");
    dialog->SetActive(false);
    gm->PanelLoadingMap = dialog;
    return *this;
}

DriveScene& DriveScene::RouteTexts() {
    gm->Origin = &world->Add<engine::Text>("OriginText");
    gm->Origin->text = "Asal";
    gm->Destination = &world->Add<engine::Text>("DestinationText");
    gm->Destination->text = "Tujuan";
    gm->gaji = &world->Add<engine::Text>("Gaji");
    return *this;
}

DriveScene& DriveScene::SteeringPanels() {
    gm->KontrolSetir = &world->Object("KontrolSetir");
    gm->KontrolTombol = &world->Object("KontrolTombol");
    return *this;
}

DriveScene& DriveScene::Panels() {
    gm->Uang = &world->Add<engine::Text>("Uang");
    kontrol = &world->Object("PanelKontrol");
    gm->PanelKontrol = kontrol;
    // The group sits on the control panel's own object, so PanelSembunyi and PanelKontrol act on
    // the same one.
    gm->PanelSembunyi = &kontrol->AddComponent<engine::PanelGroup>();
    finish = &world->Object("PanelFinish");
    // Of the three panels, just this one is switched off here.
    finish->SetActive(false);
    gm->PanelFinish = finish;
    topMenu = &world->Object("PanelTopMenu");
    gm->PanelTopMenu = topMenu;
    return *this;
}

// Creates one image for each field given and stores it through the member pointer, so IndLampu
// yields an object called "IndLampu". A field missing from the table is still set, but its object
// is called "Indicator".
DriveScene& DriveScene::Indicators(std::initializer_list<engine::Image* GameManager::*> which, engine::Color idle) {
    struct Named {
        engine::Image* GameManager::*field;
        const char* name;
    };
    static const Named kNames[] = {{&GameManager::IndRetingKiri, "IndRetingKiri"},
                                   {&GameManager::IndRetingKanan, "IndRetingKanan"},
                                   {&GameManager::IndLampu, "IndLampu"},
                                   {&GameManager::IndLampuJauh, "IndLampuJauh"}};
    for (engine::Image* GameManager::*field : which) {
        const char* name = "Indicator";
        for (const Named& n : kNames) {
            if (n.field == field) name = n.name;
        }
        engine::Image& image = world->Add<engine::Image>(name);
        image.color = idle;
        gm->*field = &image;
    }
    return *this;
}

// With 0 frames the controller is activated and no frame is run, which leaves the test to step the
// world itself.
void DriveScene::Start(int frames) {
    controller->SetActive(true);
    if (frames > 0) world->RunFrames(frames);
}

}  // namespace test
