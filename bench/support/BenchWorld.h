// Pieces the benchmark programs share: an offscreen GL context at 1280×720 and a rolling
// 1025² terrain collider.
#pragma once
#include "engine/physics/TerrainCollider.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace bench {

struct Gpu {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

// The context is made once per program and kept; null (with one line saying why) when no
// GL context can be made here.
inline Gpu* OpenGpu(const char* program) {
    static Gpu* gpu = [program] {
        auto* g = new Gpu;
        try {
            engine::WindowSettings s;
            s.offscreen = true;
            s.width = 1280;
            s.height = 720;
            g->window = std::make_unique<engine::Window>(s);
            g->renderer = std::make_unique<engine::GlRenderer>(*g->window);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: no GL: %s\n", program, e.what());
            g->renderer.reset();
        }
        return g;
    }();
    return gpu->renderer ? gpu : nullptr;
}

// A 1025² height map over 1 km², rolling hills up to ±6 m (the size of a streamed tile).
inline void MakeTerrainCollider() {
    const int n = 1025;
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights[static_cast<std::size_t>(z) * n + x] =
                6.0f * std::sin(static_cast<float>(x) * 0.013f) * std::cos(static_cast<float>(z) * 0.011f);
    auto& t = engine::GameObject::Create("Terrain").AddComponent<engine::TerrainCollider>();
    t.transform().setPosition({-512, 0, -512});
    t.SetHeights(std::move(heights), n, 1024, 1024);
}

}  // namespace bench
