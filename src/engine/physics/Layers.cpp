/*
 * Keeps one table of 32 layer names and translates between names, numbers and bit masks. The table
 * is filled with the two built-in names on first use, so lookups work even during static
 * initialisation.
 */
#include "engine/physics/Layers.h"

#include "engine/app/Log.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
        a[Layers::kDefault] = "Default";
        a[Layers::kIgnoreRaycast] = "Ignore Raycast";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed layer, which is 1 at the
    // start. When two layers share a name, the lower number wins.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names()[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string kNone;
    if (layer < 0 || layer >= kCount) return kNone;
    return names()[static_cast<std::size_t>(layer)];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Warning("layer {} is outside 0..31; name \"{}\" not given", layer, name);
        return false;
    }
    names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

int Layers::GetMask(std::initializer_list<std::string_view> list) {
    int mask = 0;
    // An unknown name becomes -1, which Bit turns into 0. "Default" and "Ignore Raycast" together
    // give 1 | 4 = 5.
    for (std::string_view n : list) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::ResetNames() {
    for (auto& n : names()) n.clear();
    names()[kDefault] = "Default";
    names()[kIgnoreRaycast] = "Ignore Raycast";
}

}  // namespace engine
