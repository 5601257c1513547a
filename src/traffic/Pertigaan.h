// The signals of a three-way junction ("pertigaan"): 15 s, 15 s and 13 s of green for
// approaches 1, 2 and 3, each followed by red on every approach (3 s, 3 s, 1 s). One cycle
// is 50 s:
//
//   0–15 approach 1 green   15–18 all red   18–33 approach 2 green   33–36 all red
//   36–49 approach 3 green  49–50 all red
//
// As at the crossroad, each red lamp object carries its approach's stop marker.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class Pertigaan : public engine::Behaviour {
public:
    // The red ("merah") and green ("hijau") lamp objects of approaches 1..3, set in the scene.
    engine::GameObject* Merah1 = nullptr;
    engine::GameObject* Merah2 = nullptr;
    engine::GameObject* Merah3 = nullptr;
    engine::GameObject* Hijau1 = nullptr;
    engine::GameObject* Hijau2 = nullptr;
    engine::GameObject* Hijau3 = nullptr;
    float timer = 0;   // s into the cycle

    static constexpr float kCycle = 50.0f;

    static void Reflect(engine::Reflector<Pertigaan>& r);

    // The approach green at `seconds` into the cycle (0-based), or kAllRed.
    static int GreenAt(float seconds);

protected:
    void OnFrame() override;
};
