// Helpers the object makers of Props share: placing a prop's objects, giving them a mesh and
// materials, and box colliders.
#pragma once
#include "engine/math/Math.h"

#include <initializer_list>
#include <string>

namespace engine {
class BoxCollider;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace world::props {

// A new object under `parent` at a local position, turned `heading` degrees about +y.
engine::GameObject& Place(engine::GameObject& parent, std::string name, engine::Vec3 position, float heading = 0);
// A renderer drawing `mesh` with one material per submesh.
engine::MeshRenderer& Draw(engine::GameObject& o, engine::Mesh* mesh, std::initializer_list<engine::Material*> materials);
// A box collider on `o`, `centre` and `size` in its frame (m).
engine::BoxCollider& Solid(engine::GameObject& o, engine::Vec3 centre, engine::Vec3 size);
// A child object holding only a box collider: one per solid part of a prop.
engine::GameObject& SolidPart(engine::GameObject& parent, std::string name, engine::Vec3 centre, engine::Vec3 size,
                              float heading = 0);

}  // namespace world::props
