/*
 * Puts one random entry of sprites into the Image beside it, once, on start.
 */
#include "ambience/RandomImage.h"

#include "ambience/DecorRandom.h"
#include "engine/scene/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

void RandomImage::Reflect(engine::Reflector<RandomImage>& r) { r.field("sprites", &RandomImage::sprites); }

void RandomImage::OnStart() {
    auto* image = GetComponent<engine::Image>();
    if (!image || sprites.empty()) return;
    // The upper bound passed is the last index: four pictures ask for a number from 0 to 3.
    image->texture = sprites[static_cast<std::size_t>(DecorRandom::Int(0, static_cast<int>(sprites.size()) - 1))];
}

ENGINE_REGISTER_TYPE(RandomImage)
