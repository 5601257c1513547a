// A line through points, drawn as a strip `width` metres wide that turns to face the camera
// (debug paths), or, when `flat`, lies level across the line like a stripe painted on the
// ground (the GPS route). Points are world positions, or positions in the object's
// frame when useWorldSpace is false.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {

class Material;

class LineRenderer : public Behaviour {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float width = 0.2f;              // metres
    bool flat = false;               // level across the line instead of facing the camera
    Color color = Color::White();
    Material* material = nullptr;    // null: the built-in "Line" material

    static void Reflect(Reflector<LineRenderer>& r);

    static const std::vector<LineRenderer*>& all();

    // The strip for a camera at `cameraPosition` (world): two vertices per point, world
    // frame, appended to `out` (consecutive pairs form the strip), `widthScale` times `width`
    // wide (Camera::lineWidthScale).
    void BuildStrip(const Vec3& cameraPosition, std::vector<Vec3>& out, float widthScale = 1.0f) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
