/*
 * Formats ids, enum values and action names into settings-store keys, holding no state and never
 * touching the store itself. Both kit builders take their word from KitPartName, so altering a
 * word there orphans values already saved under the old keys.
 */
#include "core/StoreKeys.h"

#include <fmt/format.h>

namespace StoreKeys {

std::string_view KitPartName(KitPart part) {
    switch (part) {
        case KitPart::FrontBumper: return "FrontBumper";
        case KitPart::RearBumper: return "RearBumper";
        case KitPart::SideSkirt: return "SideSkirt";
        case KitPart::Rims: return "Rims";
        case KitPart::Spoiler: return "Spoiler";
    }
    // Reached only by a value outside the enumerators; a kit key built from it would lack its
    // word.
    return {};
}

std::string KotaKey(int city) { return fmt::format("Kota{}", city); }

std::string CarKey(int id) { return fmt::format("Car{}", id); }

// The word keeps the two numbers apart: id 1, item 12 gives "1Rims12", id 11, item 2 gives
// "11Rims2".
std::string KitOwnedKey(int id, KitPart part, int item) {
    return fmt::format("{}{}{}", id, KitPartName(part), item);
}

// Ending in "ID" rather than a digit keeps this key distinct from every ownership key of the same
// part.
std::string KitFittedKey(int id, KitPart part) { return fmt::format("{}{}ID", id, KitPartName(part)); }

std::string CamberKey(Wheel wheel, int id) {
    switch (wheel) {
        case Wheel::FL: return fmt::format("CamberFL{}", id);
        case Wheel::FR: return fmt::format("CamberFR{}", id);
        case Wheel::RL: return fmt::format("CamberRL{}", id);
        case Wheel::RR: return fmt::format("CamberRR{}", id);
    }
    // An out-of-range wheel yields an empty key, without the id.
    return {};
}

std::string AirSusKey(int id) { return fmt::format("AirSus{}", id); }

std::string LiveryKey(int id) { return fmt::format("Livery{}", id); }

std::string GambarKey(int id) { return fmt::format("Gambar{}", id); }

std::string KeyBindingKey(std::string_view action, int n) { return fmt::format("Key{}{}", action, n); }

std::string PadBindingKey(std::string_view action) { return fmt::format("Pad{}", action); }

}  // namespace StoreKeys
