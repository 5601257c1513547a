// The drivable vehicles as the world builder writes them: every rig reference points at the
// model's own part (or at "Dummy" exactly where the model has none), the wheel list is
// filled with the right flags, each vehicle has its own body material with its factory
// picture, the garage's body-kit items are there; each vehicle drives off along +z, stays
// on its wheels and stops on the brake and on the handbrake; and each renders without a
// missing material (pictures in <build>/screenshots/vehicle-*.png).
#include "cameras/CameraController.h"
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/common/WorldPlan.h"
#include "content/sounds/Sounds.h"
#include "content/vehicles/Vehicles.h"
#include "trips/PenumpangManager.h"
#include "trips/PickupManager.h"
#include "trips/WaypointManager.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"
#include "support/World.h"
#include "vehicle/EngineSound.h"
#include "vehicle/GameInput.h"
#include "vehicle/VehicleDoors.h"
#include "vehicle/VehicleFeatured.h"
#include "vehicle/VehicleLamp.h"
#include "vehicle/VehicleSound.h"
#include "vehicle/VehicleView.h"
#include "vehicle/VehicleWiper.h"

#include "support/Offscreen.h"

#include "PictureStage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

// Describes what one vehicle template is expected to hold. The name is used three ways: as the end
// of the template path, in the names of the body material and factory picture, and in the
// screenshot file name. The wheel count also decides how many entries of kWheelNames are looked
// up, from the front.
struct VehicleCase {
    const char* name;
    int wheels;
    // Optional parts this model does not have: their references must be "Dummy".
    std::set<std::string> lacks;
    bool doubleDoor;
};

// The order of the rows is part of the test. Row i has to match world::kVehicles[i], and the
// view's carID must equal i, so Coach in the third row means carID 2. A row moved here without the
// same move in kVehicles fails the first assertion of the template test.
const VehicleCase kCases[] = {
    {"Minibus", 4, {"LampuBelakangG", "LampuRetingKananG", "LampuRetingKiriG", "StroboLamp", "StroboList", "Pintu_Mesin"}, false},
    {"CityBus", 4, {"StroboLamp", "StroboList", "Pintu_Bagasi"}, true},
    {"Coach", 6, {}, false},
    {"LightTruck", 4, {"LampuBelakangG", "StroboLamp", "Pintu_Mesin"}, false},
};

// The first object of that name in the hierarchy, inactive ones included.
GameObject* FindIn(GameObject& root, const std::string& name) {
    // Searches depth first with the parent before its children, and the root itself counts as a
    // match. Names must match exactly, so "Lampu_Depan" and "LampuDepan" are two different parts.
    // Where a name occurs more than once, the caller has to start from a lower root to reach the
    // right one.
    if (root.name() == name) return &root;
    for (engine::Transform* child : root.transform().children()) {
        if (GameObject* found = FindIn(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// Gives null a readable text, so a missing asset fails a path comparison with "(none)" in the
// message and the comparison can safely come before the null assertion.
std::string PathOf(const engine::Object* o) { return o ? engine::Resources::PathOf(o) : std::string("(none)"); }

// Writes the sounds the templates refer to and the four vehicles into the world's data folder.
void WriteAll(const test::World& world) {
    // The ASSERT macros return from the function they stand in, which is why this helper has to
    // return void. If the sounds cannot be written, the vehicles are not attempted.
    ASSERT_TRUE(WriteSounds(world.dataDir()));
    world::Assets assets(world.dataDir() / "resources");
    ASSERT_TRUE(world::WriteVehicles(assets));
}

// Says which face of a part a rig field points at: its mesh renderer, its transform or the object
// itself. Held turns a part and a kind into that pointer.
enum class Kind { Renderer, Transform, Object };

// Ties the name of a part in the model to the rig field that should refer to it. The getter takes
// the template's root and returns the field as an engine::Object*, so fields of different types
// can go through one comparison.
struct Reference {
    const char* part;
    Kind kind;
    std::function<engine::Object*(GameObject&)> get;
};

// The object must carry a C: the result of GetComponent is dereferenced without a check, so a
// template lacking the component ends the run here and does not report a failed expectation.
template <class C> C& On(GameObject& o) { return *o.GetComponent<C>(); }

// Built once, on the first call, and shared by all vehicles. Watch the near-identical names:
// "Lampu_Belakang" is the lens whose material changes, while "LampuBelakang" is the light object
// that is shown or hidden. The double-door leaves are not in this table because they are null, not
// Dummy, where a vehicle has none.
const std::vector<Reference>& References() {
    static const std::vector<Reference> refs = {
        {"Lampu_Depan", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).LampuDepan; }},
        {"Lampu_Belakang", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).LampuBelakang; }},
        {"Lampu_Reting_Kanan", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).LampuRetingKanan; }},
        {"Lampu_Reting_Kiri", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).LampuRetingKiri; }},
        {"LampuBelakangG", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).LampuBelakangG; }},
        {"LampuRetingKananG", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).LampuRetingKananG; }},
        {"LampuRetingKiriG", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).LampuRetingKiriG; }},
        {"StroboLamp", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).StroboLamp; }},
        {"StroboList", Kind::Renderer, [](GameObject& o) { return On<VehicleLamp>(o).StroboList; }},
        {"LampuDepan", Kind::Object, [](GameObject& o) { return On<VehicleLamp>(o).LampuNyalaDepan; }},
        {"LampuBelakang", Kind::Object, [](GameObject& o) { return On<VehicleLamp>(o).LampuNyalaBelakang; }},
        {"LampuJauh", Kind::Object, [](GameObject& o) { return On<VehicleLamp>(o).LampuJauh; }},
        {"Reting", Kind::Object, [](GameObject& o) { return On<VehicleLamp>(o).Reting; }},
        {"Pintu_Kiri", Kind::Transform, [](GameObject& o) { return On<VehicleDoors>(o).PintuKiri; }},
        {"Pintu_Kanan", Kind::Transform, [](GameObject& o) { return On<VehicleDoors>(o).PintuKanan; }},
        {"Pintu_Mesin", Kind::Transform, [](GameObject& o) { return On<VehicleDoors>(o).PintuAtas; }},
        {"Pintu_Bagasi", Kind::Transform, [](GameObject& o) { return On<VehicleDoors>(o).PintuBawah; }},
        {"Wiper", Kind::Object, [](GameObject& o) { return On<VehicleWiper>(o).Wiper; }},
        {"wiper-kiri", Kind::Object, [](GameObject& o) { return On<VehicleWiper>(o).WiperKiri; }},
        {"wiper-kanan", Kind::Object, [](GameObject& o) { return On<VehicleWiper>(o).WiperKanan; }},
        {"wiper_Suara", Kind::Object, [](GameObject& o) { return On<VehicleWiper>(o).SuaraWiper; }},
        {"Setir", Kind::Transform, [](GameObject& o) { return On<VehicleView>(o).steeringWheel; }},
        {"SpionSet", Kind::Object, [](GameObject& o) { return On<VehicleView>(o).Spion; }},
        {"CameraSopir", Kind::Transform, [](GameObject& o) { return On<VehicleView>(o).driverView; }},
    };
    return refs;
}

// Null in gives null out, and so does a part without a renderer when the renderer is asked for. A
// caller that compares the result with a field must therefore rule out null first, or two missing
// things would count as equal.
engine::Object* Held(GameObject* part, Kind kind) {
    if (!part) return nullptr;
    switch (kind) {
    case Kind::Renderer: return part->GetComponent<engine::MeshRenderer>();
    case Kind::Transform: return &part->transform();
    case Kind::Object: return part;
    }
    // Reached only for a value outside the enumerators; it gives the function a result on that
    // path too.
    return nullptr;
}

// The position in this list carries meaning: 0 and 1 are the front axle, 2 and 3 the first rear
// axle, 4 and 5 the second. Four-wheeled vehicles use the first four names, the coach all six.
const char* const kWheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2"};

}  // namespace

TEST(Vehicles, EachTemplateCarriesItsRigWiredToItsOwnParts) {
    test::World world;
    WriteAll(world);
    std::set<std::string> bodyMaterials, factoryPictures;
    for (std::size_t index = 0; index < std::size(kCases); ++index) {
        const VehicleCase& c = kCases[index];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(world::kVehicles[index], std::string("Vehicles/") + c.name);
        GameObject* t = engine::Resources::LoadTemplate(world::kVehicles[index]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tag(), "Player");
        // Traffic cars' obstacle rays read the tag and the speed of the object whose collider
        // they hit: the vehicle's box sits on its tagged root with the body.
        EXPECT_NE(t->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_NE(t->GetComponent<engine::RigidBody>(), nullptr);
        GameObject* dummy = FindIn(*t, "Dummy");
        ASSERT_NE(dummy, nullptr);
        ASSERT_NE(dummy->GetComponent<engine::MeshRenderer>(), nullptr);

        for (const Reference& ref : References()) {
            SCOPED_TRACE(ref.part);
            GameObject* part = FindIn(*t, ref.part);
            if (c.lacks.contains(ref.part)) {
                EXPECT_EQ(part, nullptr);
                EXPECT_EQ(ref.get(*t), Held(dummy, ref.kind));
            } else {
                ASSERT_NE(part, nullptr);
                ASSERT_NE(Held(part, ref.kind), nullptr);
                EXPECT_EQ(ref.get(*t), Held(part, ref.kind));
            }
        }
        // Lamp lenses are real meshes, and every lamp state has its material.
        const auto& lamp = On<VehicleLamp>(*t);
        for (engine::MeshRenderer* lens : {lamp.LampuDepan, lamp.LampuBelakang, lamp.LampuRetingKanan, lamp.LampuRetingKiri}) {
            ASSERT_NE(lens->mesh, nullptr);
            EXPECT_GT(lens->mesh->indices.size(), 0u);
        }
        EXPECT_EQ(PathOf(lamp.LampuMati), "Materials/Lamps/Off");
        for (const auto& [m, path] : {std::pair{lamp.LampuKuning, "Materials/Lamps/Amber"}, std::pair{lamp.LampuMerah, "Materials/Lamps/Red"},
                                      std::pair{lamp.LampuPutih, "Materials/Lamps/White"}}) {
            EXPECT_EQ(PathOf(m), path);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->shader()->name(), "Unlit");
        }
        ASSERT_NE(lamp.LampuStroboOn, nullptr);
        ASSERT_NE(lamp.LampuStroboOff, nullptr);
        EXPECT_NE(lamp.LampuStroboOn->shader(), lamp.LampuStroboOff->shader());
        EXPECT_EQ(lamp.LampuNyalaDepan->GetComponent<engine::Light>()->type, engine::LightType::Spot);
        EXPECT_EQ(lamp.LampuNyalaBelakang->GetComponent<engine::Light>()->type, engine::LightType::Point);

        // Doors: the city bus's double-door leaves are set by hand, the others have none.
        const auto& doors = On<VehicleDoors>(*t);
        if (c.doubleDoor) {
            EXPECT_EQ(doors.PintuDouble1, &FindIn(*t, "Pintu_Double1")->transform());
            EXPECT_EQ(doors.PintuDouble2, &FindIn(*t, "Pintu_Double2")->transform());
        } else {
            EXPECT_EQ(doors.PintuDouble1, nullptr);
            EXPECT_EQ(doors.PintuDouble2, nullptr);
        }

        // Wiper blades sweep by an animation that is switched off until the wiper button.
        const auto& wiper = On<VehicleWiper>(*t);
        for (GameObject* blade : {wiper.WiperKiri, wiper.WiperKanan}) {
            auto* anim = blade->GetComponent<engine::AnimationController>();
            ASSERT_NE(anim, nullptr);
            EXPECT_FALSE(anim->enabled());
            ASSERT_EQ(anim->states.size(), 1u);
            EXPECT_TRUE(anim->states[0].loop);
            EXPECT_EQ(anim->defaultState, anim->states[0].name);
        }
        auto* swish = wiper.SuaraWiper->GetComponent<engine::SoundSource>();
        ASSERT_NE(swish, nullptr);
        EXPECT_EQ(PathOf(swish->clip), "Sounds/Wiper");
        EXPECT_TRUE(swish->loop);

        const auto& view = On<VehicleView>(*t);
        EXPECT_EQ(view.carID, static_cast<int>(index));
        // The chase camera stands back further than the vehicle is long.
        const auto* box = t->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_GT(view.viewDistance, box->size().z);
        EXPECT_GT(view.viewHeight, box->size().y);
        const auto& featured = On<VehicleFeatured>(*t);
        EXPECT_TRUE(featured.carInput && featured.vehicleController && featured.vehicleAudio && featured.vehicleView &&
                    featured.vehicleLamp && featured.vehicleWiper && featured.vehicleDoor);

        // Sounds.
        const auto& sound = On<VehicleSound>(*t);
        ASSERT_NE(sound.engineLoop, nullptr);
        EXPECT_EQ(PathOf(sound.engineLoop->clip), "Sounds/EngineExterior");
        EXPECT_TRUE(sound.engineLoop->loop);
        // The loop the vehicle audio plays is the one that swaps to the cab recording.
        const auto* cab = sound.engineLoop->gameObject().GetComponent<EngineSound>();
        ASSERT_NE(cab, nullptr);
        EXPECT_EQ(PathOf(cab->audioClipInt), "Sounds/EngineInterior");
        EXPECT_EQ(PathOf(cab->audioClipExt), "Sounds/EngineExterior");
        ASSERT_NE(sound.audioBrake, nullptr);
        EXPECT_EQ(PathOf(sound.audioBrake->clip), "Sounds/BrakeLoop");
        EXPECT_TRUE(sound.audioBrake->loop);
        EXPECT_FALSE(sound.audioBrake->playOnEnable);
        EXPECT_EQ(PathOf(sound.hornClip), "Sounds/Horn");
        EXPECT_EQ(PathOf(sound.brakeClip), "Sounds/BrakeRelease");
        EXPECT_EQ(PathOf(sound.specialClip), "Sounds/SpecialHorn");

        // The dynamics carry the vehicle's own tuning table whole, and the body and the
        // wheel colliders are sized from it.
        const auto& controller = On<engine::VehicleController>(*t);
        const engine::VehicleSettings& tuning = world::VehicleTuning(static_cast<int>(index));
        const engine::RefWriter noRefs = [](const engine::Object*) { return engine::Json(); };
        engine::Json saved, expected;
        engine::ValueCodec<engine::VehicleSettings>::Save(controller.settings, saved, noRefs);
        engine::ValueCodec<engine::VehicleSettings>::Save(tuning, expected, noRefs);
        EXPECT_EQ(saved, expected);
        EXPECT_EQ(t->GetComponent<engine::RigidBody>()->mass(), tuning.chassis.mass);
        EXPECT_FLOAT_EQ(sound.idlePitch, tuning.engine.idleRpm / 750.0f);

        // Wheel list: every entry holds its named collider and visual; front wheels steer,
        // the first rear axle drives, every wheel brakes, the rear axles hold the handbrake.
        ASSERT_EQ(controller.wheels.size(), static_cast<std::size_t>(c.wheels));
        for (int i = 0; i < c.wheels; ++i) {
            SCOPED_TRACE(kWheelNames[i]);
            const engine::VehicleWheel& w = controller.wheels[static_cast<std::size_t>(i)];
            EXPECT_EQ(w.collider, FindIn(*t, std::string(kWheelNames[i]) + "_Colliders")->GetComponent<engine::WheelCollider>());
            EXPECT_EQ(w.visual, &FindIn(*t, kWheelNames[i])->transform());
            ASSERT_NE(w.collider, nullptr);
            EXPECT_NEAR(w.collider->radius(), tuning.wheels.radius, 0.01f);
            EXPECT_FLOAT_EQ(w.collider->suspensionDistance(), tuning.wheels.suspensionDistance);
            EXPECT_EQ(w.steer, i < 2);
            EXPECT_EQ(w.drive, i == 2 || i == 3);
            EXPECT_TRUE(w.brake);
            EXPECT_EQ(w.handbrake, i >= 2);
            // Five rim sets under each wheel, the stock one showing.
            for (int rim = 0; rim < 5; ++rim) {
                GameObject* set = FindIn(w.visual->gameObject(), "Ring_" + std::to_string(rim));
                ASSERT_NE(set, nullptr);
                EXPECT_EQ(set->activeSelf(), rim == 0);
            }
        }

        // Body-kit rows: item 0 the stock part showing, the others hidden.
        for (const char* category : {"FrontBumper", "RearBumper", "SideSkirt", "Spoiler"}) {
            for (int item = 0; item < 3; ++item) {
                GameObject* o = FindIn(*t, std::string(category) + "_" + std::to_string(item));
                ASSERT_NE(o, nullptr) << category << " " << item;
                EXPECT_EQ(o->activeSelf(), item == 0) << category << " " << item;
            }
        }

        // The body material is the vehicle's own and wears its factory picture.
        GameObject* bodywork = FindIn(*t, "Bodywork");
        ASSERT_NE(bodywork, nullptr);
        engine::Material* paint = bodywork->GetComponent<engine::MeshRenderer>()->sharedMaterial();
        EXPECT_EQ(PathOf(paint), std::string("Materials/Vehicles/") + c.name + "-Body");
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(PathOf(paint->mainTexture()), std::string("Textures/Vehicles/") + c.name + "-Factory");
        bodyMaterials.insert(PathOf(paint));
        factoryPictures.insert(PathOf(paint->mainTexture()));
    }
    EXPECT_EQ(bodyMaterials.size(), std::size(kCases));
    EXPECT_EQ(factoryPictures.size(), std::size(kCases));
}

namespace {

// The inputs are static members of GameInput, so they outlive a vehicle and a world. All three
// pedals are set on each call and the steering is centred, so nothing lingers from the phase
// before.
void SetPedals(float accel, float brake, float handbrake) {
    GameInput::accelAmount = accel;
    GameInput::brakeAmount = brake;
    GameInput::handbrakeAmount = handbrake;
    GameInput::steerAmount = 0;
}

}  // namespace

// From the driver's seat the turning cab wheel is what shows the steering: its hub and the
// top of its rim lie inside the seat camera's view (85 degrees high, a 16:9 screen), and the
// road ahead stays in view above it.
TEST(Vehicles, FromEachSeatTheCabWheelIsInView) {
    test::World world;
    WriteAll(world);
    const float tanHalfHigh = std::tan(0.5f * CameraAttachTo::kFieldOfView * engine::kDegToRad);
    const float tanHalfWide = tanHalfHigh * 16.0f / 9.0f;
    for (std::size_t index = 0; index < std::size(kCases); ++index) {
        SCOPED_TRACE(kCases[index].name);
        GameObject* t = engine::Resources::LoadTemplate(world::kVehicles[index]);
        ASSERT_NE(t, nullptr);
        GameObject* seat = FindIn(*t, "CameraSopir");
        GameObject* wheel = FindIn(*t, "Setir");
        ASSERT_NE(seat, nullptr);
        ASSERT_NE(wheel, nullptr);
        auto* renderer = wheel->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        const engine::Transform& eye = seat->transform();
        const engine::Transform& setir = wheel->transform();
        const Vec3 rimTop = setir.TransformPoint({0, renderer->mesh->bounds().max().y, 0});
        for (const auto& [what, point] : {std::pair{"hub", setir.position()}, std::pair{"rim top", rimTop}}) {
            SCOPED_TRACE(what);
            const Vec3 p = eye.InverseTransformPoint(point);   // x right, y up, z ahead
            ASSERT_GT(p.z, 0.1f) << "behind the eye";
            EXPECT_LT(std::fabs(p.y / p.z), tanHalfHigh) << "at " << std::atan(p.y / p.z) * engine::kRadToDeg << " degrees";
            EXPECT_LT(std::fabs(p.x / p.z), tanHalfWide);
        }
        // The horizon stays in the upper half of the view: the seat looks down, never up, and
        // by less than half the view.
        const float pitch = std::asin(-eye.forward().y) * engine::kRadToDeg;
        EXPECT_GE(pitch, -0.01f);
        EXPECT_LT(pitch, 0.5f * CameraAttachTo::kFieldOfView - 10.0f);
    }
}

TEST(Vehicles, EachDrivesOffStraightStaysOnItsWheelsAndStopsOnBrakeAndOnHandbrake) {
    test::World world;
    WriteAll(world);
    // Flat ground, its top at y = 0.
    world.Object("Ground", {0, -0.5f, 0}).AddComponent<engine::BoxCollider>().setSize({800, 1, 800});
    for (std::size_t index = 0; index < std::size(kCases); ++index) {
        SCOPED_TRACE(kCases[index].name);
        GameObject* t = engine::Resources::LoadTemplate(world::kVehicles[index]);
        ASSERT_NE(t, nullptr);
        // Starts 5 cm above its resting height, so the wheels do not begin inside the ground; the
        // pedal-free 1.5 seconds that follow let it drop and settle.
        GameObject& car = engine::Instantiate(*t, {0, 0.05f, 0}, engine::Quat(1, 0, 0, 0));
        auto* controller = car.GetComponent<engine::VehicleController>();
        ASSERT_NE(controller, nullptr);
        // The controller's speed is signed. Without the absolute value a vehicle rolling backwards
        // at 2 m/s would count as below 0.1 and pass as stopped.
        const auto speed = [&] { return std::abs(controller->speed()); };

        SetPedals(0, 0, 0);
        world.RunSeconds(1.5);
        // The wheels were fitted to rest on the ground with the body at the origin.
        const float restY = car.transform().position().y;
        EXPECT_NEAR(restY, 0, 0.12f);

        SetPedals(1, 0, 0);
        world.RunSeconds(8);
        const Vec3 p = car.transform().position();
        EXPECT_GT(p.z, 10) << "drove only " << p.z << " m";
        EXPECT_LT(std::abs(p.x), 0.5f);
        EXPECT_NEAR(p.y, restY, 0.1f) << "sank or lifted";
        // The y part of the up direction is the cosine of the tilt, so 0.98 allows about 11
        // degrees of pitch or roll together.
        EXPECT_GT(car.transform().up().y, 0.98f);
        // Uses the signed speed on purpose: the vehicle must still be going forwards, not just
        // moving.
        EXPECT_GT(controller->speed(), 3);

        SetPedals(0, 1, 0);
        EXPECT_TRUE(world.RunUntil([&] { return speed() < 0.1f; }, 8)) << "still at " << speed() << " m/s";

        // Gets it moving again from where the brake left it. Without the check on the speed below,
        // a vehicle that never moved off again would pass the handbrake part.
        SetPedals(1, 0, 0);
        world.RunSeconds(5);
        EXPECT_GT(speed(), 3);
        SetPedals(0, 0, 1);
        // The handbrake gets 15 seconds where the foot brake gets 8: by the wheel list it works on
        // the rear axles only, while the foot brake works on all wheels.
        EXPECT_TRUE(world.RunUntil([&] { return speed() < 0.1f; }, 15)) << "still at " << speed() << " m/s";
        // Held on the handbrake it stays put.
        const float heldZ = car.transform().position().z;
        world.RunSeconds(2);
        EXPECT_NEAR(car.transform().position().z, heldZ, 0.05f);
        EXPECT_GT(car.transform().up().y, 0.98f);
        // The next vehicle is placed at the same origin, so this one must be gone at once, or the
        // two could meet on the track.
        engine::DestroyNow(&car);
    }
    // Releases the static pedals so that later tests do not start with the handbrake pulled.
    SetPedals(0, 0, 0);
}

TEST(Vehicles, EachRendersWithEveryMaterialInPlace) {
    test::World world;
    constexpr int kWidth = 640, kHeight = 400;
    test::OffscreenGl gl(kWidth, kHeight);
    // On a machine that cannot give a context the test is reported as skipped, with the reason,
    // and does not fail.
    if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
    WriteAll(world);

    // Grey ground (with a collider under it, so the vehicles rest on their wheels) and a
    // low afternoon sun from the front right.
    world.Object("GroundBox", {0, -0.5f, 0}).AddComponent<engine::BoxCollider>().setSize({400, 1, 400});
    const test::PictureStage stage(world, 200, engine::Color::Bytes(120, 124, 118), {45, -140, 0}, 1.1f);

    const engine::Color clear{0.55f, 0.7f, 0.85f, 1};
    for (std::size_t index = 0; index < std::size(kCases); ++index) {
        const VehicleCase& c = kCases[index];
        SCOPED_TRACE(c.name);
        GameObject* t = engine::Resources::LoadTemplate(world::kVehicles[index]);
        ASSERT_NE(t, nullptr);
        GameObject& car = engine::Instantiate(*t);
        const Vec3 size = car.GetComponent<engine::BoxCollider>()->size();
        // Aims a little below the middle of the body: a vehicle 3 m high is looked at 1.35 m above
        // the ground.
        const Vec3 centre{0, size.y * 0.45f, 0};
        struct Shot {
            const char* name;
            Vec3 direction;
        };
        // The directions point from the vehicle to the camera and are normalised below, so only
        // their proportions count. Vehicles face +z, which makes the positive z the front view and
        // the negative one the rear view.
        for (const Shot& shot : {Shot{"front", {1, 0.42f, 1.15f}}, Shot{"rear", {-1.1f, 0.4f, -1}}}) {
            GameObject& eye = world.Object("Camera");
            // Steps back in proportion to the length, with a minimum for short bodies: 12 m gives
            // 16.4 m, while anything up to 4.5 m gives 7.4 m.
            const float distance = std::max(size.z, 4.5f) * 1.2f + 2;
            eye.transform().setPosition(centre + glm::normalize(shot.direction) * distance);
            eye.transform().LookAt(centre);
            auto& cam = eye.AddComponent<engine::Camera>();
            cam.clearMode = engine::CameraClear::Color;
            cam.backgroundColor = clear;
            cam.fieldOfView = 40;
            // The camera was only just created, so a frame has to run before there is a picture
            // from it to capture.
            world.RunFrames(1);
            const auto frame = gl.renderer->CaptureFrame();
            const auto file = std::filesystem::path(LINTAS_BINARY_DIR) / "screenshots" /
                              (std::string("vehicle-") + c.name + "-" + shot.name + ".png");
            std::string error;
            EXPECT_TRUE(gl.renderer->Screenshot(file, &error)) << error;
            int magenta = 0;
            for (int y = 0; y < frame->height(); ++y) {
                for (int x = 0; x < frame->width(); ++x) {
                    const engine::Color p = frame->GetPixel(x, y);
                    // Looks for strong red and blue with almost no green. The sky colour (0.55,
                    // 0.7, 0.85) and the grey ground, at about 0.47 in each channel, are both far
                    // from it, so a single counted pixel is enough to fail.
                    if (p.r > 0.9f && p.g < 0.1f && p.b > 0.9f) ++magenta;
                }
            }
            EXPECT_EQ(magenta, 0) << shot.name << ": a part drew with the missing-material colour";
            // Each shot makes its own camera, so the old one goes first and the next frame is
            // drawn from one viewpoint.
            engine::DestroyNow(&eye);
        }
        engine::DestroyNow(&car);
    }
}

// Where the passengers sit and the cargo rides: a seat table on a part tagged "Waypoint",
// each seat's path from outside the kerb-side (left) door to a seat inside the body that
// makes the figure sit; the right door's approach for keep-right traffic; the cargo place
// with its placeholder load on the vehicles that carry cargo.
TEST(Vehicles, EachSeatsItsPassengersInsideAndTheCargoVehiclesHoldALoad) {
    test::World world;
    WriteAll(world);
    const struct {
        const char* name;
        int seats;
        bool cargo;
    } kSeating[] = {{"Minibus", 10, false}, {"CityBus", 10, false}, {"Coach", 10, true}, {"LightTruck", 2, true}};
    for (const auto& c : kSeating) {
        SCOPED_TRACE(c.name);
        GameObject* t = engine::Resources::LoadTemplate(std::string("Vehicles/") + c.name);
        ASSERT_NE(t, nullptr);
        GameObject& v = engine::Instantiate(*t, {}, engine::Quat(1, 0, 0, 0));
        const engine::Bounds body = v.GetComponent<engine::BoxCollider>()->bounds();
        const auto inside = [&](Vec3 p) {
            return p.x > body.min().x && p.x < body.max().x && p.z > body.min().z && p.z < body.max().z;
        };
        WaypointManager* seats = nullptr;
        for (auto* m : v.GetComponentsInChildren<WaypointManager>(true)) seats = m;
        ASSERT_NE(seats, nullptr);
        EXPECT_TRUE(seats->gameObject().CompareTag("Waypoint"));
        EXPECT_EQ(seats->FreeSeats(), c.seats);
        ASSERT_EQ(seats->pintuKanan.size(), 2u);
        EXPECT_GT(seats->pintuKanan[0].point->position().x, body.max().x) << "the right door's approach starts outside";
        for (int seat = 1; seat <= c.seats; ++seat) {
            SCOPED_TRACE("seat " + std::to_string(seat));
            const auto& path = *seats->Path(seat);
            ASSERT_GE(path.size(), 3u);
            EXPECT_LT(path.front().point->position().x, body.min().x) << "the walk starts outside the left door";
            EXPECT_TRUE(inside(path.back().point->position()));
            EXPECT_EQ(path.back().onArrive, "Sit");
            for (std::size_t k = static_cast<std::size_t>(seats->pintuLangkah); k < path.size(); ++k) EXPECT_TRUE(inside(path[k].point->position()));
        }
        const auto* passengers = v.GetComponent<PenumpangManager>();
        ASSERT_NE(passengers->pickupPoint, nullptr);
        EXPECT_TRUE(passengers->pickupPoint->transform().IsChildOf(v.transform()));
        const auto* cargo = v.GetComponent<PickupManager>();
        if (!c.cargo) {
            EXPECT_EQ(cargo->pickupPoint, nullptr);
            continue;
        }
        ASSERT_NE(cargo->pickupPoint, nullptr);
        EXPECT_EQ(cargo->pickupPoint->transform().childCount(), 1) << "the placeholder load";
        EXPECT_TRUE(inside(cargo->pickupPoint->transform().position()));
    }
}

