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
class RigidBody;
class SoundSource;
class Texture;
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
    engine::Texture* strobeSheet = nullptr;   // the strobe's flip-book: 4 × 2 tiles
    static VehicleMaterials Make(Assets& assets);
};

// One axle: where it is, which of the wheel flags it carries, twin tyres.
struct Axle {
    float z;
    float track;   // x of the wheel centres (between twin tyres), metres
    bool steer, drive, handbrake;
    bool twin = false;
};

// The painted sides a door leaf is cut from: the side outline, half the body's width, the
// picture's bands and the lengthwise mapping the shell was painted with.
struct PaintedSides {
    const kit::Profile& outline;
    float halfWidth;
    const kit::Bands& bands;
    const kit::Lengthwise& along;
};

// Which edge of a side door's opening carries its hinge: a front or rear edge (the door
// swings out about up), or the top edge (a luggage-bay door swinging up and out).
enum class Hinge { FrontEdge, RearEdge, TopEdge };

// The lens meshes of one vehicle, by the part each becomes. The first four every vehicle
// has; the others are left null where the model has none (VehicleLamp.Generate then points
// them at "Dummy"). The strobe base and the brackets are trim pieces, not lenses.
struct LampMeshes {
    MeshBuilder* head = nullptr;        // Lampu_Depan
    MeshBuilder* tail = nullptr;        // Lampu_Belakang
    MeshBuilder* tailHigh = nullptr;    // LampuBelakangG, the second tail lamps
    MeshBuilder* right = nullptr;       // Lampu_Reting_Kanan, front and rear lens
    MeshBuilder* left = nullptr;        // Lampu_Reting_Kiri
    MeshBuilder* rightSide = nullptr;   // LampuRetingKananG, the side repeaters
    MeshBuilder* leftSide = nullptr;    // LampuRetingKiriG
    MeshBuilder* strobe = nullptr;      // StroboLamp
    MeshBuilder* strobeBase = nullptr;  // StroboBase, under the strobe bar
    MeshBuilder* strobeBar = nullptr;   // StroboList
    MeshBuilder* brackets = nullptr;    // LampBrackets
};

// Where the wipers sit on a windscreen that leans back in the body's y-z plane: the middle
// of its bottom edge, the slope (up `rise` for every `setBack` toward −z), how far up the
// glass and out from it the pivots stand, their distance either side of the middle, and the
// blade length (metres, body frame). `boxFront` is the body box's front face.
struct WiperMount {
    float boxFront = 0;
    engine::Vec3 glassBottom{0};
    float rise = 1, setBack = 0;
    float upInset = 0, outInset = 0;
    float pivotX = 0;
    float bladeLength = 0;
};

// Where the passengers walk and sit, body frame: the kerb-side (left) door's approach, the
// right door's (boarding under keep-right traffic), walk points every passenger passes after
// the door (stairs, the aisle's start) and up to ten seats. A seat is the figure's place
// when seated (its feet, the hips over the cushion) and its facing, reached from `approach`
// in the aisle beside it.
struct SeatPlan {
    engine::Vec3 leftOutside{0}, leftInside{0};
    engine::Vec3 rightOutside{0}, rightInside{0};
    std::vector<engine::Vec3> aisle;
    struct Seat {
        engine::Vec3 approach;
        engine::Vec3 at;
        float heading;   // degrees about y from facing +z
    };
    std::vector<Seat> seats;
};

// A seated figure's feet stand this far below the top of the cushion (its hips at knee
// height, about 0.45 m for a grown-up).
constexpr float kSeatedFeetBelowCushion = 0.45f;

class VehicleRig {
public:
    // `settings` is the vehicle's tuning table: the dynamics carry it, the wheels and the
    // body's mass are sized from it.
    VehicleRig(Assets& assets, const VehicleMaterials& materials, std::string name, int carID,
               const engine::VehicleSettings& settings, const kit::FactoryPaint& paint);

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

    // A side door: its leaf cut from `sides` over `opening` (side −1 left, +1 right) with a
    // dark seam round it and a handle at (z, y) = `handle`, hinged just outside the skin on
    // the opening's front or rear edge, or along its top at the middle with the pivot turned
    // a quarter toward the side so the drive's turn about its −x swings the door out.
    engine::GameObject& SideDoor(const std::string& name, const PaintedSides& sides, const kit::Opening& opening,
                                 engine::Vec2 handle, Hinge hinge = Hinge::FrontEdge);

    // Wheels at ±track on each axle (FL, FR, RL, RR, then RL2, RR2), tyres `tyreWidth` wide,
    // each with rim sets Ring_0 … Ring_4 under its camber pivot "CamberFL" ….
    void Wheels(const std::vector<Axle>& axles, float tyreWidth);

    // The lamp parts from `lamps` (each lens starting on the lamp-off material, the strobes
    // on strobe-off), then the light objects with the amber glow at `signalGlow`.
    void Lamps(const LampMeshes& lamps, engine::Vec3 signalGlow);
    // Light objects: beams aimed ahead, a red glow, an amber signal glow.
    void Lights(engine::Vec3 signalGlow);
    // The wipers on the windscreen described by `mount`.
    void Wipers(const WiperMount& mount);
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
    // The exterior mirrors: their housings and arms ("Spion", always shown) and the glasses.
    void Mirrors(MeshBuilder& housings, const std::vector<engine::Vec3>& glassCentres, engine::Vec2 glassSize);
    // The seat table (the part tagged "Waypoint" with one walking path per seat, the seat's
    // waypoint making the figure sit) and the passengers' pickup point "PenumpangPoint".
    void Seats(const SeatPlan& plan);
    // The cargo place "BarangPoint" at `at` (body frame) holding its placeholder load.
    void CargoHold(engine::Vec3 at);
    // Engine and brake sound sources.
    void Sounds(engine::Vec3 engine);

    // The body kit rows, each item an object under the body; item 0 shown, the others
    // hidden until the garage picks them.
    std::vector<engine::GameObject*> KitItems(const std::string& category, std::vector<MeshBuilder>& items);
    // The garage's four rows: front and rear bumpers, side skirts, spoilers.
    void BodyKit(std::vector<MeshBuilder> frontBumpers, std::vector<MeshBuilder> rearBumpers,
                 std::vector<MeshBuilder> sideSkirts, std::vector<MeshBuilder> spoilers);

    // Physics, dynamics, input, sound and rig components, Generate, template. The body box
    // collider spans `boxCentre` ± `boxSize` / 2. Returns false when the template could not be
    // written.
    bool Finish(engine::Vec3 boxCentre, engine::Vec3 boxSize, float viewDistance, float viewHeight,
                engine::Transform* doubleLeaf1 = nullptr, engine::Transform* doubleLeaf2 = nullptr);

    engine::Material* bodyMaterial() const { return bodyMaterial_; }
    const VehicleMaterials& materials() const { return materials_; }

private:
    // A strobe part's flip-book and its switch.
    void Strobe(engine::GameObject& part);
    // The winch on the body box's front face.
    void Winch(engine::RigidBody& body, engine::Vec3 boxCentre, engine::Vec3 boxSize);
    // The garage's components: the five kit switchers and the camber, over the kit items,
    // rim sets and camber pivots built before.
    void Garage();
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
    engine::GameObject* passengerPoint_ = nullptr;
    engine::GameObject* cargoPoint_ = nullptr;
    std::vector<engine::GameObject*> frontBumpers_, rearBumpers_, sideSkirts_, spoilers_;
    std::vector<engine::GameObject*> rimSets_[5];   // per design, one object per wheel
    std::vector<engine::GameObject*> camberPivots_; // FL, FR, RL, RR, RL2, RR2
};

}  // namespace world
