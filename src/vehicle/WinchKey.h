// The HUD's winch key: shows its key (`key`, a child) while the player vehicle's winch has an
// anchor in reach or is hooked, and hands the key's presses to that winch. The vehicle is
// made at the drive's start, so the winch is found at run time (the object tagged "Player").
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
class winchScript;

class WinchKey : public engine::Behaviour {
public:
    engine::GameObject* key = nullptr;

    static void Reflect(engine::Reflector<WinchKey>& r);

    // Bound to the key: down (true) and up (false).
    void Tekan(bool down);

protected:
    void OnFrame() override;

private:
    winchScript* Winch();

    static constexpr double kLookEvery = 0.25;   // s between looks for an anchor in reach

    winchScript* winch_ = nullptr;
    bool held_ = false;
    bool inReach_ = false;
    double nextLook_ = 0;
};
