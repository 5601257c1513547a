#include "core/Keuangan.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/app/NumberFormat.h"
#include "engine/app/Paths.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// Each test gets its own user folder, so its own settings store, and a wallet as at start-up.
class KeuanganTest : public ::testing::Test {
protected:
    // The order matters: the user folder is set before the store is reset, so the next Instance()
    // call opens in the new folder. The wallet's statics outlive a test and are put back by hand.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lintas-keuangan-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so dir_ is taken from it only
        // afterwards. If this fails, the test body is skipped but TearDown still runs, with dir_
        // empty.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Paths::SetUserDir(dir_);
        SettingsStore::ResetInstance();
        Keuangan::startingCurrency = 5000;
        Keuangan::currency = 0;
    }
    // The store is let go before its folder is deleted. The error_code overload keeps a failed
    // deletion from throwing.
    void TearDown() override {
        SettingsStore::ResetInstance();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Fetched on each call instead of being kept, because ResetInstance comes between calls.
    static SettingsStore& Store() { return SettingsStore::Instance(); }

    // "Currency" as the next run will find it.
    static std::optional<int> StoredAfterRestart() {
        SettingsStore::ResetInstance();
        if (!Store().HasKey(StoreKeys::Currency)) return std::nullopt;
        // The INT_MIN fallback keeps a failed read from passing for an ordinary balance such as 0.
        return Store().GetInt(StoreKeys::Currency, INT_MIN);
    }

    fs::path dir_;
};

TEST_F(KeuanganTest, FirstLoadStartsTheWalletAndKeepsKeysWrittenBefore) {
    // The menu's first-run grant happens before the wallet's first frame.
    Store().SetInt(StoreKeys::CarKey(0), StoreKeys::kOwned);
    Store().SetInt(StoreKeys::KitOwnedKey(0, StoreKeys::KitPart::FrontBumper, 0), StoreKeys::kOwned);
    Store().SetInt(StoreKeys::FirstRun, StoreKeys::kOwned);
    // A leftover cache value must not become the new balance: with no stored key, the starting
    // amount wins over 777.
    Keuangan::currency = 777;

    Keuangan::LoadCurrency();

    EXPECT_EQ(Keuangan::currency, 5000);
    EXPECT_EQ(StoredAfterRestart(), 5000);
    // The three keys written above plus "Currency".
    EXPECT_EQ(Store().size(), 4u);
    EXPECT_EQ(Store().GetInt(StoreKeys::CarKey(0)), StoreKeys::kOwned);
    EXPECT_EQ(Store().GetInt(StoreKeys::KitOwnedKey(0, StoreKeys::KitPart::FrontBumper, 0)), StoreKeys::kOwned);
    EXPECT_EQ(Store().GetInt(StoreKeys::FirstRun), StoreKeys::kOwned);
}

TEST_F(KeuanganTest, LoadTakesAStoredAmountAsItIs) {
    struct Case {
        const char* name;
        void (*write)(SettingsStore&);
        int cached;
        int expected;
    };
    const Case cases[] = {
        {"a direct write since the last frame",
         [](SettingsStore& s) { s.SetInt(StoreKeys::Currency, 1234); }, 800, 1234},
        // An empty wallet is not a new wallet.
        {"zero", [](SettingsStore& s) { s.SetInt(StoreKeys::Currency, 0); }, 800, 0},
        {"negative", [](SettingsStore& s) { s.SetInt(StoreKeys::Currency, -50); }, 800, -50},
        // A key of the wrong kind is present, so the wallet does not restart; the cache stays.
        {"a string under the key", [](SettingsStore& s) { s.SetString(StoreKeys::Currency, "lots"); }, 800, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each begins by emptying it.
        Store().DeleteAll();
        c.write(Store());
        Keuangan::currency = c.cached;
        Keuangan::LoadCurrency();
        EXPECT_EQ(Keuangan::currency, c.expected);
        EXPECT_EQ(Store().size(), 1u);
    }
    // Looks at what the last case left behind, so the string case has to stay last in the table.
    EXPECT_EQ(Store().KindOf(StoreKeys::Currency), engine::StoreKind::String);  // loading never writes
}

// A "Currency" of another kind (an edited file, another tool) is read where it holds a number,
// with a warning naming the key, and left in the store as it is until the money changes.
TEST_F(KeuanganTest, AnAmountOfAnotherKindIsReadWhereItCanBeAndNeverZeroed) {
    struct Case {
        const char* name;
        void (*write)(SettingsStore&);
        int shown;   // after a load with 700 cached
        int credit;  // stored after a credit of 600
    };
    const Case cases[] = {
        {"a decimal string", [](SettingsStore& s) { s.SetString(StoreKeys::Currency, "2500"); }, 2500, 3100},
        {"a float", [](SettingsStore& s) { s.SetFloat(StoreKeys::Currency, 1500.75f); }, 1500, 2100},
        {"a float past the int range", [](SettingsStore& s) { s.SetFloat(StoreKeys::Currency, 1e30f); }, INT_MAX, INT_MAX},
        // Nothing readable: the wallet keeps the amount it holds.
        {"words", [](SettingsStore& s) { s.SetString(StoreKeys::Currency, "lots"); }, 700, 1300},
        {"a number with words after it", [](SettingsStore& s) { s.SetString(StoreKeys::Currency, "12abc"); }, 700, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        c.write(Store());
        const engine::StoreKind kind = *Store().KindOf(StoreKeys::Currency);
        engine::Log::ClearHistory();
        Keuangan::currency = 700;
        Keuangan::LoadCurrency();
        Keuangan::LoadCurrency();  // the next frame
        EXPECT_EQ(Keuangan::currency, c.shown);
        EXPECT_EQ(Store().KindOf(StoreKeys::Currency), kind);  // loading leaves the value as it is
        int warnings = 0;
        for (const engine::LogLine& line : engine::Log::History()) {
            if (line.level != engine::LogLevel::Warning) continue;
            ++warnings;
            EXPECT_NE(line.text.find("'Currency'"), std::string::npos) << line.text;
        }
        EXPECT_EQ(warnings, 1);  // once, not every frame

        Keuangan::AddCurrency(600);
        EXPECT_EQ(StoredAfterRestart(), c.credit);
    }
}

// The keys cover ints, a float and strings, so clearing has to reach every one of these kinds, not
// just the wallet.
TEST_F(KeuanganTest, ClearDataLeavesOnlyAStartingWallet) {
    Store().SetInt(StoreKeys::Currency, 120);
    Store().SetInt(StoreKeys::CarKey(3), StoreKeys::kOwned);
    Store().SetFloat(StoreKeys::CamberKey(StoreKeys::Wheel::FL, 3), -1.5f);
    Store().SetString(StoreKeys::Setir, "Tilt");
    Store().SetString(StoreKeys::LastMP3, "/music/lagu.mp3");
    Store().SetInt(StoreKeys::Policy, StoreKeys::kPolicyAccepted);
    Keuangan::LoadCurrency();

    Keuangan::ClearData();

    EXPECT_EQ(Keuangan::currency, 5000);
    EXPECT_EQ(StoredAfterRestart(), 5000);
    EXPECT_EQ(Store().size(), 1u);
}

// With 1000 stored and 800 cached, a credit of 600 gives 1600, not 1400, while a debit of 100
// gives 700, not 900. Subtracting INT_MIN from 0 would be one more than INT_MAX, so it stops
// there.
TEST_F(KeuanganTest, CreditAppliesToTheStoredAmountAndDebitToTheCachedOne) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int cached;
        bool credit;
        int amount;
        int expected;
    };
    const Case cases[] = {
        {"credit after a direct write", 1000, 800, true, 600, 1600},
        {"credit with no key uses the cache", std::nullopt, 800, true, 600, 1400},
        {"debit from the cache", 1000, 800, false, 100, 700},
        {"debit below zero", 100, 100, false, 250, -150},
        // Sums past the int range stop at its ends.
        {"credit past INT_MAX", INT_MAX - 10, 0, true, 1000, INT_MAX},
        {"debit past INT_MIN", 0, INT_MIN + 5, false, 10, INT_MIN},
        {"debit of INT_MIN", 0, 0, false, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        // Without a stored amount the key stays absent, which sends a credit to the cached
        // balance.
        if (c.stored) Store().SetInt(StoreKeys::Currency, *c.stored);
        Keuangan::currency = c.cached;
        if (c.credit) {
            Keuangan::AddCurrency(c.amount);
        } else {
            Keuangan::DeductCurrency(c.amount);
        }
        EXPECT_EQ(Keuangan::currency, c.expected);
        EXPECT_EQ(StoredAfterRestart(), c.expected);
    }
}

// 5000 − 7500 = −2500. The second load must take that stored debt as it is and not start a new
// wallet.
TEST_F(KeuanganTest, NegativeBalanceShowsWithAMinusSign) {
    engine::NumberFormat::Use({".", 3});
    Keuangan::LoadCurrency();
    Keuangan::DeductCurrency(7500);
    Keuangan::LoadCurrency();  // the next frame
    EXPECT_EQ(Keuangan::currency, -2500);
    EXPECT_EQ(engine::NumberFormat::N0(Keuangan::currency), "-2.500");
}

}  // namespace
