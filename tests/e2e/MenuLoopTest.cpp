// The loop a new player makes on the built world, played by the tester's script
// (tests/data/menu/buy-and-drive.lintas): the garage's first screen, the city bus bought with
// the starting money, chosen, Jakarta to Cirebon on the map, the drive in that bus, the pay,
// and the garage again. The wallet is checked at each step, in the store and on the screen,
// and what was bought and chosen must be in the store file itself. Beside it, the two
// free-money gifts taken from the garage's gift key with the ads online
// (tests/data/menu/gifts.lintas).
#include "content/common/WorldPlan.h"
#include "engine/ads/Ads.h"
#include "engine/app/Automation.h"
#include "engine/app/NumberFormat.h"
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

bool HaveWorld() {
    for (const fs::path& f : {test::kBuiltData / "scenes" / "Play.scene.json", test::kBuiltData / "scenes" / "Menu.scene.json",
                              test::kBuiltData / "scenes" / "Terrain 2.scene.json"}) {
        if (!fs::exists(f)) return false;
    }
    return true;
}

// The script's answers: `store-get Currency` prints a bare number, `get … Text.text` a JSON
// string.
struct Answers {
    std::vector<int> stored;
    std::vector<std::string> shown;
};

Answers Read(const std::string& out) {
    Answers a;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) a.stored.push_back(std::stoi(line));
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') a.shown.push_back(line.substr(1, line.size() - 2));
    }
    return a;
}

// Runs the script from the menu of the built world, with a fresh store and the ads as given.
int PlayScript(test::World& world, const engine::AdSettings& ads, const std::string& file, std::string& out) {
    engine::Ads::Configure(ads);
    engine::Paths::SetDataDir(test::kBuiltData);
    if (!engine::SceneManager::LoadScene(std::string(world::kMenuScene))) return -1;
    world.RunFrames(1);
    std::ifstream in(fs::path(LINTAS_TESTDATA_DIR) / "menu" / file);
    if (!in) return -1;
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ostringstream printed;
    const int code = engine::Automation::RunText(script, printed, world.frameSeconds());
    out = printed.str();
    return code;
}

TEST(MenuLoop, BuyChooseRouteDriveAndBackWithTheWalletRightAtEachStep) {
    if (!HaveWorld()) GTEST_SKIP() << "the world is not built in " << test::kBuiltData.string();
    test::World world;   // a fresh store: the first run
    engine::AdSettings offline;
    offline.offline = true;
    std::string out;
    ASSERT_EQ(PlayScript(world, offline, "buy-and-drive.lintas", out), engine::Automation::kOk) << out;

    const int price = 4000;   // the city bus
    const Answers a = Read(out);
    // Stored: the start, after the purchase, the drive's start, at the finish, back in the menu.
    ASSERT_EQ(a.stored.size(), 5u) << out;
    EXPECT_EQ(a.stored[0], 5000);
    EXPECT_EQ(a.stored[1], 5000 - price);
    EXPECT_EQ(a.stored[2], 5000 - price) << "the drive's start cost money";
    EXPECT_EQ(a.stored[3], 5000 - price) << "the way to the finish cost money";
    EXPECT_EQ(a.stored[4], 5000 - price + 500) << "one city step pays 500";
    // Shown in the top bar: at the start, after the purchase, back in the menu.
    ASSERT_EQ(a.shown.size(), 3u) << out;
    EXPECT_EQ(a.shown[0], engine::NumberFormat::N0(5000));
    EXPECT_EQ(a.shown[1], engine::NumberFormat::N0(5000 - price));
    EXPECT_EQ(a.shown[2], engine::NumberFormat::N0(5000 - price + 500));
    EXPECT_NE(out.find("[\"Menu\"]"), std::string::npos) << "the menu did not come back: " << out;

    // The store file, as the next start of the game reads it.
    engine::SettingsStore file(engine::Paths::UserDir() / "settings.db");
    EXPECT_EQ(file.GetInt("Currency"), 5000 - price + 500);
    EXPECT_EQ(file.GetInt("Car1"), 3) << "the bus is not owned";
    EXPECT_EQ(file.GetInt("CarID"), 1) << "the bus is not the chosen vehicle";
    EXPECT_EQ(file.GetString("Origin"), "Satu");
    EXPECT_EQ(file.GetString("Destination"), "Dua");
}

TEST(MenuLoop, TwoGiftsPayTheirMoneyThenTheCountdownRunsAndNoneIsOffered) {
    if (!HaveWorld()) GTEST_SKIP() << "the world is not built in " << test::kBuiltData.string();
    test::World world;
    engine::AdSettings online;
    online.rewardedWatchSeconds = 5;
    std::string out;
    ASSERT_EQ(PlayScript(world, online, "gifts.lintas", out), engine::Automation::kOk) << out;
    const Answers a = Read(out);
    // The wallet before, after each gift, and after the refused third.
    EXPECT_EQ(a.stored, (std::vector<int>{5000, 6000, 7000, 7000})) << out;
    // The gift count on the key after each step, then the countdown once none is left.
    EXPECT_EQ(a.shown, (std::vector<std::string>{"2", "1", "0", "29:59"})) << out;
    engine::SettingsStore file(engine::Paths::UserDir() / "settings.db");
    EXPECT_EQ(file.GetInt("counter"), 0);
    EXPECT_TRUE(file.HasKey("TargetTime")) << "the countdown is not kept for the next start";
}

}  // namespace
