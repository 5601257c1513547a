// An offscreen GL window and renderer of a given size for a test that draws pictures:
//
//   test::OffscreenGl gl(640, 400);
//   if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
//
// Installs the renderer, resets the render settings and sets the frame size. One context is
// made for the whole test program and kept to its end: making one costs ~40 ms, GPU copies of
// shared meshes belong to it, and closing it unloads the GL driver, whose own allocations the
// leak checker then can no longer tell apart from ours.
#pragma once
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

#include <string>

namespace test {

struct OffscreenGl {
    OffscreenGl(int width, int height);
    explicit operator bool() const { return renderer != nullptr; }

    engine::Window* window = nullptr;
    engine::GlRenderer* renderer = nullptr;
    std::string whyNot;   // set when no context could be made
};

}  // namespace test
