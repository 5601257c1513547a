// The rig of a drivable vehicle: Generate finds every part by the models' names (falling
// back to "Dummy" where a model may lack one), places the beams and the wiper on the body
// collider, fills the vehicle controller's wheel list; at run time a vehicle made from the
// template starts with its lights, wiper sound and mirrors hidden, and the cab steering
// wheel follows the front wheels.
#include "engine/vehicles/VehicleFixture.h"

#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"
#include "support/World.h"
#include "vehicle/VehicleDoors.h"
#include "vehicle/VehicleLamp.h"
#include "vehicle/VehicleView.h"
#include "vehicle/VehicleWheelList.h"
#include "vehicle/VehicleWiper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

// Which pointer a reference stores for its part: the MeshRenderer, the Transform or the GameObject
// itself. Held turns a part and a Kind into that pointer, so the tests compute expected values and
// hand-set values in the same way.
enum class Kind { Renderer, Transform, Object };

// The order matters: entry i names the mesh that belongs in the controller's wheels[i], and Model
// pairs it with wheelAt[i]. A list of four wheels uses just the first four names. The matching
// collider object has the same name with "_Colliders" appended.
const char* const kWheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2"};

// Bare pointers into the fixture's world, owning nothing, so a Rig must not be used after that
// world is gone.
struct Rig {
    GameObject* root = nullptr;
    GameObject* dummy = nullptr;
    VehicleLamp* lamp = nullptr;
    VehicleDoors* doors = nullptr;
    VehicleWiper* wiper = nullptr;
    VehicleView* view = nullptr;
    VehicleWheelList* wheelList = nullptr;
    engine::VehicleController* controller = nullptr;
    // Holds the named parts that were really created. A part left out of the model has no entry,
    // so looking it up with at() throws instead of yielding null.
    std::map<std::string, GameObject*> parts;
};

// One reference Generate fills: the part it comes from, what of the part it holds, and
// whether a model without the part gets "Dummy" instead.
struct Reference {
    const char* part;
    Kind kind;
    bool dummyStandsIn;
    // Reads and writes go through the engine::Object base so that one table can cover fields of
    // different pointer types on four different components.
    std::function<engine::Object*(const Rig&)> get;
    std::function<void(Rig&, engine::Object*)> set;
};

// Builds one Reference with a getter and a setter for the same field. The getter upcasts to
// engine::Object; the setter needs dynamic_cast to get back to the field's own pointer type, and
// an object of another type would be stored as null rather than as a mistyped pointer.
#define RIG_REF(part, kind, dummy, component, field)                                                 \
    Reference {                                                                                      \
        part, kind, dummy, [](const Rig& r) -> engine::Object* { return r.component->field; },      \
            [](Rig& r, engine::Object* o) {                                                          \
                r.component->field = dynamic_cast<std::remove_reference_t<decltype(r.component->field)>>(o); \
            }                                                                                        \
    }

// The table is a function-local static because test registration already asks for its size and
// part names before a test body runs, so it must be built on first use. Returning the same vector
// each time also keeps element addresses stable, which MissingPartTest relies on to recognise the
// missing entry.
const std::vector<Reference>& References() {
    static const std::vector<Reference> refs = {
        RIG_REF("Lampu_Depan", Kind::Renderer, false, lamp, LampuDepan),
        RIG_REF("Lampu_Belakang", Kind::Renderer, false, lamp, LampuBelakang),
        RIG_REF("Lampu_Reting_Kanan", Kind::Renderer, false, lamp, LampuRetingKanan),
        RIG_REF("Lampu_Reting_Kiri", Kind::Renderer, false, lamp, LampuRetingKiri),
        RIG_REF("LampuBelakangG", Kind::Renderer, true, lamp, LampuBelakangG),
        RIG_REF("LampuRetingKananG", Kind::Renderer, true, lamp, LampuRetingKananG),
        RIG_REF("LampuRetingKiriG", Kind::Renderer, true, lamp, LampuRetingKiriG),
        RIG_REF("StroboLamp", Kind::Renderer, true, lamp, StroboLamp),
        RIG_REF("StroboList", Kind::Renderer, true, lamp, StroboList),
        RIG_REF("LampuDepan", Kind::Object, false, lamp, LampuNyalaDepan),
        RIG_REF("LampuBelakang", Kind::Object, false, lamp, LampuNyalaBelakang),
        RIG_REF("LampuJauh", Kind::Object, false, lamp, LampuJauh),
        RIG_REF("Reting", Kind::Object, false, lamp, Reting),
        RIG_REF("Pintu_Kiri", Kind::Transform, true, doors, PintuKiri),
        RIG_REF("Pintu_Kanan", Kind::Transform, true, doors, PintuKanan),
        RIG_REF("Pintu_Mesin", Kind::Transform, true, doors, PintuAtas),
        RIG_REF("Pintu_Bagasi", Kind::Transform, true, doors, PintuBawah),
        RIG_REF("Wiper", Kind::Object, false, wiper, Wiper),
        RIG_REF("wiper-kiri", Kind::Object, false, wiper, WiperKiri),
        RIG_REF("wiper-kanan", Kind::Object, false, wiper, WiperKanan),
        RIG_REF("wiper_Suara", Kind::Object, false, wiper, SuaraWiper),
        RIG_REF("Setir", Kind::Transform, false, view, steeringWheel),
        RIG_REF("SpionSet", Kind::Object, false, view, Spion),
        RIG_REF("CameraSopir", Kind::Transform, false, view, driverView),
    };
    return refs;
}
#undef RIG_REF

// Gives null for a null part instead of dereferencing it. Comparing two results of this function
// can therefore succeed with null on both sides, so a test that needs a real part has to check for
// that itself.
engine::Object* Held(GameObject* part, Kind kind) {
    if (!part) return nullptr;
    switch (kind) {
    case Kind::Renderer: return part->GetComponent<engine::MeshRenderer>();
    case Kind::Transform: return &part->transform();
    case Kind::Object: return part;
    }
    // Reached only if kind holds a value outside the enumerators; all three named kinds return
    // from the switch.
    return nullptr;
}

// Body collider of the test bus, in the root's frame (the root stands at the origin, as a
// template does while it is assembled): 10 m long, centred 0.5 m ahead of the origin, so
// its front face is at z = 5.5 and its rear face at z = −4.5.
constexpr float kBoxFront = 5.5f;
constexpr float kBoxRear = -4.5f;

// Shared by the authoring tests and the run-time tests: Model assembles a template with its
// components but does not call Generate, so a test can first size the wheel list, set references
// by hand or leave parts out.
class RigTest : public ::testing::Test {
protected:
    // A six-wheeled bus with every named part, except those in `missing`. The parts sit
    // below a "Body" object that is itself moved and turned, so local and world places differ.
    Rig Model(const std::set<std::string>& missing = {}, bool withDummy = true) {
        Rig rig;
        rig.root = &world.Object("Bus");
        auto& box = rig.root->AddComponent<engine::BoxCollider>();
        // Size and centre fix the faces the placement test expects: 0.5 + 10 / 2 = 5.5 in front
        // and 0.5 - 10 / 2 = -4.5 behind. Changing either value means changing kBoxFront and
        // kBoxRear as well.
        box.setSize({2.5f, 3.0f, 10.0f});
        box.setCenter({0, 1.8f, 0.5f});
        rig.root->AddComponent<engine::RigidBody>().setMass(9000);
        GameObject& body = world.Object("Body", {0.2f, 0.3f, -0.4f}, &rig.root->transform());
        body.transform().setLocalEulerAngles({0, 15, 0});

        // Creates a part and records it under its name. A name in `missing` gives null and no
        // record, so callers must test the result before adding components. Without an explicit
        // parent the part goes below the turned Body, and `at` is then a local position in that
        // frame.
        auto part = [&](const std::string& name, Vec3 at, engine::Transform* parent = nullptr) -> GameObject* {
            if (missing.count(name)) return nullptr;
            GameObject& o = world.Object(name, at, parent ? parent : &body.transform());
            rig.parts[name] = &o;
            return &o;
        };
        auto meshPart = [&](const std::string& name, Vec3 at) {
            if (GameObject* o = part(name, at)) o->AddComponent<engine::MeshRenderer>().mesh = box_.get();
        };
        for (const char* name : {"Lampu_Depan", "Lampu_Belakang", "Lampu_Reting_Kanan", "Lampu_Reting_Kiri",
                                 "LampuBelakangG", "LampuRetingKananG", "LampuRetingKiriG", "StroboLamp", "StroboList"})
            meshPart(name, {0.5f, 1.0f, 2.0f});
        for (const char* name : {"LampuDepan", "LampuBelakang", "LampuJauh", "Reting"}) {
            if (GameObject* o = part(name, {-0.3f, 0.4f, 1.0f})) o->AddComponent<engine::Light>();
        }
        for (const char* name : {"Pintu_Kiri", "Pintu_Kanan", "Pintu_Mesin", "Pintu_Bagasi", "Setir", "SpionSet",
                                 "CameraSopir"})
            part(name, {1.0f, 1.5f, 3.0f});
        // When the wiper assembly itself is left out, bladeParent is null and the two blades land
        // directly below Body. They still exist, so a model without "Wiper" is missing that one
        // part and not three.
        GameObject* wiperAssembly = part("Wiper", {0, 2.0f, 4.0f});
        engine::Transform* bladeParent = wiperAssembly ? &wiperAssembly->transform() : nullptr;
        part("wiper-kiri", {-0.5f, 0, 0}, bladeParent);
        part("wiper-kanan", {0.5f, 0, 0}, bladeParent);
        if (GameObject* o = part("wiper_Suara", {0, 2.0f, 4.0f})) o->AddComponent<engine::SoundSource>();

        // Same order as kWheelNames: front pair at z = 3.5, then the two rear axles at -2.0 and
        // -3.4, with the left wheel (negative x) first in each pair.
        const Vec3 wheelAt[6] = {{-1.0f, 0.6f, 3.5f},  {1.0f, 0.6f, 3.5f},   {-1.0f, 0.6f, -2.0f},
                                 {1.0f, 0.6f, -2.0f}, {-1.0f, 0.6f, -3.4f}, {1.0f, 0.6f, -3.4f}};
        for (int i = 0; i < 6; ++i) {
            const std::string name = kWheelNames[i];
            meshPart(name, wheelAt[i]);
            // The colliders hang below the root while the meshes hang below Body, so the same
            // numbers are read in two frames. The heights agree, 0.6 + 0.3 = 0.9 both ways, but x
            // and z differ because Body is shifted and turned by 15 degrees.
            if (GameObject* c = part(name + "_Colliders", wheelAt[i] + Vec3(0, 0.3f, 0), &rig.root->transform()))
                c->AddComponent<engine::WheelCollider>();
        }
        if (withDummy) {
            rig.dummy = &world.Object("Dummy", {}, &rig.root->transform());
            rig.dummy->AddComponent<engine::MeshRenderer>();
        }

        rig.lamp = &rig.root->AddComponent<VehicleLamp>();
        rig.doors = &rig.root->AddComponent<VehicleDoors>();
        rig.wiper = &rig.root->AddComponent<VehicleWiper>();
        rig.controller = &rig.root->AddComponent<engine::VehicleController>();
        rig.view = &rig.root->AddComponent<VehicleView>();
        rig.wheelList = &rig.root->AddComponent<VehicleWheelList>();
        return rig;
    }

    // Wheel meshes (and lamp glass) 0.9 m cubes: a fitted wheel collider has radius 0.45 m.
    std::unique_ptr<engine::Mesh> box_ = engine::Mesh::Cube(0.9f);
    // Declared after box_ so that it is destroyed first: the renderers created in it hold plain
    // pointers to that mesh.
    test::World world;
};

TEST_F(RigTest, GenerateOnACompleteModelFillsEveryReferenceFromItsOwnPart) {
    Rig rig = Model();
    // The list must have its length before Generate runs, since the wheel list component fills
    // existing entries and does not add any.
    rig.controller->wheels.resize(6);
    // The template builder calls the authoring operations by name.
    rig.root->SendMessage("Generate");

    for (const Reference& ref : References()) {
        SCOPED_TRACE(ref.part);
        engine::Object* expected = Held(rig.parts.at(ref.part), ref.kind);
        // Without this check a part lacking the wanted component would give null, and an unfilled
        // reference would then compare equal to it.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(ref.get(rig), expected);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(kWheelNames[i]);
        const engine::VehicleWheel& w = rig.controller->wheels[i];
        EXPECT_EQ(w.visual, &rig.parts.at(kWheelNames[i])->transform());
        EXPECT_EQ(w.collider, rig.parts.at(std::string(kWheelNames[i]) + "_Colliders")->GetComponent<engine::WheelCollider>());
    }
}

TEST_F(RigTest, GeneratePlacesTheBeamsAndTheWiperOnTheBodyCollidersFaces) {
    Rig rig = Model();
    // Called directly on the two components that move parts, so the result does not depend on
    // doors, view or wheel list.
    rig.lamp->Generate();
    rig.wiper->Generate();

    // World positions, with z taken from the collider's faces: the low beam sits at 5.5 + 0.1 =
    // 5.6, the high beam at 5.7, the rear light at -4.5 - 0.1 = -4.6 and the wiper exactly on the
    // front face. None of these parts starts there.
    const struct {
        const char* part;
        Vec3 world;
    } cases[] = {
        {"LampuDepan", {0, 1.0f, kBoxFront + 0.1f}},
        {"LampuJauh", {0, 1.0f, kBoxFront + 0.2f}},
        {"LampuBelakang", {0, 0.8f, kBoxRear - 0.1f}},
        {"Wiper", {0, 1.0f, kBoxFront}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        // Read in world space on purpose. The parts sit below the shifted and turned Body, so a
        // target written as a local position would end up elsewhere and fail here.
        const Vec3 p = rig.parts.at(c.part)->transform().position();
        EXPECT_NEAR(p.x, c.world.x, 1e-4f);
        EXPECT_NEAR(p.y, c.world.y, 1e-4f);
        EXPECT_NEAR(p.z, c.world.z, 1e-4f);
    }
    // The turn-signal light is only referenced, never moved.
    const Vec3 reting = rig.parts.at("Reting")->transform().localPosition();
    EXPECT_NEAR(glm::distance(reting, Vec3(-0.3f, 0.4f, 1.0f)), 0, 1e-5f);
}

// A model without one part: optional meshes and doors get "Dummy", everything else keeps
// what the template had before (here a stand-in object set by hand).
class MissingPartTest : public RigTest, public ::testing::WithParamInterface<std::size_t> {};

// Runs once per table entry with that single part left out, and then checks the whole table, so a
// missing part must not disturb the references to the others.
TEST_P(MissingPartTest, FallsBackToDummyOrKeepsTheReference) {
    const Reference& missing = References()[GetParam()];
    SCOPED_TRACE(missing.part);
    Rig rig = Model({missing.part});
    // Four entries here, where the complete-model test uses six, so the full Generate message also
    // runs with the shorter accepted length.
    rig.controller->wheels.resize(4);

    GameObject& byHand = world.Object("SetByHand");
    byHand.AddComponent<engine::MeshRenderer>();
    missing.set(rig, Held(&byHand, missing.kind));
    rig.root->SendMessage("Generate");

    for (const Reference& ref : References()) {
        SCOPED_TRACE(std::string("checking ") + ref.part);
        // Compares addresses, not part names, to find the entry under test. For "Pintu_Kiri" the
        // expected value is then the dummy's transform; for "Setir", which has no fallback, it is
        // still the transform of SetByHand.
        if (&ref == &missing) {
            EXPECT_EQ(ref.get(rig), ref.dummyStandsIn ? Held(rig.dummy, ref.kind) : Held(&byHand, ref.kind));
        } else {
            EXPECT_EQ(ref.get(rig), Held(rig.parts.at(ref.part), ref.kind));
        }
    }
}

// The end of the range is exclusive, so the indices run from 0 to size - 1 and a new row in the
// table gets its own case without further changes.
INSTANTIATE_TEST_SUITE_P(EachPart, MissingPartTest, ::testing::Range<std::size_t>(0, References().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& p) {
                             // Test names may hold only letters, digits and underscores, so
                             // "wiper-kiri" becomes "wiper_kiri". Names must also stay unique
                             // after the replacement.
                             std::string name = References()[p.param].part;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

TEST_F(RigTest, WithoutADummyAMissingOptionalPartKeepsItsReferenceAndIsReported) {
    // Silences the expected warnings on the console; they are still recorded, as the counts below
    // show. The switch is static and would carry over into later tests, so it is turned back on
    // before the checks.
    engine::Log::SetEcho(false);
    Rig rig = Model({"Pintu_Mesin", "StroboLamp"}, /*withDummy=*/false);
    GameObject& byHand = world.Object("SetByHand");
    rig.doors->PintuAtas = &byHand.transform();
    rig.lamp->Generate();
    rig.doors->Generate();
    engine::Log::SetEcho(true);

    EXPECT_EQ(rig.doors->PintuAtas, &byHand.transform());
    EXPECT_EQ(rig.lamp->StroboLamp, nullptr);
    // A part that is present is still found although another door is missing: one failed lookup
    // must not end Generate early.
    EXPECT_EQ(rig.doors->PintuKiri, &rig.parts.at("Pintu_Kiri")->transform());
    EXPECT_EQ(vehicle_test::VehicleTest::WarningsWith("'Pintu_Mesin'"), 1);
    EXPECT_EQ(vehicle_test::VehicleTest::WarningsWith("'StroboLamp'"), 1);
}

// The wheel list: 4 or 6 entries are filled in the models' wheel order, any other length
// is left alone; the caliper and the flags set on the template stay either way.
struct WheelListCase {
    std::size_t entries;
    bool filled;
};

class WheelListTest : public RigTest, public ::testing::WithParamInterface<WheelListCase> {};

// The entries start out pointing at a spare wheel, so both outcomes are visible: a filled entry
// must have left the spare, and an ignored one must still refer to it.
TEST_P(WheelListTest, FillsFourOrSixEntriesAndLeavesOtherLengths) {
    const WheelListCase c = GetParam();
    Rig rig = Model();
    GameObject& spare = world.Object("Spare", {0, 0.6f, 0}, &rig.root->transform());
    auto& spareCollider = spare.AddComponent<engine::WheelCollider>();
    GameObject& caliper = world.Object("Caliper", {}, &rig.root->transform());
    // A reference to the vector itself, not to its elements, so the checks after Generate read the
    // controller's current list.
    std::vector<engine::VehicleWheel>& list = rig.controller->wheels;
    list.resize(c.entries);
    for (std::size_t i = 0; i < c.entries; ++i) {
        list[i].collider = &spareCollider;
        list[i].visual = &spare.transform();
        list[i].caliper = &caliper.transform();
        // The flags differ between the first two entries and the rest, so writing one fixed value
        // into all of them would be noticed in the longer lists.
        list[i].steer = i < 2;
        list[i].handbrake = i >= 2;
    }
    engine::Log::SetEcho(false);   // the spare wheel has no mesh to fit to, which is reported
    rig.wheelList->Generate();
    engine::Log::SetEcho(true);

    // Stops the test if the length changed, because the loop below indexes up to the original
    // count.
    ASSERT_EQ(list.size(), c.entries);
    for (std::size_t i = 0; i < c.entries; ++i) {
        SCOPED_TRACE(i);
        const engine::VehicleWheel& w = list[i];
        if (c.filled) {
            const std::string name = kWheelNames[i];
            EXPECT_EQ(w.visual, &rig.parts.at(name)->transform());
            ASSERT_EQ(w.collider, rig.parts.at(name + "_Colliders")->GetComponent<engine::WheelCollider>());
            // Fitted to its 0.9 m wheel mesh.
            EXPECT_NEAR(w.collider->radius(), 0.45f, 1e-4f);
        } else {
            EXPECT_EQ(w.visual, &spare.transform());
            EXPECT_EQ(w.collider, &spareCollider);
        }
        EXPECT_EQ(w.caliper, &caliper.transform());
        EXPECT_EQ(w.steer, i < 2);
        EXPECT_EQ(w.handbrake, i >= 2);
    }
}

// Five lies between the two accepted lengths, so a test for "at least four" would wrongly fill it.
// With zero entries the loops do nothing, and what remains is that Generate accepts an empty list
// and leaves it empty.
INSTANTIATE_TEST_SUITE_P(Lengths, WheelListTest,
                         ::testing::Values(WheelListCase{4, true}, WheelListCase{6, true}, WheelListCase{5, false},
                                           WheelListCase{2, false}, WheelListCase{0, false}),
                         [](const ::testing::TestParamInfo<WheelListCase>& p) {
                             return std::to_string(p.param.entries) + "Entries";
                         });

TEST_F(RigTest, AVehicleMadeFromTheTemplateStartsWithLightsWiperSoundAndMirrorsHidden) {
    Rig rig = Model();
    rig.root->SendMessage("Generate");
    // Authoring hides nothing.
    for (const char* name : {"LampuDepan", "LampuBelakang", "LampuJauh", "Reting", "wiper_Suara", "SpionSet"})
        ASSERT_TRUE(rig.parts.at(name)->activeSelf()) << name;

    // No frame is run between this call and the checks, so the hiding has to be complete when
    // Instantiate returns; hiding on the first update would be too late.
    GameObject& bus = engine::Instantiate(*rig.root, Vec3(30, 0, 0), engine::Quat(1, 0, 0, 0));
    auto* lamp = bus.GetComponent<VehicleLamp>();
    auto* wiper = bus.GetComponent<VehicleWiper>();
    auto* view = bus.GetComponent<VehicleView>();
    ASSERT_TRUE(lamp && wiper && view);
    // Must hold before the table below means anything: if the copy still pointed at the template's
    // parts, the active states read there would be the template's.
    ASSERT_NE(lamp->LampuNyalaDepan, rig.lamp->LampuNyalaDepan) << "the copy refers to its own parts";

    // The rows expected to be active guard against hiding too much. The headlamp glass stays
    // visible while its beam is off, and the wiper assembly and a blade stay while the sound
    // object is hidden.
    const struct {
        const char* what;
        GameObject* object;
        bool active;
    } expected[] = {
        {"low beam", lamp->LampuNyalaDepan, false},
        {"rear glow", lamp->LampuNyalaBelakang, false},
        {"high beam", lamp->LampuJauh, false},
        {"turn signal", lamp->Reting, false},
        {"wiper sound", wiper->SuaraWiper, false},
        {"mirror set", view->Spion, false},
        {"headlamp glass", &lamp->LampuDepan->gameObject(), true},
        {"wiper assembly", wiper->Wiper, true},
        {"left blade", wiper->WiperKiri, true},
        {"cab steering wheel", &view->steeringWheel->gameObject(), true},
    };
    for (const auto& e : expected) {
        ASSERT_NE(e.object, nullptr) << e.what;
        EXPECT_EQ(e.object->activeSelf(), e.active) << e.what;
    }
    // The template's own parts are untouched.
    EXPECT_TRUE(rig.parts.at("LampuDepan")->activeSelf());
    EXPECT_TRUE(rig.parts.at("SpionSet")->activeSelf());
}

TEST_F(RigTest, AModelWithoutCabWheelOrMirrorsRunsWithoutThem) {
    // Neither part has a dummy fallback and nothing is set by hand, so both references stay null
    // although the model does contain "Dummy".
    Rig rig = Model({"Setir", "SpionSet"});
    rig.root->SendMessage("Generate");
    GameObject& bus = engine::Instantiate(*rig.root, Vec3(30, 0, 0), engine::Quat(1, 0, 0, 0));
    // Gives the copy's components a few updates with the null references in place, so a per-frame
    // access without a null check would show up here.
    world.RunFrames(3);
    auto* view = bus.GetComponent<VehicleView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->steeringWheel, nullptr);
    EXPECT_EQ(view->Spion, nullptr);
    // The path is resolved from the copy's own root, which proves that the driver's view was
    // remapped and does not still point into the template.
    EXPECT_EQ(view->driverView, bus.transform().Find("Body/CameraSopir"));
}

// The cab steering wheel on a car standing on flat ground: after the front wheels have
// settled at `steer` × the lock, the wheel shows −210° × steer about its z, keeping the
// column's tilt.
class CabWheelTest : public vehicle_test::VehicleTest, public ::testing::WithParamInterface<float> {};

TEST_P(CabWheelTest, TurnsHalfOf420DegreesEachWayWithTheSteerAngle) {
    const float steer = GetParam();
    Ground();
    vehicle_test::Vehicle car = Build(vehicle_test::kCar);
    GameObject& column = world.Object("Setir", {-0.4f, 1.0f, 0.6f}, &car.body->transform());
    // A tilt about x and y that is not zero, so rebuilding the rotation from the z angle alone
    // would lose it and fail the last two checks.
    column.transform().setLocalEulerAngles({25, 10, 0});
    auto& view = car.body->gameObject().AddComponent<VehicleView>();
    view.steeringWheel = &column.transform();
    Settle(car, 0.5f);

    car.controller->setSteer(steer);
    Run(nullptr, nullptr, 3.0f);
    // Stops here if the front wheels have not reached their target within the run, since the cab
    // wheel's angle could not be judged against `steer` then.
    ASSERT_NEAR(car.controller->steerAngle(), steer * car.controller->maxSteerAngle(), 1e-3f);

    const Vec3 e = column.transform().localEulerAngles();
    // DeltaAngle compares modulo a full turn, because Euler angles may come back in another range:
    // at steer 0.25 the target is -52.5 degrees, which may be read as 307.5, and at full steer
    // -210 is the same as 150.
    EXPECT_NEAR(engine::DeltaAngle(-210.0f * steer, e.z), 0, 0.05f);
    EXPECT_NEAR(engine::DeltaAngle(25, e.x), 0, 0.05f);
    EXPECT_NEAR(engine::DeltaAngle(10, e.y), 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(SteerInputs, CabWheelTest, ::testing::Values(-1.0f, -0.5f, 0.0f, 0.25f, 1.0f),
                         [](const ::testing::TestParamInfo<float>& p) {
                             // The sign becomes a word because a minus is not allowed in a test
                             // name: -0.5 gives "Left50", 0.25 gives "Right25" and 0 gives
                             // "Right0".
                             const int percent = static_cast<int>(p.param * 100);
                             return (percent < 0 ? "Left" : "Right") + std::to_string(percent < 0 ? -percent : percent);
                         });

class CabWheelLockTest : public vehicle_test::VehicleTest {};

TEST_F(CabWheelLockTest, CabWheelStaysCentredWhenTheVehicleHasNoSteeringLock) {
    Ground();
    vehicle_test::Vehicle car = Build(vehicle_test::kCar);
    // Both limits are set to zero so that no lock is left at low or high speed. Taking the steer
    // angle as a share of the lock would then be 0 / 0, and a NaN in the rotation would fail the
    // final comparison too.
    car.controller->settings.steering.maxSteerAngle = 0;
    car.controller->settings.steering.highSpeedSteerAngle = 0;
    GameObject& column = world.Object("Setir", {-0.4f, 1.0f, 0.6f}, &car.body->transform());
    // Starts 40 degrees off centre, so the test passes only if the view actively turns the wheel
    // to zero and not if it merely leaves it alone.
    column.transform().setLocalEulerAngles({0, 0, 40});
    car.body->gameObject().AddComponent<VehicleView>().steeringWheel = &column.transform();

    car.controller->setSteer(1);
    Run(nullptr, nullptr, 1.0f);
    const float z = column.transform().localEulerAngles().z;
    EXPECT_NEAR(engine::DeltaAngle(0, z), 0, 1e-3f);
}

}  // namespace
