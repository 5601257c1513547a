// The house ads' pictures: the game promoting itself. Each shows one of the four vehicles in
// one of its liveries on a road under the sky of a city, with the vehicle's name, a route
// between two of the eight cities and a call to play, written with the UI font. They go to
// "Ads/Promo-1" … "Ads/Promo-8", the pictures the ads service shows in turn.
#pragma once
#include "engine/render/Texture.h"

#include <memory>

namespace world {

class Assets;

inline constexpr int kPromotionWidth = 1024;
inline constexpr int kPromotionHeight = 576;

// Promotion `n` (0-based, 0 … 7), kPromotionWidth × kPromotionHeight, rows bottom to top.
std::unique_ptr<engine::Texture> MakePromotion(int n);

// Writes all eight through `assets`; false when one cannot be written.
bool WritePromotions(Assets& assets);

}  // namespace world
