// Draws a Mesh with materials at its object's placement. Material i draws submesh i of the
// mesh; a mesh without submeshes is drawn once per material. No mesh: nothing is drawn. A
// null slot (its asset failed to load) draws with the magenta Material::Error().
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/math/Bounds.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;

class MeshRenderer : public Behaviour {
public:
    Mesh* mesh = nullptr;
    std::vector<Material*> sharedMaterials;   // assets, shared with every renderer naming them
    bool castShadows = true;                  // kept; shadows are not drawn yet
    bool receiveShadows = true;

    static void Reflect(Reflector<MeshRenderer>& r);

    // The first shared material (null without one).
    Material* sharedMaterial() const;
    void setSharedMaterial(Material* material);
    // This renderer's own copy of its first material, made from the shared one on first use
    // (a plain "Lit" one when it has none); changing it changes this renderer only. Giving the
    // renderer another shared material drops the copy.
    Material& material();
    // What the renderer draws with in slot `index`: its own copy if it made one, else the
    // shared material.
    Material* drawMaterial(std::size_t index) const;

    // True when some camera drew (or, headless, would have drawn) it in the latest frame:
    // its world bounds touched a camera's view and it is on a layer the camera draws.
    bool isVisible() const;
    Bounds worldBounds() const;

    static const std::vector<MeshRenderer*>& all();

    // Culling passes mark renderers they keep; `stamp` grows once per rendered frame.
    void MarkVisible(std::uint64_t stamp) { visibleStamp_ = stamp; }
    static std::uint64_t visibilityStamp();
    static std::uint64_t NextVisibilityStamp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Material> instance_;
    Material* instanceOf_ = nullptr;
    std::uint64_t visibleStamp_ = 0;
};

}  // namespace engine
