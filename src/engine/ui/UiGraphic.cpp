/*
 * Multiplies the saved colour by the runtime tint for drawing; the panel's alpha fades only the
 * alpha channel.
 */
#include "engine/ui/UiGraphic.h"

namespace engine {

void UiGraphic::Reflect(Reflector<UiGraphic>& r) {
    r.field("color", &UiGraphic::color);
    r.field("raycastTarget", &UiGraphic::raycastTarget);
}

Color UiGraphic::VertexColor(float panelAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * panelAlpha};
}

}  // namespace engine
