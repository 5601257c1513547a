// The component hooks: when each one runs relative to activation, enabling, the frame steps
// and destruction. Every game component is written against this order.
#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using engine::GameObject;

namespace {

// The one list that every probe in this suite writes to. It outlives each test, so a test that
// compares the whole list has to clear it first.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes "<object>:<hook>" for every hook it gets; optional actions run inside the hooks.
class LifeProbe : public engine::Behaviour {
public:
    // Optional actions, left empty unless a test sets them. Each runs after its hook has written
    // its own entry, so whatever the action causes is logged behind that entry.
    std::function<void(LifeProbe&)> onStart, onFrame, onLateFrame;
    int frames = 0;

    static void Reflect(engine::Reflector<LifeProbe>& r) { r.field("frames", &LifeProbe::frames); }

protected:
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void OnPhysicsStep() override { Note("Physics"); }
    void OnFrame() override {
        // Counted before the action runs, so onFrame sees 1 on the probe's first tick. A case
        // below relies on that to act only once.
        ++frames;
        Note("Frame");
        if (onFrame) onFrame(*this);
    }
    void OnLateFrame() override {
        Note("Late");
        if (onLateFrame) onLateFrame(*this);
    }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

private:
    // The name is read from the owning object each time, also from OnDestroy, so the object must
    // still be readable while its components are being destroyed. Two probes on one object would
    // write identical entries.
    void Note(const char* hook) { Events().push_back(gameObject().name() + ":" + hook); }
};
ENGINE_REGISTER_TYPE(LifeProbe)

// Holds reflected references, which the engine clears when their targets go.
class LifeHolder : public engine::Component {
public:
    GameObject* object = nullptr;
    engine::Transform* transform = nullptr;
    LifeProbe* probe = nullptr;
    std::vector<GameObject*> list;

    // The reference test below needs all four fields named here: a single object, a transform, a
    // component of a specific type, and a list whose elements are references themselves.
    static void Reflect(engine::Reflector<LifeHolder>& r) {
        r.field("object", &LifeHolder::object);
        r.field("transform", &LifeHolder::transform);
        r.field("probe", &LifeHolder::probe);
        r.field("list", &LifeHolder::list);
    }
};
ENGINE_REGISTER_TYPE(LifeHolder)

// One frame, marked "|" in the event list. Frames are 0.02 s: exactly one physics step each.
void Frame(test::World& world) {
    // The marker goes in before the frame runs. Entries after it come from that frame or from
    // calls made between it and the next marker: in "A:Late", "A:Disable", "|" the Disable belongs
    // to the SetActive(false) between two frames.
    Events().push_back("|");
    world.RunFrames(1);
}

// On an active object the Create and Enable entries are already in the list when this returns;
// Start waits for a frame.
LifeProbe& ProbeOn(GameObject& object) { return object.AddComponent<LifeProbe>(); }

// A probe whose type steps first in each physics step, as an input stage does; it may
// enable another component from inside its step.
class InputProbe : public LifeProbe {
public:
    std::function<void()> inStep;

protected:
    int physicsStepOrder() const override { return engine::PhysicsStepOrder::kInput; }
    void OnPhysicsStep() override {
        // The base hook logs "Physics" first, so hooks set off by inStep appear right behind this
        // probe's own entry.
        LifeProbe::OnPhysicsStep();
        // The member is emptied before the action is called, so the action runs in one step only.
        // A test that runs two frames would otherwise repeat it in the second.
        if (inStep) std::exchange(inStep, nullptr)();
    }
};
ENGINE_REGISTER_TYPE(InputProbe)

// Steps before the input probes.
class EarlyProbe : public LifeProbe {
protected:
    // A lower number steps earlier: one less than kInput puts this type ahead of InputProbe even
    // when it was enabled later.
    int physicsStepOrder() const override { return engine::PhysicsStepOrder::kInput - 1; }
};
ENGINE_REGISTER_TYPE(EarlyProbe)

struct LifeCase {
    // Also becomes the last part of the gtest test name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    std::function<void(test::World&)> run;
    // Compared as a whole list, so a hook that runs once too often fails a case just as a missing
    // or misplaced one does.
    std::vector<std::string> expected;
};

// gtest finds this through the namespace of LifeCase, so it has to stay in the same one; a failing
// case is then shown by name.
void PrintTo(const LifeCase& c, std::ostream* out) { *out << c.name; }

class LifecycleOrder : public ::testing::TestWithParam<LifeCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
    test::World world(0.02f);
    // Earlier tests in the same process may have left entries, also ones logged after their own
    // comparison.
    Events().clear();
    GetParam().run(world);
    // Compared while the world is still alive, so hooks run by its teardown cannot get into the
    // list.
    EXPECT_EQ(Events(), GetParam().expected);
}

// Each case drives a fresh world through a short script and gives the full log it must leave. To
// add one, write down the entries between the markers: calls made outside a frame log at once,
// before the next "|", while Start, Physics, Frame and Late come only from a running frame.
const LifeCase kLifeCases[] = {
    {"AddedToAnActiveObject",
     [](test::World& w) {
         // Start comes in the first frame, ahead of that frame's physics step, and does not come
         // back in the second.
         ProbeOn(w.Object("A"));
         Frame(w);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late", "|", "A:Physics", "A:Frame", "A:Late"}},
    {"AddedToAnInactiveObjectWaitsForItsFirstActivation",
     [](test::World& w) {
         GameObject& a = w.Object("A");
         // Switched off before the probe is added, so adding logs nothing. Create and Enable then
         // both run inside SetActive(true), ahead of the second marker.
         a.SetActive(false);
         ProbeOn(a);
         Frame(w);
         a.SetActive(true);
         Frame(w);
     },
     {"|", "A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late"}},
    {"AddedUnderAnInactiveParent",
     [](test::World& w) {
         GameObject& p = w.Object("P");
         p.SetActive(false);
         // The child's own switch is on; only the parent keeps it inactive, and that is enough to
         // hold back Create. No frame follows the activation, so no Start is expected.
         ProbeOn(w.Object("C", {}, &p.transform()));
         Frame(w);
         p.SetActive(true);
     },
     {"|", "C:Create", "C:Enable"}},
    {"DeactivatingAndReactivatingTheObject",
     [](test::World& w) {
         GameObject& a = w.Object("A");
         ProbeOn(a);
         Frame(w);
         // Disable is logged by this call, not by the next frame, which stays empty. Coming back
         // brings Enable alone: Create and Start are once in a component's life.
         a.SetActive(false);
         Frame(w);
         a.SetActive(true);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late", "A:Disable", "|", "A:Enable", "|",
      "A:Physics", "A:Frame", "A:Late"}},
    {"DeactivatingAndReactivatingTheParent",
     [](test::World& w) {
         GameObject& p = w.Object("P");
         ProbeOn(w.Object("C", {}, &p.transform()));
         Frame(w);
         // The probe sits on the child, so the same log as in the case above shows that a parent's
         // switch reaches its descendants at once.
         p.SetActive(false);
         Frame(w);
         p.SetActive(true);
         Frame(w);
     },
     {"C:Create", "C:Enable", "|", "C:Start", "C:Physics", "C:Frame", "C:Late", "C:Disable", "|", "C:Enable", "|",
      "C:Physics", "C:Frame", "C:Late"}},
    {"AChildSwitchedOffItselfStaysOffWhenTheParentReturns",
     [](test::World& w) {
         GameObject& p = w.Object("P");
         GameObject& c = w.Object("C", {}, &p.transform());
         ProbeOn(c);
         // The child goes off by its own switch, which logs the only Disable. The parent going off
         // and on then changes nothing for it, and the frame is empty. Only the child's own
         // SetActive(true) brings the second Enable.
         c.SetActive(false);
         p.SetActive(false);
         p.SetActive(true);
         Frame(w);
         c.SetActive(true);
     },
     {"C:Create", "C:Enable", "C:Disable", "|", "C:Enable"}},
    {"SetEnabled",
     [](test::World& w) {
         LifeProbe& a = ProbeOn(w.Object("A"));
         Frame(w);
         // The object stays active here; the component's own switch alone gives the same hooks at
         // the same moments as SetActive does.
         a.setEnabled(false);
         Frame(w);
         a.setEnabled(true);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late", "A:Disable", "|", "A:Enable", "|",
      "A:Physics", "A:Frame", "A:Late"}},
    {"NoStartBeforeTheComponentIsEnabled",
     [](test::World& w) {
         LifeProbe& a = ProbeOn(w.Object("A"));
         // Create and Enable have already run, but Start is still owed. It stays owed through two
         // empty frames and comes in the first frame after enabling, before that frame's physics
         // step.
         a.setEnabled(false);
         Frame(w);
         Frame(w);
         a.setEnabled(true);
         Frame(w);
     },
     {"A:Create", "A:Enable", "A:Disable", "|", "|", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late"}},
    {"AddedInsideAnotherComponentsFrameStartsNextFrameBeforeItsFirstTick",
     [](test::World& w) {
         LifeProbe& a = ProbeOn(w.Object("A"));
         a.onFrame = [](LifeProbe& self) {
             // The frame count is already 1 on A's first tick, so B is made exactly once. B gets
             // Create and Enable on the spot, yet no Late in this frame although A's Late is still
             // to come: a component that has not started is not ticked.
             if (self.frames == 1) ProbeOn(GameObject::Create("B"));
         };
         Frame(w);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "B:Create", "B:Enable", "A:Late", "|",
      "B:Start", "A:Physics", "B:Physics", "A:Frame", "B:Frame", "A:Late", "B:Late"}},
    {"AddedInsideLateFrameStartsNextFrame",
     [](test::World& w) {
         LifeProbe& a = ProbeOn(w.Object("A"));
         bool added = false;
         // The flag is captured by value and lives inside the stored lambda; "mutable" lets it
         // keep its change from one frame to the next, so B is added once.
         a.onLateFrame = [added](LifeProbe&) mutable {
             if (!added) ProbeOn(GameObject::Create("B"));
             added = true;
         };
         Frame(w);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late", "B:Create", "B:Enable", "|",
      "B:Start", "A:Physics", "B:Physics", "A:Frame", "B:Frame", "A:Late", "B:Late"}},
    {"DestroyTakesEffectAtTheEndOfTheFrame",
     [](test::World& w) {
         GameObject& a = w.Object("A");
         ProbeOn(a);
         Frame(w);
         // Asked for between two frames, so the object still gets the whole next frame. Disable
         // and Destroy follow that frame's Late, and the third frame is empty.
         engine::Destroy(&a);
         Frame(w);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late", "|", "A:Physics", "A:Frame",
      "A:Late", "A:Disable", "A:Destroy", "|"}},
    {"DestroyNowTakesEffectAtOnce",
     [](test::World& w) {
         GameObject& a = w.Object("A");
         ProbeOn(a);
         Frame(w);
         // Both closing hooks have run by the time this returns, so they stand before the second
         // marker instead of at the end of a frame.
         engine::DestroyNow(&a);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late", "A:Disable", "A:Destroy", "|"}},
    {"ChildrenGoWithTheirParent",
     [](test::World& w) {
         GameObject& p = w.Object("P");
         ProbeOn(p);
         ProbeOn(w.Object("C", {}, &p.transform()));
         // Asked for before the first frame, so both probes still start and tick once. At the end
         // Disable goes parent first, while Destroy goes child first, so the parent's component is
         // still there when the child's is destroyed.
         engine::Destroy(&p);
         Frame(w);
         Frame(w);
     },
     {"P:Create", "P:Enable", "C:Create", "C:Enable", "|", "P:Start", "C:Start", "P:Physics", "C:Physics", "P:Frame",
      "C:Frame", "P:Late", "C:Late", "P:Disable", "C:Disable", "C:Destroy", "P:Destroy", "|"}},
    {"DestroyingOneComponentLeavesTheObject",
     [](test::World& w) {
         engine::Destroy(&ProbeOn(w.Object("A")));
         Frame(w);
         Frame(w);
     },
     {"A:Create", "A:Enable", "|", "A:Start", "A:Physics", "A:Frame", "A:Late", "A:Disable", "A:Destroy", "|"}},
    {"ANeverCreatedComponentGetsNoDestroy",
     [](test::World& w) {
         GameObject& a = w.Object("A");
         a.SetActive(false);
         ProbeOn(a);
         // Create never ran because the object was never active, and Destroy is its counterpart,
         // so the log holds nothing but the marker.
         engine::Destroy(&a);
         Frame(w);
     },
     {"|"}},
    {"ADisabledBehaviourIsDestroyedWithoutASecondDisable",
     [](test::World& w) {
         GameObject& a = w.Object("A");
         // This logs the one Disable; DestroyNow then adds Destroy alone, which keeps Enable and
         // Disable in pairs.
         ProbeOn(a).setEnabled(false);
         engine::DestroyNow(&a);
     },
     {"A:Create", "A:Enable", "A:Disable", "A:Destroy"}},
};

INSTANTIATE_TEST_SUITE_P(Scene, LifecycleOrder, ::testing::ValuesIn(kLifeCases),
                         [](const ::testing::TestParamInfo<LifeCase>& p) { return std::string(p.param.name); });

TEST(Lifecycle, LateFrameRunsAfterEveryFrameTickAndAfterRoutines) {
    test::World world(0.02f);
    Events().clear();
    LifeProbe& a = ProbeOn(world.Object("A"));
    ProbeOn(world.Object("B"));
    // The lambda is called at once and the closure is gone after this statement, while the
    // coroutine lives on. That works because it captures nothing; a capture would be read from a
    // dead closure after the first wait.
    a.StartRoutine([]() -> engine::Routine {
        while (true) {
            co_await engine::Wait::NextFrame();
            Events().push_back("routine");
        }
    }());
    // Two frames to get Start out of the way and the routine into its loop, so the third shows a
    // plain frame: one "routine" entry between the last Frame and the first Late.
    world.RunFrames(2);
    Events().clear();
    world.RunFrames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A:Physics", "B:Physics", "A:Frame", "B:Frame", "routine", "A:Late",
                                                  "B:Late"}));
}

TEST(Lifecycle, DestroyedObjectStaysUsableUntilTheEndOfTheFrame) {
    test::World world(0.02f);
    GameObject& a = world.Object("A");
    LifeProbe& killer = ProbeOn(world.Object("Killer"));
    LifeProbe& witness = ProbeOn(world.Object("Witness"));
    bool seenAfterDestroy = false;
    // Killer was enabled before Witness, so it ticks first and the witness looks at A after the
    // Destroy call within the same frame. Only one frame is run, since a second tick would pass
    // the address of an object that is gone.
    killer.onFrame = [&](LifeProbe&) { engine::Destroy(&a); };
    witness.onFrame = [&](LifeProbe&) { seenAfterDestroy = engine::FindByName("A") == &a && engine::Object::IsAlive(&a); };
    world.RunFrames(1);
    EXPECT_TRUE(seenAfterDestroy);
    EXPECT_EQ(engine::FindByName("A"), nullptr);
    EXPECT_FALSE(engine::Object::IsAlive(&a));
}

// Destroyed for the end of the frame, then at once, then added again: the new component
// often takes the old one's memory, and the end of the frame must not take it for the old.
// So is an object's, destroyed at once after its end-of-frame destruction was asked for.
TEST(Lifecycle, WhatWasDestroyedAtOnceLeavesTheEndOfFrameQueue) {
    test::World world(0.02f);
    GameObject& car = world.Object("Car");
    LifeProbe& driver = car.AddComponent<LifeProbe>();
    LifeProbe* again = nullptr;
    LifeProbe& spawner = ProbeOn(world.Object("Spawner"));
    spawner.onFrame = [&](LifeProbe&) {
        // The spawner ticks in both frames; the destroy, destroy, add sequence may run only in the
        // first, while driver still refers to a living component.
        if (again) return;
        engine::Destroy(&driver);
        engine::DestroyNow(&driver);
        again = &car.AddComponent<LifeProbe>();
    };
    world.RunFrames(2);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(engine::Object::IsAlive(again));
    // The lookup must give the new component, so the old one may not linger in the object's
    // component list either.
    EXPECT_EQ(car.GetComponent<LifeProbe>(), again);

    GameObject& first = world.Object("First");
    engine::Destroy(&first);
    engine::DestroyNow(&first);
    GameObject& second = world.Object("Second");
    world.RunFrames(1);
    EXPECT_TRUE(engine::Object::IsAlive(&second));
    EXPECT_EQ(engine::FindByName("Second"), &second);
}

TEST(Lifecycle, DestroyWithADelayWaitsThatLong) {
    struct Case {
        float frameSeconds, delay;
        // With 0.1 s at 0.02 s a frame the delay spans 5 frames: the object outlives 4 and is gone
        // after the fifth. A delay of 0 spans none, so the first frame's end takes it, as with a
        // plain Destroy.
        int framesAlive;   // frames after the call during which the object is still there
    };
    const Case cases[] = {{0.02f, 0.1f, 4}, {0.02f, 1.0f, 49}, {1.0f / 60, 0.5f, 29}, {1.0f / 60, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " at " + std::to_string(c.frameSeconds) + " s frames");
        test::World world(c.frameSeconds);
        // Lets the clock move on before the call, so that a delay measured from the world's start
        // and not from the call would end too early.
        world.RunFrames(3);
        GameObject& a = world.Object("A");
        GameObject& child = world.Object("Child", {}, &a.transform());
        engine::Destroy(&a, c.delay);
        world.RunFrames(c.framesAlive);
        EXPECT_TRUE(engine::Object::IsAlive(&a));
        world.RunFrames(1);
        EXPECT_FALSE(engine::Object::IsAlive(&a));
        EXPECT_FALSE(engine::Object::IsAlive(&child));
    }
}

TEST(Lifecycle, ReferencesToADestroyedTargetReadNull) {
    struct Case {
        const char* how;
        // A plain function pointer, so the lambdas in the table can capture nothing and take all
        // they need as arguments.
        void (*destroy)(GameObject& target, LifeProbe& probe, test::World& world);
        bool objectGoes;
    };
    const Case cases[] = {
        {"Destroy", [](GameObject& t, LifeProbe&, test::World& w) { engine::Destroy(&t); w.RunFrames(1); }, true},
        {"DestroyNow", [](GameObject& t, LifeProbe&, test::World&) { engine::DestroyNow(&t); }, true},
        {"DestroyParent",
         [](GameObject& t, LifeProbe&, test::World& w) {
             // Destroys the target through its parent, so the holder's references must be cleared
             // for an object nobody named in the call.
             engine::Destroy(&t.transform().parent()->gameObject());
             w.RunFrames(1);
         },
         true},
        {"DestroyTheComponent", [](GameObject&, LifeProbe& p, test::World& w) { engine::Destroy(&p); w.RunFrames(1); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        test::World world;
        GameObject& parent = world.Object("Parent");
        GameObject& target = world.Object("Target", {}, &parent.transform());
        LifeProbe& probe = ProbeOn(target);
        GameObject& other = world.Object("Other");
        LifeHolder& holder = world.Add<LifeHolder>("Holder");
        holder.object = &target;
        holder.transform = &target.transform();
        holder.probe = &probe;
        // The target stands twice and beside a living object: both entries must turn null in
        // place, with the list keeping its length and the other entry its index.
        holder.list = {&other, &target, &target};
        c.destroy(target, probe, world);
        // Holds in all four cases, since the probe goes either alone or along with its object.
        EXPECT_EQ(holder.probe, nullptr);
        if (c.objectGoes) {
            EXPECT_EQ(holder.object, nullptr);
            EXPECT_EQ(holder.transform, nullptr);
            EXPECT_EQ(holder.list, (std::vector<GameObject*>{&other, nullptr, nullptr}));
        } else {
            EXPECT_EQ(holder.object, &target);
            EXPECT_EQ(holder.transform, &target.transform());
            EXPECT_EQ(target.GetComponent<LifeProbe>(), nullptr);
        }
    }
}

TEST(Lifecycle, TheTransformCannotBeDestroyedAlone) {
    test::World world;
    engine::Log::SetEcho(false);
    GameObject& a = world.Object("A", {1, 2, 3});
    engine::Destroy(&a.transform());
    world.RunFrames(1);
    engine::DestroyNow(&a.transform());
    // Turned back on before the first ASSERT, because a failing one leaves the test and would keep
    // the echo off for the tests after it.
    engine::Log::SetEcho(true);
    ASSERT_TRUE(engine::Object::IsAlive(&a));
    ASSERT_TRUE(engine::Object::IsAlive(&a.transform()));
    EXPECT_EQ(a.transform().position(), engine::Vec3(1, 2, 3));
    // One line for each refused call, the queued and the immediate one.
    EXPECT_EQ(test::ErrorLines().size(), 2u);
}

// The tick list keeps working after components leave it in any order.
TEST(Lifecycle, SwitchingComponentsOffAfterOthersLeftStopsExactlyThoseComponents) {
    test::World world(0.02f);
    std::vector<LifeProbe*> probes;
    for (const char* name : {"A", "B", "C", "D"}) probes.push_back(&ProbeOn(world.Object(name)));
    world.RunFrames(1);
    probes[0]->setEnabled(false);
    world.RunFrames(1);   // the list closes the gap
    // After A left, C may no longer stand where it was when enabled. Removing it by a remembered
    // position would stop a neighbour instead, which the frame counts below would show.
    probes[2]->setEnabled(false);
    world.RunFrames(1);
    // Leaves by destruction rather than by switching off; probes[1] dangles from here on and is
    // not used again.
    engine::DestroyNow(&probes[1]->gameObject());
    world.RunFrames(1);
    probes[3]->setEnabled(false);
    const int dFrames = probes[3]->frames;
    probes[0]->setEnabled(true);
    // The counts are taken after the last switch and before the next frame: A, back on, must gain
    // exactly 3, while C and D must stay where they are.
    const int aFrames = probes[0]->frames, cFrames = probes[2]->frames;
    world.RunFrames(3);
    EXPECT_EQ(probes[0]->frames, aFrames + 3);
    EXPECT_EQ(probes[2]->frames, cFrames);
    EXPECT_EQ(probes[3]->frames, dFrames);
}

TEST(Lifecycle, AStartThatDestroysALaterStarterIsSafe) {
    test::World world(0.02f);
    Events().clear();
    LifeProbe& a = ProbeOn(world.Object("A"));
    GameObject& b = world.Object("B");
    ProbeOn(b);
    // B is still waiting for its Start when A's Start destroys it, so the engine is in the middle
    // of its starters. B logs Disable and Destroy right behind "A:Start" and no Start of its own.
    a.onStart = [&b](LifeProbe&) { engine::DestroyNow(&b); };
    world.RunFrames(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A:Create", "A:Enable", "B:Create", "B:Enable", "A:Start", "B:Disable",
                                                  "B:Destroy", "A:Physics", "A:Frame", "A:Late", "A:Physics", "A:Frame",
                                                  "A:Late"}));
}

// The vehicle is enabled before its input stage, yet the input must be written before the
// vehicle steps on it: physics steps go by the type's order, and only physics steps do.
TEST(Lifecycle, PhysicsStepsRunByTypeOrderThenEnablingOrderAndFrameTicksKeepEnablingOrder) {
    test::World world(0.02f);
    Events().clear();
    ProbeOn(world.Object("Vehicle"));
    InputProbe& input = world.Object("Input").AddComponent<InputProbe>();
    ProbeOn(world.Object("Camera"));
    world.Object("Early").AddComponent<EarlyProbe>();
    world.RunFrames(1);
    Events().clear();
    world.RunFrames(1);
    // Physics goes Early, Input, then Vehicle and Camera, which share an order and keep their
    // enabling order. Frame and Late ignore the type's order and follow enabling alone, which puts
    // Early last.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Early:Physics", "Input:Physics", "Vehicle:Physics", "Camera:Physics",
                                                  "Vehicle:Frame", "Input:Frame", "Camera:Frame", "Early:Frame",
                                                  "Vehicle:Late", "Input:Late", "Camera:Late", "Early:Late"}));

    // Off and on again it keeps its place in the step; a component enabled in the middle of
    // a step waits for the next one, whatever its order.
    input.setEnabled(false);
    // Enabling again moves the probe to the back of the enabling order, so its Frame and Late now
    // come after Early's while its physics step stays ahead of Vehicle's.
    input.setEnabled(true);
    GameObject& late = world.Object("Late");
    late.SetActive(false);
    late.AddComponent<EarlyProbe>();
    // Runs inside Input's physics step. Late was added while inactive, so its Create and Enable
    // come there too.
    input.inStep = [&late] { late.SetActive(true); };
    Events().clear();
    world.RunFrames(1);
    world.RunFrames(1);
    // Late misses the running physics step but starts before the same frame's ticks and takes part
    // in them. In the second frame it steps behind Early, which has the same order and was enabled
    // sooner, and ahead of Input. The list stops after that frame's physics.
    const std::vector<std::string> want{
        "Early:Physics", "Input:Physics", "Late:Create", "Late:Enable", "Vehicle:Physics", "Camera:Physics",
        "Late:Start",    "Vehicle:Frame", "Camera:Frame", "Early:Frame", "Input:Frame",     "Late:Frame",
        "Vehicle:Late",  "Camera:Late",   "Early:Late",   "Input:Late",  "Late:Late",
        "Early:Physics", "Late:Physics",  "Input:Physics", "Vehicle:Physics", "Camera:Physics"};
    // Has to stop the test when it fails: with fewer entries the iterator below would run past the
    // end of the list.
    ASSERT_GE(Events().size(), want.size());
    EXPECT_EQ(std::vector<std::string>(Events().begin(), Events().begin() + static_cast<long>(want.size())), want);
}

}  // namespace
