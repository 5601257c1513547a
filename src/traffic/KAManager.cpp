/*
 * Turns a train's trigger events at a crossing's markers into barrier, bell and stop-marker
 * changes. Each physics step stores where the train was; when its first collider enters a marker,
 * the code takes that marker's crossing, compares the train's motion with the direction to the
 * crossing, and then closes or opens it. The last collider to leave a marker sets the direction
 * that a later entry without motion falls back on.
 */
#include "traffic/KAManager.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

engine::GameObject* ChildAt(engine::GameObject& o, int index) {
    engine::Transform* t = o.transform().GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

// Scene objects can be destroyed between events while their pointers stay here; this turns such a
// pointer into null, so one test covers both cases.
template <class T> T* Alive(T* p) { return engine::Object::IsAlive(p) ? p : nullptr; }

}  // namespace

void KAManager::Reflect(engine::Reflector<KAManager>& r) {
    r.field("Parent", &KAManager::Parent);
    r.field("Tanda", &KAManager::Tanda);
    r.field("Sensor", &KAManager::Sensor);
    r.field("Palang1", &KAManager::Palang1);
    r.field("Palang2", &KAManager::Palang2);
    r.field("Maju", &KAManager::Maju);
    r.field("animPintu1", &KAManager::animPintu1);
    r.field("animPintu2", &KAManager::animPintu2);
    r.field("audioSource", &KAManager::audioSource);
}

// The state is read from the scene and not remembered, so two trains at one crossing get the same
// answer.
bool KAManager::closed() const {
    if (engine::GameObject* s = Alive(Sensor)) return s->activeSelf();
    // A crossing without a Sensor: the first arm tells.
    if (engine::AnimationController* a = Alive(animPintu1)) return a->currentStateName() == kCloseTag;
    return false;
}

void KAManager::OnStart() {
    before_ = transform().position();
    placed_ = true;
}

void KAManager::OnPhysicsStep() {
    before_ = transform().position();
    placed_ = true;
}

void KAManager::OnZoneEnter(engine::Collider& other) {
    engine::GameObject& marker = other.gameObject();
    const bool closeMarker = marker.CompareTag(kCloseTag);
    if (!closeMarker && !marker.CompareTag(kOpenTag)) return;
    if (Count(marker, +1) != 1) return;   // another of the train's colliders is already in
    // Must come before the motion test, which measures against this marker's crossing and not the
    // previous one.
    Take(marker);
    // The events come after the step's move: the move tells whether the train runs toward
    // the road (from the marker to its crossing) or away from it.
    if (placed_ && Alive(Parent)) {
        const engine::Vec3 moved = transform().position() - before_;
        const engine::Vec3 toRoad = Parent->transform().position() - marker.transform().position();
        const float along = glm::dot(moved, toRoad);
        // Example: moving (0, 0, 0.3) with the crossing at (0, 0, 40) from an open marker gives
        // along = 12, so Maju becomes false and the crossing closes. Less than 0.1 mm of movement,
        // or movement square to that direction, keeps the old Maju.
        if (glm::dot(moved, moved) > 1e-8f && std::abs(along) > 1e-6f) Maju = (along > 0) == closeMarker;
    }
    // Forward: close at the close marker, open at the open one; backward the other way round.
    if (Maju == closeMarker) {
        Close();
    } else {
        Open();
    }
}

void KAManager::OnZoneExit(engine::Collider& other) {
    engine::GameObject& marker = other.gameObject();
    const bool closeMarker = marker.CompareTag(kCloseTag);
    if (!closeMarker && !marker.CompareTag(kOpenTag)) return;
    if (Count(marker, -1) != 0) return;
    Maju = closeMarker;
}

// Two colliders give 1, 2 on the way in and 1, 0 on the way out; the entry is erased at 0, so the
// next pass starts at 1 again.
int KAManager::Count(engine::GameObject& marker, int change) {
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const auto& e) { return e.first == &marker; });
    if (it == inside_.end()) {
        if (change < 0) return 0;   // an exit whose entry came before this train was made
        inside_.emplace_back(&marker, 0);
        it = inside_.end() - 1;
    }
    it->second += change;
    const int now = it->second;
    if (now <= 0) inside_.erase(it);
    return now;
}

void KAManager::Take(engine::GameObject& marker) {
    Tanda = &marker;
    engine::Transform* up = marker.transform().parent();
    engine::GameObject* crossing = up ? &up->gameObject() : nullptr;
    if (crossing == Alive(Parent)) return;
    // A null crossing clears the references below as well, and Close and Open then return at their
    // Parent check.
    Parent = crossing;
    Palang1 = crossing ? ChildAt(*crossing, 1) : nullptr;
    Palang2 = crossing ? ChildAt(*crossing, 2) : nullptr;
    Sensor = crossing ? ChildAt(*crossing, 3) : nullptr;
    animPintu1 = Palang1 ? Palang1->GetComponent<engine::AnimationController>() : nullptr;
    animPintu2 = Palang2 ? Palang2->GetComponent<engine::AnimationController>() : nullptr;
    audioSource = Palang1 ? Palang1->GetComponent<engine::SoundSource>() : nullptr;
}

void KAManager::Close() {
    if (!Alive(Parent) || closed()) return;
    for (engine::AnimationController* a : {Alive(animPintu1), Alive(animPintu2)}) {
        if (a) a->Play(std::string(kCloseTag));
    }
    if (engine::SoundSource* bell = Alive(audioSource)) bell->Play();
    // Where there is a Sensor, showing it is what makes closed() true, so a second Close returns
    // early.
    engine::Show(Sensor, true);
}

void KAManager::Open() {
    if (!Alive(Parent) || !closed()) return;
    for (engine::AnimationController* a : {Alive(animPintu1), Alive(animPintu2)}) {
        if (a) a->Play(std::string(kOpenTag));
    }
    if (engine::SoundSource* bell = Alive(audioSource)) bell->Stop();
    engine::Show(Sensor, false);
}

ENGINE_REGISTER_TYPE(KAManager)
