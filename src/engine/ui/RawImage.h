// A texture shown as it is, through a window of its texture coordinates: a camera's render
// target (the mirror, the minimap), a picture picked from the gallery.
#pragma once
#include "engine/ui/UiGraphic.h"

namespace engine {

class Texture;

class RawImage : public UiGraphic {
public:
    Texture* texture = nullptr;          // null: plain colour
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates (0..1)

    static void Reflect(Reflector<RawImage>& r);

    void Draw(UiDrawContext& context) override;
};

}  // namespace engine
