/*
 * Turns a scene name into a tile number, and that number into the city name to show, with the
 * store's name ahead of the built-in one.
 */
#include "ambience/CityNames.h"

#include "core/StoreKeys.h"
#include "engine/store/SettingsStore.h"

#include <charconv>

namespace CityNames {

int TileNumberOf(std::string_view sceneName) {
    std::string rest(sceneName);
    static constexpr std::string_view kPrefix = "Terrain ";
    for (std::size_t at = rest.find(kPrefix); at != std::string::npos; at = rest.find(kPrefix, at)) rest.erase(at, kPrefix.size());
    int n = 0;
    const char* end = rest.data() + rest.size();
    const auto [ptr, ec] = std::from_chars(rest.data(), end, n);
    // The whole rest must be digits: "Terrain 3" gives 3, while "3b", an empty rest or an
    // overflowing number gives 0, for which NameOf returns no name.
    if (ec != std::errc() || ptr != end || rest.empty()) return 0;
    return n;
}

std::string NameOf(int n) {
    if (n < 1 || n > static_cast<int>(kDefaults.size())) return {};
    std::string name = engine::SettingsStore::Instance().GetString(StoreKeys::KotaKey(n));
    if (name.empty()) name = kDefaults[static_cast<std::size_t>(n - 1)];
    return name;
}

}  // namespace CityNames
