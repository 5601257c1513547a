// The free-money gifts: two to take, then a countdown on the wall clock that refills them,
// run by the menu itself once a second. The clock here is the test's own, moved by hand; the
// menu's frames only give it the chance to look.
#include "menu/GiftManager.h"
#include "menu/MenuManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menu/WallClock.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

constexpr std::int64_t kMonday2350 = 1799106600;   // 2027-01-04 23:50:00 UTC

// The menu controller with the gift pieces it drives: the count, the countdown text, the panel.
struct GiftMenu {
    GameObject* object = nullptr;
    MenuManager* menu = nullptr;
    engine::Text* number = nullptr;
    engine::Text* clock = nullptr;
    GameObject* tampilJam = nullptr;

    explicit GiftMenu(test::World& world) {
        object = &world.Object("MenuManager");
        object->SetActive(false);
        menu = &object->AddComponent<MenuManager>();
        number = &world.Object("giftNumber").AddComponent<engine::Text>();
        tampilJam = &world.Object("tampilJam");
        clock = &tampilJam->AddComponent<engine::Text>();
        menu->giftNumber = number;
        menu->tampilJam = tampilJam;
        menu->giftPanel = &world.Object("giftPanel");
        object->SetActive(true);
        world.RunFrames(1);   // its start
    }
    void Close() {
        for (GameObject* o : {object, &number->gameObject(), tampilJam, menu->giftPanel}) engine::DestroyNow(o);
    }
};

struct Step {
    enum What { Wait, Restart, Take } what;
    std::int64_t seconds = 0;   // Wait, Restart: the wall clock moves on this much (back if < 0)
    // Afterwards: the gifts left, and while none is left the countdown shown.
    int gifts = 0;
    std::string countdown;
    bool taken = true;          // Take: a gift was there to take
};

struct GiftCase {
    const char* name;
    std::function<void(engine::SettingsStore&)> stored;   // the store before the menu starts
    int giftsAtStart;
    std::string countdownAtStart;
    std::vector<Step> steps;
};

void NoneUsed(engine::SettingsStore&) {}
void NoneLeft(engine::SettingsStore& s) { s.SetInt("counter", 0); }

const GiftCase kCases[] = {
    {"the last gift taken starts 30 minutes; the refill comes as it reads 00:00", NoneUsed, 2, "",
     {{Step::Take, 0, 1, ""},
      {Step::Take, 0, 0, "29:59"},
      {Step::Take, 0, 0, "29:59", false},
      {Step::Wait, 61, 0, "28:58"},
      {Step::Wait, 1737, 0, "00:01"},
      {Step::Wait, 1, 2, ""}}},
    {"across midnight the countdown goes on", NoneLeft, 0, "29:59",
     {{Step::Wait, 15 * 60, 0, "14:59"},   // 00:05 the next day
      {Step::Wait, 14 * 60 + 58, 0, "00:01"},
      {Step::Wait, 1, 2, ""}}},
    {"across a restart the countdown goes on from the stored time", NoneLeft, 0, "29:59",
     {{Step::Restart, 10 * 60, 0, "19:59"},
      {Step::Restart, 25 * 60, 2, ""}}},   // it ran out while the game was closed
    {"a clock moved back starts the 30 minutes again", NoneLeft, 0, "29:59",
     {{Step::Wait, -2 * 3600, 0, "29:59"},
      {Step::Restart, 0, 0, "29:59"},
      {Step::Wait, 29 * 60 + 59, 2, ""}}},
    {"a clock moved back a little within the countdown only waits longer", NoneLeft, 0, "29:59",
     {{Step::Wait, 10 * 60, 0, "19:59"},
      {Step::Wait, -5 * 60, 0, "24:59"}}},
    {"a stored count below 0 counts as none left", [](engine::SettingsStore& s) { s.SetInt("counter", -3); },
     0, "29:59", {{Step::Take, 0, 0, "29:59", false}}},
    {"one gift stored: no countdown", [](engine::SettingsStore& s) { s.SetInt("counter", 1); }, 1, "",
     {{Step::Wait, 3600, 1, ""}}},
    {"a refill time left over while gifts remain does not refill the next countdown early",
     [](engine::SettingsStore& s) {
         s.SetInt("counter", 1);
         s.SetInt("TargetTime", static_cast<int>(kMonday2350 - 3600));
     },
     1, "", {{Step::Take, 0, 0, "29:59"}}},
    {"a refill time of day from an earlier version starts a fresh countdown",
     [](engine::SettingsStore& s) {
         s.SetInt("counter", 0);
         s.SetFloat("TargetTime", 86000.0f);
     },
     0, "29:59", {{Step::Wait, 60, 0, "28:59"}}},
};

void ExpectGifts(const GiftMenu& m, int gifts, const std::string& countdown) {
    auto& store = engine::SettingsStore::Instance();
    EXPECT_EQ(m.menu->counter, gifts);
    EXPECT_EQ(m.number->text, std::to_string(gifts));
    EXPECT_EQ(m.tampilJam->activeSelf(), gifts == 0);
    if (gifts == 0) {
        EXPECT_EQ(m.clock->text, countdown);
        EXPECT_EQ(store.GetInt("counter", -1), 0);
        EXPECT_EQ(store.KindOf("TargetTime"), engine::StoreKind::Int);
    } else {
        EXPECT_FALSE(store.HasKey("TargetTime"));
    }
}

TEST(GiftTimer, CountdownOnTheWallClock) {
    for (const GiftCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::int64_t now = kMonday2350;
        test::World world;
        WallClock::Set([&now] { return now; });
        c.stored(engine::SettingsStore::Instance());
        auto menu = std::make_unique<GiftMenu>(world);
        ExpectGifts(*menu, c.giftsAtStart, c.countdownAtStart);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            now += s.seconds;
            if (s.what == Step::Take) {
                EXPECT_EQ(menu->menu->TakeGift(), s.taken);
            } else if (s.what == Step::Restart) {
                // The game closed and opened again: the store read back from its file.
                menu->Close();
                engine::SettingsStore::ResetInstance();
                menu = std::make_unique<GiftMenu>(world);
            } else {
                world.RunSeconds(1.0);   // the menu looks once a second
            }
            ExpectGifts(*menu, s.gifts, s.countdown);
        }
    }
}

// The stand-alone gift button: opening the panel takes a gift, cancelling gives it back, the
// button goes when none is left, and the count stays within what there is.
TEST(GiftManager, OpeningTakesAGiftAndCancellingGivesItBack) {
    struct Case {
        const char* name;
        int counter;
        std::string presses;   // 'g' TombolGift, 'c' TombolCancelGift, 'x' the panel closed elsewhere
        int after;
        bool buttonShown;
    };
    const Case cases[] = {
        {"open and cancel", 2, "gc", 2, true},
        {"the last gift hides the button", 1, "g", 0, false},
        {"cancelling the last gift shows it again", 1, "gc", 1, true},
        {"a second press while open takes nothing more", 2, "gg", 1, true},
        {"with none left nothing is taken", 0, "g", 0, false},
        {"cancel without opening gives nothing", 2, "c", 2, true},
        {"a panel closed elsewhere keeps its gift", 2, "gxc", 1, true},
        {"and the next opening takes another", 2, "gxg", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        GameObject& object = world.Object("Gifts");
        object.SetActive(false);
        auto& gifts = object.AddComponent<GiftManager>();
        gifts.counter = c.counter;
        gifts.giftButton = &world.Object("giftButton");
        gifts.giftPanel = &world.Object("giftPanel");
        gifts.giftPanel->SetActive(false);
        gifts.giftNumber = &world.Object("giftNumber").AddComponent<engine::Text>();
        object.SetActive(true);
        world.RunFrames(1);
        EXPECT_EQ(gifts.giftNumber->text, std::to_string(c.counter));
        for (char p : c.presses) {
            if (p == 'g') gifts.TombolGift();
            if (p == 'c') gifts.TombolCancelGift();
            if (p == 'x') gifts.giftPanel->SetActive(false);
        }
        EXPECT_EQ(gifts.counter, c.after);
        EXPECT_EQ(gifts.giftNumber->text, std::to_string(c.after));
        EXPECT_EQ(gifts.giftButton->activeSelf(), c.buttonShown);
    }
}

}  // namespace
