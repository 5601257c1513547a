// The showroom on a menu built in code: buying at the price and one short, free money with no
// gift left, browsing against choosing (and the choice read back by the next menu), the
// vehicle on show standing still with the pedal held, and the camera fitted to each vehicle.
#include "menu/MenuManager.h"

#include "cameras/CameraMenu.h"
#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/math/Bounds.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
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

#include <algorithm>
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
        mm->lockMark = &w.Object("Lock");
        mm->prevCarButton = &w.Add<engine::Button>("PrevCar");
        mm->nextCarButton = &w.Add<engine::Button>("NextCar");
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
        // The strip follows the purchase at once: "Dimiliki" for the price, the lock gone.
        EXPECT_EQ(g.mm->vehiclePriceText->text, c.bought ? "Dimiliki" : "12,500");
        EXPECT_EQ(g.mm->lockMark->activeSelf(), !c.bought);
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
            {&MenuManager::PrevCar, 0, "Angkot", "Dimiliki"},   // no wrap at the first; owned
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
            EXPECT_EQ(g.mm->lockMark->activeSelf(), s.id != 0);
            EXPECT_EQ(g.mm->prevCarButton->interactable, s.id > 0);
            EXPECT_EQ(g.mm->nextCarButton->interactable, s.id < 2);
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

// The orbit camera fits each vehicle: a 4 m minibus and a 12.5 m coach (boxes of their size)
// are each seen whole, from every side the orbit turns to, between the top bar (108 of 720)
// and the garage strip (150 of 720), and neither is a speck in the middle.
TEST(Showroom, EachVehicleIsFramedWholeBetweenTheTopBarAndTheStrip) {
    test::World world;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Screen::SetSize(1280, 720);
    struct Restore {
        int w, h;
        ~Restore() { engine::Screen::SetSize(w, h); }
    } restore{width, height};
    Garage g(world);
    const engine::Vec3 sizes[] = {{1.6f, 1.9f, 4.0f}, {2.5f, 3.6f, 12.5f}};
    g.mm->vehicles.clear();
    for (int i = 0; i < 2; ++i) {
        GameObject& v = world.Object("Model" + std::to_string(i));
        v.setTag("Player");
        auto& r = world.Object("Body", {0, sizes[i].y * 0.5f, 0}, &v.transform()).AddComponent<engine::MeshRenderer>();
        r.mesh = engine::Mesh::Builtin("Cube");
        r.transform().setLocalScale(sizes[i]);
        v.SetActive(false);
        g.mm->vehicles.push_back(&v);
    }
    g.mm->RespawnPoint->transform().setPosition({0, 0, 0});
    GameObject& rig = world.Object("ShowroomCamera", {-6, 3, 8});
    rig.transform().setLocalEulerAngles({14, 140, 0});
    auto& camera = rig.AddComponent<engine::Camera>();
    camera.fieldOfView = 50;
    auto& orbit = rig.AddComponent<CameraMenu>();
    orbit.target = &world.Object("CameraTarget").transform();
    g.mm->showroomCamera = &orbit;
    g.Start();

    for (int id = 0; id < 2; ++id) {
        SCOPED_TRACE(id);
        if (id == 1) g.mm->NextCar();
        for (float yaw : {0.0f, 90.0f, 140.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE(yaw);
            rig.transform().setRotation(engine::Euler(14, yaw, 0));
            orbit.ResetValues();
            world.RunSeconds(4.0);   // the distance eases to the new one
            const engine::Bounds box{{0, sizes[id].y * 0.5f, 0}, sizes[id] * 0.5f};
            float lowest = 720, highest = 0, left = 1280, right = 0;
            for (int c = 0; c < 8; ++c) {
                const engine::Vec3 corner = box.center + box.extents * engine::Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
                const engine::Vec3 s = camera.WorldToScreenPoint(corner);
                lowest = std::min(lowest, s.y);
                highest = std::max(highest, s.y);
                left = std::min(left, s.x);
                right = std::max(right, s.x);
            }
            EXPECT_GE(lowest, 150.0f);
            EXPECT_LE(highest, 612.0f);
            EXPECT_GE(left, 0.0f);
            EXPECT_LE(right, 1280.0f);
            EXPECT_GT(std::max(highest - lowest, (right - left) * 0.5f), 160.0f) << "too far to see";
        }
    }
}
