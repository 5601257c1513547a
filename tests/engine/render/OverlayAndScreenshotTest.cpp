// The UI's 2D pass over the cameras, and the pictures written from the frame.
#include "RenderFixture.h"

#include "engine/render/Draw2D.h"

#include <stb_image.h>

#include <filesystem>

using engine::Color;
using engine::Vec2;
using engine::Vec4;
using test::Near;
using test::RenderTest;

namespace {
const Color kClear{0, 0, 0.2f, 1};
}

// A 2x2 picture (red, green / blue, white from the bottom row up) stretched over the middle
// of the screen, and a white bar across the whole width clipped to its left half.
TEST_F(RenderTest, DrawListQuadsShowTheirTextureAndStayInsideTheirClip) {
    AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
    engine::Texture picture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, "quadrants");
    picture.filter = engine::TextureFilter::Nearest;
    picture.mipmaps = false;
    engine::DrawList2D list;
    list.AddQuad({40, 30}, {120, 90}, {0, 0}, {1, 1}, Color::White(), &picture);
    list.AddQuad({0, 100}, {160, 110}, {0, 0}, {1, 1}, {1, 1, 1, 0.5f}, nullptr, Vec4(0, 0, 80, 120));
    renderer_->Draw2D(list);
    Frame("draw-list");
    EXPECT_TRUE(Near(Pixel(50, 40), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(110, 40), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(Pixel(50, 80), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(Pixel(110, 80), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(Pixel(20, 20), kClear));
    EXPECT_TRUE(Near(Pixel(40, 105), {0.5f, 0.5f, 0.6f, 1})) << "half-white over the clear colour";
    EXPECT_TRUE(Near(Pixel(120, 105), kClear)) << "clipped away";

    // Lists go with the frame they were queued for.
    Frame("draw-list-next-frame");
    EXPECT_TRUE(Near(Pixel(50, 40), kClear));
}

TEST_F(RenderTest, OverlaySourceDrawsAfterTheCameras) {
    AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
    renderer_->overlaySource = [](std::vector<engine::DrawList2D>& lists) {
        lists.resize(1);
        lists[0].Clear();
        lists[0].AddQuad({0, 0}, {80, 120}, {0, 0}, {1, 1}, {1, 0, 0, 1}, nullptr);
    };
    Frame("overlay-source");
    renderer_->overlaySource = nullptr;
    EXPECT_TRUE(Near(Pixel(40, 60), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(120, 60), kClear));
}

// PNG rows run top to bottom: a bar along the top of the screen is the first row written.
TEST_F(RenderTest, ScreenshotIsAPngTheRightWayUp) {
    AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
    engine::DrawList2D list;
    list.AddQuad({0, 110}, {160, 120}, {0, 0}, {1, 1}, {1, 0, 0, 1}, nullptr);
    renderer_->Draw2D(list);
    world_->RunFrames(1);
    const auto file = world_->dataDir() / "shots" / "top-bar.png";
    std::string error;
    ASSERT_TRUE(renderer_->Screenshot(file, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".writing"));
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(0);
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    const unsigned char* last = pixels + static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(w) * 4;
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(last[2], 51);
    stbi_image_free(pixels);

    EXPECT_FALSE(renderer_->Screenshot("/proc/no-such-folder/x.png", &error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}
