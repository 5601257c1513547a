/*
 * Reverses the object's heading once, at start, whatever its tilt.
 */
#include "navigation/Arrow.h"

#include "engine/scene/Transform.h"

void Arrow::OnStart() { transform().Rotate(engine::Axis::Up, 180.0f, engine::Space::Self); }

ENGINE_REGISTER_TYPE(Arrow)
