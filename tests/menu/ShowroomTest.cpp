// The showroom on a menu built in code: buying at the price and one short, free money with no
// gift left, browsing against choosing (and the choice read back by the next menu), and the
// vehicle on show standing still with the pedal held.
#include "menu/MenuManager.h"

#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/VehicleFixture.h"
#include "support/World.h"
#include "trips/FuelManager.h"
#include "trips/KapalManager.h"
#include "trips/PenumpangManager.h"
#include "trips/PickupManager.h"
#include "vehicle/CarInput.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// The garage in small: the controller (inactive until Start), three vehicle templates tagged
// "Player" (inactive, as templates are), their names and prices, the two buttons, the texts,
// the money offer, the warnings and the map panel SelectCar opens.
struct Garage {
    explicit Garage(test::World& w) : world(&w) {
        controller = &w.Object("MenuController");
        controller->SetActive(false);
        mm = &controller->AddComponent<MenuManager>();
        for (int i = 0; i < 3; ++i) {
            GameObject& v = w.Object("Vehicle" + std::to_string(i));
            v.setTag("Player");
            v.SetActive(false);
            mm->vehicles.push_back(&v);
        }
        mm->vehicleNames = {"Angkot", "Bus Kota", "Truk"};
        mm->Values = {0, 12500, 40000};
        mm->RespawnPoint = &w.Object("RespawnPoint", {2, 0, 3});
        mm->Play = &w.Object("Play");
        mm->Buy = &w.Object("Buy");
        mm->vehicleNameText = &w.Add<engine::Text>("VehicleName");
        mm->vehiclePriceText = &w.Add<engine::Text>("VehiclePrice");
        mm->CanvasMap = &w.Object("CanvasMap");
        mm->CanvasMap->SetActive(false);
        for (GameObject** panel : {&mm->Shop, &mm->warningPanel, &mm->WarningConnection}) {
            *panel = &w.Object("Panel");
            (*panel)->SetActive(false);
        }
    }
    void Start() {
        controller->SetActive(true);
        world->RunFrames(1);
    }
    // The one vehicle tagged "Player" in the showroom, or null when there is none or more.
    static GameObject* Shown() {
        auto all = engine::FindAllWithTag("Player");
        return all.size() == 1 ? all.front() : nullptr;
    }

    test::World* world;
    GameObject* controller = nullptr;
    MenuManager* mm = nullptr;
};

}  // namespace

TEST(Showroom, BuyingTakesTheExactPriceAndOneShortOffersMoneyOrWarns) {
    struct Case {
        const char* name;
        int wallet, counter;
        bool bought, shop, warning;
    };
    const Case cases[] = {
        {"exactly the price", 12500, 2, true, false, false},
        {"one short, two gifts left", 12499, 2, false, true, false},
        {"one short, one gift left", 12499, 1, false, true, false},
        {"one short, no gift left", 12499, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Store().SetInt(StoreKeys::Currency, c.wallet);
        Garage g(world);
        g.Start();
        g.mm->counter = c.counter;
        g.mm->NextCar();   // the bus, 12,500
        EXPECT_TRUE(g.mm->Buy->activeSelf());
        g.mm->BuyCar();
        EXPECT_EQ(Store().GetInt(StoreKeys::CarKey(1)) == StoreKeys::kOwned, c.bought);
        EXPECT_EQ(Store().GetInt(StoreKeys::Currency), c.bought ? 0 : c.wallet);
        EXPECT_EQ(g.mm->Play->activeSelf(), c.bought);
        EXPECT_EQ(g.mm->Buy->activeSelf(), !c.bought);
        EXPECT_EQ(g.mm->Shop->activeSelf(), c.shop);
        EXPECT_EQ(g.mm->warningPanel->activeSelf(), c.warning);
        // Buying does not choose: the drive still takes vehicle 0.
        EXPECT_EQ(Store().GetInt(StoreKeys::CarID), 0);
    }
}

// With no gift left the press is refused: no ad, the counter stays 0 (it never goes
// negative, so rewards stay limited). With gifts left the ad starts and the press itself
// counts nothing.
TEST(Showroom, FreeMoneyIsRefusedWithNoGiftLeftAndThePressCountsNothing) {
    for (int gifts : {0, 2}) {
        SCOPED_TRACE(gifts);
        test::World world;
        engine::AdSettings s;
        s.loadDelay = 0.25f;
        engine::Ads::Configure(s);
        Garage g(world);
        g.Start();
        ASSERT_TRUE(world.RunUntil([&] { return g.mm->rewardedAd && g.mm->rewardedAd->IsLoaded(); }, 2.0));
        g.mm->counter = gifts;
        g.mm->Shop->SetActive(true);
        g.mm->FreeMoney();
        EXPECT_EQ(g.mm->counter, gifts);
        EXPECT_EQ(g.mm->RewardedMoney, gifts > 0);
        EXPECT_EQ(engine::Ads::showing(), gifts > 0);
        EXPECT_EQ(g.mm->warningPanel->activeSelf(), gifts == 0);
        EXPECT_EQ(g.mm->Shop->activeSelf(), gifts > 0);
        EXPECT_FALSE(g.mm->WarningConnection->activeSelf());
    }
}

TEST(Showroom, BrowsingShowsWithoutChoosingAndTheChoiceSurvivesARestart) {
    test::World world;
    Store().SetInt(StoreKeys::Currency, 50000);
    {
        Garage g(world);
        g.Start();
        ASSERT_NE(Garage::Shown(), nullptr);
        EXPECT_EQ(g.mm->vehicleNameText->text, "Angkot");
        EXPECT_TRUE(g.mm->Play->activeSelf());   // vehicle 0 is granted on the first run
        struct Step {
            void (MenuManager::*op)();
            int id;
            const char* name;
            const char* price;
        };
        const Step steps[] = {
            {&MenuManager::PrevCar, 0, "Angkot", "0"},   // no wrap at the first
            {&MenuManager::NextCar, 1, "Bus Kota", "12,500"},
            {&MenuManager::NextCar, 2, "Truk", "40,000"},
            {&MenuManager::NextCar, 2, "Truk", "40,000"},   // nor at the last
            {&MenuManager::PrevCar, 1, "Bus Kota", "12,500"},
        };
        for (const Step& s : steps) {
            (g.mm->*s.op)();
            world.RunFrames(1);
            EXPECT_EQ(g.mm->ID, s.id);
            EXPECT_EQ(g.mm->vehicleNameText->text, s.name);
            EXPECT_EQ(g.mm->vehiclePriceText->text, s.price);
            GameObject* shown = Garage::Shown();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->transform().position(), engine::Vec3(2, 0, 3));
            EXPECT_EQ(Store().GetInt(StoreKeys::CarID), 0);
        }
        g.mm->BuyCar();
        EXPECT_EQ(Store().GetInt(StoreKeys::CarID), 0);
        g.mm->SelectCar();
        EXPECT_EQ(Store().GetInt(StoreKeys::CarID), 1);
        EXPECT_TRUE(g.mm->CanvasMap->activeSelf());
        g.controller->SetActive(false);
        for (GameObject* v : engine::FindAllWithTag("Player")) engine::Destroy(v);
        world.RunFrames(1);
    }
    // The next menu starts on the chosen vehicle, owned.
    Garage again(world);
    again.Start();
    EXPECT_EQ(again.mm->ID, 1);
    EXPECT_EQ(again.mm->vehicleNameText->text, "Bus Kota");
    EXPECT_TRUE(again.mm->Play->activeSelf());
    EXPECT_FALSE(again.mm->Buy->activeSelf());
    EXPECT_NE(Garage::Shown(), nullptr);
}

// A drivable car standing in the showroom, with its input stage and the trip detectors, and
// the throttle held from before the menu and again while it runs: it does not move.
class ShowroomVehicle : public vehicle_test::VehicleTest {};

TEST_F(ShowroomVehicle, StaysStillWithThePedalHeld) {
    Ground();
    vehicle_test::Vehicle car = Build(vehicle_test::kCar);
    GameObject& root = car.controller->gameObject();
    root.setTag("Player");
    auto& input = root.AddComponent<CarInput>();
    auto& fuel = root.AddComponent<FuelManager>();
    auto& stops = root.AddComponent<PenumpangManager>();
    auto& cargo = root.AddComponent<PickupManager>();
    auto& ferry = root.AddComponent<KapalManager>();
    Garage g(world);
    GameInput::accelAmount = 1;   // still held from the drive
    const engine::Vec3 before = car.position();
    g.Start();
    EXPECT_EQ(GameInput::accelAmount, 0.0f);
    EXPECT_EQ(Garage::Shown(), &root);   // the car already on show is kept, not copied
    EXPECT_TRUE(car.body->isKinematic());
    for (engine::Behaviour* b : std::initializer_list<engine::Behaviour*>{&input, &fuel, &stops, &cargo, &ferry})
        EXPECT_FALSE(b->enabled());
    GameInput::accelAmount = 1;   // held in the menu
    world.RunSeconds(3.0);
    EXPECT_LT(glm::length(car.position() - before), 1e-3f);
    EXPECT_EQ(car.controller->throttleInput(), 0.0f);
    GameInput::accelAmount = 0;
}
