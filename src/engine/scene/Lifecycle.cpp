#include "engine/scene/Lifecycle.h"

#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScheduledCalls.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

struct Lists {
    std::vector<Component*> ticking;     // active and enabled components, in enabling order
    // Every physics-step order a ticking component has had, ascending; a handful of values
    // (one per ordered type), so a physics step walks `ticking` once per value.
    std::vector<int> physicsOrders{PhysicsStepOrder::kDefault};
    bool tickingHoles = false;
    int iterating = 0;                   // > 0 while a tick pass walks `ticking`
    std::vector<Component*> startQueue;
    std::vector<Object*> destroyQueue;   // objects and components for the end of the frame
};

Lists& lists() {
    static Lists l;
    return l;
}

// The copies of a child list that ActivationChanged walks, one per nesting depth (a hook may
// switch another object on or off from inside the walk), kept so that switching an object
// with children (a signal's lamp) allocates nothing once they have grown. A deque: a deeper
// level added during a walk leaves the shallower lists where they are.
std::deque<std::vector<Transform*>> gChildWalks;
std::size_t gChildWalkDepth = 0;

}  // namespace

struct Lifecycle::Internal {
    static void CompactTicking();
    static void RetireComponent(Component& c, Graveyard& g);
    static void RetireTree(GameObject& root, Graveyard& g);
    static void Bury(Graveyard& g);
};

void Lifecycle::Internal::CompactTicking() {
    Lists& l = lists();
    if (!l.tickingHoles || l.iterating > 0) return;
    std::size_t w = 0;
    for (Component* c : l.ticking) {
        if (!c) continue;
        // Its slot moves: leaving the list later must clear this slot, not the old one.
        c->tickIndex_ = static_cast<int>(w);
        l.ticking[w] = c;
        ++w;
    }
    l.ticking.resize(w);
    l.tickingHoles = false;
}

// ---- activation ---------------------------------------------------------------------------

void Lifecycle::ComponentActiveChanged(Component& c) {
    GameObject& o = c.gameObject();
    if (o.activeInHierarchy() && !c.created_ && !c.pendingDestroy_) {
        c.created_ = true;
        c.OnCreate();
        if (!Object::IsAlive(&c)) return;
    }
    // Re-read: OnCreate may have switched the object or the component off.
    bool want = o.activeInHierarchy() && c.enabledSelf() && !c.pendingDestroy_;
    if (want == c.active_) return;
    Lists& l = lists();
    if (want) {
        c.active_ = true;
        if (c.ticks()) {
            if (c.tickIndex_ < 0) {
                c.tickIndex_ = static_cast<int>(l.ticking.size());
                l.ticking.push_back(&c);
                c.physicsOrder_ = c.physicsStepOrder();
                auto at = std::lower_bound(l.physicsOrders.begin(), l.physicsOrders.end(), c.physicsOrder_);
                if (at == l.physicsOrders.end() || *at != c.physicsOrder_) l.physicsOrders.insert(at, c.physicsOrder_);
            }
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                l.startQueue.push_back(&c);
            }
        }
        c.OnEnable();
    } else {
        c.active_ = false;
        if (c.tickIndex_ >= 0) {
            l.ticking[static_cast<std::size_t>(c.tickIndex_)] = nullptr;
            c.tickIndex_ = -1;
            l.tickingHoles = true;
        }
        c.OnDisable();
    }
}

void Lifecycle::ActivationChanged(GameObject& object) {
    bool was = object.activeInHierarchy();
    object.UpdateActiveInHierarchy();
    bool now = object.activeInHierarchy();
    if (was != now) {
        // Index loop: a hook may add components to this object.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component* c = object.components_[i].get();
            if (!now) Routines::StopAll(c);
            ComponentActiveChanged(*c);
        }
    }
    // Children follow (a hook may reparent them: walk a copy).
    if (object.transform().children().empty()) return;
    if (gChildWalks.size() <= gChildWalkDepth) gChildWalks.emplace_back();
    std::vector<Transform*>& children = gChildWalks[gChildWalkDepth];
    children.assign(object.transform().children().begin(), object.transform().children().end());
    ++gChildWalkDepth;
    for (Transform* child : children) {
        if (!Object::IsAlive(child) || child->parent() != &object.transform()) continue;
        GameObject& co = child->gameObject();
        bool should = co.activeSelf_ && !co.dormant_ && !co.isTemplate_ && object.activeInHierarchy();
        if (co.activeInHierarchy() != should) ActivationChanged(co);
    }
    --gChildWalkDepth;
}

void Lifecycle::Wake(GameObject& root) {
    root.dormant_ = false;
    ActivationChanged(root);
}

// ---- ticks ----------------------------------------------------------------------------------

void Lifecycle::RunPendingStarts() {
    Lists& l = lists();
    // Walked in place by index: a start may enable more components (appended, they start in
    // this same pass) or destroy queued ones (their slots are cleared by ForgetQueued).
    for (std::size_t i = 0; i < l.startQueue.size(); ++i) {
        Component* c = l.startQueue[i];
        if (!c) continue;
        l.startQueue[i] = nullptr;
        c->startQueued_ = false;
        if (c->started_ || !c->active_) continue;
        c->started_ = true;
        c->OnStart();
    }
    l.startQueue.clear();
}

namespace {
template <class Fn> void TickPass(Fn&& fn) {
    Lists& l = lists();
    ++l.iterating;
    const std::size_t n = l.ticking.size();  // components enabled during the pass wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = l.ticking[i];
        if (c) fn(*c);
    }
    --l.iterating;
}
}  // namespace

void Lifecycle::PhysicsStep() {
    // One pass per order, lowest first; within a pass the enabling order stands. The next
    // order is looked up afresh each time: a hook may enable a component of a new order
    // (it waits for the next step, as any component enabled during a pass does).
    Lists& l = lists();
    ++l.iterating;
    const std::size_t n = l.ticking.size();
    bool first = true;
    int order = 0;
    for (;;) {
        auto next = first ? l.physicsOrders.begin() : std::upper_bound(l.physicsOrders.begin(), l.physicsOrders.end(), order);
        if (next == l.physicsOrders.end()) break;
        order = *next;
        first = false;
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = l.ticking[i];
            if (c && c->physicsOrder_ == order && c->started_) c->OnPhysicsStep();
        }
    }
    --l.iterating;
    Internal::CompactTicking();
}

void Lifecycle::Frame() {
    TickPass([](Component& c) {
        if (c.started_) c.OnFrame();
    });
    Internal::CompactTicking();
}

void Lifecycle::LateFrame() {
    TickPass([](Component& c) {
        if (c.started_) c.OnLateFrame();
    });
    Internal::CompactTicking();
}

void Lifecycle::RunScheduledCalls() { ScheduledCalls::RunDue(); }

std::size_t Lifecycle::TickingCount() {
    std::size_t n = 0;
    for (Component* c : lists().ticking) n += c != nullptr;
    return n;
}

// ---- destruction ----------------------------------------------------------------------------

struct Lifecycle::Graveyard {
    std::unordered_set<Object*> dead;
    std::vector<GameObject*> objects;                 // deleted after the references are cleared
    std::vector<std::unique_ptr<Component>> components;
};

namespace {
void ForgetQueued(Component& c) {
    for (Component*& q : lists().startQueue) {
        if (q == &c) q = nullptr;
    }
}

}  // namespace

// The last hooks of one component (its object stays).
void Lifecycle::Internal::RetireComponent(Component& c, Graveyard& g) {
    if (c.pendingDestroy_ && g.dead.count(&c)) return;
    c.pendingDestroy_ = true;
    Lifecycle::ComponentActiveChanged(c);  // OnDisable when it was active
    if (c.created_) c.OnDestroy();
    Routines::StopAll(&c);
    ScheduledCalls::Cancel(&c, {});
    ForgetQueued(c);
    g.dead.insert(&c);
}

void Lifecycle::Internal::RetireTree(GameObject& root, Graveyard& g) {
    if (g.dead.count(&root)) return;
    // First switch the whole tree off (OnDisable, routines stop), then the OnDestroy hooks.
    root.pendingDestroy_ = true;
    root.dormant_ = true;
    Lifecycle::ActivationChanged(root);
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        o->pendingDestroy_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) Internal::RetireComponent(*o->components_[i], g);
        g.dead.insert(o);
        g.objects.push_back(o);
    }
    // Leave the parent or the scene's roots; the subtree goes as a whole.
    Transform& t = root.transform();
    if (t.parent()) {
        t.parent()->DetachChild(&t);
        t.parent_ = nullptr;
    } else if (Scene* s = root.scene_) {
        std::erase(s->roots_, &root);
    }
}

void Lifecycle::Internal::Bury(Graveyard& g) {
    if (g.dead.empty()) return;
    // Whatever goes now also leaves the end-of-frame queue: its memory may hold a new object
    // by then (an instance whose component was destroyed at once and then added again), which
    // the flush would destroy in its place.
    std::erase_if(lists().destroyQueue, [&g](Object* p) { return g.dead.count(p) > 0; });
    // Reflected references to anything that goes now read as null from here on.
    RefMap clear = [&g](Object* p) -> Object* { return g.dead.count(p) ? nullptr : p; };
    for (GameObject* o : ObjectRegistry::Objects()) {
        if (!o || g.dead.count(o)) continue;
        for (const auto& c : o->components()) {
            if (g.dead.count(c.get())) continue;
            const TypeInfo* type = c->type();
            if (type && type->hasRefs()) type->MapRefs(type->Self(c.get()), clear);
        }
    }
    g.components.clear();
    // Children are deleted before their parents (the order in which they were collected).
    for (GameObject* o : g.objects) delete o;
    g.objects.clear();
    g.dead.clear();
}

void Lifecycle::DestroyObjectNow(GameObject& object) {
    Lifecycle::Graveyard g;
    Internal::RetireTree(object, g);
    Internal::Bury(g);
}

void Lifecycle::DestroyObjectsNow(const std::vector<GameObject*>& objects) {
    Lifecycle::Graveyard g;
    // Walk a copy: each retired root leaves its scene's root list, which callers may have
    // handed in (a scene's roots()).
    const std::vector<GameObject*> list = objects;
    for (GameObject* o : list) {
        if (Object::IsAlive(o) && !g.dead.count(o)) Internal::RetireTree(*o, g);
    }
    Internal::Bury(g);
}

void Lifecycle::DestroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("the Transform of {} cannot be removed; destroy the object instead", c.name());
        return;
    }
    Lifecycle::Graveyard g;
    Internal::RetireComponent(c, g);
    auto& list = c.gameObject().components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            g.components.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    Internal::Bury(g);
}

void Lifecycle::FlushDestroyed() {
    Lists& l = lists();
    // OnDestroy hooks may destroy more: repeat until nothing is left.
    while (!l.destroyQueue.empty()) {
        std::vector<Object*> batch;
        batch.swap(l.destroyQueue);
        Lifecycle::Graveyard g;
        for (Object* target : batch) {
            if (!Object::IsAlive(target) || g.dead.count(target)) continue;
            if (auto* o = dynamic_cast<GameObject*>(target)) {
                Internal::RetireTree(*o, g);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                if (g.dead.count(&c->gameObject())) continue;
                Internal::RetireComponent(*c, g);
                auto& list = c->gameObject().components_;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (it->get() == c) {
                        g.components.push_back(std::move(*it));
                        list.erase(it);
                        break;
                    }
                }
            } else {
                delete target;  // an asset made at run time
            }
        }
        Internal::Bury(g);
    }
    ObjectRegistry::Compact();
    Internal::CompactTicking();
}

void Lifecycle::QueueDestroy(Object& object) {
    if (auto* c = dynamic_cast<Transform*>(&object)) {
        Log::Error("the Transform of {} cannot be removed; destroy the object instead", c->name());
        return;
    }
    lists().destroyQueue.push_back(&object);
}

void Lifecycle::DestroyEverything() {
    Lifecycle::Graveyard g;
    for (GameObject* o : std::vector<GameObject*>(ObjectRegistry::Objects())) {
        if (o && !g.dead.count(o) && !o->transform().parent()) Internal::RetireTree(*o, g);
    }
    Internal::Bury(g);
    Lists& l = lists();
    l.destroyQueue.clear();
    l.startQueue.clear();
    ObjectRegistry::Compact();
    Internal::CompactTicking();
}

}  // namespace engine
