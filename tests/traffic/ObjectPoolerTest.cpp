// The pool of traffic cars: one first-in-first-out queue per template, tagged "Car1" … and
// "CarSlow1" …, that never grows; waiting cars are out of the physics world; a car is taken
// back only from the hand that has it.
#include "traffic/TrafficFixture.h"

#include "core/GameManager.h"
#include "engine/store/SettingsStore.h"

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "traffic/CarAIController.h"
#include "traffic/MovePath.h"
#include "traffic/ObjectPooler.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

const Quat kIdentity{1, 0, 0, 0};

class ObjectPoolerTest : public traffic_test::TrafficTest {
protected:
    int TrafficLayerHits(Vec3 at, float radius) {
        return static_cast<int>(engine::Physics::OverlapSphere(at, radius, engine::Layers::Bit(15)).size());
    }
};

TEST_F(ObjectPoolerTest, TagsCountFromOnePerSetInLoadOrder) {
    WriteCar("Traffic/A-Sedan");
    WriteCar("Traffic/B-Van");
    WriteCar("TrafficSlow/Truck");
    Kavra::ObjectPooler& pool = Pool(2);
    std::set<std::string> tags;
    for (const auto& [tag, queue] : pool.poolDictionary) {
        tags.insert(tag);
        EXPECT_EQ(queue.size(), 2u) << tag;
        for (GameObject* o : queue) {
            EXPECT_FALSE(o->activeSelf());
            EXPECT_EQ(o->transform().parent(), &pool.transform());
        }
    }
    EXPECT_EQ(tags, (std::set<std::string>{"Car1", "Car2", "CarSlow1"}));
    EXPECT_EQ(pool.activeObjects.size(), 3u);
    EXPECT_EQ(&Kavra::ObjectPooler::Instance(), &pool);
}

TEST_F(ObjectPoolerTest, HandsOutTheLongestWaitingAndNeverGrows) {
    WriteCar("Traffic/Sedan");
    Kavra::ObjectPooler& pool = Pool(2);
    GameObject* first = pool.GetFromPool("Car1", {0, 0, 50}, kIdentity);
    GameObject* second = pool.GetFromPool("Car1", {0, 0, 80}, kIdentity);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().position(), Vec3(0, 0, 50));
    EXPECT_EQ(pool.GetFromPool("Car1", {0, 0, 110}, kIdentity), nullptr);   // all in use
    EXPECT_EQ(pool.GetFromPool("Car7", {0, 0, 110}, kIdentity), nullptr);   // no such template

    pool.ReturnToPool("Car1", second);
    pool.ReturnToPool("Car1", first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), Vec3(0));
    world.RunFrames(1);
    EXPECT_EQ(pool.GetFromPool("Car1", {0, 0, 50}, kIdentity), second);   // returned first, out first
    EXPECT_EQ(pool.GetFromPool("Car1", {0, 0, 80}, kIdentity), first);
}

TEST_F(ObjectPoolerTest, WaitingCarsAreOutOfThePhysicsWorld) {
    WriteCar("Traffic/Sedan");
    Kavra::ObjectPooler& pool = Pool(3);
    // Every copy waits at the template's place, the origin: none of them is there for queries.
    EXPECT_EQ(TrafficLayerHits({0, 1, 0}, 5), 0);
    EXPECT_FALSE(engine::Physics::Raycast({0, 1, -20}, {0, 0, 1}, 40));

    GameObject* car = pool.GetFromPool("Car1", {0, 0, 50}, kIdentity);
    ASSERT_NE(car, nullptr);
    EXPECT_GT(TrafficLayerHits({0, 1, 50}, 3), 0);   // found at once, before any physics step
    pool.ReturnToPool("Car1", car);
    EXPECT_EQ(TrafficLayerHits({0, 1, 50}, 3), 0);
    EXPECT_EQ(TrafficLayerHits({0, 1, 0}, 5), 0);
}

TEST_F(ObjectPoolerTest, TakesBackOnlyWhatItHandedOut) {
    WriteCar("Traffic/Sedan");
    Kavra::ObjectPooler& pool = Pool(2);
    GameObject* car = pool.GetFromPool("Car1", {0, 0, 50}, kIdentity);
    ASSERT_NE(car, nullptr);
    pool.ReturnToPool("Car1", car);
    pool.ReturnToPool("Car1", car);   // a second return must not queue it twice
    GameObject& stranger = world.Object("Stranger");
    pool.ReturnToPool("Car1", &stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(pool.poolDictionary["Car1"].size(), 2u);

    world.RunFrames(1);
    GameObject* a = pool.GetFromPool("Car1", {0, 0, 50}, kIdentity);
    GameObject* b = pool.GetFromPool("Car1", {0, 0, 80}, kIdentity);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.GetFromPool("Car1", {0, 0, 110}, kIdentity), nullptr);
}

TEST_F(ObjectPoolerTest, AReturnedCarLosesItsDriverAndComesBackWithoutOne) {
    WriteCar("Traffic/Sedan");
    Kavra::ObjectPooler& pool = Pool(1);
    GameObject* car = pool.GetFromPool("Car1", {0, 0, 50}, kIdentity);
    ASSERT_NE(car, nullptr);
    car->AddComponent<MovePath>();
    auto& driver = car->AddComponent<CarAIController>();
    driver.poolTag = "Car1";
    pool.AttachPooled(*car);
    EXPECT_TRUE(driver.isActive);
    ASSERT_EQ(pool.onResetPools.size(), 1u);

    driver.DiscardToPool();
    EXPECT_FALSE(driver.isActive);
    EXPECT_TRUE(pool.onResetPools.empty());
    // Handed out again in the same frame: the discarded follower and driver do not come back.
    GameObject* again = pool.GetFromPool("Car1", {0, 0, 80}, kIdentity);
    ASSERT_EQ(again, car);
    EXPECT_EQ(car->GetComponent<CarAIController>(), nullptr);
    EXPECT_EQ(car->GetComponent<MovePath>(), nullptr);
    world.RunFrames(2);
    EXPECT_TRUE(car->activeInHierarchy());
}

TEST_F(ObjectPoolerTest, ResetsGiveEveryHandedOutCarBack) {
    WriteCar("Traffic/Sedan");
    WriteCar("TrafficSlow/Truck");
    Kavra::ObjectPooler& pool = Pool(2);
    for (const char* tag : {"Car1", "Car1", "CarSlow1"}) {
        GameObject* car = pool.GetFromPool(tag, {0, 0, 50}, kIdentity);
        ASSERT_NE(car, nullptr);
        car->AddComponent<MovePath>();
        car->AddComponent<CarAIController>().poolTag = tag;
        pool.AttachPooled(*car);
    }
    pool.ResetPool("CarSlow1");
    EXPECT_TRUE(pool.activeObjects["CarSlow1"].empty());
    EXPECT_EQ(pool.activeObjects["Car1"].size(), 2u);
    pool.ResetAllPools();
    EXPECT_TRUE(pool.activeObjects["Car1"].empty());
    EXPECT_EQ(pool.poolDictionary["Car1"].size(), 2u);
    EXPECT_TRUE(pool.onResetPools.empty());
}

TEST_F(ObjectPoolerTest, APoolMadeOnDemandIsEmpty) {
    WriteCar("Traffic/Sedan");
    Kavra::ObjectPooler& pool = Kavra::ObjectPooler::Instance();
    EXPECT_EQ(pool.gameObject().name(), "ObjectPooler");
    EXPECT_EQ(pool.GetFromPool("Car1", {0, 0, 0}, kIdentity), nullptr);
    EXPECT_EQ(&Kavra::ObjectPooler::Instance(), &pool);
}

// The player's traffic setting, read by the drive at its start, is the share of each
// template's copies the pool hands out at once; with no word, or one the menu never writes,
// the whole pool drives as before.
TEST_F(ObjectPoolerTest, TheTrafficSettingHandsOutAThirdTwoThirdsOrAllOfEachTemplate) {
    WriteCar("Traffic/Sedan");
    WriteCar("TrafficSlow/Truck");
    Kavra::ObjectPooler& pool = Pool(6);
    GameObject& controller = world.Object("GameController");
    controller.SetActive(false);   // only its traffic step is wanted here
    GameManager& gm = controller.AddComponent<GameManager>();
    const struct {
        const char* word;   // null: no key
        std::size_t cars;   // of the 6 copies of each template
    } cases[] = {{"Low", 2}, {"Medium", 4}, {"High", 6}, {nullptr, 6}, {"Banyak", 6}, {"low", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(none)");
        auto& store = engine::SettingsStore::Instance();
        if (c.word) {
            store.SetString("Traffic", c.word);
        } else {
            store.DeleteKey("Traffic");
        }
        gm.PilihTraffic();
        for (const char* tag : {"Car1", "CarSlow1"}) {
            std::vector<GameObject*> out;
            while (GameObject* car = pool.GetFromPool(tag, {0, 0, 50.0f + 10.0f * static_cast<float>(out.size())}, kIdentity))
                out.push_back(car);
            EXPECT_EQ(out.size(), c.cars) << tag;
            // One back lets exactly one more out: the share caps the cars driving, not the hand-outs.
            pool.ReturnToPool(tag, out.back());
            EXPECT_NE(pool.GetFromPool(tag, {0, 0, 40}, kIdentity), nullptr) << tag;
            EXPECT_EQ(pool.GetFromPool(tag, {0, 0, 30}, kIdentity), nullptr) << tag;
            for (GameObject* car : std::vector<GameObject*>(pool.activeObjects[tag])) pool.ReturnToPool(tag, car);
        }
        world.RunFrames(1);
    }
}

}  // namespace
