// The winch: a body on flat ground hooked to a post ahead of it. Reeling pulls it to the post
// and stops a metre short; the cable holds its length; what can be hooked and how; letting
// go by a tap and when the post's tile goes.
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "support/World.h"
#include "vehicle/WinchKey.h"
#include "vehicle/winchScript.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vec3;

class WinchTest : public ::testing::Test {
protected:
    WinchTest() {
        engine::Physics::ResetSettings();
        GameObject& ground = world.Object("Ground", {0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().setSize({200, 1, 200});
        truck = &world.Object("Truck", {0, 0.5f, 0});
        truck->setTag("Player");
        truck->AddComponent<engine::BoxCollider>().setSize({2, 1, 4});
        body = &truck->AddComponent<engine::RigidBody>();
        body->setMass(1000);
        GameObject& front = world.Object("Winch", {0, 0.5f, 2.0f}, &truck->transform());
        line = &front.AddComponent<engine::LineRenderer>();
        winch = &front.AddComponent<winchScript>();
        post = &Post("Tiang", {0, 0.5f, 14});
        world.RunFrames(2);
    }
    ~WinchTest() override { engine::Physics::ResetSettings(); }

    GameObject& Post(const char* name, Vec3 at, const char* tag = "WinchAnchor", engine::Transform* parent = nullptr) {
        GameObject& o = world.Object(name, at, parent);
        o.setTag(tag);
        o.AddComponent<engine::BoxCollider>().setSize({0.3f, 1, 0.3f});
        return o;
    }
    float Gap() const { return engine::Magnitude(post->transform().position() - winch->transform().position()); }

    test::World world{0.02f};
    GameObject* truck = nullptr;
    engine::RigidBody* body = nullptr;
    engine::LineRenderer* line = nullptr;
    winchScript* winch = nullptr;
    GameObject* post = nullptr;
};

TEST_F(WinchTest, ReelingPullsStraightToTheAnchorAndStopsAMetreShort) {
    winch->TombolWinch(true);   // hooks the post in reach and, held, reels in
    ASSERT_TRUE(winch->hooked());
    EXPECT_TRUE(line->enabled());
    const float start = Gap();
    world.RunSeconds(1.0);
    EXPECT_LT(Gap(), start - 1.0f);
    EXPECT_NEAR(body->position().x, 0.0f, 0.05f);
    world.RunSeconds(8.0);
    // Held all along, the winch gave up at a metre: no force along a cable of no length.
    EXPECT_FALSE(winch->reeling());
    EXPECT_FLOAT_EQ(winch->cableLength(), winchScript::kShortestCable);
    EXPECT_TRUE(engine::IsFinite(body->position()));
    EXPECT_TRUE(engine::IsFinite(body->velocity()));
    EXPECT_LT(Gap(), 2.0f);
    EXPECT_EQ(line->positions.size(), 2u);
}

TEST_F(WinchTest, TheCableHoldsItsLength) {
    winch->TombolWinch(true);
    winch->TombolWinch(false);   // the press that hooked is no tap to let go
    ASSERT_TRUE(winch->hooked());
    const float length = winch->cableLength();
    // Shoved away at 10 m/s: friction alone would let it run about 8 m.
    body->setVelocity({0, 0, -10});
    float longest = 0;
    for (int i = 0; i < 150; ++i) {
        world.RunFrames(1);
        longest = std::max(longest, Gap());
    }
    EXPECT_LT(longest, length + 3.0f);
    EXPECT_NEAR(winch->cableLength(), length, 1e-4f);
}

TEST_F(WinchTest, OnlyAFreeAnchorInReachIsHooked) {
    GameObject& mirror = Post("Spion", {2, 0.5f, 6}, "Spion");
    GameObject& far = Post("Jauh", {0, 0.5f, 60});
    GameObject& onRoof = Post("AtasAtap", {0, 1.2f, 0}, "WinchAnchor", &truck->transform());
    GameObject& off = Post("Mati", {-2, 0.5f, 6});
    off.SetActive(false);
    const struct {
        const char* what;
        GameObject* anchor;
    } refused[] = {{"another tag", &mirror}, {"out of reach", &far}, {"on the vehicle", &onRoof}, {"switched off", &off}};
    for (const auto& c : refused) {
        EXPECT_FALSE(winch->Kait(c.anchor->transform())) << c.what;
        EXPECT_FALSE(winch->hooked()) << c.what;
    }
    // The key takes the nearest free one, passing over the post on the roof.
    EXPECT_EQ(winch->NearestAnchor(), &post->transform());
    winch->TombolWinch(true);
    EXPECT_EQ(winch->anchor(), &post->transform());
    GameObject& nearer = Post("Dekat", {1, 0.5f, 5});
    EXPECT_FALSE(winch->Kait(nearer.transform()));
    EXPECT_EQ(winch->anchor(), &post->transform());
}

TEST_F(WinchTest, ATapLetsGoAndAHoldDoesNot) {
    winch->TombolWinch(true);
    winch->TombolWinch(false);
    winch->TombolWinch(true);
    world.RunSeconds(1.0);
    winch->TombolWinch(false);
    EXPECT_TRUE(winch->hooked());
    winch->TombolWinch(true);
    world.RunSeconds(0.1);
    winch->TombolWinch(false);
    EXPECT_FALSE(winch->hooked());
    EXPECT_FALSE(line->enabled());
    // The keyboard's key works the same way.
    engine::Input::SetKey("g", true);
    world.RunFrames(1);
    EXPECT_TRUE(winch->reeling());
    engine::Input::SetKey("g", false);
    world.RunFrames(1);
    EXPECT_TRUE(winch->hooked());
}

TEST_F(WinchTest, AnAnchorWhoseTileGoesLetsGo) {
    winch->TombolWinch(true);
    ASSERT_TRUE(winch->hooked());
    engine::DestroyNow(post);
    post = nullptr;
    world.RunFrames(3);
    EXPECT_FALSE(winch->hooked());
    EXPECT_FALSE(line->enabled());
}

// A tap on the post hooks it; the same tap on a HUD key is the key's.
TEST_F(WinchTest, ATapOnTheAnchorHooksItUnlessTheHudHasIt) {
    GameObject& eye = world.Object("MainCamera", {0, 3, -4});
    eye.setTag("MainCamera");
    eye.transform().setRotation(engine::LookRotation(post->transform().position() - Vec3(0, 3, -4)));
    auto& camera = eye.AddComponent<engine::Camera>();
    world.RunFrames(1);
    const Vec3 screen = camera.WorldToScreenPoint(post->transform().position());

    GameObject& hud = world.Object("HUD");
    hud.AddComponent<engine::Canvas>();
    GameObject& key = world.Object("Key", {}, &hud.transform());
    key.AddComponent<engine::Image>();
    key.GetComponent<engine::UiRect>()->anchorMin = {0, 0};
    key.GetComponent<engine::UiRect>()->anchorMax = {1, 1};
    key.GetComponent<engine::UiRect>()->sizeDelta = {0, 0};
    world.RunFrames(1);
    engine::Input::TouchDown(1, {screen.x, screen.y});
    world.RunFrames(1);
    engine::Input::TouchUp(1);
    world.RunFrames(1);
    EXPECT_FALSE(winch->hooked());

    key.SetActive(false);
    world.RunFrames(1);
    engine::Input::TouchDown(1, {screen.x, screen.y});
    world.RunFrames(1);
    engine::Input::TouchUp(1);
    world.RunFrames(1);
    EXPECT_EQ(winch->anchor(), &post->transform());
}

// The HUD key shows while an anchor is in reach or the winch is hooked, and works the
// player's winch.
TEST_F(WinchTest, TheHudKeyShowsNearAnAnchorAndWorksThePlayersWinch) {
    GameObject& holder = world.Object("WinchKey");
    GameObject& face = world.Object("TombolWinch", {}, &holder.transform());
    auto& key = holder.AddComponent<WinchKey>();
    key.key = &face;
    world.RunSeconds(0.5);
    EXPECT_TRUE(face.activeSelf());

    key.Tekan(true);
    world.RunSeconds(0.5);
    EXPECT_TRUE(winch->reeling());
    key.Tekan(false);
    // Out of reach but hooked: the key stays to let go with.
    post->transform().setPosition({0, 0.5f, 60});
    world.RunSeconds(0.5);
    EXPECT_TRUE(winch->hooked());
    EXPECT_TRUE(face.activeSelf());
    key.Tekan(true);
    key.Tekan(false);
    EXPECT_FALSE(winch->hooked());
    world.RunSeconds(0.5);
    EXPECT_FALSE(face.activeSelf());
    // An up with no down before it (the key appeared under a finger) does nothing.
    key.Tekan(false);
    EXPECT_FALSE(winch->hooked());
}

}  // namespace
