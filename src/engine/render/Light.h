// A light. Directional: lights everything from the direction its transform's forward (+z)
// points along (the brightest enabled directional light is the sun). Point: from its
// position out to `range`. Spot: a cone along its forward, `spotAngle` wide.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;     // multiplies the colour
    float range = 10.0f;        // metres, point and spot; light fades to nothing there
    float spotAngle = 30.0f;    // degrees, the full width of the cone
    bool castShadows = false;   // kept; shadows are not drawn yet

    static void Reflect(Reflector<Light>& r);

    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
