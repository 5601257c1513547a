// Low-poly farm animals for the country by the rice fields: Bali cattle and goats. Each is
// jointed so its AnimationController can walk, trot, graze and look about:
//
//   <animal>                 root, hooves on y = 0, facing +z
//     Tubuh                  the rig (bobs as it walks)
//       Badan                barrel, rump, hump and chest (one mesh)
//       Leher                neck and head, pivot at the withers; dips to graze
//       Ekor                 tail, pivot at the rump
//       KakiDepanKiri/Kanan, KakiBelakangKiri/Kanan   legs, pivot at the shoulder and hip
//
// States "idle" (default, looped: a swish of the tail), "walk", "run" (looped), "eat"
// (looped: head down, nibbling), "look" (looped: head up and round). Metres.
#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Mesh;
class Transform;
}  // namespace engine

namespace world {

class Assets;

namespace figures {

enum class AnimalKind { Sapi, Kambing };   // cow, goat

struct AnimalLook {
    std::string name;        // names the meshes
    AnimalKind kind;
    float length;            // m, chest to rump
    float legHeight;         // m, hoof to the underside of the barrel
    float depth, width;      // m, of the barrel
    engine::Color coat, belly, legs, head, horn;
};

// The looks the herds are drawn from: a red-brown Bali cow with white stockings and rump, a
// pale grey-white cow, brown, black and white goats.
const std::vector<AnimalLook>& AnimalLooks();

// A live animal named `name` under `parent`, its rig and animator ready; the meshes are
// written once per look ("Meshes/Animals/<name>/…") and shared by every animal of it.
engine::GameObject& BuildAnimal(Assets& assets, const AnimalLook& look, const std::string& name, engine::Transform* parent);

// A cow that walks its way (points added by the caller) round and round at `pace` m/s,
// grazing while a vehicle stands in its way and it waits (SapiWalk).
engine::GameObject& BuildWalkingCow(Assets& assets, const AnimalLook& look, const std::string& name, engine::Transform* parent,
                                    float pace);
// An animal that stands and grazes, looks up and round (CattleController, GoatController).
engine::GameObject& BuildGrazer(Assets& assets, const AnimalLook& look, const std::string& name, engine::Transform* parent);

}  // namespace figures
}  // namespace world
