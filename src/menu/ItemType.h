// The five body-kit categories of the garage, in the order of their rows and keys.
#pragma once
#include "core/StoreKeys.h"

#include <array>

enum class ItemType { FrontBumper = 0, RearBumper = 1, SideSkirt = 2, Rims = 3, Spoiler = 4 };

inline constexpr std::array<ItemType, 5> kItemTypes{ItemType::FrontBumper, ItemType::RearBumper, ItemType::SideSkirt,
                                                    ItemType::Rims, ItemType::Spoiler};

// The category's word in the stored keys ("12FrontBumper3", "12RimsID").
inline StoreKeys::KitPart KitPartOf(ItemType type) { return static_cast<StoreKeys::KitPart>(type); }
