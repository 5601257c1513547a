// Pictures from the data folder: "png" and "jpg" resource loaders (added when the program
// starts), and a lookup that never hands back nothing, so a missing picture shows up on
// screen as the magenta checker rather than as a plain white surface.
#pragma once
#include <string_view>

namespace engine {

class Texture;

class TextureAssets {
public:
    // Resources::Load<Texture>(path); when there is no such picture, one error line (from
    // Resources) and the checker placeholder, kept under that path for the rest of the run.
    static Texture* Load(std::string_view resourcePath);
};

}  // namespace engine
