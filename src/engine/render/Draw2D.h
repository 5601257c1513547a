// Screen-space triangles for the UI: what a canvas hands to the renderer each frame.
// Positions are screen pixels with the origin at the bottom-left, y up.
#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

struct Vertex2D {
    Vec2 position{0};
    Vec2 uv{0};
    Color color;
};

// One draw: a texture (null: plain white), a run of indices, and a clip rectangle in screen
// pixels (min x, min y, max x, max y; a zero-size rectangle means "no clipping").
struct DrawCommand2D {
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Vec4 clip{0};
};

class DrawList2D {
public:
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }

    // An axis-aligned quad from `min` to `max` with texture coordinates `uvMin`..`uvMax`.
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, const Texture* texture, Vec4 clip = Vec4(0)) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
        vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
        vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
        vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
        AddIndices({base, base + 1, base + 2, base, base + 2, base + 3}, texture, clip);
    }

    // Triangles over vertices already added (indices relative to the whole list).
    void AddIndices(std::initializer_list<std::uint32_t> list, const Texture* texture, Vec4 clip = Vec4(0)) {
        AddIndices(std::vector<std::uint32_t>(list), texture, clip);
    }
    void AddIndices(const std::vector<std::uint32_t>& list, const Texture* texture, Vec4 clip = Vec4(0)) {
        if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip) {
            commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0, clip});
        }
        indices.insert(indices.end(), list.begin(), list.end());
        commands.back().indexCount += static_cast<std::uint32_t>(list.size());
    }
};

}  // namespace engine
