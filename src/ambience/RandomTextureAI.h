// A traffic car in a random livery: on start it draws one of the liveries "Livery/Livery-0"
// … "Livery/Livery-93" (the garage's pictures) and paints it on the car's body.
//
// `vehicleMaterial` is the body's material as the car template names it, an asset every car
// of the model shares (and, for a model that borrows it, a player's vehicle too). Painting that
// asset would show the livery drawn last on every car at once, so each car paints its own
// copy, put in every slot of its renderers that named the shared one; the asset itself never
// changes. On the player's vehicle (tagged "Player") it does nothing.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class RandomTextureAI : public engine::Behaviour {
public:
    engine::Material* vehicleMaterial = nullptr;   // the body's shared material

    static constexpr int kLiveryCount = 94;

    static void Reflect(engine::Reflector<RandomTextureAI>& r);

    ~RandomTextureAI() override;
    // This car's own body material (null before start, or when it has none).
    engine::Material* liveryMaterial() const { return livery_.get(); }
    int liveryNumber() const { return number_; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    struct Slot {
        engine::MeshRenderer* renderer;
        std::size_t index;
    };
    std::unique_ptr<engine::Material> livery_;
    std::vector<Slot> painted_;
    int number_ = -1;
};
