// The drive's frame tick and the HUD buttons around it: doors swinging by group about their
// own axes, the wallet text, the finish hold (brake on), the hide-controls button, the way
// home and the link buttons. The vehicle is built in code and stands in the scene as the player before
// the controller is switched on, so creation and start run as they do in the game.
#include "core/GameManager.h"

#include "core/SpawnManager.h"
#include "engine/app/Application.h"
#include "engine/app/NumberFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "vehicle/GameInput.h"
#include "vehicle/VehicleDoors.h"
#include "vehicle/VehicleSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using nlohmann::json;

namespace {

json OneObject(const std::string& name) { return {{"format", 1}, {"objects", {{{"id", 1}, {"name", name}}}}}; }

// Door pivots in the order of VehicleDoors; each leaf hangs from its hinge as a child, so
// the pivot's turn is what the player sees.
enum Door { Kiri, Double1, Double2, Kanan, Atas, Bawah, kDoors };

// The bus: made before the controller, so it stands in the scene as the player when the
// controller's creation runs.
struct Bus {
    GameObject* bus = nullptr;
    VehicleSound* sound = nullptr;
    engine::Transform* doors[kDoors] = {};
    Quat closed[kDoors];
};

struct Drive : test::DriveScene, Bus {
    Drive(test::World& w, const Bus& b) : DriveScene(w), Bus(b) {}
};

// A bus tagged "Player" with six door pivots (the luggage door turned about, as a rear door
// is), its sound component, and the controller of the drive with the HUD pieces the tick
// uses. `setup` may change the controller's fields before its creation runs.
Drive MakeDrive(test::World& world, bool withDoors = true, const std::function<void(Drive&)>& setup = {}) {
    world.WriteScene("Terrain 1", test::EmptyTileScene("Terrain 1"));
    Bus b;
    b.bus = &world.Object("Bus", {1500, 0, 0});
    b.bus->setTag("Player");
    b.sound = &b.bus->AddComponent<VehicleSound>();
    if (withDoors) {
        auto& doors = b.bus->AddComponent<VehicleDoors>();
        const char* names[kDoors] = {"Pintu_Kiri", "Pintu_Double1", "Pintu_Double2", "Pintu_Kanan", "Pintu_Mesin", "Pintu_Bagasi"};
        const Vec3 poses[kDoors] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 180, 0}};
        for (int i = 0; i < kDoors; ++i) {
            b.closed[i] = engine::Euler(poses[i]);
            b.doors[i] = &world.Object(names[i], {}, &b.bus->transform()).transform();
            b.doors[i]->setLocalRotation(b.closed[i]);
        }
        doors.PintuKiri = b.doors[Kiri];
        doors.PintuDouble1 = b.doors[Double1];
        doors.PintuDouble2 = b.doors[Double2];
        doors.PintuKanan = b.doors[Kanan];
        doors.PintuAtas = b.doors[Atas];
        doors.PintuBawah = b.doors[Bawah];
    }

    Drive d(world, b);
    d.Spawns(1, [](int) { return Vec3(1500, 0, 0); }).Player(*d.bus).Panels();
    if (setup) setup(d);
    d.Start(1);   // and start: the rig's references and closed poses are copied
    return d;
}

float DegreesFrom(const Quat& a, const engine::Transform& door) { return engine::Angle(a, door.localRotation()); }

TEST(FrameLoopDoors, EachGroupOpensByItsTurnAboutItsAxisAndClosesAgain) {
    const Vec3 up{0, 1, 0}, left{-1, 0, 0};
    struct Case {
        const char* group;
        void (*press)(GameManager&);
        std::vector<Door> doors;
        std::vector<float> angles;
        Vec3 axis;
    };
    const Case cases[] = {
        {"left", [](GameManager& gm) { gm.BukaPintuKiri(); }, {Kiri, Double1, Double2}, {75, -75, 165}, up},
        {"right", [](GameManager& gm) { gm.BukaPintuKanan(); }, {Kanan}, {-75}, up},
        {"engine cover", [](GameManager& gm) { gm.BukaPintuAtas(); }, {Atas}, {-75}, left},
        {"luggage door", [](GameManager& gm) { gm.BukaPintuBawah(); }, {Bawah}, {60}, left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        test::World world;
        Drive d = MakeDrive(world);
        c.press(*d.gm);
        world.RunSeconds(5);
        for (std::size_t i = 0; i < c.doors.size(); ++i) {
            const Door door = c.doors[i];
            // The turn is about the door's own axes: the luggage door, turned about, still
            // lifts about its own left axis.
            const Quat open = d.closed[door] * engine::AngleAxis(c.angles[i], c.axis);
            EXPECT_LT(DegreesFrom(open, *d.doors[door]), 0.5f) << "door " << door;
        }
        for (int other = 0; other < kDoors; ++other) {
            if (std::find(c.doors.begin(), c.doors.end(), other) != c.doors.end()) continue;
            EXPECT_LT(DegreesFrom(d.closed[other], *d.doors[other]), 1e-3f) << "door " << other << " moved";
        }
        c.press(*d.gm);
        world.RunSeconds(5);
        for (Door door : c.doors) EXPECT_LT(DegreesFrom(d.closed[door], *d.doors[door]), 0.5f) << "door " << door;
    }
}

TEST(FrameLoopDoors, SideDoorsSwingOutwardAndTopHingedPanelsLiftUp) {
    test::World world;
    Drive d = MakeDrive(world);
    d.gm->BukaPintuKiri();
    d.gm->BukaPintuKanan();
    d.gm->BukaPintuAtas();
    d.gm->BukaPintuBawah();
    world.RunSeconds(5);
    // Side doors hinge at their front edge with the leaf running back (−z): open, the left
    // leaf points out to the left and the right one out to the right.
    const Vec3 leftLeaf = d.doors[Kiri]->localRotation() * Vec3(0, 0, -1);
    const Vec3 rightLeaf = d.doors[Kanan]->localRotation() * Vec3(0, 0, -1);
    EXPECT_LT(leftLeaf.x, -0.9f);
    EXPECT_GT(rightLeaf.x, 0.9f);
    // Top-hinged panels hang down (−y) from the hinge; open, they lift toward level. The
    // engine cover keeps the body's axes, so it swings out behind (−z); the luggage door is
    // turned about and so swings out ahead of its own face, which is behind the body too.
    const Vec3 cover = d.doors[Atas]->localRotation() * Vec3(0, -1, 0);
    const Vec3 luggage = d.doors[Bawah]->localRotation() * Vec3(0, -1, 0);
    EXPECT_GT(cover.y, -0.5f);
    EXPECT_LT(cover.z, -0.9f);
    EXPECT_GT(luggage.y, -0.6f);
    EXPECT_LT(luggage.z, -0.8f);
}

TEST(FrameLoopDoors, ASecondPressMidSwingReturnsTheLeftGroupWithoutReachingOpen) {
    test::World world;
    Drive d = MakeDrive(world);
    d.gm->BukaPintuKiri();
    world.RunFrames(6);   // a tenth of a second into the swing
    const float partWay = DegreesFrom(d.closed[Kiri], *d.doors[Kiri]);
    EXPECT_GT(partWay, 5.0f);
    d.gm->BukaPintuKiri();
    float widest = partWay;
    for (int frame = 0; frame < 300; ++frame) {
        world.RunFrames(1);
        widest = std::max(widest, DegreesFrom(d.closed[Kiri], *d.doors[Kiri]));
    }
    EXPECT_LT(widest, 75.0f - 20.0f);   // it turned back at once, far short of open
    EXPECT_TRUE(d.gm->kiri);
    const Quat* targets[] = {&d.gm->Rotasi_Pintu_Kiri, &d.gm->Rotasi_Pintu_Double1, &d.gm->Rotasi_Pintu_Double2};
    for (Door door : {Kiri, Double1, Double2}) {
        EXPECT_LT(DegreesFrom(d.closed[door], *d.doors[door]), 0.5f) << "door " << door;
        EXPECT_LT(engine::Angle(d.closed[door], *targets[door]), 0.01f) << "door " << door;
    }
}

TEST(FrameLoopDoors, AVehicleWithoutDoorsKeepsItsRequestsAndMovesNothing) {
    test::World world;
    Drive d = MakeDrive(world, false);
    d.gm->BukaPintuKiri();
    world.RunSeconds(1);
    EXPECT_TRUE(d.gm->rotateKiri);
    EXPECT_TRUE(d.gm->kiri);   // the door step did not run: the group is still "closed"
}

TEST(FrameLoop, TheTileNamesOfTheLastSensorAreCopiedEveryFrame) {
    test::World world;
    SpawnManager* detector = nullptr;
    Drive d = MakeDrive(world, true, [&](Drive& drive) { detector = &drive.bus->AddComponent<SpawnManager>(); });
    ASSERT_EQ(d.gm->spawnManager, detector);
    detector->currentScene = "Terrain 3";
    detector->nextScene = "Terrain 4";
    detector->sensorID = 2;
    world.RunFrames(1);
    EXPECT_EQ(d.gm->currentScene, "Terrain 3");
    EXPECT_EQ(d.gm->nextScene, "Terrain 4");
    EXPECT_EQ(d.gm->sensorID, 2);
}

TEST(FrameLoop, TheWalletShowsTheStoredAmountGroupedWithoutDecimals) {
    struct Case {
        const char* culture;
        engine::Grouping grouping;
        const char* fresh;     // a store without "Currency": the starting wallet
        const char* written;   // after something wrote 1234567 to the key directly
    };
    const Case cases[] = {
        {"Indonesian", {".", 3}, "5.000", "1.234.567"},
        {"invariant", engine::NumberFormat::Invariant(), "5,000", "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        engine::NumberFormat::Use(c.grouping);
        test::World world;
        Drive d = MakeDrive(world);
        EXPECT_EQ(d.gm->Uang->text, c.fresh);
        EXPECT_EQ(engine::SettingsStore::Instance().GetInt("Currency"), 5000);
        engine::SettingsStore::Instance().SetInt("Currency", 1234567);
        world.RunFrames(1);
        EXPECT_EQ(d.gm->Uang->text, c.written);
    }
    engine::NumberFormat::UseSystemLocale();
}

// The brake is held, not zeroed: let go, the vehicle would coast on far past the finish.
TEST(FrameLoop, AfterTheFinishTheAcceleratorHasNoEffectTheBrakeIsHeldAndTheFinishCardStays) {
    test::World world;
    Drive d = MakeDrive(world);
    GameInput::accelAmount = 1;
    world.RunFrames(2);
    EXPECT_EQ(GameInput::accelAmount, 1.0f);   // driving as usual before the finish
    EXPECT_TRUE(d.kontrol->activeSelf());

    d.sound->Finish = true;   // the vehicle entered the finish zone
    world.RunFrames(1);
    EXPECT_TRUE(d.gm->Finish);
    EXPECT_FALSE(d.kontrol->activeSelf());
    EXPECT_TRUE(d.finish->activeSelf());
    EXPECT_FALSE(d.topMenu->activeSelf());
    for (int frame = 0; frame < 30; ++frame) {
        // Pedals held (the brake only half) and the wheel turned between frames: every frame
        // takes them back and puts the brake full on.
        GameInput::accelAmount = 1;
        GameInput::steerAmount = -1;
        GameInput::brakeAmount = 0.5f;
        GameInput::handbrakeAmount = 1;
        d.kontrol->SetActive(true);
        world.RunFrames(1);
        ASSERT_EQ(GameInput::accelAmount, 0.0f) << "frame " << frame;
        ASSERT_EQ(GameInput::steerAmount, 0.0f);
        ASSERT_EQ(GameInput::brakeAmount, 1.0f);
        ASSERT_EQ(GameInput::handbrakeAmount, 0.0f);
        ASSERT_FALSE(d.kontrol->activeSelf());
    }
}

TEST(FrameLoop, HideControlsFadesThePanelOutAndTheSecondPressBackIn) {
    test::World world;
    Drive d = MakeDrive(world);
    engine::PanelGroup& panel = *d.gm->PanelSembunyi;
    ASSERT_EQ(panel.alpha, 1.0f);
    d.gm->SembunyiKontrol();
    EXPECT_TRUE(d.gm->isKontrol);
    EXPECT_EQ(panel.alpha, 0.0f);
    d.gm->SembunyiKontrol();
    EXPECT_FALSE(d.gm->isKontrol);
    EXPECT_EQ(panel.alpha, 1.0f);
}

TEST(FrameLoop, HomeLeavesTheDriveForTheMenu) {
    test::World world;
    world.WriteScene("Menu", OneObject("MenuController"));
    Drive d = MakeDrive(world);
    d.gm->TombolHome();
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::IsLoaded("Menu"); }, 3.0));
    EXPECT_EQ(engine::FindByName("GameController"), nullptr);   // the drive's scene was replaced
}

TEST(FrameLoop, LinkButtonsOpenTheAddressesTheSceneSets) {
    test::World world;
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Drive d = MakeDrive(world, true, [](Drive& drive) {
        drive.gm->urlInstagram = "https://example.org/photos";
        drive.gm->urlYoutube = "https://example.org/videos";
    });
    d.gm->TombolInstagram();
    d.gm->TombolYoutube();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/photos", "https://example.org/videos"}));

    // No address set: nothing is opened.
    opened.clear();
    d.gm->urlYoutube.clear();
    d.gm->TombolYoutube();
    EXPECT_TRUE(opened.empty());
    engine::Application::SetUrlOpener({});
}

}  // namespace
