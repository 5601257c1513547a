/*
 * Walks the object tree under a canvas and collects its triangles, and works out the factor from
 * reference pixels to screen pixels. BuildDrawList starts DrawTree with full opacity and that
 * factor; each level passes a narrowed copy of the context down while all append to one shared
 * list. The canvas registers with UiSystem when created and leaves it when destroyed.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Draw2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {
namespace {

// The context is copied, so a group's alpha reaches this object's graphics and its descendants but
// not its siblings. Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
void DrawTree(const GameObject& object, UiDrawContext& parent) {
    if (!object.activeInHierarchy()) return;
    UiDrawContext context = parent;
    for (const PanelGroup* g : object.GetComponents<PanelGroup>()) {
        if (g->enabled()) context.alpha *= Clamp01(g->alpha);
    }
    // A fully transparent subtree adds nothing to the picture: skip its triangles.
    if (context.alpha <= 0.0f) return;
    // Tints go on before the graphics below are drawn, so an Image on this object shows its
    // button's state in the same frame.
    for (Button* b : object.GetComponents<Button>()) {
        if (b->isActiveAndEnabled()) b->ApplyTint();
    }
    // Marks where this subtree's vertices begin; from here to the end of the list is what the turn
    // below moves. It is an index because the list may reallocate as it grows.
    const auto first = static_cast<std::uint32_t>(context.list.vertices.size());
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* g = dynamic_cast<UiGraphic*>(components[i].get());
        if (g && Object::IsAlive(g) && g->isActiveAndEnabled()) g->Draw(context);
    }
    for (const Transform* child : object.transform().children()) DrawTree(child->gameObject(), context);

    // The subtree turns about this object's pivot by its local z angle (counter-clockwise on
    // screen for a positive angle): gauge needles, the steering wheel. A child's own turn was
    // applied first, so turns nest as the hierarchy does.
    const float degrees = object.transform().localEulerAngles().z;
    const UiRect* rect = object.GetComponent<UiRect>();
    // Without a UiRect there is no pivot, so the object's angle is ignored.
    if (!rect || std::abs(Repeat360(degrees)) < 1e-4f) return;
    const Rect r = rect->WorldRect();
    const Vec2 pivot = r.min + r.size() * rect->pivot;
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    auto& vertices = context.list.vertices;
    for (std::size_t i = first; i < vertices.size(); ++i) {
        // At 90 degrees c is 0 and s is 1, so a vertex 10 pixels right of the pivot, d = (10, 0),
        // lands 10 above it, at (0, 10).
        const Vec2 d = vertices[i].position - pivot;
        vertices[i].position = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
}

}  // namespace

void Canvas::Reflect(Reflector<Canvas>& r) {
    r.field("referenceResolution", &Canvas::referenceResolution);
    r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.field("sortOrder", &Canvas::sortOrder);
    r.field("followUserScale", &Canvas::followUserScale);
}

float Canvas::scaleFactor() const {
    const float user = followUserScale ? UiSystem::userScale() : 1.0f;
    // log2 needs positive ratios, so an unset size leaves just the user's scale.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return user;
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    // For a 1280 x 1440 screen on the default reference the logs are 0 and 1; a match of 0.25
    // gives 2^0.25, about 1.19.
    return std::exp2(byWidth + (byHeight - byWidth) * Clamp01(matchWidthOrHeight)) * user;
}

void Canvas::BuildDrawList(DrawList2D& out) const {
    UiDrawContext context{out, 1.0f, scaleFactor(), Vec4(0)};
    DrawTree(gameObject(), context);
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // No stop at the first hit: later finds are higher up and replace it.
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

bool Canvas::isRoot() const { return RootOf(gameObject()) == this; }

void Canvas::OnCreate() {
    EnsureUiRect(gameObject());
    UiSystem::Register(*this);
}

void Canvas::OnFrame() { UiEvents::Update(); }

void Canvas::OnDestroy() { UiSystem::Unregister(*this); }

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Canvas, "Canvas")
