// Whole trips on the built world, played by the automation scripts a tester would run
// (tests/data/trips/): from the menu into "Play", driven by the testers' driver with the
// game's own buttons, to the destination's finish and back to the menu. The wallet is checked
// at each step, and the pay must be in the store file itself, as a game killed right after the
// finish card would find it.
#include "content/common/WorldPlan.h"
#include "engine/app/Automation.h"
#include "engine/app/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "support/BuiltWorld.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTrips = fs::path(LINTAS_TESTDATA_DIR) / "trips";

// The script's printed lines that are plain numbers: its `store-get Currency` answers.
std::vector<int> Amounts(const std::string& out) {
    std::vector<int> amounts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) amounts.push_back(std::stoi(line));
    }
    return amounts;
}

struct Trip {
    int code = -1;
    std::string out;
};

// Runs the script from the menu of the built world with a fresh store; skipped (empty) when
// the world is not built.
bool HaveWorld() {
    for (const fs::path& f : {test::kBuiltData / "scenes" / "Play.scene.json", test::kBuiltData / "scenes" / "Menu.scene.json",
                              test::kBuiltData / "scenes" / "Terrain 8.scene.json"}) {
        if (!fs::exists(f)) return false;
    }
    return true;
}

Trip Play(test::World& world, const std::string& file) {
    engine::Paths::SetDataDir(test::kBuiltData);
    Trip trip;
    if (!engine::SceneManager::LoadScene(std::string(world::kMenuScene))) return trip;
    world.RunFrames(1);
    std::ifstream in(kTrips / file);
    if (!in) return trip;
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ostringstream out;
    trip.code = engine::Automation::RunText(script, out, world.frameSeconds());
    trip.out = out.str();
    return trip;
}

int StoredCurrency() { return engine::SettingsStore(engine::Paths::UserDir() / "settings.db").GetInt("Currency"); }

TEST(WholeTrip, City1ToCity2BoardsRefuelsAndThePayReachesTheWalletAndTheStore) {
    if (!HaveWorld()) GTEST_SKIP() << "the world is not built in " << test::kBuiltData.string();
    // The passengers at the origin and at the first stop board, the tank is filled at tile 1's
    // petrol station, the drive crosses into tile 2 and takes the pay at Cirebon's finish.
    test::World world;   // a fresh store: the first trip, 5000 in the wallet
    const Trip trip = Play(world, "city1-to-city2.lintas");
    ASSERT_EQ(trip.code, engine::Automation::kOk) << trip.out;

    // Start, at the station before and after the fill, at the finish, back in the menu.
    const std::vector<int> wallet = Amounts(trip.out);
    ASSERT_EQ(wallet.size(), 5u) << trip.out;
    EXPECT_EQ(wallet[0], 5000);
    EXPECT_EQ(wallet[1], 5000) << "boarding is not paid for";
    const int fill = wallet[1] - wallet[2];
    // The tank was set to 60 of 150 before the station; the way there burnt a little more.
    EXPECT_GE(fill, 90);
    EXPECT_LT(fill, 120);
    EXPECT_EQ(wallet[3], wallet[2]) << "the drive to the finish cost money";
    EXPECT_EQ(wallet[4], wallet[2] + 500) << "one city step pays 500";
    EXPECT_NE(trip.out.find("[\"Menu\"]"), std::string::npos) << "the menu did not come back: " << trip.out;
    EXPECT_EQ(StoredCurrency(), wallet[2] + 500) << "the pay is not in the store file";
}

TEST(WholeTrip, City7ToCity8CrossesTheStraitOnTheFerryAndDrivesOnThroughTheNextTile) {
    if (!HaveWorld()) GTEST_SKIP() << "the world is not built in " << test::kBuiltData.string();
    // The ferry's crossing, then the tile change after it: the vehicle, a child of tile 7's
    // ferry while it sailed, must not go with tile 7 when tile 8 comes in.
    test::World world;
    const Trip trip = Play(world, "city7-to-city8.lintas");
    ASSERT_EQ(trip.code, engine::Automation::kOk) << trip.out;
    const std::vector<int> wallet = Amounts(trip.out);
    ASSERT_EQ(wallet.size(), 3u) << trip.out;
    EXPECT_EQ(wallet[1], 5000) << "the crossing is not paid for";
    EXPECT_EQ(wallet[2], 5500);
    EXPECT_NE(trip.out.find("[\"Menu\"]"), std::string::npos) << trip.out;
    EXPECT_EQ(StoredCurrency(), 5500);
}

}  // namespace
