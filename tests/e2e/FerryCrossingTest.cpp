// The ferry of the strait on the built world (tile 7): a vehicle drives from a quay to the
// ferry's ramp door, the ramp-door button opens that door only, it drives onto the deck, the
// ferry button sails it across carried (kinematic, not moved by the throttle), the far berth
// lets it go, it opens the far door and drives off past the opened quay barrier onto the road.
// Both ways with the one ferry; a drive arriving from city 8 finds the ferry fetched to the
// east quay; a rescue teleport from the deck leaves the ferry behind.
#include "content/common/WorldPlan.h"
#include "content/tiles/TileBorders.h"
#include "content/tiles/TilePlan.h"
#include "core/CityWords.h"
#include "core/GameManager.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "support/BuiltDrive.h"
#include "support/BuiltWorld.h"
#include "support/Traffic.h"
#include "support/World.h"
#include "trips/KapalManager.h"
#include "trips/KapalWalk.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

using test::TileName;

bool WorldHasFerry() {
    const fs::path tile = test::kBuiltData / "scenes" / "Terrain 7.scene.json";
    if (!fs::exists(tile) || !fs::exists(test::kBuiltData / "scenes" / "Play.scene.json")) return false;
    std::ifstream in(tile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("\"KapalWalk\"") != std::string::npos;
}

GameManager* StartDriveIn(test::World& world, int city) {
    GameManager* gm = test::StartBuiltDrive(world, city, true);
    if (gm) world.RunFrames(5);   // the tile's last objects settle in
    return gm;
}

void ZeroTargets() {
    GameInput::accelAmount = 0;
    GameInput::steerAmount = 0;
    GameInput::brakeAmount = 0;
    GameInput::handbrakeAmount = 0;
}

engine::RigidBody& Body(GameManager& gm) { return *gm.player->GetComponent<engine::RigidBody>(); }

// The throttle key ("w") held until `done`, then let go and the vehicle stopped (the player
// brakes); false when `done` never held within `seconds`.
bool DriveUntil(test::World& world, GameManager& gm, const std::function<bool()>& done, double seconds) {
    engine::Input::SetKey("w", false);
    world.RunFrames(1);
    engine::Input::SetKey("w", true);
    const bool ok = world.RunUntil(done, seconds);
    engine::Input::SetKey("w", false);
    ZeroTargets();
    Body(gm).setVelocity({0, 0, 0});
    Body(gm).setAngularVelocity({0, 0, 0});
    world.RunFrames(2);
    return ok;
}

// Puts the vehicle on a quay's deck facing the ferry: the west quay heading east, or the east
// one heading west.
void OnQuay(GameManager& gm, bool west) {
    const float x = west ? world::QuayBarrierX(true) + 14.0f : world::QuayBarrierX(false) - 14.0f;
    engine::RaycastHit ground;
    ASSERT_TRUE(engine::Physics::Raycast({x, 60.0f, world::MainRoadZ()}, {0, -1, 0}, 100.0f, ground));
    gm.player->transform().SetPositionAndRotation(ground.point + Vec3(0, 0.6f, 0), engine::Euler(0, west ? 90.0f : 270.0f, 0));
    Body(gm).setVelocity({0, 0, 0});
    Body(gm).setAngularVelocity({0, 0, 0});
}

const GameObject* DoorGroupAt(GameManager& gm) {
    const GameObject* trigger = gm.kapalManager ? gm.kapalManager->PintuKapal : nullptr;
    return trigger && trigger->transform().parent() ? &trigger->transform().parent()->gameObject() : nullptr;
}

// Local pitch of a door group's door: 0 lowered onto the ramp, −90 raised.
float DoorPitch(KapalWalk& ferry, const char* group) {
    for (GameObject* g : ferry.pintu) {
        if (g->name() == group) {
            const float x = g->transform().GetChild(1)->localEulerAngles().x;
            return x > 180.0f ? x - 360.0f : x;
        }
    }
    return NAN;
}

// From the quay of the ferry's side onto the deck, the door opened by its button; the ferry
// button pressed. `east`: the crossing runs east.
void Board(test::World& world, GameManager& gm, KapalWalk& ferry, bool east) {
    ASSERT_EQ(ferry.diTimur, !east);
    ASSERT_FALSE(ferry.sailing());
    EXPECT_FALSE((east ? ferry.palangBarat : ferry.palangTimur)->activeSelf()) << "the quay of the berthed ferry is closed";
    EXPECT_TRUE((east ? ferry.palangTimur : ferry.palangBarat)->activeSelf()) << "the quay without the ferry is open";
    ASSERT_NO_FATAL_FAILURE(OnQuay(gm, east));
    world.RunFrames(2);
    // Away from the doors the ramp-door button neither shows nor opens a door.
    EXPECT_FALSE(gm.ButtonPintuKapal->activeSelf());
    gm.TombolPintuKapal();
    const char* near = east ? "Pintu Barat" : "Pintu Timur";
    const char* far = east ? "Pintu Timur" : "Pintu Barat";
    // A door left open at the last arrival needs no button; a raised one is opened by it.
    if (std::abs(DoorPitch(ferry, near)) > 1.0f) {
        ASSERT_TRUE(DriveUntil(world, gm, [&] { return gm.ButtonPintuKapal->activeSelf(); }, 20.0)) << "never reached the ramp door";
        ASSERT_NE(DoorGroupAt(gm), nullptr);
        EXPECT_EQ(DoorGroupAt(gm)->name(), near);
        EXPECT_NEAR(DoorPitch(ferry, near), -90.0f, 1.0f);
        gm.TombolPintuKapal();
        world.RunSeconds(3.5);
    }
    EXPECT_NEAR(DoorPitch(ferry, near), 0.0f, 1.0f) << "the door at the vehicle did not open";
    EXPECT_NEAR(DoorPitch(ferry, far), -90.0f, 1.0f) << "the far door opened too";
    EXPECT_FALSE(gm.ButtonPintuKapal->activeSelf());
    const float centre = ferry.transform().position().x;
    ASSERT_TRUE(DriveUntil(world, gm, [&] { return std::abs(gm.player->transform().position().x - centre) < 2.0f; }, 20.0))
        << "never got onto the deck";
    EXPECT_NEAR(gm.player->transform().position().y, ferry.transform().position().y, 1.5f) << "not on the deck";
    EXPECT_TRUE(gm.KapalMaju);
    EXPECT_TRUE(gm.ButtonKapal->activeSelf());
    gm.TombolKapalMaju();
    EXPECT_TRUE(ferry.sailing());
    EXPECT_EQ(gm.player->transform().parent(), &ferry.transform());
    EXPECT_TRUE(Body(gm).isKinematic());
}

// Sails to the far berth, then off the deck through the far door and past the quay barrier.
void SailAndDriveOff(test::World& world, GameManager& gm, KapalWalk& ferry, bool east) {
    world.RunFrames(2);
    EXPECT_FALSE(gm.ButtonKapal->activeSelf()) << "the ferry button stays after the press";
    EXPECT_TRUE((east ? ferry.palangBarat : ferry.palangTimur)->activeSelf()) << "the quay left behind stays open";
    const Vec3 aboard = gm.player->transform().localPosition();
    // The throttle held at sea moves nothing: the vehicle is carried.
    engine::Input::SetKey("w", true);
    world.RunSeconds(4.0);
    engine::Input::SetKey("w", false);
    EXPECT_LT(glm::length(gm.player->transform().localPosition() - aboard), 0.05f) << "the vehicle moved on the deck";
    EXPECT_NE(ferry.transform().position().x, 0.0f);
    ASSERT_TRUE(world.RunUntil([&] {
        const float x = ferry.transform().position().x;
        EXPECT_GT(x, world::TileWestX(world::kFerryTile));
        EXPECT_LT(x, world::TileEastX(world::kFerryTile));
        return !ferry.sailing();
    }, 120.0)) << "the ferry never arrived";
    EXPECT_EQ(ferry.diTimur, east);
    EXPECT_EQ(gm.player->transform().parent(), nullptr) << "still a child of the ferry";
    EXPECT_FALSE(Body(gm).isKinematic());
    EXPECT_FALSE((east ? ferry.palangTimur : ferry.palangBarat)->activeSelf()) << "the arrival quay is closed";
    const char* far = east ? "Pintu Timur" : "Pintu Barat";
    ASSERT_TRUE(DriveUntil(world, gm, [&] { return gm.ButtonPintuKapal->activeSelf(); }, 20.0)) << "never reached the far door";
    EXPECT_EQ(DoorGroupAt(gm)->name(), far);
    gm.TombolPintuKapal();
    world.RunSeconds(3.5);
    const float past = east ? world::QuayBarrierX(false) + 15.0f : world::QuayBarrierX(true) - 15.0f;
    ASSERT_TRUE(DriveUntil(world, gm, [&] {
        const float x = gm.player->transform().position().x;
        return east ? x > past : x < past;
    }, 30.0)) << "never drove off onto the road";
    const Vec3 p = gm.player->transform().position();
    EXPECT_NEAR(p.y, world::RoadSurfaceY(world::kFerryTile, p.x), 1.5f) << "not on the road";
    EXPECT_GT((gm.player->transform().rotation() * engine::Axis::Up).y, 0.95f) << "not upright";
}

TEST(FerryCrossing, FromTheWestQuayToTheEastOneAndBackWithTheOneFerry) {
    if (!WorldHasFerry()) GTEST_SKIP() << "the built world in " << test::kBuiltData.string() << " has no ferry";
    test::World world;
    GameManager* gm = StartDriveIn(world, 7);
    ASSERT_NE(gm, nullptr);
    KapalWalk* ferry = engine::FindObjectOfType<KapalWalk>();
    ASSERT_NE(ferry, nullptr);
    ASSERT_NE(ferry->palangBarat, nullptr);
    ASSERT_NE(ferry->palangTimur, nullptr);
    ASSERT_NE(gm->ButtonPintuKapal, nullptr);
    EXPECT_EQ(ferry->Tanda->transform().parent(), &ferry->transform()) << "the marker is not the ferry's own child";
    for (const auto* path : {&ferry->keTimur, &ferry->keBarat}) {
        ASSERT_FALSE(path->empty());
        EXPECT_EQ(path->back().onArrive, "Hilang");
    }
    for (bool east : {true, false}) {
        SCOPED_TRACE(east ? "east" : "west");
        ASSERT_NO_FATAL_FAILURE(Board(world, *gm, *ferry, east));
        ASSERT_NO_FATAL_FAILURE(SailAndDriveOff(world, *gm, *ferry, east));
    }
}

TEST(FerryCrossing, ADriveFromCity8FindsTheFerryFetchedToTheEastQuay) {
    if (!WorldHasFerry()) GTEST_SKIP() << "the built world in " << test::kBuiltData.string() << " has no ferry";
    test::World world;
    GameManager* gm = StartDriveIn(world, 8);
    ASSERT_NE(gm, nullptr);
    // West along tile 8's road into its west sensor, on into tile 7.
    const float x = world::TileWestX(8) + 60.0f;
    gm->player->transform().SetPositionAndRotation({x, world::RoadSurfaceY(8, x) + 0.6f, world::MainRoadZ() - 0.5f * world::kLaneWidth},
                                                   engine::Euler(0, 270, 0));
    Body(*gm).setVelocity({-12, 0, 0});
    ASSERT_TRUE(world.RunUntil([&] { return gm->PanelLoadingMap->activeSelf(); }, 10.0));
    gm->TombolNextMap();
    ASSERT_TRUE(world.RunUntil([&] { return !gm->TileChangeRunning(); }, 60.0));
    KapalWalk* ferry = engine::FindObjectOfType<KapalWalk>();
    ASSERT_NE(ferry, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return ferry->diTimur && !ferry->sailing(); }, 120.0)) << "the ferry never came over";
    ASSERT_NO_FATAL_FAILURE(Board(world, *gm, *ferry, false));
    ASSERT_NO_FATAL_FAILURE(SailAndDriveOff(world, *gm, *ferry, false));
}

TEST(FerryCrossing, ARescueTeleportFromTheDeckLeavesTheFerry) {
    if (!WorldHasFerry()) GTEST_SKIP() << "the built world in " << test::kBuiltData.string() << " has no ferry";
    test::World world;
    GameManager* gm = StartDriveIn(world, 7);
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->Crane, nullptr);
    KapalWalk* ferry = engine::FindObjectOfType<KapalWalk>();
    ASSERT_NE(ferry, nullptr);
    ASSERT_NO_FATAL_FAILURE(Board(world, *gm, *ferry, true));
    world.RunSeconds(5.0);
    ASSERT_TRUE(gm->Teleport());
    EXPECT_EQ(gm->player->transform().parent(), nullptr);
    EXPECT_FALSE(Body(*gm).isKinematic());
    EXPECT_EQ(ferry->carried(), nullptr);
    world.RunSeconds(2.0);
    const Vec3 rescued = gm->player->transform().position();
    EXPECT_LT(glm::length(rescued - gm->Crane->transform().position()), 3.0f);
    // The ferry sails on empty and arrives; the vehicle stays where it was put.
    ASSERT_TRUE(world.RunUntil([&] { return !ferry->sailing(); }, 120.0));
    EXPECT_TRUE(ferry->diTimur);
    EXPECT_LT(glm::length(gm->player->transform().position() - rescued), 1.0f);
}

}  // namespace
