// Body kits on a garage built in code: buying at the price and one short, the five
// categories each under their own keys, ownership per vehicle and the stock items of the
// first-run grant, selecting owned and unowned items, the shop window that goes with its
// vehicle and section, locks and money that follow the vehicle on show and the wallet, the
// preview dropped on leaving, and the money caption.
#include "KitGarage.h"

#include "core/Keuangan.h"
#include "engine/app/NumberFormat.h"

#include <gtest/gtest.h>

using kits::Garage;
using kits::Store;

namespace {

std::string Owned(int car, ItemType t, int item) { return StoreKeys::KitOwnedKey(car, KitPartOf(t), item); }
std::string Fitted(int car, ItemType t) { return StoreKeys::KitFittedKey(car, KitPartOf(t)); }

}  // namespace

TEST(BodyKit, TheExactPriceBuysAndOneShortOpensTheOfferAndStoresNothing) {
    const int price = kits::PriceOf(ItemType::FrontBumper, 2);
    struct Case {
        const char* name;
        int wallet;
        bool bought;
    };
    for (const Case& c : {Case{"exactly the price", price, true}, Case{"one short", price - 1, false}}) {
        SCOPED_TRACE(c.name);
        test::World world;
        Store().SetInt(StoreKeys::Currency, c.wallet);
        Garage g(world);
        g.Start();
        g.Open(ItemType::FrontBumper);
        static_cast<T_FrontBumperSelection&>(g.Selection(ItemType::FrontBumper)).SelectFrontBumper(2);
        ASSERT_TRUE(g.WindowOpen());
        EXPECT_EQ(g.shop->windowPriceText->text, T_Money::MoneyText(price));
        g.shop->BuyItem();
        world.RunFrames(1);
        EXPECT_FALSE(g.WindowOpen());
        EXPECT_EQ(g.OfferOpen(), !c.bought);
        EXPECT_EQ(Store().GetInt(StoreKeys::Currency), c.bought ? 0 : c.wallet);
        EXPECT_EQ(Store().GetInt(Owned(0, ItemType::FrontBumper, 2)), c.bought ? StoreKeys::kOwned : 0);
        EXPECT_EQ(Store().HasKey(Fitted(0, ItemType::FrontBumper)), c.bought);
        EXPECT_EQ(g.Locks(ItemType::FrontBumper), c.bought ? "010" : "011");
        EXPECT_EQ(g.money->totalMoneyText->text, c.bought ? "0 $" : T_Money::MoneyText(c.wallet));
    }
}

// Every category previews, offers, charges and stores under its own words, and leaves the
// other four alone.
TEST(BodyKit, EachCategoryBuysAndStoresUnderItsOwnKeys) {
    for (ItemType t : kItemTypes) {
        SCOPED_TRACE(std::string(StoreKeys::KitPartName(KitPartOf(t))));
        test::World world;
        Store().SetInt(StoreKeys::Currency, 5000);
        Garage g(world);
        g.Start();
        g.Open(t);
        EXPECT_EQ(g.captions[static_cast<std::size_t>(t)][1]->text, std::to_string(kits::PriceOf(t, 1)));
        const int item = kits::ItemsOf(t) - 1;
        g.Selection(t).Select(item);
        EXPECT_EQ(Garage::Showing(t), item) << "the preview";
        EXPECT_EQ(g.shop->itemType, t);
        EXPECT_EQ(g.shop->itemID, item);
        g.shop->BuyItem();
        EXPECT_EQ(Store().GetInt(StoreKeys::Currency), 5000 - kits::PriceOf(t, item));
        EXPECT_EQ(Store().GetInt(Owned(0, t, item)), StoreKeys::kOwned);
        EXPECT_EQ(Store().GetInt(Fitted(0, t)), item);
        for (ItemType other : kItemTypes) {
            if (other == t) continue;
            EXPECT_FALSE(Store().HasKey(Owned(0, other, item)));
            EXPECT_FALSE(Store().HasKey(Fitted(0, other)));
        }
    }
}

// An owned item is fitted at once and closes a window left open; an unowned one is only
// shown, with the window offering it, and the stored choice stays.
TEST(BodyKit, SelectingOwnedStoresItAndUnownedOnlyPreviewsAndOffers) {
    test::World world;
    Store().SetInt(Owned(0, ItemType::SideSkirt, 1), StoreKeys::kOwned);
    Garage g(world);
    g.Start();
    g.Open(ItemType::SideSkirt);
    auto& skirts = static_cast<T_SideSkirtSelection&>(g.Selection(ItemType::SideSkirt));

    skirts.SelectSideSkirt(2);
    EXPECT_TRUE(g.WindowOpen());
    EXPECT_EQ(Garage::Showing(ItemType::SideSkirt), 2);
    EXPECT_FALSE(Store().HasKey(Fitted(0, ItemType::SideSkirt)));

    skirts.SelectSideSkirt(1);
    EXPECT_FALSE(g.WindowOpen());
    EXPECT_EQ(Garage::Showing(ItemType::SideSkirt), 1);
    EXPECT_EQ(Store().GetInt(Fitted(0, ItemType::SideSkirt), -1), 1);

    // A key the vehicle has no item for does nothing.
    skirts.SelectSideSkirt(7);
    EXPECT_FALSE(g.WindowOpen());
    EXPECT_EQ(Garage::Showing(ItemType::SideSkirt), 1);
}

TEST(BodyKit, ABoughtItemBelongsToItsVehicleOnly) {
    test::World world;
    Store().SetInt(StoreKeys::Currency, 5000);
    Garage g(world);
    g.Start();
    g.Open(ItemType::Rims);
    g.Selection(ItemType::Rims).Select(3);
    g.shop->BuyItem();
    EXPECT_EQ(g.Locks(ItemType::Rims), "01101");

    g.mm->NextCar();
    world.RunFrames(1);
    EXPECT_EQ(g.Locks(ItemType::Rims), "01111") << "vehicle 1 owns only its stock rims";
    EXPECT_EQ(Garage::Showing(ItemType::Rims), 0);
    g.Selection(ItemType::Rims).Select(3);
    EXPECT_TRUE(g.WindowOpen());
    EXPECT_EQ(g.shop->carID, 1);
    EXPECT_FALSE(Store().HasKey(Owned(1, ItemType::Rims, 3)));
}

// The first run owns the stock item of every category for vehicles 0 to 9; vehicle 10 has
// to buy even that.
TEST(BodyKit, StockItemsAreOwnedForTheFirstTenVehiclesOnly) {
    test::World world;
    Store().SetInt(StoreKeys::Currency, 5000);
    Garage g(world, {9, 10});
    g.Start();
    for (ItemType t : kItemTypes) {
        EXPECT_EQ(Store().GetInt(Owned(9, t, 0)), StoreKeys::kOwned);
        EXPECT_FALSE(Store().HasKey(Owned(10, t, 0)));
    }
    g.Open(ItemType::Spoiler);
    EXPECT_EQ(g.Locks(ItemType::Spoiler), "011");
    g.mm->NextCar();
    world.RunFrames(1);
    EXPECT_EQ(g.Locks(ItemType::Spoiler), "111");
    g.Selection(ItemType::Spoiler).Select(0);
    EXPECT_TRUE(g.WindowOpen()) << "the stock spoiler is for sale on vehicle 10";
}

// The window is for one vehicle and one category: browsing or leaving the section closes
// it, and a buy press that still reaches it charges nothing and unlocks nothing.
TEST(BodyKit, TheShopWindowGoesWithItsVehicleAndSection) {
    struct Case {
        const char* name;
        std::function<void(Garage&)> leave;
        bool frameBetween;   // a frame runs before the buy press
    };
    const Case cases[] = {
        {"next vehicle", [](Garage& g) { g.mm->NextCar(); }, true},
        {"next vehicle, buy in the same frame", [](Garage& g) { g.mm->NextCar(); }, false},
        {"another section", [](Garage& g) { g.custom->TombolRims(); }, true},
        {"the garage panel", [](Garage& g) { g.mm->TombolGarage(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Store().SetInt(StoreKeys::Currency, 5000);
        Garage g(world);
        g.Start();
        g.Open(ItemType::FrontBumper);
        g.Selection(ItemType::FrontBumper).Select(1);
        ASSERT_TRUE(g.WindowOpen());
        c.leave(g);
        if (c.frameBetween) {
            world.RunFrames(1);
            EXPECT_FALSE(g.WindowOpen());
        }
        g.shop->BuyItem();
        world.RunFrames(1);
        EXPECT_FALSE(g.WindowOpen());
        EXPECT_EQ(Store().GetInt(StoreKeys::Currency), 5000);
        EXPECT_FALSE(Store().HasKey(Owned(0, ItemType::FrontBumper, 1)));
        EXPECT_FALSE(Store().HasKey(Owned(1, ItemType::FrontBumper, 1)));
    }
}

// The money offer a purchase opened goes with the section it was opened from: it must not
// stand over the map or another section.
TEST(BodyKit, TheMoneyOfferGoesWithItsSection) {
    test::World world;
    Store().SetInt(StoreKeys::Currency, 100);
    Garage g(world);
    g.Start();
    g.Open(ItemType::Rims);
    g.Selection(ItemType::Rims).Select(3);
    g.shop->BuyItem();
    ASSERT_TRUE(g.OfferOpen());
    g.mm->TombolMap();
    world.RunFrames(1);
    EXPECT_FALSE(g.OfferOpen());
}

// The locks show the vehicle on show, and the kit money the stored wallet, whoever changed
// it: the shop, a vehicle bought in the garage, a reward.
TEST(BodyKit, LocksAndMoneyFollowTheVehicleOnShowAndTheWallet) {
    test::World world;
    Store().SetInt(StoreKeys::Currency, 5000);
    Store().SetInt(Owned(1, ItemType::RearBumper, 2), StoreKeys::kOwned);
    Garage g(world);
    g.Start();
    g.Open(ItemType::RearBumper);
    EXPECT_EQ(g.Locks(ItemType::RearBumper), "011");
    g.mm->NextCar();
    world.RunFrames(1);
    EXPECT_EQ(g.Locks(ItemType::RearBumper), "010");
    g.mm->PrevCar();
    world.RunFrames(1);
    EXPECT_EQ(g.Locks(ItemType::RearBumper), "011");

    engine::NumberFormat::Use(engine::Grouping{",", 3});
    EXPECT_EQ(g.money->totalMoneyText->text, "5,000 $");
    Keuangan::AddCurrency(1000);   // a reward
    world.RunFrames(1);
    EXPECT_EQ(g.money->totalMoneyText->text, "6,000 $");
    Keuangan::LoadCurrency();
    Keuangan::DeductCurrency(5400);   // a vehicle bought
    world.RunFrames(1);
    EXPECT_EQ(g.money->totalMoneyText->text, "600 $");
    // The shop charges what the wallet holds now, not what it held when the panel opened.
    g.Selection(ItemType::RearBumper).Select(1);
    g.shop->BuyItem();
    EXPECT_TRUE(g.OfferOpen()) << "600 is less than " << kits::PriceOf(ItemType::RearBumper, 1);
    EXPECT_EQ(Store().GetInt(StoreKeys::Currency), 600);
    engine::NumberFormat::UseSystemLocale();
}

// A preview not bought goes when the player leaves the section or the panel; browsing away
// and back shows the stored item on the new copy.
TEST(BodyKit, AnUnboughtPreviewGoesBackToTheStoredItem) {
    struct Case {
        const char* name;
        std::function<void(Garage&)> leave;
    };
    const Case cases[] = {
        {"another section", [](Garage& g) { g.custom->TombolCamber(); }},
        {"the map panel, on the way to the drive", [](Garage& g) { g.mm->TombolMap(); }},
        {"browsing away and back", [](Garage& g) { g.mm->NextCar(); g.mm->PrevCar(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Store().SetInt(Owned(0, ItemType::Spoiler, 1), StoreKeys::kOwned);
        Store().SetInt(Fitted(0, ItemType::Spoiler), 1);
        Garage g(world);
        g.Start();
        g.Open(ItemType::Spoiler);
        EXPECT_EQ(Garage::Showing(ItemType::Spoiler), 1);
        g.Selection(ItemType::Spoiler).Select(2);
        EXPECT_EQ(Garage::Showing(ItemType::Spoiler), 2);
        c.leave(g);
        world.RunFrames(1);
        EXPECT_EQ(Garage::Showing(ItemType::Spoiler), 1);
        EXPECT_EQ(Store().GetInt(Fitted(0, ItemType::Spoiler)), 1);
    }
}

TEST(BodyKit, MoneyCaptionIsPlainUpTo50AndGroupedFrom51) {
    engine::NumberFormat::Use(engine::Grouping{",", 3});
    const std::pair<int, const char*> cases[] = {
        {0, "0 $"}, {50, "50 $"}, {51, "51 $"}, {999, "999 $"}, {1000, "1,000 $"}, {1234567, "1,234,567 $"}, {-20, "-20 $"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(T_Money::MoneyText(amount), text) << amount;
    engine::NumberFormat::Use(engine::Grouping{".", 3});
    EXPECT_EQ(T_Money::MoneyText(5000), "5.000 $") << "the wallet's own separator";
    engine::NumberFormat::UseSystemLocale();
}
