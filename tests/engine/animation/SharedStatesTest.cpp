// A crowd sharing one list of states: each member plays it on its own objects, at its own
// point; and the blend into a state from a chosen point of it.
#include "engine/animation/AnimationController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>

using engine::AnimationClip;
using engine::AnimationController;
using engine::GameObject;
using engine::Vec3;

namespace {

// "Swing": the child "Lengan" moves from x 0 to x 1 over a second and back over the next.
AnimationClip Swing() {
    AnimationClip clip{"Swing", 2.0f, true, {}};
    engine::TransformTrack arm;
    arm.path = "Lengan";
    arm.position = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 0, 0}}};
    clip.tracks.push_back(arm);
    return clip;
}

struct Member {
    GameObject* self;
    GameObject* arm;
    AnimationController* anim;
};

Member Make(test::World& world, const std::string& name) {
    GameObject& o = world.Object(name);
    GameObject& arm = world.Object("Lengan", {}, &o.transform());
    return {&o, &arm, &o.AddComponent<AnimationController>()};
}

TEST(SharedStates, EachPlaysTheOwnersListOnItsOwnObjects) {
    test::World world;
    // The owner stands inactive: it never plays, it only holds the list.
    GameObject& shelf = world.Object("Gerak");
    shelf.SetActive(false);
    auto& owner = world.Object("Gaya", {}, &shelf.transform()).AddComponent<AnimationController>();
    owner.states = {Swing()};
    Member a = Make(world, "A"), b = Make(world, "B");
    for (Member* m : {&a, &b}) m->anim->statesFrom = &owner;
    a.anim->Play("Swing");
    b.anim->Play("Swing", 0, 0.25f);
    world.RunSeconds(0.25);
    EXPECT_EQ(a.anim->currentStateName(), "Swing");
    EXPECT_NEAR(a.arm->transform().localPosition().x, 0.25f, 0.02f);
    EXPECT_NEAR(b.arm->transform().localPosition().x, 0.75f, 0.02f);   // started half a second in
    EXPECT_TRUE(a.anim->states.empty());
    EXPECT_EQ(&a.anim->clips(), &owner.states);

    // With the owner gone each falls back on its own list (here none): nothing plays.
    engine::DestroyNow(&shelf);
    world.RunFrames(2);
    EXPECT_TRUE(a.anim->clips().empty());
    EXPECT_EQ(a.anim->currentStateName(), "");
}

TEST(SharedStates, CrossFadeFromAChosenPointRestartsEvenTheStatePlaying) {
    test::World world;
    Member m = Make(world, "Sapi");
    m.anim->states = {Swing()};
    m.anim->Play("Swing");
    world.RunSeconds(0.5);
    m.anim->CrossFade("Swing", 0.1f, 0, 0.25f);
    EXPECT_NEAR(m.anim->normalizedTime(), 0.25f, 1e-4f);
    EXPECT_TRUE(m.anim->isFading());
    // The blend runs from where the arm was (x 0.5) to the new point over 0.2 s.
    world.RunSeconds(0.3);
    EXPECT_FALSE(m.anim->isFading());
    EXPECT_NEAR(m.arm->transform().localPosition().x, 0.8f, 0.03f);
}

}  // namespace
