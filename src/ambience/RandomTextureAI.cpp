/*
 * Gives a car its own copy of the shared body material with a randomly drawn picture on it.
 * OnStart makes the copy, puts it in the renderer slots that named the shared material and notes
 * them in painted_; OnDestroy walks that list to undo the swap. livery_ owns the copy, and the
 * renderers hold only plain pointers to it.
 */
#include "ambience/RandomTextureAI.h"

#include "ambience/DecorRandom.h"
#include "engine/app/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <string>

void RandomTextureAI::Reflect(engine::Reflector<RandomTextureAI>& r) {
    r.field("vehicleMaterial", &RandomTextureAI::vehicleMaterial);
}

namespace {
// Climbs from the object to the root, so the tag counts on an ancestor too.
bool OnPlayer(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (t->gameObject().CompareTag("Player")) return true;
    }
    return false;
}
}  // namespace

// Defined here, where Material is a complete type, because unique_ptr needs the full type to
// delete it.
RandomTextureAI::~RandomTextureAI() = default;

void RandomTextureAI::OnDestroy() {
    // Renderers of the car that outlive this component go back to the shared material, so
    // none is left pointing at a material that is gone.
    for (const Slot& s : painted_) {
        if (!engine::Object::IsAlive(s.renderer) || s.index >= s.renderer->sharedMaterials.size()) continue;
        engine::Material*& m = s.renderer->sharedMaterials[s.index];
        // A slot given some other material since the start keeps it.
        if (m == livery_.get()) m = vehicleMaterial;
    }
    painted_.clear();
}

void RandomTextureAI::OnStart() {
    if (!vehicleMaterial || !engine::Object::IsAlive(vehicleMaterial) || OnPlayer(gameObject())) return;
    // The number stays set even when the picture fails to load; liveryMaterial() is what tells
    // whether a copy was made.
    number_ = DecorRandom::Int(0, kLiveryCount - 1);
    const std::string path = "Livery/Livery-" + std::to_string(number_);
    auto* picture = engine::Resources::Load<engine::Texture>(path);
    if (!picture) {
        engine::Log::Warning("RandomTextureAI: no livery {}", path);
        return;
    }
    livery_ = std::make_unique<engine::Material>(*vehicleMaterial);
    livery_->setName(vehicleMaterial->name() + " " + std::to_string(number_));
    livery_->setMainTexture(picture);
    // The picture carries its own colours: the model's paint tint would dye it.
    livery_->setColor(engine::Color::White());
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        for (std::size_t i = 0; i < r->sharedMaterials.size(); ++i) {
            if (r->sharedMaterials[i] != vehicleMaterial) continue;
            r->sharedMaterials[i] = livery_.get();
            painted_.push_back({r, i});
        }
    }
}

ENGINE_REGISTER_TYPE(RandomTextureAI)
