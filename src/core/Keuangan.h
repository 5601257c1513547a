// The wallet: the player's money, backed by the settings key "Currency". The stored key is the
// authority (the body-kit shop and some purchase checks use it directly); `currency` is a
// cached copy that both scenes refresh every frame with LoadCurrency. Amounts are in the
// game's money units; the money texts show `currency` with engine::NumberFormat::N0.
#pragma once
#include "engine/scene/Behaviour.h"

// A component whose state is class-wide: every scene sees one wallet.
class Keuangan : public engine::Behaviour {
public:
    static int startingCurrency;  // a new or reset wallet: 5000
    static int currency;          // cached copy of "Currency"

    // Refreshes `currency` from the store; a store without "Currency" starts the wallet at
    // `startingCurrency` and stores it. Served from the store's memory: once per frame is fine.
    static void LoadCurrency();
    static void SaveCurrency();
    // Credits the stored amount (not the cached one) and saves.
    static void AddCurrency(int amount);
    // Debits the cached amount and saves. No lower bound: callers check the balance first.
    static void DeductCurrency(int amount);
    // Deletes every key of the store (all progress), then saves a starting wallet.
    static void ClearData();
};
