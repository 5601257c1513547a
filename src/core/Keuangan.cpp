#include "core/Keuangan.h"

#include "core/StoreKeys.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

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

// The amount "Currency" holds, when the wallet can read one: an int, or a float or a decimal
// string (an edited file, another tool), of which the whole part counts. Empty when the key is
// absent or holds nothing readable. A key of the wrong kind gets the store's warning naming it;
// its value is kept, not replaced, until the money changes.
std::optional<int> StoredAmount(const engine::SettingsStore& store) {
    const std::optional<engine::StoreKind> kind = store.KindOf(StoreKeys::Currency);
    if (!kind) return std::nullopt;
    if (*kind == engine::StoreKind::Int) return store.GetInt(StoreKeys::Currency);
    store.GetInt(StoreKeys::Currency);  // the warning
    if (*kind == engine::StoreKind::Float) {
        const double amount = std::trunc(static_cast<double>(store.GetFloat(StoreKeys::Currency)));
        if (!std::isfinite(amount)) return std::nullopt;
        return static_cast<int>(std::clamp<double>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    const std::string text = store.GetString(StoreKeys::Currency);
    long long amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return Saturated(amount);
}

}  // namespace

void Keuangan::LoadCurrency() {
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    if (!store.HasKey(StoreKeys::Currency)) {
        currency = startingCurrency;
        SaveCurrency();
        return;
    }
    // Nothing readable: the wallet keeps the amount it holds.
    currency = StoredAmount(store).value_or(currency);
}

void Keuangan::SaveCurrency() { engine::SettingsStore::Instance().SetInt(StoreKeys::Currency, currency); }

void Keuangan::AddCurrency(int amount) {
    // The credit re-reads the stored amount: the body-kit shop writes the key directly, and
    // its change since the last frame must survive.
    const int stored = StoredAmount(engine::SettingsStore::Instance()).value_or(currency);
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
