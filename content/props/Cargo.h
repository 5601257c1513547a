// Loads a vehicle carries and a cargo yard offers: a pallet with its goods, standing on y = 0
// with its middle at the origin, small enough for the light truck's box and the coach's
// luggage bay (1.6 m wide, 1.9 m long, under 0.7 m high). No collider: a vehicle drives up
// to it in the yard's zone.
#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace world {

class Assets;

enum class CargoKind {
    Crates,     // wooden crates of produce, the yards' usual goods
    Sacks,      // sacks of rice
    Placeholder // the empty pallet a vehicle starts with
};

engine::GameObject& BuildCargo(Assets& assets, const std::string& name, engine::Transform* parent, CargoKind kind);

}  // namespace world
