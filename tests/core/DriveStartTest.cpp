// The drive start: what the driving scene's controller does on creation (route words from
// the store, the start tile from the origin's x, the finish marker, waiting passengers, the
// vehicle, the control panel, the graphics level) and on start (trip pay, the rig's
// references), and the two screen fades. The controller is built in code, inactive, so its
// fields are set before its creation runs, as a scene file sets them.
#include "core/GameManager.h"

#include "engine/ads/Ads.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "vehicle/VehicleDoors.h"
#include "vehicle/VehicleLamp.h"
#include "vehicle/VehicleSound.h"
#include "vehicle/VehicleWiper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

// Builds a driving scene in memory, activates its GameManager and checks the fields, store keys
// and objects that result. MakeDrive is the shared path: it needs a live test::World, writes the
// templates and tile scenes, wires the controller and activates it last. Creation has therefore
// run by the time it returns, so a store key that creation reads must be set beforehand, and a
// field change goes through the setup callback. What the start sets, such as pay and rig
// references, is checked after at least one frame. Each test makes its World before touching the
// store.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// A bus with the rig parts the start copies: two doors turned to their closed poses, two
// animated wiper blades and a sound object, a headlamp lens and two light objects.
json RiggedBus() {
    // A "ref" names the id of another entry in the same template, so PintuKiri resolves to object
    // 10 and WiperKanan to object 13. The two door angles differ in size and sign, so swapping
    // left and right, or keeping an identity rotation, would show in the pose checks.
    return {{"format", 1},
            {"objects",
             {{{"id", 1}, {"name", "TestBus"}, {"tag", "Player"},
               {"components",
                {{{"type", "VehicleSound"}, {"id", 2}},
                 {{"type", "VehicleLamp"}, {"id", 3},
                  {"fields", {{"LampuDepan", {{"ref", 30}}}, {"LampuJauh", {{"ref", 31}}}, {"Reting", {{"ref", 32}}}}}},
                 {{"type", "VehicleDoors"}, {"id", 4},
                  {"fields", {{"PintuKiri", {{"ref", 10}}}, {"PintuKanan", {{"ref", 11}}}}}},
                 {{"type", "VehicleWiper"}, {"id", 5},
                  {"fields", {{"WiperKiri", {{"ref", 12}}}, {"WiperKanan", {{"ref", 13}}}, {"SuaraWiper", {{"ref", 14}}}}}}}}},
              {{"id", 10}, {"name", "Pintu_Kiri"}, {"parent", 1}, {"rotation", {{"euler", {0, 20, 0}}}}},
              {{"id", 11}, {"name", "Pintu_Kanan"}, {"parent", 1}, {"rotation", {{"euler", {0, -35, 0}}}}},
              {{"id", 12}, {"name", "wiper-kiri"}, {"parent", 1}, {"components", {{{"type", "AnimationController"}}}}},
              {{"id", 13}, {"name", "wiper-kanan"}, {"parent", 1}, {"components", {{{"type", "AnimationController"}}}}},
              {{"id", 14}, {"name", "wiper_Suara"}, {"parent", 1}},
              {{"id", 30}, {"name", "Lampu_Depan"}, {"parent", 1}, {"components", {{{"type", "MeshRenderer"}}}}},
              {{"id", 31}, {"name", "LampuJauh"}, {"parent", 1}},
              {{"id", 32}, {"name", "Reting"}, {"parent", 1}}}}};
}

// A vehicle with lamps only: no doors, no wipers.
json PlainTruck() {
    // The lamp component has no references set. It still gives the start one rig part to find
    // while the door and wiper lookups come up empty.
    return {{"format", 1},
            {"objects", {{{"id", 1}, {"name", "TestTruck"}, {"tag", "Player"}, {"components", {{{"type", "VehicleLamp"}}}}}}}};
}

// A template's root takes the name of its file; a scene's objects keep their own.
json OneObject(const std::string& name) {
    // The document gives no position, so a placement the tests read back comes from the code that
    // made the object.
    return {{"format", 1}, {"objects", {{{"id", 1}, {"name", name}}}}};
}

using Drive = test::DriveScene;

// The driving scene with a "Terrain N" scene per tile, spawn point N at x = 3000·N − 1500
// (tile N), the rigged bus and the plain truck; `setup` may change anything, then the
// controller is switched on: its creation runs.
Drive MakeDrive(test::World& world, const std::function<void(Drive&)>& setup = {}) {
    Drive d(world);
    d.Tiles(8, [](int tile) { return OneObject("Terrain " + std::to_string(tile) + " Data"); })
        .Spawns(8, [](int city) { return Vec3(3000.0f * static_cast<float>(city - 1) + 1500.0f, 12.5f, 1.75f); }, 90.0f)
        .Vehicles({{"TestBus", RiggedBus()}, {"TestTruck", PlainTruck()}})
        .Finish()
        .Passengers()
        .RouteTexts()
        .LoadingScreen()
        .SteeringPanels()
        .Indicators({&GameManager::IndRetingKiri}, engine::Color(0.4f, 0.4f, 0.4f, 0.8f));
    if (setup) setup(d);
    d.Start();
    return d;
}

// Every live object of that name.
int CountNamed(const std::string& name) {
    // A lookup by name yields one object and would hide a duplicate; a count tells none, one and
    // several apart.
    int n = 0;
    for (GameObject* o : engine::AllObjects()) n += o->name() == name ? 1 : 0;
    return n;
}

// Around x = 20000 neighbouring floats lie about 0.002 apart, more than this tolerance, so for the
// far points x has to match exactly.
bool Near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-3f; }

TEST(DriveStart, AFreshStoreDrivesFromCity1ToCity2ForItsPayAndStoresTheRoute) {
    test::World world;
    engine::Application::setTargetFrameRate(30);
    Drive d = MakeDrive(world);
    GameManager& gm = *d.gm;

    // Creation, before any frame.
    EXPECT_EQ(Store().GetString("Origin"), "Satu");
    EXPECT_EQ(Store().GetString("Destination"), "Dua");
    EXPECT_EQ(Store().GetInt("OriginID"), 1);
    EXPECT_EQ(Store().GetInt("DestinationID"), 2);
    EXPECT_EQ(gm.Spawnpoint, d.spawns[0]);
    EXPECT_EQ(gm.finishPoint, d.spawns[1]);
    EXPECT_EQ(gm.posisiX, 1.0);
    EXPECT_TRUE(d.loading->activeSelf());
    // No "Kota" names stored (the map was never opened): the journey's own names, not a bare arrow.
    EXPECT_EQ(gm.Origin->text, "Jakarta");
    EXPECT_EQ(gm.Destination->text, "Cirebon");
    ASSERT_NE(gm.player, nullptr);
    EXPECT_EQ(gm.player->name(), "TestBus");   // "CarID" absent: vehicle 0
    EXPECT_TRUE(Near(gm.player->transform().position(), d.spawns[0]->transform().position()));
    EXPECT_NEAR(gm.player->transform().eulerAngles().y, 90.0f, 1e-3f);
    GameObject* finish = engine::FindByName("TestFinish");
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(Near(finish->transform().position(), d.spawns[1]->transform().position()));
    GameObject* waiting = engine::FindByName("PenumpangKiri");   // keep-left traffic by default
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(Near(waiting->transform().position(), d.spawns[0]->transform().position()));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    ASSERT_TRUE(gm.interstitial && gm.rewardedAd);
    EXPECT_EQ(gm.interstitial->loadRequests(), 1);
    EXPECT_EQ(gm.rewardedAd->loadRequests(), 1);
    EXPECT_TRUE(engine::Ads::initialized());

    // Jakarta to Cirebon pays one city step, not nothing.
    world.RunFrames(1);
    EXPECT_EQ(gm.TotalGaji, 500);
    EXPECT_EQ(gm.gaji->text, "500");

    // The start tile loads beside the drive; then the loading screen goes.
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::IsLoaded("Terrain 1"); }, 5.0));
    world.RunFrames(2);
    EXPECT_FALSE(d.loading->activeSelf());
    EXPECT_EQ(gm.loadingBar->fillAmount, 0.0f);
    EXPECT_FALSE(engine::SceneManager::IsLoaded("Terrain 2"));
}

TEST(DriveStart, StoredRouteSetsTextsPointsTilePayAndPassengersSide) {
    test::World world;
    // Word, id and name key agree on each end of the route: "Empat" goes with id 4, "Kota4" and
    // spawns[3]; "Satu" with id 1, "Kota1" and spawns[0].
    Store().SetString("Origin", "Empat");
    Store().SetString("Destination", "Satu");
    Store().SetInt("OriginID", 4);
    Store().SetInt("DestinationID", 1);
    Store().SetString("Kota4", "Semarang");
    Store().SetString("Kota1", "Jakarta");
    Store().SetInt("CarID", 1);
    // The traffic side has to be set in the callback, because creation picks the passenger
    // template from it.
    Drive d = MakeDrive(world, [](Drive& drive) { drive.gm->lajurTraffic = LajurTraffic::LajurKanan; });
    GameManager& gm = *d.gm;

    EXPECT_EQ(gm.Origin->text, "Semarang");
    EXPECT_EQ(gm.Destination->text, "Jakarta");
    EXPECT_EQ(gm.Spawnpoint, d.spawns[3]);
    EXPECT_EQ(gm.finishPoint, d.spawns[0]);
    // Spawn4 stands at x = 3 × 3000 + 1500 = 10500, and 10500 / 3000 = 3.5 rounds up to 4.
    EXPECT_EQ(gm.posisiX, 4.0);
    ASSERT_NE(gm.player, nullptr);
    EXPECT_EQ(gm.player->name(), "TestTruck");
    EXPECT_TRUE(Near(gm.player->transform().position(), d.spawns[3]->transform().position()));
    EXPECT_EQ(CountNamed("PenumpangKanan"), 1);
    EXPECT_EQ(CountNamed("PenumpangKiri"), 0);

    world.RunFrames(1);
    EXPECT_EQ(gm.TotalGaji, 1500);
    EXPECT_EQ(gm.gaji->text, "1500");
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::IsLoaded("Terrain 4"); }, 5.0));
}

// The city numbers come from a file anyone can edit: one outside 1..8 counts as the nearest
// city, with a warning naming the key, instead of overflowing the pay.
TEST(DriveStart, PayCountsCityNumbersOutside1To8AsTheNearestCity) {
    struct Case {
        int origin, destination;
        int pay;
        const char* warned;  // the key named in the warning, or none
    };
    const Case cases[] = {
        {2, 5, 1500, nullptr},
        {10000000, 1, 3500, "OriginID"},
        {INT_MIN, INT_MAX, 3500, "OriginID"},
        {3, 0, 1000, "DestinationID"},
        {8, -4, 3500, "DestinationID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin) + " to " + std::to_string(c.destination));
        test::World world;
        Store().SetInt("OriginID", c.origin);
        Store().SetInt("DestinationID", c.destination);
        engine::Log::ClearHistory();
        Drive d = MakeDrive(world);
        world.RunFrames(1);
        EXPECT_EQ(d.gm->TotalGaji, c.pay);
        std::string warnings;
        for (const engine::LogLine& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Warning && line.text.find("not a city") != std::string::npos) warnings += line.text + "\n";
        }
        if (c.warned) {
            EXPECT_NE(warnings.find(c.warned), std::string::npos) << warnings;
        } else {
            EXPECT_EQ(warnings, "");
        }
    }
}

TEST(DriveStart, UnknownRouteWordsKeepTheScenesPointsAndTexts) {
    // Wrong case, a word outside the list and a leading space: route words match exactly, with no
    // trimming or case folding.
    for (const char* word : {"satu", "Sembilan", " Dua"}) {
        SCOPED_TRACE(word);
        test::World world;
        Store().SetString("Origin", word);
        Store().SetString("Destination", word);
        // With this name stored, a match of "satu" that ignored case would show "Jakarta" in place
        // of the placeholder.
        Store().SetString("Kota1", "Jakarta");
        GameObject* sceneOrigin = nullptr;
        GameObject* sceneFinish = nullptr;
        Drive d = MakeDrive(world, [&](Drive& drive) {
            // Neither this point nor the finish coincides with a Spawn1 to Spawn8 position, so
            // falling back to one of those would be caught.
            sceneOrigin = &world.Object("SceneOrigin", {7000, 20, 0});
            sceneFinish = &world.Object("SceneFinish", {20000, 20, 0});
            drive.gm->Spawnpoint = sceneOrigin;
            drive.gm->finishPoint = sceneFinish;
        });
        EXPECT_EQ(d.gm->Spawnpoint, sceneOrigin);
        EXPECT_EQ(d.gm->finishPoint, sceneFinish);
        EXPECT_EQ(d.gm->Origin->text, "Asal");
        EXPECT_EQ(d.gm->Destination->text, "Tujuan");
        EXPECT_EQ(d.gm->posisiX, 3.0);   // the scene's point at x = 7000
        EXPECT_EQ(Store().GetString("Origin"), word);   // a stored word is never replaced
        ASSERT_NE(engine::FindByName("TestFinish"), nullptr);
        EXPECT_TRUE(Near(engine::FindByName("TestFinish")->transform().position(), {20000, 20, 0}));
    }
}

TEST(DriveStart, StartTileIsTheCeilingOfTheOriginsXOver3000) {
    // The rows sit on the tile edges: a tile includes its upper edge, so 3000 is still tile 1 and
    // 3000.5 is tile 2. The nextafter row is about 0.0005 above 6000 and must already give tile 3.
    const struct {
        float x;
        double tile;
    } cases[] = {{0.5f, 1}, {3000, 1}, {3000.5f, 2}, {6000, 2}, {std::nextafter(6000.0f, 7000.0f), 3}, {23999, 8}, {24000, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        test::World world;
        // With no route stored the origin is Spawn1, so moving that one point is enough. It must
        // move before activation, when the tile is computed.
        Drive d = MakeDrive(world, [&](Drive& drive) { drive.spawns[0]->transform().setPosition({c.x, 10, 0}); });
        EXPECT_EQ(d.gm->posisiX, c.tile);
        const std::string tile = "Terrain " + std::to_string(static_cast<int>(c.tile));
        EXPECT_TRUE(world.RunUntil([&] { return engine::SceneManager::IsLoaded(tile); }, 5.0));
    }
}

TEST(DriveStart, AVehicleAlreadyTaggedPlayerIsKeptAndNoSecondOneIsMade) {
    test::World world;
    GameObject* existing = nullptr;
    Drive d = MakeDrive(world, [&](Drive& drive) {
        existing = &world.Object("SceneBus", {5, 0, 5});
        existing->setTag("Player");
        drive.gm->player = existing;
    });
    EXPECT_EQ(d.gm->player, existing);
    // Both vehicle templates tag their root "Player", so a second vehicle would raise this count
    // to 2.
    EXPECT_EQ(engine::FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(CountNamed("TestBus"), 0);
}

TEST(DriveStart, AStaleVehicleIndexDrivesTheFirstVehicleAndStoresIt) {
    test::World world;
    Store().SetInt("CarID", 9);
    Drive d = MakeDrive(world);
    ASSERT_NE(d.gm->player, nullptr);
    EXPECT_EQ(d.gm->player->name(), "TestBus");
    EXPECT_EQ(Store().GetInt("CarID"), 0);
}

TEST(DriveStart, SteeringPanelFollowsTheStoredControlMode) {
    // "Setir" is both the store key and one of its values. An absent key acts like that value,
    // "Tilt" hides both panels, and an unlisted word, including one in the wrong case, changes
    // neither.
    const struct {
        const char* mode;   // null: no key
        bool setir, tombol;
    } cases[] = {{nullptr, true, false}, {"Setir", true, false}, {"Tombol", false, true}, {"Tilt", false, false},
                 {"Joystick", true, true}, {"tombol", true, true}};
    test::World world;
    // One drive serves all the rows, since PilihKemudi reads the store again on each call.
    Drive d = MakeDrive(world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "(absent)");
        if (c.mode) Store().SetString("Setir", c.mode); else Store().DeleteKey("Setir");
        // Both shown before: an unknown word leaves them so.
        d.gm->KontrolSetir->SetActive(true);
        d.gm->KontrolTombol->SetActive(true);
        d.gm->PilihKemudi();
        EXPECT_EQ(d.gm->KontrolSetir->activeSelf(), c.setir);
        EXPECT_EQ(d.gm->KontrolTombol->activeSelf(), c.tombol);
    }
}

TEST(DriveStart, GraphicsWordSetsTheQualityLevel) {
    // An absent key gives the same level as "Medium"; matching is case-sensitive, so "low" changes
    // nothing.
    const struct {
        const char* word;   // null: no key
        int level;          // -1: unchanged
    } cases[] = {{"VeryLow", 0}, {"Low", 1}, {nullptr, 2}, {"Medium", 2}, {"High", 3},
                 {"VeryHigh", 4}, {"Ultra", 5}, {"low", -1}, {"Extreme", -1}};
    test::World world;
    Drive d = MakeDrive(world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(absent)");
        // Deleting matters here: the row without a key follows "Low", whose stored word would
        // otherwise still be read.
        if (c.word) Store().SetString("Graphic", c.word); else Store().DeleteKey("Graphic");
        // Picks a starting level that differs from the expected one: "Low" expects 1 and starts
        // from 4, the rest start from 1. A call that did nothing would thus fail every row with a
        // known word.
        const int before = c.level == 1 ? 4 : 1;
        engine::Application::setQualityLevel(before);
        d.gm->PilihGraphic();
        EXPECT_EQ(engine::Application::qualityLevel(), c.level < 0 ? before : c.level);
    }
}

TEST(DriveStart, CreationShowsTheStoredModesPanel) {
    test::World world;
    Store().SetString("Setir", "Tombol");
    Drive d = MakeDrive(world);
    // The test doesn't call PilihKemudi, and both panels start active, so the hidden one shows
    // that creation applied the stored mode.
    EXPECT_FALSE(d.gm->KontrolSetir->activeSelf());
    EXPECT_TRUE(d.gm->KontrolTombol->activeSelf());
}

TEST(DriveStart, ScreenFadesTakeOneOverSpeedSeconds) {
    // Speed is alpha per second, so a full fade lasts 1 / speed: 0.5 takes 2 seconds.
    const struct {
        float speed;
        double seconds;
    } cases[] = {{0.5f, 2.0}, {1.0f, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        test::World world;   // 1/60 s frames
        Drive d = MakeDrive(world);
        // The start's fade writes the same alpha, so it has to finish before the routine under
        // test begins.
        world.RunSeconds(2.5);   // the start's own fade-out is over
        engine::Image& fade = *d.fade;

        d.gm->StartRoutine(d.gm->ScreenFadeIn(c.speed));
        // The first step is taken at once, from clear.
        EXPECT_NEAR(fade.color.a, world.frameSeconds() * c.speed, 1e-5f);
        EXPECT_EQ(fade.color.r, 0.0f);   // only the alpha changes
        world.RunSeconds(c.seconds / 2);
        EXPECT_NEAR(fade.color.a, 0.5f, 0.02f);
        // Stops 0.1 s short of the end; the 0.2 s run below then crosses it, so the duration is
        // pinned from both sides.
        world.RunSeconds(c.seconds / 2 - 0.1);
        EXPECT_LT(fade.color.a, 1.0f);
        world.RunSeconds(0.2);
        EXPECT_GE(fade.color.a, 1.0f - 1e-4f);
        // The last step may carry alpha past 1, by at most one frame's worth.
        EXPECT_LE(fade.color.a, 1.0f + world.frameSeconds() * c.speed);

        d.gm->StartRoutine(d.gm->ScreenFadeOut(c.speed));
        // The fade-out also takes its first step at once, this time down from opaque.
        EXPECT_NEAR(fade.color.a, 1.0f - world.frameSeconds() * c.speed, 1e-5f);
        world.RunSeconds(c.seconds - 0.1);
        EXPECT_GT(fade.color.a, 0.0f);
        world.RunSeconds(0.2);
        EXPECT_LE(fade.color.a, 1e-4f);
        // Ended: nothing writes the overlay any more.
        fade.color.a = 0.3f;
        world.RunFrames(3);
        EXPECT_EQ(fade.color.a, 0.3f);
    }
}

TEST(DriveStart, TheStartFadesTheSceneInFromOpaque) {
    test::World world;
    Drive d = MakeDrive(world);
    world.RunFrames(1);
    EXPECT_GT(d.fade->color.a, 0.9f);
    // Long enough for the start's fade to end. The bound below is exactly 0, so the overlay must
    // become fully clear.
    world.RunSeconds(2.2);
    EXPECT_LE(d.fade->color.a, 0.0f);
}

TEST(DriveStart, StartCopiesTheVehiclesRigReferencesAndClosedDoorPoses) {
    test::World world;
    Drive d = MakeDrive(world);
    world.RunFrames(1);
    GameManager& gm = *d.gm;
    GameObject& bus = *gm.player;

    EXPECT_EQ(gm.vehicleAudio, bus.GetComponent<VehicleSound>());
    ASSERT_NE(gm.vehicleDoors, nullptr);
    ASSERT_NE(gm.vehicleWiper, nullptr);
    ASSERT_NE(gm.vehicleLamp, nullptr);
    // This is the colour MakeDrive gave IndRetingKiri.
    EXPECT_EQ(gm.originalColor, engine::Color(0.4f, 0.4f, 0.4f, 0.8f));

    ASSERT_NE(gm.PintuKiri, nullptr);
    EXPECT_EQ(&gm.PintuKiri->gameObject(), engine::FindByName("Pintu_Kiri"));
    EXPECT_EQ(gm.PintuKanan, gm.vehicleDoors->PintuKanan);
    EXPECT_EQ(gm.PintuAtas, nullptr);   // the template has no engine cover
    EXPECT_EQ(gm.Rotasi_Pintu_Kiri, gm.PintuKiri->localRotation());
    // Euler angles read back between 0 and 360, so the template's -35 becomes 325.
    EXPECT_NEAR(engine::EulerAngles(gm.Rotasi_Pintu_Kanan).y, 325.0f, 1e-3f);
    EXPECT_EQ(gm.Rotasi_Pintu_Atas, engine::Quat(1, 0, 0, 0));   // no door: target untouched

    EXPECT_EQ(gm.WiperKiri, engine::FindByName("wiper-kiri"));
    EXPECT_EQ(gm.SuaraWiper, gm.vehicleWiper->SuaraWiper);
    // The controller is looked up on the blade object itself, so a blade needs its
    // AnimationController on the referenced object.
    EXPECT_EQ(gm.animWiperKiri, gm.WiperKiri->GetComponent<engine::AnimationController>());
    EXPECT_EQ(gm.animWiperKanan, gm.WiperKanan->GetComponent<engine::AnimationController>());

    // The headlamp is held as a renderer, so its object needs a MeshRenderer; the two light
    // objects in the template have no components.
    EXPECT_EQ(gm.LampuDepan, engine::FindByName("Lampu_Depan")->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(gm.LampuJauh, gm.vehicleLamp->LampuJauh);
    EXPECT_EQ(gm.Reting, gm.vehicleLamp->Reting);
    // Needed because the comparison with vehicleLamp->LampuJauh above would also pass if both were
    // null.
    EXPECT_NE(gm.LampuJauh, nullptr);
}

TEST(DriveStart, AVehicleWithoutDoorsOrWipersLeavesTheirReferencesEmpty) {
    test::World world;
    Store().SetInt("CarID", 1);
    Drive d = MakeDrive(world);
    world.RunFrames(1);
    // Shows that the start did reach the vehicle, so the null references below mean absent parts
    // and not a start that hasn't run.
    EXPECT_NE(d.gm->vehicleLamp, nullptr);
    EXPECT_EQ(d.gm->vehicleDoors, nullptr);
    EXPECT_EQ(d.gm->vehicleWiper, nullptr);
    EXPECT_EQ(d.gm->PintuKiri, nullptr);
    EXPECT_EQ(d.gm->WiperKiri, nullptr);
    // With no wiper component there is no blade to query, so the animation reference has to stay
    // null too.
    EXPECT_EQ(d.gm->animWiperKiri, nullptr);
}

}  // namespace
