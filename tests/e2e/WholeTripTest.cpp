// One whole trip on the built world, played by the automation script a tester would run
// (tests/data/trips/city1-to-city2.lintas): from the menu into "Play", the passengers at the
// origin and at the first stop board, the tank is filled at tile 1's petrol station, the drive
// crosses into tile 2 and takes the pay at Cirebon's finish, and the menu comes back. The
// wallet is checked at each step, and the pay must be in the store file itself, as a game
// killed right after the finish card would find it.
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

const fs::path kScript = fs::path(LINTAS_TESTDATA_DIR) / "trips" / "city1-to-city2.lintas";

// The script's printed lines that are plain numbers: its `store-get Currency` answers.
std::vector<int> Amounts(const std::string& out) {
    std::vector<int> amounts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) amounts.push_back(std::stoi(line));
    }
    return amounts;
}

TEST(WholeTrip, City1ToCity2BoardsRefuelsAndThePayReachesTheWalletAndTheStore) {
    for (const fs::path& f : {test::kBuiltData / "scenes" / "Play.scene.json", test::kBuiltData / "scenes" / "Menu.scene.json",
                              test::kBuiltData / "scenes" / "Terrain 2.scene.json"}) {
        if (!fs::exists(f)) GTEST_SKIP() << "the built world lacks " << f.string();
    }
    test::World world;   // a fresh store: the first trip, 5000 in the wallet
    engine::Paths::SetDataDir(test::kBuiltData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kMenuScene)));
    world.RunFrames(1);

    std::ifstream in(kScript);
    ASSERT_TRUE(in) << kScript;
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ostringstream out;
    const int code = engine::Automation::RunText(script, out, world.frameSeconds());
    ASSERT_EQ(code, engine::Automation::kOk) << out.str();

    // Start, at the station before and after the fill, at the finish, back in the menu.
    const std::vector<int> wallet = Amounts(out.str());
    ASSERT_EQ(wallet.size(), 5u) << out.str();
    EXPECT_EQ(wallet[0], 5000);
    EXPECT_EQ(wallet[1], 5000) << "boarding is not paid for";
    const int fill = wallet[1] - wallet[2];
    // The tank was set to 60 of 150 before the station; the way there burnt a little more.
    EXPECT_GE(fill, 90);
    EXPECT_LT(fill, 120);
    EXPECT_EQ(wallet[3], wallet[2]) << "the drive to the finish cost money";
    EXPECT_EQ(wallet[4], wallet[2] + 500) << "one city step pays 500";
    EXPECT_NE(out.str().find("[\"Menu\"]"), std::string::npos) << "the menu did not come back: " << out.str();

    // In the file, not only in memory.
    engine::SettingsStore reopened(engine::Paths::UserDir() / "settings.db");
    EXPECT_EQ(reopened.GetInt("Currency"), wallet[2] + 500);
}

}  // namespace
