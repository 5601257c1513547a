#include "engine/ui/UiEvents.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace engine {
namespace {

// A handler kept across frames: the pointer and the id it had, so an object destroyed
// meanwhile (and a new one at the same address) is not called.
struct Held {
    PointerTarget* target = nullptr;
    std::uint64_t id = 0;
    // It got the down: active, enabled and not greyed out by a group at that moment. Only
    // these get the up and the end of drag, and they get them whatever became of them since.
    bool gotDown = false;
    PointerTarget* get() const { return Object::IsAlive(target) && target->instanceId() == id ? target : nullptr; }
};

struct Capture {
    std::vector<Held> handlers;   // in the order they got the down
    bool overUi = false;
    bool dragged = false;
    bool ended = false;           // the up was delivered; kept until the touch is gone
};

struct State {
    bool routed = false;
    std::uint64_t frame = 0;
    std::map<int, Capture> captures;
};

State& state() {
    static State s;
    return s;
}

// Raycast targets below `object` (itself included) under `p`, topmost first: later children
// are on top of earlier ones, and children are on top of their parent.
void Collect(const GameObject& object, Vec2 p, std::vector<UiGraphic*>& out) {
    if (!object.activeInHierarchy()) return;
    for (const PanelGroup* g : object.GetComponents<PanelGroup>()) {
        if (g->enabled() && !g->blocksPointer) return;
    }
    const auto& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) Collect((*it)->gameObject(), p, out);
    const std::vector<UiGraphic*> graphics = object.GetComponents<UiGraphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        UiGraphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const UiRect* r = g->rect();
        if (r && r->Contains(p)) {
            out.push_back(g);
            return;   // one hit per object
        }
    }
}

// The control a hit belongs to: the first PointerTarget on the hit's object or above it,
// up to its canvas.
PointerTarget* ControlOf(const UiGraphic& hit) {
    for (const Transform* t = &hit.transform(); t; t = t->parent()) {
        if (PointerTarget* c = t->gameObject().GetComponent<PointerTarget>()) return c;
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>(); canvas && canvas->isRoot()) break;
    }
    return nullptr;
}

bool Delivers(const PointerTarget& c) { return c.isActiveAndEnabled(); }

// A control that got the down is told when its touch ends even if it was hidden, switched
// off or greyed out meanwhile: a pedal hidden under the finger by a gear change must still
// hear the finger lift, or its target stays pressed with no finger down.
PointerTarget* Releases(const Held& h) { return h.gotDown ? h.get() : nullptr; }

}  // namespace

// PointerTarget's hooks are protected: UiEvents is their only caller.
struct PointerCalls {
    static bool TakesEveryTouch(const PointerTarget& t) { return t.takesEveryTouch(); }
    static void Down(PointerTarget& t, PointerEvent& e) { t.OnPointerDown(e); }
    static void Drag(PointerTarget& t, PointerEvent& e) { t.OnPointerDrag(e); }
    static void Up(PointerTarget& t, PointerEvent& e, bool over) { t.OnPointerUp(e, over); }
    static void EndDrag(PointerTarget& t, PointerEvent& e) { t.OnPointerEndDrag(e); }
};

std::vector<UiGraphic*> UiEvents::RaycastAll(Vec2 screenPoint) {
    std::vector<UiGraphic*> out;
    std::vector<Canvas*> canvases = UiSystem::RootCanvases();
    // Drawn last is hit first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) Collect((*it)->gameObject(), screenPoint, out);
    return out;
}

UiGraphic* UiEvents::Raycast(Vec2 screenPoint) {
    std::vector<UiGraphic*> all = RaycastAll(screenPoint);
    return all.empty() ? nullptr : all.front();
}

void UiEvents::Update() {
    State& s = state();
    if (s.routed && s.frame == Time::frameCount()) return;
    s.routed = true;
    s.frame = Time::frameCount();

    // Handlers may feed input or destroy objects: work on a copy of the touches.
    const std::vector<Touch> touches = Input::touches();

    // Touches that vanished without an end (input reset, focus lost) end without a click.
    for (auto it = s.captures.begin(); it != s.captures.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        const int id = it->first;
        Capture gone = std::move(it->second);
        it = s.captures.erase(it);
        if (gone.ended) continue;
        PointerEvent e{id, Vec2(0), Vec2(0), false};
        for (const Held& h : gone.handlers) {
            if (PointerTarget* t = Releases(h)) PointerCalls::Up(*t, e, false);
        }
    }

    for (const Touch& touch : touches) {
        PointerEvent event{touch.id, touch.position, touch.deltaPosition, false};
        if (touch.phase == TouchPhase::Began) {
            Capture c;
            const std::vector<UiGraphic*> hits = RaycastAll(touch.position);
            c.overUi = !hits.empty();
            for (UiGraphic* hit : hits) {
                PointerTarget* control = ControlOf(*hit);
                if (!control) break;   // a plain raycast target stops the touch
                if (std::any_of(c.handlers.begin(), c.handlers.end(), [&](const Held& h) { return h.target == control; })) {
                    continue;
                }
                const bool deliver = Delivers(*control);
                c.handlers.push_back({control, control->instanceId(),
                                      deliver && PanelGroup::AllowsInteraction(control->gameObject())});
                if (deliver) PointerCalls::Down(*control, event);
                if (event.used || PointerCalls::TakesEveryTouch(*control)) break;
            }
            s.captures[touch.id] = std::move(c);
            continue;
        }

        auto found = s.captures.find(touch.id);
        if (found == s.captures.end() || found->second.ended) continue;   // began outside the UI's watch
        // Copy: a handler may start or end touches of its own.
        Capture& live = found->second;
        const std::vector<Held> handlers = live.handlers;
        // A touch that moved and came up within one frame drags to where it came up first.
        const bool moved = touch.phase == TouchPhase::Moved || touch.deltaPosition != Vec2(0);
        if (moved && touch.phase != TouchPhase::Canceled) {
            live.dragged = true;
            for (const Held& h : handlers) {
                PointerTarget* t = h.get();
                if (!t || !Delivers(*t)) continue;
                PointerCalls::Drag(*t, event);
                if (event.used) break;
            }
            event.used = false;
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            live.ended = true;
            const bool dragged = live.dragged;
            for (const Held& h : handlers) {
                PointerTarget* t = Releases(h);
                if (!t) continue;
                const UiRect* r = t->GetComponent<UiRect>();
                const bool over = touch.phase == TouchPhase::Ended && t->isActiveAndEnabled() && r &&
                                  r->Contains(touch.position);
                PointerCalls::Up(*t, event, over);
                if (event.used) break;
            }
            if (dragged) {
                PointerEvent end{touch.id, touch.position, Vec2(0), false};
                for (const Held& h : handlers) {
                    PointerTarget* t = Releases(h);
                    if (!t) continue;
                    PointerCalls::EndDrag(*t, end);
                    if (end.used) break;
                }
            }
        }
    }
}

bool UiEvents::IsPointerOverUi(int touchId) {
    const Touch* touch = Input::touch(touchId);
    if (!touch) return false;
    const State& s = state();
    const bool routedNow = s.routed && s.frame == Time::frameCount();
    auto it = s.captures.find(touchId);
    if (touch->phase == TouchPhase::Began && !routedNow) {
        // Asked before this frame's routing: the touch is the UI's when it lands on a target.
        return !RaycastAll(touch->position).empty();
    }
    return it != s.captures.end() && it->second.overUi;
}

bool UiEvents::IsPointerOverUi() {
    for (const Touch& t : Input::touches()) {
        if (IsPointerOverUi(t.id)) return true;
    }
    return false;
}

void UiEvents::Reset() { state() = State{}; }

}  // namespace engine
