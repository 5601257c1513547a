// The animals that stand about by the fields and villages: every 3 to 5 seconds each one
// picks one of its `animNames` at random (grazing, looking round, lying down, a flick of the
// tail) and blends into it over a tenth of its length, starting somewhere in it at random,
// so a herd never moves in step. One name alone is picked again each time, from a new
// point. `CattleController`, `ChickenController` and `GoatController` behave alike.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <random>
#include <string>
#include <vector>

namespace engine {
class AnimationController;
}

class IdleAnimal : public engine::Behaviour {
public:
    float timer = 0;                      // s until the next pick
    std::vector<std::string> animNames;   // the animator's states to pick from

    static void Reflect(engine::Reflector<IdleAnimal>& r);

    // Picks the next state and the time until the one after.
    void Tick();
    // Blends into the state from a random point of it.
    void SetAnimClip(const std::string& animName);
    // Turns to face the point, about the vertical only.
    void SetTarget(const engine::Vec3& _target);

    // The numbers every animal draws from; seeded once a run (tests may seed it).
    static std::mt19937& Random();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::AnimationController* anim_ = nullptr;
};

class CattleController : public IdleAnimal {
public:
    static void Reflect(engine::Reflector<CattleController>& r) { r.base<IdleAnimal>(); }
};

class ChickenController : public IdleAnimal {
public:
    static void Reflect(engine::Reflector<ChickenController>& r) { r.base<IdleAnimal>(); }
};

class GoatController : public IdleAnimal {
public:
    static void Reflect(engine::Reflector<GoatController>& r) { r.base<IdleAnimal>(); }
};
