// The body-kit shop of the customisation panel: per category the items' prices (the same for
// every vehicle), their lock icons and price captions, and the buy window offering one item
// for one vehicle.
//
// The window belongs to the vehicle and the category it was opened for: it closes when
// another vehicle is put on show or the player leaves the category's section, and BuyItem
// charges nothing unless the vehicle on show is still the one offered. The exact price buys.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "menu/ItemType.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class T_Money;

class T_Shop : public engine::Behaviour {
public:
    engine::GameObject* shopWindow = nullptr;
    int carID = 0, itemID = 0;                  // what the window offers
    ItemType itemType = ItemType::FrontBumper;
    std::vector<int> FrontBumperPrice;
    std::vector<engine::GameObject*> FrontBumperLocks;
    std::vector<engine::Text*> FrontBumperPriceTexts;
    std::vector<int> RearBumperPrice;
    std::vector<engine::GameObject*> RearBumperLocks;
    std::vector<engine::Text*> RearBumperPriceTexts;
    std::vector<int> SideSkirtPrice;
    std::vector<engine::GameObject*> SideSkirtLocks;
    std::vector<engine::Text*> SideSkirtPriceTexts;
    std::vector<int> RimsPrice;
    std::vector<engine::GameObject*> RimsLocks;
    std::vector<engine::Text*> RimsPriceTexts;
    std::vector<int> SpoilerPrice;
    std::vector<engine::GameObject*> SpoilerLocks;
    std::vector<engine::Text*> SpoilerPriceTexts;
    engine::Text* windowPriceText = nullptr;   // the window's price line
    T_Money* tMoney = nullptr;                 // found on creation

    void ShowWindow(bool state);
    void BuyItem();

    // Opens the window for item `item` of `type` on `vehicle` (garage index `car`).
    void Offer(engine::GameObject& vehicle, int car, ItemType type, int item);
    // The item's price; -1 when the category has no such item.
    int PriceOf(ItemType type, int item) const;
    static bool Owned(int car, ItemType type, int item);
    // Every lock of the category shown, except over the items `car` owns.
    void UpdateLocks(ItemType type, int car);
    // The captions of the category: each item's price in plain digits.
    void WritePrices(ItemType type);
    bool windowShown() const;

    // The category's prices, locks and captions.
    struct Row {
        std::vector<int>& price;
        std::vector<engine::GameObject*>& locks;
        std::vector<engine::Text*>& texts;
    };
    Row RowOf(ItemType type);

    static void Reflect(engine::Reflector<T_Shop>& r);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::GameObject* offeredOn_ = nullptr;   // the vehicle the window was opened for
};
