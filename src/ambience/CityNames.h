// The city names the tiles' signs show. City N lies in tile N; the menu stores each city's
// display name under "Kota"+N. A store that has never seen the menu (a fresh install that
// starts straight into a drive, a test) still has names to show: the journey's own eight.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace CityNames {

inline constexpr std::array<std::string_view, 8> kDefaults = {
    "Jakarta", "Cirebon", "Semarang", "Solo", "Surabaya", "Probolinggo", "Banyuwangi", "Denpasar"};

// The tile number of a scene name: every "Terrain " taken out, the rest read as a decimal
// number; 0 when the rest is not one ("Play", "Terrain x").
int TileNumberOf(std::string_view sceneName);

// The stored name of city `n` ("Kota"+n); for 1..8 without a stored (or with an empty) name,
// the default. Cities outside 1..8 have no name: empty.
std::string NameOf(int n);

}  // namespace CityNames
