/*
 * Hands out one window and renderer kept for the whole process, made on the first construction and
 * set to the caller's size and default settings on every one. If that first attempt throws, both
 * pointers stay null and whyNot carries the exception's text.
 */
#include "support/Offscreen.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

#include <exception>
#include <memory>

namespace test {
namespace {

struct Shared {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string whyNot;
    bool tried = false;
};

// Never destroyed (see the header): left to the process's end on purpose.
Shared& Context() {
    static auto* shared = new Shared();
    return *shared;
}

}  // namespace

OffscreenGl::OffscreenGl(int width, int height) {
    Shared& c = Context();
    if (!c.tried) {
        // Set before the attempt, so a failure is remembered too and later constructions report it
        // without trying again.
        c.tried = true;
        try {
            engine::WindowSettings s;
            s.offscreen = true;
            s.width = width;
            s.height = height;
            c.window = std::make_unique<engine::Window>(s);
            c.renderer = std::make_unique<engine::GlRenderer>(*c.window);
        } catch (const std::exception& e) {
            c.whyNot = e.what();
            c.renderer.reset();
            c.window.reset();
        }
    }
    whyNot = c.whyNot;
    if (!c.renderer) return;
    window = c.window.get();
    renderer = c.renderer.get();
    // The window was made at its first user's size, so later users need this.
    window->SetOffscreenSize(width, height);
    renderer->Install();
    engine::RenderSettings::Reset();
    engine::Screen::SetSize(width, height);
}

}  // namespace test
