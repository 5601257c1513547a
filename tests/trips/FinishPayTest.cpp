// The finish card's buttons and the rescue teleport, on the drive controller built in code
// with a plain vehicle (a body, no wheels) and a rescue point: the pay for each route, triple
// pay, the latch that pays once, the pay surviving a kill right after the finish, the paid
// teleport at the edge of the price and without a rescue point, a teleport at speed.
#include "core/GameManager.h"

#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/app/NumberFormat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "trips/FinishManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

struct Trip {
    test::DriveScene drive;
    GameObject* vehicle = nullptr;
    GameObject* crane = nullptr;
    GameManager& gm() { return *drive.gm; }
};

// A drive from `origin` to `destination` with `money` in the store; the vehicle a box on a
// body standing on a floor, the rescue point 100 m away.
Trip MakeTrip(test::World& world, int origin, int destination, int money = 5000) {
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    store.SetInt(StoreKeys::OriginID, origin);
    store.SetInt(StoreKeys::DestinationID, destination);
    store.SetInt(StoreKeys::Currency, money);
    for (int tile = 1; tile <= 8; ++tile) world.WriteScene("Terrain " + std::to_string(tile), test::EmptyTileScene("Terrain " + std::to_string(tile)));
    world.WriteScene("Menu", {{"format", 1}, {"objects", json::array()}});
    GameObject& floor = world.Object("Floor", {1500, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().setSize({400, 1, 400});
    Trip t{test::DriveScene(world)};
    t.vehicle = &world.Object("Vehicle", {1500, 1, 0});
    t.vehicle->setTag("Player");
    t.vehicle->AddComponent<engine::BoxCollider>().setSize({2, 2, 6});
    t.vehicle->AddComponent<engine::RigidBody>().setMass(1500);
    t.crane = &world.Object("CraneTeleport", {1600, 1.01f, 40});
    t.crane->transform().setEulerAngles({0, 270, 0});
    t.drive.Spawns(8, [](int city) { return Vec3(city == 1 ? 1500.0f : 3000.0f * static_cast<float>(city) - 1500.0f, 1, 0); }).Player(*t.vehicle).Panels();
    t.drive.Start(2);
    t.gm().Crane = t.crane;
    t.gm().Shop = &world.Object("Shop");
    t.gm().Shop->SetActive(false);
    return t;
}

int Stored() { return engine::SettingsStore::Instance().GetInt(StoreKeys::Currency, -1); }

TEST(FinishPay, EachRoutePaysItsDistanceOnceAndTheAdTriplesIt) {
    const struct {
        int origin, destination, pay;
    } kRoutes[] = {{3, 3, 0}, {2, 7, 2500}, {8, 1, 3500}};
    for (const auto& r : kRoutes) {
        SCOPED_TRACE(std::to_string(r.origin) + " to " + std::to_string(r.destination));
        for (bool ad : {false, true}) {
            SCOPED_TRACE(ad ? "triple pay" : "pay");
            test::World world;
            Trip t = MakeTrip(world, r.origin, r.destination, 1000);
            // The card's pay line shows the trip's pay.
            engine::Text& text = world.Object("Gaji").AddComponent<engine::Text>();
            auto& card = world.Add<FinishManager>("Card");
            card.gameManager = &t.gm();
            card.gaji = &text;
            engine::Text& wallet = world.Object("Uang").AddComponent<engine::Text>();
            card.uang = &wallet;
            card.ShowPay();
            EXPECT_EQ(text.text, std::to_string(r.pay));
            if (ad) {
                t.gm().GrantTriplePay();
                EXPECT_EQ(t.gm().TotalGaji, 3 * r.pay);
            } else {
                t.gm().TombolFinishNo();
                // The card's wallet line shows the pay arrive while the screen fades.
                world.RunFrames(1);
                EXPECT_EQ(wallet.text, "Uang " + engine::NumberFormat::N0(1000 + r.pay));
            }
            EXPECT_EQ(Stored(), 1000 + (ad ? 3 : 1) * r.pay);
        }
    }
}

// The first finish button latches: a second press, the ad button and a reward arriving during
// the fade to the menu pay nothing more.
TEST(FinishPay, TheFirstButtonLatchesAndEveryLaterOneIsIgnored) {
    const struct {
        const char* what;
        void (*first)(GameManager&);
        int paid;   // times the 500 pay of the route 1 → 2
    } kCases[] = {{"take the pay", [](GameManager& gm) { gm.TombolFinishNo(); }, 1},
                  {"triple pay", [](GameManager& gm) { gm.GrantTriplePay(); }, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        test::World world;
        Trip t = MakeTrip(world, 1, 2, 0);
        t.gm().WarningConnection = &world.Object("WarningConnection");
        t.gm().WarningConnection->SetActive(false);
        c.first(t.gm());
        EXPECT_TRUE(t.gm().FinishTaken());
        const int after = Stored();
        EXPECT_EQ(after, c.paid * 500);
        t.gm().TombolFinishNo();
        t.gm().TombolFinishYes();
        t.gm().GrantTriplePay();
        EXPECT_FALSE(t.gm().WarningConnection->activeSelf()) << "the ad button still acted";
        if (c.paid == 1) {
            // Taking the pay fades for a second before the menu replaces the drive.
            world.RunSeconds(0.5);
            t.gm().TombolFinishNo();
            t.gm().GrantTriplePay();
        }
        EXPECT_EQ(Stored(), after);
    }
}

// The wallet commits each write: the game killed the moment the pay is credited keeps it.
TEST(FinishPay, APayCreditedRightBeforeAKillIsKept) {
    test::World world;
    Trip t = MakeTrip(world, 2, 7, 100);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        t.gm().TombolFinishNo();
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The store read back from its file, as the next run does.
    engine::SettingsStore::ResetInstance();
    EXPECT_EQ(Stored(), 100 + 2500);
}

TEST(Teleport, PaidTeleportChargesAfterTheMoveAndOnlyWithMoneyAndARescuePoint) {
    const struct {
        const char* what;
        int money;
        bool crane;
        bool moved, shop;
        int left;
    } kCases[] = {
        {"199 is not enough", 199, true, false, true, 199},
        {"exactly 200 is enough", 200, true, true, false, 0},
        {"no rescue point: nothing charged", 5000, false, false, false, 5000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        test::World world;
        Trip t = MakeTrip(world, 1, 2, c.money);
        if (!c.crane) t.gm().Crane = nullptr;
        t.gm().teleportPlayerPay();
        world.RunFrames(2);
        const float fromCrane = glm::length(t.vehicle->transform().position() - t.crane->transform().position());
        EXPECT_EQ(fromCrane < 0.5f, c.moved) << fromCrane;
        EXPECT_EQ(t.gm().Shop->activeSelf(), c.shop);
        EXPECT_EQ(Stored(), c.left);
        EXPECT_EQ(Keuangan::currency, c.left);
    }
}

TEST(Teleport, AtSpeedTheVehicleStopsDeadAtTheRescuePointFacingItsWay) {
    test::World world;
    Trip t = MakeTrip(world, 1, 2);
    auto& body = *t.vehicle->GetComponent<engine::RigidBody>();
    body.setVelocity({0, 0, 30});
    body.setAngularVelocity({0, 2, 0});
    world.RunFrames(10);
    ASSERT_GT(glm::length(body.velocity()), 20.0f);
    ASSERT_TRUE(t.gm().Teleport());
    world.RunFrames(1);
    EXPECT_LT(glm::length(body.velocity()), 0.5f);
    EXPECT_LT(glm::length(body.angularVelocity()), 0.05f);
    EXPECT_LT(glm::length(t.vehicle->transform().position() - t.crane->transform().position()), 0.2f);
    EXPECT_LT(engine::Angle(t.vehicle->transform().rotation(), t.crane->transform().rotation()), 1.0f);
}

}  // namespace
