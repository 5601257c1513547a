/*
 * Keeps the list of enabled renderers, picks the material for each slot and tracks visibility with
 * a counter. NextVisibilityStamp starts a new frame, culling marks the renderers it keeps with
 * that stamp, and isVisible compares the mark with the current one, so no marks have to be cleared
 * between frames.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
EnabledList<MeshRenderer>& renderers() {
    static EnabledList<MeshRenderer> l;
    return l;
}
// Starts above the 0 that renderers begin with, so one that was never marked is not visible.
std::uint64_t stamp = 1;
}  // namespace

void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) {
    r.field("mesh", &MeshRenderer::mesh);
    r.field("sharedMaterials", &MeshRenderer::sharedMaterials);
    r.field("castShadows", &MeshRenderer::castShadows);
    r.field("receiveShadows", &MeshRenderer::receiveShadows);
}

Material* MeshRenderer::sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }

void MeshRenderer::setSharedMaterial(Material* m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(m);
    else sharedMaterials[0] = m;
}

Material& MeshRenderer::material() {
    Material* shared = sharedMaterial();
    // The copy is remade once slot 0 holds another pointer, which ends the life of the material an
    // earlier call returned.
    if (!instance_ || instanceOf_ != shared) {
        instance_ = shared && Object::IsAlive(shared) ? std::make_unique<Material>(*shared)
                                                      : std::make_unique<Material>(nullptr, "material");
        instanceOf_ = shared;
    }
    return *instance_;
}

Material* MeshRenderer::drawMaterial(std::size_t index) const {
    if (index >= sharedMaterials.size()) return nullptr;
    Material* shared = sharedMaterials[index];
    // The copy stands in for slot 0 only, and one made from a previous shared material is passed
    // over.
    if (index == 0 && instance_ && instanceOf_ == shared) return instance_.get();
    return Object::IsAlive(shared) ? shared : nullptr;
}

bool MeshRenderer::isVisible() const { return visibleStamp_ == stamp; }

Bounds MeshRenderer::worldBounds() const {
    if (!mesh || !Object::IsAlive(mesh)) return {transform().position(), Vec3(0)};
    return TransformBounds(mesh->bounds(), transform().localToWorld());
}

std::uint64_t MeshRenderer::visibilityStamp() { return stamp; }
std::uint64_t MeshRenderer::NextVisibilityStamp() { return ++stamp; }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return renderers().items; }
void MeshRenderer::OnEnable() { renderers().Add(this); }
void MeshRenderer::OnDisable() {
    renderers().Remove(this);
    // Without this, a renderer disabled after culling would count as visible until the next stamp.
    visibleStamp_ = 0;
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::MeshRenderer, "MeshRenderer")
