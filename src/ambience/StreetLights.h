// The street lamps of the loaded tile, switched with the day: while the day-night cycle says
// they burn, the lamps' shared glow material shines and the few lights listed here hang
// under the lamp heads (LampuJalan) nearest the player vehicle; by day the glow is dark and
// the lights are off. One material and a handful of lights, however many lamps a city has.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Light;
class Material;
}  // namespace engine

class StreetLights : public engine::Behaviour {
public:
    std::string glowMaterial = "Materials/Props/LampGlow";   // the lamp heads' material (a resource)
    engine::Color glowOn{1.0f, 0.88f, 0.62f, 1.0f};            // its "_EmissionColor" at night
    engine::Color glowOff{0.0f, 0.0f, 0.0f, 1.0f};             // and by day
    std::vector<engine::Light*> lights;   // lent to the nearest heads, nearest first
    float reach = 90.0f;                  // m: heads farther from the player get no light
    float repickEvery = 0.25f;            // s between choices of the nearest heads

    static void Reflect(engine::Reflector<StreetLights>& r);

    // Where the lights hang now, for the lights in use (the nearest heads, nearest first).
    const std::vector<engine::Vec3>& lit() const { return lit_; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Switch(bool on);
    void HangLights(const engine::Vec3& around);

    engine::Material* glow_ = nullptr;
    engine::GameObject* player_ = nullptr;
    int shown_ = -1;          // -1 not yet, 0 off, 1 on
    double nextPick_ = 0;     // game time of the next choice
    std::vector<engine::Vec3> lit_;
};
