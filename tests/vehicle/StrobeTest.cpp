// The strobe's flip-book (StroboLamp) and its switch (ControlStrobo): the tile order of each
// frame order, the colour of each pass, clips that cannot play, and toggling by material.
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "support/World.h"
#include "vehicle/ControlStrobo.h"
#include "vehicle/StroboLamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Vec2;
using Clip = StroboLamp::TAnimation;

struct Frame {
    Vec2 offset;
    engine::Color color;
};

class StrobeTest : public ::testing::Test {
protected:
    StrobeTest() {
        // 0.05 s frames: every tile of a 10 FPS clip lasts exactly two.
        sheet_ = std::make_unique<engine::Texture>(4, 4, "sheet");
        on_ = std::make_unique<engine::Material>(engine::Shader::Find("Lit"), "StrobeOn");
        off_ = std::make_unique<engine::Material>(engine::Shader::Find("Unlit"), "StrobeOff");
        on_->SetColor("_EmissionColor", {0.3f, 0.6f, 1.0f, 1});
        lamp_ = &world_.Object("StroboList");
        renderer_ = &lamp_->AddComponent<engine::MeshRenderer>();
        renderer_->setSharedMaterial(off_.get());
    }

    // A lamp with these clips, not yet switched on.
    StroboLamp& Lamp(std::vector<Clip> clips) {
        renderer_->setSharedMaterial(on_.get());
        auto& strobe = lamp_->AddComponent<StroboLamp>();
        // Added, it was enabled with no clips; switched on again, it plays them.
        strobe.setEnabled(false);
        strobe.Animations = std::move(clips);
        strobe.setEnabled(true);
        return strobe;
    }
    Clip Sheet(StroboLamp::TOrder order, int x, int y, int passes = 10) {
        return {sheet_.get(), order, passes, x, y, 10.0f};
    }

    // What the lamp shows over `count` tiles, one reading a tile (0.1 s).
    std::vector<Frame> Watch(const StroboLamp& strobe, int count) {
        std::vector<Frame> out;
        for (int i = 0; i < count; ++i) {
            const engine::Material* m = strobe.animatedMaterial();
            const engine::Vec4 so = m->GetVector("_EmissionMapScaleOffset");
            out.push_back({{so.z, so.w}, m->GetColor("_EmissionColor")});
            world_.RunFrames(2);
        }
        return out;
    }

    test::World world_{0.05f};
    std::unique_ptr<engine::Texture> sheet_;
    std::unique_ptr<engine::Material> on_, off_;
    engine::GameObject* lamp_ = nullptr;
    engine::MeshRenderer* renderer_ = nullptr;
};

bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f; }

TEST_F(StrobeTest, OrderShowsTheTopRowFirstAndEveryPassHasItsColour) {
    StroboLamp& strobe = Lamp({Sheet(StroboLamp::TOrder::Order, 4, 2)});
    const std::vector<Frame> frames = Watch(strobe, 80);
    // Top row left to right, then the bottom row: 0.1 s a tile, 0.8 s a pass.
    const Vec2 pass[8] = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}};
    const engine::Color colours[6] = {{0, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 235.0f / 255, 4.0f / 255, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    for (int i = 0; i < 80; ++i) {
        EXPECT_TRUE(Near(frames[static_cast<std::size_t>(i)].offset, pass[i % 8])) << "tile " << i;
        const engine::Color want = colours[std::min(i / 8, 5)];
        EXPECT_EQ(frames[static_cast<std::size_t>(i)].color, want) << "tile " << i;
    }
    // After 8 s the one clip starts over: green again, top-left tile.
    const std::vector<Frame> next = Watch(strobe, 1);
    EXPECT_EQ(next[0].color, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(Near(next[0].offset, {0, 0.5f}));
    EXPECT_EQ(strobe.animatedMaterial()->GetVector("_EmissionMapScaleOffset").x, 0.25f);
    EXPECT_EQ(strobe.animatedMaterial()->GetTexture("_EmissionMap"), sheet_.get());
}

TEST_F(StrobeTest, PingPongRunsOddPassesBackFromTheBottomRow) {
    StroboLamp& strobe = Lamp({Sheet(StroboLamp::TOrder::PingPong, 4, 2, 2)});
    const std::vector<Frame> frames = Watch(strobe, 16);
    const Vec2 want[16] = {{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0},     {0.25f, 0},   {0.5f, 0},    {0.75f, 0},
                           {0.75f, 0}, {0.5f, 0},    {0.25f, 0},   {0, 0},       {0.75f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}, {0, 0.5f}};
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(Near(frames[static_cast<std::size_t>(i)].offset, want[i])) << "tile " << i;
}

// The random walk's offsets add up tile after tile; they stay on the sheet and on its tiles.
TEST_F(StrobeTest, RandomTilesStayOnTheSheet) {
    StroboLamp& strobe = Lamp({Sheet(StroboLamp::TOrder::Random, 4, 4, 50)});
    for (const Frame& f : Watch(strobe, 400)) {
        for (float v : {f.offset.x, f.offset.y}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 1.0f);
            EXPECT_NEAR(v * 4, std::round(v * 4), 1e-4f);
        }
    }
}

// A clip that cannot play ends the sequence at once, also one whose passes or tiles would
// never wait (and so spin the sequence in one frame for ever).
TEST_F(StrobeTest, AClipThatCannotPlayEndsTheSequence) {
    const struct {
        const char* what;
        Clip clip;
    } cases[] = {
        {"no sheet", {nullptr, StroboLamp::TOrder::Order, 10, 4, 2, 10}},
        {"0 FPS", {sheet_.get(), StroboLamp::TOrder::Order, 10, 4, 2, 0}},
        {"negative FPS", {sheet_.get(), StroboLamp::TOrder::Order, 10, 4, 2, -5}},
        {"no pass", {sheet_.get(), StroboLamp::TOrder::Order, 0, 4, 2, 10}},
        {"negative passes", {sheet_.get(), StroboLamp::TOrder::Order, -3, 4, 2, 10}},
        {"no column", {sheet_.get(), StroboLamp::TOrder::Order, 10, 0, 2, 10}},
        {"no row", {sheet_.get(), StroboLamp::TOrder::PingPong, 10, 4, -1, 10}},
    };
    for (const auto& c : cases) {
        StroboLamp& strobe = Lamp({c.clip});
        EXPECT_FALSE(strobe.playing()) << c.what;
        engine::DestroyNow(&strobe);
    }
    // After a clip that played, the next one that cannot ends it.
    StroboLamp& strobe = Lamp({Sheet(StroboLamp::TOrder::Order, 2, 1, 1), {sheet_.get(), StroboLamp::TOrder::Order, 0, 2, 1, 10}});
    world_.RunFrames(3);
    EXPECT_TRUE(strobe.playing());
    world_.RunFrames(2);
    EXPECT_FALSE(strobe.playing());
    EXPECT_EQ(strobe.clipIndex(), 1);
}

// The cockpit key swaps the lamp's shared material; the flip-book follows it, starts over on
// each switch-on, and keeps writing to the one copy of the on material.
TEST_F(StrobeTest, SwitchingByMaterialRestartsOnTheSameCopy) {
    StroboLamp& strobe = Lamp({Sheet(StroboLamp::TOrder::Order, 4, 2), Sheet(StroboLamp::TOrder::Order, 2, 2)});
    strobe.setEnabled(false);
    renderer_->setSharedMaterial(off_.get());
    lamp_->AddComponent<ControlStrobo>();
    world_.RunFrames(4);
    EXPECT_FALSE(strobe.enabled());

    engine::Material* copy = nullptr;
    for (int round = 0; round < 3; ++round) {
        renderer_->setSharedMaterial(on_.get());
        world_.RunFrames(1);
        ASSERT_TRUE(strobe.enabled()) << round;
        EXPECT_TRUE(strobe.playing());
        EXPECT_EQ(strobe.clipIndex(), 0);
        engine::Material* m = strobe.animatedMaterial();
        if (round == 0) copy = m;
        EXPECT_EQ(m, copy) << "a new copy on switch-on " << round;
        EXPECT_EQ(renderer_->drawMaterial(0), m);
        EXPECT_EQ(m->GetColor("_EmissionColor"), engine::Color(0, 1, 0, 1));
        world_.RunFrames(25);   // into the second pass
        EXPECT_EQ(m->GetColor("_EmissionColor"), engine::Color(1, 0, 0, 1));

        renderer_->setSharedMaterial(off_.get());
        world_.RunFrames(1);
        EXPECT_FALSE(strobe.enabled());
        EXPECT_FALSE(strobe.playing());
        EXPECT_EQ(renderer_->drawMaterial(0), off_.get());
    }
    // The shared material every vehicle names is never animated.
    EXPECT_EQ(on_->GetColor("_EmissionColor"), engine::Color(0.3f, 0.6f, 1.0f, 1));
    EXPECT_EQ(on_->GetTexture("_EmissionMap"), nullptr);
}

}  // namespace
