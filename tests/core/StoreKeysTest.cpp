/*
 * Pins the exact text of the composite store keys, since a value saved under one spelling is not
 * found under another. Each row pairs a key built by a StoreKeys function with the literal it must
 * equal, and one loop compares them all.
 */
#include "core/StoreKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using StoreKeys::KitPart;
using StoreKeys::Wheel;

TEST(StoreKeys, CompositeKeysConcatenateDecimalNumbers) {
    struct Case {
        std::string built;
        const char* expected;
    };
    // In the kit keys the part's name stands between the two numbers and keeps them apart: 12 and
    // 3 give "12FrontBumper3". The fitted key has no second number and ends in "ID" instead.
    // Numbers of one to three digits show that nothing is padded.
    const Case cases[] = {
        {StoreKeys::KotaKey(1), "Kota1"},
        {StoreKeys::KotaKey(8), "Kota8"},
        {StoreKeys::CarKey(0), "Car0"},
        {StoreKeys::CarKey(12), "Car12"},
        {StoreKeys::KitOwnedKey(12, KitPart::FrontBumper, 3), "12FrontBumper3"},
        {StoreKeys::KitOwnedKey(2, KitPart::FrontBumper, 4), "2FrontBumper4"},
        {StoreKeys::KitOwnedKey(0, KitPart::RearBumper, 0), "0RearBumper0"},
        {StoreKeys::KitOwnedKey(10, KitPart::SideSkirt, 10), "10SideSkirt10"},
        {StoreKeys::KitOwnedKey(7, KitPart::Rims, 105), "7Rims105"},
        {StoreKeys::KitOwnedKey(123, KitPart::Spoiler, 1), "123Spoiler1"},
        {StoreKeys::KitFittedKey(12, KitPart::FrontBumper), "12FrontBumperID"},
        {StoreKeys::KitFittedKey(0, KitPart::RearBumper), "0RearBumperID"},
        {StoreKeys::KitFittedKey(3, KitPart::SideSkirt), "3SideSkirtID"},
        {StoreKeys::KitFittedKey(45, KitPart::Rims), "45RimsID"},
        {StoreKeys::KitFittedKey(9, KitPart::Spoiler), "9SpoilerID"},
        {StoreKeys::CamberKey(Wheel::FL, 12), "CamberFL12"},
        {StoreKeys::CamberKey(Wheel::FR, 0), "CamberFR0"},
        {StoreKeys::CamberKey(Wheel::RL, 100), "CamberRL100"},
        {StoreKeys::CamberKey(Wheel::RR, 7), "CamberRR7"},
        {StoreKeys::AirSusKey(12), "AirSus12"},
        {StoreKeys::LiveryKey(93), "Livery93"},
        {StoreKeys::GambarKey(12), "Gambar12"},
    };
    // EXPECT lets the remaining rows run after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
