#include "core/Keuangan.h"

#include "core/StoreKeys.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <limits>

ENGINE_REGISTER_TYPE(Keuangan)

int Keuangan::startingCurrency = 5000;
int Keuangan::currency = 0;

namespace {

// Sums beyond the int range stop at its ends instead of wrapping (signed overflow is
// undefined): a balance that large is a cheat or a bug, not something to turn negative.
int Saturated(long long amount) {
    return static_cast<int>(std::clamp<long long>(amount, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

void Keuangan::LoadCurrency() {
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    if (!store.HasKey(StoreKeys::Currency)) {
        currency = startingCurrency;
        SaveCurrency();
        return;
    }
    currency = store.GetInt(StoreKeys::Currency, currency);
}

void Keuangan::SaveCurrency() { engine::SettingsStore::Instance().SetInt(StoreKeys::Currency, currency); }

void Keuangan::AddCurrency(int amount) {
    // The credit re-reads the stored amount: the body-kit shop writes the key directly, and
    // its change since the last frame must survive.
    const int stored = engine::SettingsStore::Instance().GetInt(StoreKeys::Currency, currency);
    currency = Saturated(static_cast<long long>(stored) + amount);
    SaveCurrency();
}

void Keuangan::DeductCurrency(int amount) {
    currency = Saturated(static_cast<long long>(currency) - amount);
    SaveCurrency();
}

void Keuangan::ClearData() {
    engine::SettingsStore::Instance().DeleteAll();
    currency = startingCurrency;
    SaveCurrency();
}
