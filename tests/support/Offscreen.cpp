#include "support/Offscreen.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

#include <exception>

namespace test {

OffscreenGl::OffscreenGl(int width, int height) {
    try {
        engine::WindowSettings s;
        s.offscreen = true;
        s.width = width;
        s.height = height;
        window = std::make_unique<engine::Window>(s);
        renderer = std::make_unique<engine::GlRenderer>(*window);
    } catch (const std::exception& e) {
        whyNot = e.what();
        renderer.reset();
        window.reset();
        return;
    }
    renderer->Install();
    engine::RenderSettings::Reset();
    engine::Screen::SetSize(width, height);
}

}  // namespace test
