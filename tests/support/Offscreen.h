// An offscreen GL window and renderer of a given size for a test that draws pictures:
//
//   test::OffscreenGl gl(640, 400);
//   if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
//
// Installs the renderer, resets the render settings and sets the screen size. For many small
// render cases in one program, tests/engine/render/RenderFixture.h shares one context instead.
#pragma once
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

#include <memory>
#include <string>

namespace test {

struct OffscreenGl {
    OffscreenGl(int width, int height);
    explicit operator bool() const { return renderer != nullptr; }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string whyNot;   // set when no context could be made
};

}  // namespace test
