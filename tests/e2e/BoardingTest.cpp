// Boarding at the origin on the built world, in each of the four vehicles: the drive starts
// beside the origin's waiting group, the boarding button comes up, and pressed, the
// passengers walk through the kerb-side door to their seats and sit, as many as the vehicle
// seats; the rest stay at the kerb.
#include "content/common/WorldPlan.h"
#include "core/GameManager.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "support/BuiltWorld.h"
#include "support/Traffic.h"
#include "support/World.h"
#include "trips/PenumpangManager.h"
#include "trips/PenumpangMover.h"
#include "trips/WaypointManager.h"
#include "trips/WaypointMover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path& kData = test::kBuiltData;

TEST(Boarding, TheOriginsPassengersBoardAndSitInEveryVehicle) {
    // Only these two scene files are looked for; if either is absent the test is skipped rather
    // than failed, so a checkout without built data still passes.
    if (!fs::exists(kData / "scenes" / "Play.scene.json") || !fs::exists(kData / "scenes" / "Terrain 1.scene.json")) {
        GTEST_SKIP() << "no built world in " << kData.string();
    }
    for (int car = 0; car < static_cast<int>(std::size(world::kVehicles)); ++car) {
        SCOPED_TRACE(std::string(world::kVehicles[static_cast<std::size_t>(car)]));
        // Each vehicle gets a fresh world, so passengers seated in one pass cannot carry over into
        // the next. A failed ASSERT returns from the whole test, leaving the remaining vehicles
        // untried.
        test::World world;
        // The index into kVehicles doubles as the stored CarID, and it has to be stored before the
        // Play scene loads and the player is checked.
        engine::SettingsStore::Instance().SetInt("CarID", car);
        engine::Paths::SetDataDir(kData);
        ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
        test::EmptyTrafficPool(world);
        world.RunFrames(1);
        GameManager* gm = engine::FindWithTag("GameController")->GetComponent<GameManager>();
        ASSERT_NE(gm->player, nullptr);
        // Both conditions must hold within 30 seconds: the start tile is loaded and the fade's
        // alpha has dropped to zero.
        ASSERT_TRUE(world.RunUntil(
            [&] { return engine::SceneManager::IsLoaded("Terrain 1") && gm->screenFade->color.a <= 0.0f; }, 30.0));
        world.RunSeconds(0.5);

        // The vehicle stands in the origin group's zone: the button is up.
        ASSERT_TRUE(gm->Penumpang) << "the vehicle at the origin is not in the waiting group's zone";
        ASSERT_TRUE(gm->ButtonBukaPintu && gm->ButtonBukaPintu->activeSelf());
        // A copy taken before boarding, so the loop below still covers the whole group in its
        // original order even if the manager's list changes.
        const std::vector<engine::GameObject*> passengers = gm->penumpangManager->daftarPenumpang;
        ASSERT_GE(passengers.size(), 2u);
        WaypointManager* seats = nullptr;
        // Passing true includes inactive objects; if several match, the last one found is used.
        for (auto* t : gm->player->GetComponentsInChildren<WaypointManager>(true)) seats = t;
        ASSERT_NE(seats, nullptr);
        // Read before anyone boards, since taken seats would no longer count as free.
        const int seatCount = seats->FreeSeats();

        gm->AngkutPenumpang();
        world.RunSeconds(1.0);
        EXPECT_FALSE(gm->ButtonBukaPintu->activeSelf()) << "the served stop still shows its button";
        world.RunSeconds(30.0);

        // With 5 passengers and 3 free seats, boarding is 3: indices 0 to 2 must sit, 3 and 4 must
        // stay.
        const std::size_t boarding = std::min(passengers.size(), static_cast<std::size_t>(seatCount));
        for (std::size_t i = 0; i < passengers.size(); ++i) {
            engine::GameObject& figure = *passengers[i];
            SCOPED_TRACE(figure.name());
            auto* walker = figure.GetComponent<WaypointMover>();
            ASSERT_NE(walker, nullptr);
            if (i >= boarding) {
                EXPECT_FALSE(walker->enabled()) << "a passenger without a seat walked off";
                continue;
            }
            // Seats are numbered from 1 in list order, so the passenger at index 0 holds seat 1.
            EXPECT_EQ(walker->tempatDuduk, static_cast<int>(i) + 1);
            ASSERT_FALSE(walker->waypoints.empty());
            // The last waypoint of the walk is the seat itself, compared in world space.
            const engine::Transform* seat = walker->waypoints.back().point;
            EXPECT_LT(glm::distance(figure.transform().position(), seat->position()), 0.01f) << "not at its seat";
            EXPECT_EQ(figure.GetComponent<engine::AnimationController>()->currentStateName(0), "sit");
            // Matching the seat's position is not enough: only a figure parented under the vehicle
            // moves with it.
            EXPECT_TRUE(figure.transform().IsChildOf(gm->player->transform())) << "does not ride along";
        }
    }
}

}  // namespace
