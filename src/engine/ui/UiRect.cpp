/*
 * Turns anchors, pivot and offsets into a screen rectangle on demand. WorldRect asks ParentRect,
 * which asks the parent's WorldRect, so the two recurse upwards until they meet the root canvas or
 * a parent without a UiRect. No result is kept here, so a changed anchor or screen size shows in
 * the next call.
 */
#include "engine/ui/UiRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiRect::Reflect(Reflector<UiRect>& r) {
    r.field("anchorMin", &UiRect::anchorMin);
    r.field("anchorMax", &UiRect::anchorMax);
    r.field("pivot", &UiRect::pivot);
    r.field("sizeDelta", &UiRect::sizeDelta);
    r.field("anchoredPosition", &UiRect::anchoredPosition);
}

Canvas* UiRect::canvas() const { return Canvas::RootOf(gameObject()); }

void UiRect::Stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = Vec2(0);
    anchoredPosition = Vec2(0);
}

Rect UiRect::ParentRect() const {
    const Transform* parent = transform().parent();
    if (parent) {
        if (const UiRect* p = parent->gameObject().GetComponent<UiRect>()) return p->WorldRect();
    }
    const Canvas* c = canvas();
    return {Vec2(0), c ? c->screenSize : UiSystem::screenSize()};
}

Rect UiRect::WorldRect() const {
    const Canvas* root = canvas();
    if (root && &root->gameObject() == &gameObject()) return root->screenRect();
    const float scale = root ? root->scaleFactor() : 1.0f;
    const Rect parent = ParentRect();
    const Vec2 parentSize = parent.size();
    const Vec2 cornerMin = parent.min + anchorMin * parentSize;
    const Vec2 cornerMax = parent.min + anchorMax * parentSize;
    const Vec2 size = (cornerMax - cornerMin) + sizeDelta * scale;
    // The pivot picks its point between the anchors, then the offset moves it. A bar with anchors
    // (0, 1)..(1, 1), pivot (0.5, 1) and sizeDelta (0, 80) on 1280 x 720 at scale 1 has its pivot
    // at (640, 720) and spans (0, 640) to (1280, 720).
    const Vec2 pivotAt = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition * scale;
    Rect out;
    out.min = pivotAt - size * pivot;
    out.max = out.min + size;
    return out;
}

UiRect& EnsureUiRect(GameObject& object) {
    if (UiRect* r = object.GetComponent<UiRect>()) return *r;
    return object.AddComponent<UiRect>();
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::UiRect, "UiRect")
