/*
 * Works out how the enabled groups on an object and its ancestors combine, walking up the parents
 * on each query. Nothing is cached, so a changed field or parent counts from the next call.
 */
#include "engine/ui/PanelGroup.h"

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// Calls `fn` with each enabled group on `object` and its ancestors until it returns false.
template <class Fn> void ForEachGroupAbove(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (PanelGroup* g : t->gameObject().GetComponents<PanelGroup>()) {
            if (g->enabled() && !fn(*g)) return;
        }
    }
}

}  // namespace

void PanelGroup::Reflect(Reflector<PanelGroup>& r) {
    r.field("alpha", &PanelGroup::alpha);
    r.field("interactable", &PanelGroup::interactable);
    r.field("blocksPointer", &PanelGroup::blocksPointer);
}

void PanelGroup::OnCreate() { EnsureUiRect(gameObject()); }

float PanelGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    ForEachGroupAbove(object, [&](const PanelGroup& g) {
        // Clamping each factor keeps a group set to 2 from cancelling a parent's 0.5; nested
        // groups of 0.5 and 0.5 give 0.25.
        a *= Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool PanelGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const PanelGroup& g) {
        // Returning the flag ends the walk at the first refusal, so a group higher up cannot
        // overwrite false with true.
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool PanelGroup::AllowsPointer(const GameObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const PanelGroup& g) {
        ok = g.blocksPointer;
        return ok;
    });
    return ok;
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::PanelGroup, "PanelGroup")
