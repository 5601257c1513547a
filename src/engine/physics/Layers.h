// The 32 object layers by name, and the masks that queries take.
//
// A layer is the GameObject's `layer()` (0..31). Layer 0 is "Default", layer 2 is
// "Ignore Raycast": ray and shape queries skip it unless their mask names it (bit 2 set).
// Other names are the game's to give (SetName at start-up, before they are looked up).
// Which layers collide with each other is the physics collision matrix
// (Physics::IgnoreLayerCollision).
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kAllLayers = ~0;
    // What queries use when not told otherwise: every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    // The layer of that name, or -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed layer or one outside 0..31.
    static const std::string& LayerToName(int layer);
    // Names a layer (an empty name clears it); false, with a warning, outside 0..31.
    static bool SetName(int layer, std::string name);
    // Mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Bit(int layer) { return layer >= 0 && layer < kCount ? int(1u << layer) : 0; }

    // Back to the two built-in names (tests).
    static void ResetNames();
};

}  // namespace engine
