#include "ambience/DecorRandom.h"
#include "ambience/FlagAnimatedMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Vec3;

// Steps of both playback modes over a 4-frame flag.
TEST(FlagSteps, WrapKeepsTheOvershootAndPingPongTurnsAtBothEnds) {
    struct Case {
        const char* name;
        float frame, step;
        float wantFrame;
        bool wantEnded;
    } wraps[] = {
        {"inside", 1.0f, 0.5f, 1.5f, false},
        {"just short of the end", 3.5f, 0.49f, 3.99f, false},
        {"exactly the end", 3.0f, 1.0f, 0.0f, true},
        {"past the end", 3.8f, 0.5f, 0.3f, true},
        {"more than a whole loop in one step", 3.0f, 6.5f, 1.5f, true},
    };
    for (const Case& c : wraps) {
        float frame = c.frame;
        EXPECT_EQ(FlagAnimatedMesh::WrapStep(frame, c.step, 4), c.wantEnded) << c.name;
        EXPECT_NEAR(frame, c.wantFrame, 1e-4f) << c.name;
        EXPECT_GE(frame, 0.0f) << c.name;
        EXPECT_LT(frame, 4.0f) << c.name;
    }

    // Backward first, bounce at 0, forward to the last frame, back again.
    float frame = 1.0f;
    bool forward = false;
    EXPECT_FALSE(FlagAnimatedMesh::PingPongStep(frame, forward, 0.5f, 4));
    EXPECT_FLOAT_EQ(frame, 0.5f);
    EXPECT_TRUE(FlagAnimatedMesh::PingPongStep(frame, forward, 0.7f, 4));
    EXPECT_FLOAT_EQ(frame, 0.0f);
    EXPECT_TRUE(forward);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(FlagAnimatedMesh::PingPongStep(frame, forward, 1.0f, 4));
    EXPECT_TRUE(FlagAnimatedMesh::PingPongStep(frame, forward, 1.0f, 4));
    EXPECT_FLOAT_EQ(frame, 3.0f);
    EXPECT_FALSE(forward);
}

// A flag with `frames` frame meshes under a switched-off container, seen by a camera 10 m away.
struct FlagFixture {
    test::World world;
    engine::NullRenderer renderer;
    std::vector<std::unique_ptr<engine::Mesh>> meshes;
    engine::GameObject* container = nullptr;
    engine::GameObject* camera = nullptr;

    FlagFixture() {
        renderer.Install();
        camera = &world.Object("Camera", {0, 0, -10});
        camera->AddComponent<engine::Camera>();
    }

    FlagAnimatedMesh& Flag(int frames, Vec3 at = {}) {
        container = &world.Object("Frames");
        for (int i = 0; i < frames; ++i) {
            meshes.push_back(engine::Mesh::Cube(1.0f + 0.1f * static_cast<float>(i)));
            auto& r = world.Object("Frame " + std::to_string(i), {}, &container->transform()).AddComponent<engine::MeshRenderer>();
            r.mesh = meshes.back().get();
        }
        container->SetActive(false);
        auto& o = world.Object("Flag", at);
        o.AddComponent<engine::MeshRenderer>();
        auto& flag = o.AddComponent<FlagAnimatedMesh>();
        flag.meshContainerFBX = &container->transform();
        return flag;
    }
    int Shown(const FlagAnimatedMesh& flag) const {
        const engine::Mesh* m = flag.rendererComponent ? flag.rendererComponent->mesh : nullptr;
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            if (meshes[i].get() == m) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST(FlagAnimatedMesh, PlaysThroughItsFramesOnlyWhileOnScreen) {
    FlagFixture f;
    auto& flag = f.Flag(4);
    flag.randomStartFrame = false;
    flag.playSpeed = 6;   // a frame every 10 frames of 1/60 s
    f.world.RunFrames(1);
    EXPECT_EQ(flag.meshCacheCount, 4);
    EXPECT_FALSE(flag.enabled());   // waiting for its update interval
    f.world.RunSeconds(0.1);
    EXPECT_TRUE(flag.enabled());
    // Frame after frame in order, round from the last to the first.
    std::vector<int> seen;
    for (int i = 0; i < 60; ++i) {
        f.world.RunFrames(1);
        if (seen.empty() || seen.back() != f.Shown(flag)) seen.push_back(f.Shown(flag));
    }
    ASSERT_GE(seen.size(), 6u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4) << i;

    // Turned away from the camera's view it holds its frame, and goes on once seen again.
    f.camera->transform().setEulerAngles({0, 180, 0});
    f.world.RunFrames(2);
    const float held = flag.currentFrame;
    f.world.RunSeconds(1.0);
    EXPECT_EQ(flag.currentFrame, held);
    f.camera->transform().setEulerAngles({0, 0, 0});
    f.world.RunSeconds(0.5);
    EXPECT_NE(flag.currentFrame, held);
}

TEST(FlagAnimatedMesh, WithoutLoopItStopsAtTheEndAndHides) {
    FlagFixture f;
    auto& flag = f.Flag(3);
    flag.randomStartFrame = false;
    flag.loop = false;
    flag.playSpeed = 10;
    f.world.RunSeconds(0.5);   // 0.3 s of play: just past the third frame
    EXPECT_FALSE(flag.enabled());
    EXPECT_FALSE(flag.rendererComponent->enabled());
    EXPECT_EQ(f.Shown(flag), 2);
}

TEST(FlagAnimatedMesh, AWideRandomSpeedNeverRunsTheFramesBackward) {
    FlagFixture f;
    DecorRandom::Seed(7);
    std::vector<FlagAnimatedMesh*> flags;
    for (int i = 0; i < 12; ++i) {
        auto& flag = f.Flag(5, {static_cast<float>(i % 4) - 1.5f, 0, 0});
        flag.playSpeed = 2;
        flag.playSpeedRandom = 6;   // draws from [-4, 8]
        flags.push_back(&flag);
    }
    for (int i = 0; i < 240; ++i) {
        f.world.RunFrames(1);
        for (const FlagAnimatedMesh* flag : flags) {
            ASSERT_GE(flag->speed(), 0.0f);
            ASSERT_GE(flag->currentFrame, 0.0f);
            ASSERT_GE(f.Shown(*flag), 0);
        }
    }
}

TEST(FlagAnimatedMesh, AnEmptyOrMissingContainerDoesNothing) {
    FlagFixture f;
    auto& empty = f.Flag(0);
    auto& none = f.world.Object("Bare flag").AddComponent<FlagAnimatedMesh>();
    f.world.RunSeconds(1.0);
    EXPECT_EQ(empty.meshCacheCount, 0);
    EXPECT_EQ(none.meshCacheCount, 0);
    EXPECT_FALSE(empty.enabled());
    EXPECT_FALSE(none.enabled());
}

TEST(FlagAnimatedMesh, FlagsStartedTogetherBeginHalfAMillisecondApart) {
    {
        // The shared offset grows by 0.5 ms a flag and starts over once it reaches the
        // update interval (here 2 ms).
        FlagFixture f;
        for (int i = 0; i < 6; ++i) f.Flag(2).updateInterval = 0.002f;
        f.world.RunFrames(1);
        EXPECT_NEAR(FlagAnimatedMesh::updateSeed, 0.001f, 1e-6f);   // 0.5, 1, 1.5, 2 -> 0, 0.5, 1
    }
    FlagFixture f;
    std::vector<FlagAnimatedMesh*> flags;
    for (int i = 0; i < 10; ++i) flags.push_back(&f.Flag(2));
    f.world.RunFrames(1);
    // The tenth flag's share (5 ms) is still below the 50 ms interval: no reset.
    EXPECT_NEAR(FlagAnimatedMesh::updateSeed, 10 * FlagAnimatedMesh::kSeedStep, 1e-6f);
    // All ten are due 50.5 to 55 ms after their start: none plays two 1/60 s frames later
    // (33 ms), all do four frames later (67 ms).
    f.world.RunFrames(2);
    for (const FlagAnimatedMesh* flag : flags) EXPECT_FALSE(flag->enabled());
    f.world.RunFrames(2);
    for (const FlagAnimatedMesh* flag : flags) EXPECT_TRUE(flag->enabled());
}

}  // namespace
