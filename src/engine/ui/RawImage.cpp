/*
 * Draws the element's rectangle as a single quad in the vertex colour, sampling the uvRect part of
 * the texture.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

namespace engine {

void RawImage::Reflect(Reflector<RawImage>& r) {
    r.base<UiGraphic>();
    r.field("texture", &RawImage::texture);
    r.field("uvRect", &RawImage::uvRect);
}

void RawImage::Draw(UiDrawContext& context) {
    const UiRect* r = rect();
    const Color c = VertexColor(context.alpha);
    if (!r || c.a <= 0.0f) return;
    const Rect screen = r->WorldRect();
    const Vec2 uvMin(uvRect.x, uvRect.y);
    // z and w are sizes, not a corner: {0.5, 0, 0.5, 1} spans (0.5, 0) to (1, 1).
    const Vec2 uvMax(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    context.list.AddQuad(screen.min, screen.max, uvMin, uvMax, c, texture, context.clip);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::RawImage, "RawImage")
