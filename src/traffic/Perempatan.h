// The signals of a four-way crossroad ("perempatan"): the four approaches take turns at
// green, 10 s each, with 3 s of red on every approach after each green (the last one too,
// so the first approach never gets green while the fourth is still clearing the junction).
// One cycle is 52 s:
//
//   0–10 approach 1 green   10–13 all red   13–23 approach 2 green   23–26 all red
//   26–36 approach 3 green  36–39 all red   39–49 approach 4 green   49–52 all red
//
// Each red lamp object carries the stop marker (tag "LampuMerah") the traffic of its approach
// halts at, so showing red stops those cars and showing green releases them.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <array>

namespace engine {
class GameObject;
}

class Perempatan : public engine::Behaviour {
public:
    // The red ("merah") and green ("hijau") lamp objects of approaches 1..4, set in the scene.
    engine::GameObject* Merah1 = nullptr;
    engine::GameObject* Merah2 = nullptr;
    engine::GameObject* Merah3 = nullptr;
    engine::GameObject* Merah4 = nullptr;
    engine::GameObject* Hijau1 = nullptr;
    engine::GameObject* Hijau2 = nullptr;
    engine::GameObject* Hijau3 = nullptr;
    engine::GameObject* Hijau4 = nullptr;
    float timer = 0;   // s into the cycle; every signal of a tile starts together at 0

    static constexpr float kCycle = 52.0f;

    static void Reflect(engine::Reflector<Perempatan>& r);

    // The approach green at `seconds` into the cycle (0-based), or kAllRed.
    static int GreenAt(float seconds);

protected:
    void OnFrame() override;
};
