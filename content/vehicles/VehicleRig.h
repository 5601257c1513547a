// Assembles one drivable vehicle template: the root with its physics, vehicle dynamics,
// input, sound and rig components; the "Body" group (the part the ride height moves) with
// the model's meshes; wheels with their colliders, camber pivots and rim sets; lamps and
// light objects; doors on hinge pivots; wipers, cab steering wheel, mirror set, driver's
// camera point and the "Dummy" stand-in. Finish runs the rig components' Generate
// operations and writes the template.
//
// Body frame as in VehicleKit.h: metres, the vehicle standing at the origin facing +z.
#pragma once
#include "content/vehicles/VehicleKit.h"
#include "engine/math/Math.h"
#include "engine/vehicles/VehicleSettings.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
class SoundSource;
class Transform;
}  // namespace engine

namespace world {

class Assets;

// Materials every vehicle shares: the lamp states, glass and the vertex-colour trim.
struct VehicleMaterials {
    engine::Material* trim = nullptr;
    engine::Material* glass = nullptr;
    engine::Material* lampOff = nullptr;
    engine::Material* amber = nullptr;
    engine::Material* red = nullptr;
    engine::Material* white = nullptr;
    engine::Material* strobeOff = nullptr;
    engine::Material* strobeOn = nullptr;
    static VehicleMaterials Make(Assets& assets);
};

// One axle: where it is, which of the wheel flags it carries, twin tyres.
struct Axle {
    float z;
    float track;   // x of the wheel centres (between twin tyres), metres
    bool steer, drive, handbrake;
    bool twin = false;
};

class VehicleRig {
public:
    VehicleRig(Assets& assets, const VehicleMaterials& materials, std::string name, int carID, engine::VehicleClass cls,
               const kit::FactoryPaint& paint);

    engine::GameObject& root() { return *root_; }
    engine::GameObject& body() { return *body_; }
    const engine::VehicleSettings& settings() const { return settings_; }
    float wheelRadius() const { return settings_.wheels.radius; }

    // A mesh object under `parent` (the body when null) at `position`, drawn with the body
    // paint, the trim and the glass (kit::PartMesh's three submeshes).
    engine::GameObject& Part(const std::string& name, kit::PartMesh& mesh, engine::Vec3 position = {},
                             engine::Transform* parent = nullptr);
    // A mesh object with one material (a lamp lens, a trim piece).
    engine::GameObject& Single(const std::string& name, MeshBuilder& mesh, engine::Material* material,
                               engine::Vec3 position = {}, engine::Transform* parent = nullptr);
    // A door: the pivot `name` at the hinge (turned by `rotation` so the door swings about
    // its own axis), its leaf built in body coordinates by `leaf` and moved into the pivot.
    // The drive turns side doors about the pivot's up axis, the engine cover by −75° and
    // the luggage door by +60° about its −x: a top-hinged panel hanging down then swings out
    // toward the pivot's −z (engine cover) or +z (luggage door), so a rear engine cover keeps
    // the body's axes, a rear luggage door is turned 180° and a left-side one −90°.
    engine::GameObject& Door(const std::string& name, engine::Vec3 hinge, engine::Quat rotation, kit::PartMesh& leaf);

    // Wheels at ±track on each axle (FL, FR, RL, RR, then RL2, RR2), tyres `tyreWidth` wide,
    // each with rim sets Ring_0 … Ring_4 under its camber pivot.
    void Wheels(const std::vector<Axle>& axles, float tyreWidth);

    // Light objects: beams aimed ahead, a red glow, an amber signal glow.
    void Lights(engine::Vec3 signalGlow);
    // The two wiper blades pivoting on the windscreen: pivots at `leftPivot` / `rightPivot`
    // (body coordinates), the glass's outward normal and its up-slope direction, blade length.
    void Wipers(float boxFront, engine::Vec3 leftPivot, engine::Vec3 rightPivot, engine::Vec3 glassNormal,
                engine::Vec3 glassUp, float bladeLength);
    // The cab steering wheel at `centre`, its column tilted `tilt` degrees from vertical, and
    // the driver's-seat camera point "CameraSopir" at `driverEye`, pitched down (never up) so
    // the wheel's hub lies kHubBelowView below the middle of the seat camera's view.
    void CabControls(engine::Vec3 wheelCentre, float tilt, float wheelRadius, engine::Vec3 driverEye);
    static constexpr float kHubBelowView = 30.0f;   // degrees
    // The mirror glasses the driver sees (hidden outside the driver's view), facing back.
    void MirrorSet(const std::vector<engine::Vec3>& glassCentres, engine::Vec2 glassSize);
    // Engine and brake sound sources.
    void Sounds(engine::Vec3 engine);

    // The body kit rows, each item an object under the body; item 0 shown, the others
    // hidden until the garage picks them.
    void KitItems(const std::string& category, std::vector<MeshBuilder>& items);

    // Physics, dynamics, input, sound and rig components, Generate, template. The body box
    // collider spans `boxCentre` ± `boxSize` / 2. Returns false when the template could not be
    // written.
    bool Finish(engine::Vec3 boxCentre, engine::Vec3 boxSize, float viewDistance, float viewHeight,
                engine::Transform* doubleLeaf1 = nullptr, engine::Transform* doubleLeaf2 = nullptr);

    engine::Material* bodyMaterial() const { return bodyMaterial_; }
    const VehicleMaterials& materials() const { return materials_; }

private:
    std::string MeshPath(const std::string& part) const;

    Assets& assets_;
    const VehicleMaterials& materials_;
    std::string name_;
    int carID_;
    engine::VehicleSettings settings_;
    std::vector<Axle> axles_;
    engine::Material* bodyMaterial_ = nullptr;
    engine::GameObject* root_ = nullptr;
    engine::GameObject* body_ = nullptr;
    int meshes_ = 0;
    engine::SoundSource* engineSource_ = nullptr;
    engine::SoundSource* brakeSource_ = nullptr;
};

}  // namespace world
