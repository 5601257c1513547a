// The driving scene in small, built in code for the drive controller's tests: the
// "GameController" object with its GameManager, made inactive so its fields are set first,
// as a scene file sets them; then, chosen per test, the tiles it loads, the spawn points of
// the cities, the vehicle templates, the finish and passenger templates, the player's
// vehicle, and the HUD pieces the controller drives. Start() switches the controller on: its
// creation runs then, and its start on the next frame.
//
//   test::DriveScene drive(world);
//   drive.Tiles(8, [](int tile) { return ...; })
//       .Spawns(8, [](int city) { return Vec3(3000.0f * city - 1500.0f, 0.5f, 0); }, 90)
//       .Vehicles({{"TestBus", RiggedBus()}})
//       .LoadingScreen()
//       .Start();
//
// Objects are made in the order of the calls, after the controller. The pointers stay
// valid while the world's objects live; the struct may be copied.
#pragma once
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GameManager;

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace test {

class World;

// A tile scene with nothing but its data object ("<name> Data" with an empty TeleportData).
nlohmann::json EmptyTileScene(const std::string& name);

struct DriveScene {
    explicit DriveScene(World& world);

    // Writes the scenes "Terrain 1".."Terrain <count>", each from `scene(tile)`.
    DriveScene& Tiles(int count, const std::function<nlohmann::json(int tile)>& scene);
    // Spawn1..Spawn<count> at `at(city)` (world frame, metres), turned `heading` degrees
    // about y when given, and set as the controller's spawn points.
    DriveScene& Spawns(int count, const std::function<engine::Vec3(int city)>& at, std::optional<float> heading = {});
    // Writes each template as "Vehicles/<name>" and makes them the controller's vehicle
    // list in that order (index = "CarID").
    DriveScene& Vehicles(const std::vector<std::pair<std::string, nlohmann::json>>& templates);
    // A finish marker template, "Markers/TestFinish", with one empty object.
    DriveScene& Finish();
    // Waiting-passenger templates for both traffic sides, one empty object each.
    DriveScene& Passengers();
    // A vehicle already in the scene as the player.
    DriveScene& Player(engine::GameObject& vehicle);
    // The loading screen (inactive), its bar, and the screen fade, opaque black.
    DriveScene& LoadingScreen();
    // The go-on dialog of a tile change, inactive.
    DriveScene& TileDialog();
    // The route card's texts ("Asal", "Tujuan") and the pay text.
    DriveScene& RouteTexts();
    // The two steering panels: the wheel's and the buttons'.
    DriveScene& SteeringPanels();
    // The wallet text, the control panel with its hide group, the finish card (inactive)
    // and the top menu.
    DriveScene& Panels();
    // The given indicator lamps of the dashboard, each an image named after its field, in
    // the colour `idle`.
    DriveScene& Indicators(std::initializer_list<engine::Image* GameManager::*> which, engine::Color idle);

    // Switches the controller on (its creation runs), then steps `frames` frames.
    void Start(int frames = 0);

    World* world = nullptr;
    engine::GameObject* controller = nullptr;
    GameManager* gm = nullptr;
    engine::GameObject* spawns[8] = {};
    engine::GameObject* loading = nullptr;   // CanvasLoading
    engine::Image* fade = nullptr;           // screenFade
    engine::GameObject* dialog = nullptr;    // PanelLoadingMap
    engine::GameObject* kontrol = nullptr;   // PanelKontrol
    engine::GameObject* finish = nullptr;    // PanelFinish
    engine::GameObject* topMenu = nullptr;   // PanelTopMenu
};

}  // namespace test
