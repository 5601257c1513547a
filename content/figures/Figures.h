// Low-poly people: passengers waiting at the kerb (and anyone else the world wants
// standing about). Each figure is jointed so its AnimationController can walk, run, sit and
// idle it:
//
//   <figure>                 root, feet on y = 0, facing +z; moved by its path follower
//     Tubuh                  the rig (lowered when sitting)
//       Badan                hips, torso, neck and head (one mesh)
//       LenganKiri/Kanan     arms, pivot at the shoulder, hanging down −y
//       KakiKiri/Kanan       thighs, pivot at the hip
//         LututKiri/Kanan    shins and shoes, pivot at the knee
//
// States "idle" (default, looped), "walk" and "run" (looped), "sit" (once, holds the pose).
// Metres; every look has its own height and clothes.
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

enum class Headwear { Hair, Hijab, Peci, Cap };

struct FigureLook {
    std::string name;          // "Bapak", "Ibu" …: names the meshes
    float height;              // m, soles to crown
    engine::Color skin, top, bottom, shoes, head;   // head: hair, hijab, cap colour
    Headwear headwear;
    bool longSkirt;            // a skirt to the ankles instead of trousers
    bool longSleeves;
    bool backpack;
};

// The looks the passenger groups are drawn from.
const std::vector<FigureLook>& Looks();

struct FigureMeshes {
    engine::Mesh* body = nullptr;
    engine::Mesh* arm = nullptr;
    engine::Mesh* thigh = nullptr;
    engine::Mesh* shin = nullptr;
};

// Writes the look's meshes ("Meshes/Figures/<name>/…") once per build.
FigureMeshes MakeMeshes(Assets& assets, const FigureLook& look);

// A live figure named `name` under `parent` (or at the root), its rig and animator ready.
engine::GameObject& BuildFigure(Assets& assets, const FigureLook& look, const FigureMeshes& meshes,
                                const std::string& name, engine::Transform* parent);

// A passer-by on the pavement: the same figure with "idle1" for its standing state, walking
// its own way round and round at `pace` m/s (points added by the caller), waiting while a
// vehicle stands in its way.
engine::GameObject& BuildPedestrian(Assets& assets, const FigureLook& look, const FigureMeshes& meshes, const std::string& name,
                                    engine::Transform* parent, float pace);

// The figure's jointed body alone ("Pengendara" under `parent`, no animator): a rider posed
// by its vehicle's clips, which key "Pengendara/Tubuh/…".
engine::GameObject& BuildPosedRider(Assets& assets, const FigureLook& look, const FigureMeshes& meshes, engine::Transform& parent);

// Where a look's joints are, for posing it: heights above the soles (m) and the sign that
// swings a hanging limb forward (+z) by a positive angle about x.
struct FigureJoints {
    float hip, thigh, shin;   // hip height; thigh (hip to knee) and shin (knee to sole) lengths
    float shoulder, arm;      // shoulder pivot height; shoulder to hand
    float forward;            // +1 or −1
};
FigureJoints Joints(const FigureLook& look);

// Where one waiting passenger stands in its group: local to the group's parent, turned
// `heading` degrees about y from facing +z.
struct FigurePlace {
    engine::Vec3 at;
    float heading;
};

// A waiting group "Penumpang" under `parent`, one figure per place, the looks drawn from
// `seed`; seat numbers 1, 2, … in child order, every follower waiting disabled.
engine::GameObject& WaitingGroup(Assets& assets, engine::Transform& parent, const std::vector<FigurePlace>& places,
                                 std::uint32_t seed);

}  // namespace figures
}  // namespace world
