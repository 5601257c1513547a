#include "vehicle/WinchKey.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "vehicle/winchScript.h"

void WinchKey::Reflect(engine::Reflector<WinchKey>& r) {
    r.field("key", &WinchKey::key);
    r.operation("Tekan", &WinchKey::Tekan);
}

winchScript* WinchKey::Winch() {
    if (winch_ && engine::Object::IsAlive(winch_)) return winch_;
    winch_ = nullptr;
    if (engine::GameObject* player = engine::FindWithTag("Player")) winch_ = player->GetComponentInChildren<winchScript>();
    return winch_;
}

void WinchKey::Tekan(bool down) {
    // An up without its down (the key appeared under a held finger) does nothing.
    if (!down && !held_) return;
    held_ = down;
    if (winchScript* w = Winch()) w->TombolWinch(down);
}

void WinchKey::OnFrame() {
    winchScript* w = Winch();
    // Looking for anchors walks the scene: a few times a second is enough for a key.
    const double now = engine::Time::time();
    if (now >= nextLook_) {
        nextLook_ = now + kLookEvery;
        inReach_ = w && w->NearestAnchor();
    }
    const bool show = w && (w->hooked() || inReach_);
    if (key && engine::Object::IsAlive(key) && key->activeSelf() != show) key->SetActive(show);
}

ENGINE_REGISTER_TYPE(WinchKey)
