// A headless UI to test against: a canvas on a screen of the test's size, boxes placed in
// reference pixels from the bottom-left corner, touches fed a frame at a time, and sums
// over draw lists.
#pragma once
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace uitest {

class UiScene {
public:
    explicit UiScene(int width = 1280, int height = 720) {
        engine::UiSystem::SetScreenSize(width, height);
        canvas = &world.Object("Canvas").AddComponent<engine::Canvas>();
    }
    ~UiScene() { engine::UiSystem::SetScreenSize(1280, 720); }

    // An object with a UiRect from (x, y) to (x + w, y + h) reference pixels of its parent's
    // rectangle (the canvas when `parent` is null).
    engine::GameObject& Box(std::string name, engine::Vec4 xywh, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.Object(std::move(name), {}, parent ? &parent->transform() : &canvas->transform());
        engine::UiRect& r = engine::EnsureUiRect(o);
        r.anchorMin = r.anchorMax = r.pivot = engine::Vec2(0);
        r.sizeDelta = {xywh.z, xywh.w};
        r.anchoredPosition = {xywh.x, xywh.y};
        return o;
    }
    template <class T> T& Add(std::string name, engine::Vec4 xywh, engine::GameObject* parent = nullptr) {
        return Box(std::move(name), xywh, parent).AddComponent<T>();
    }

    engine::DrawList2D Draw() {
        engine::DrawList2D list;
        engine::UiSystem::BuildAll(list);
        return list;
    }

    // Each feeds one touch event and runs one frame.
    void Down(int id, engine::Vec2 p) { engine::Input::TouchDown(id, p); world.RunFrames(1); }
    void Move(int id, engine::Vec2 p) { engine::Input::TouchMove(id, p); world.RunFrames(1); }
    void Up(int id) { engine::Input::TouchUp(id); world.RunFrames(1); }
    void Tap(int id, engine::Vec2 p) { Down(id, p); Up(id); }

    test::World world;
    engine::Canvas* canvas = nullptr;
};

struct Bounds {
    engine::Vec2 min{std::numeric_limits<float>::max()};
    engine::Vec2 max{std::numeric_limits<float>::lowest()};
};

// Over the vertices that the triangles of `list` use, from index `first` on.
inline Bounds BoundsOf(const engine::DrawList2D& list, std::size_t first = 0) {
    Bounds b;
    for (std::size_t i = first; i < list.indices.size(); ++i) {
        const engine::Vec2 p = list.vertices[list.indices[i]].position;
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Signed area of triangle `t` (counter-clockwise positive), screen pixels squared.
inline float TriangleArea(const engine::DrawList2D& list, std::size_t t) {
    const engine::Vec2 a = list.vertices[list.indices[t * 3]].position;
    const engine::Vec2 b = list.vertices[list.indices[t * 3 + 1]].position;
    const engine::Vec2 c = list.vertices[list.indices[t * 3 + 2]].position;
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

inline float CoveredArea(const engine::DrawList2D& list) {
    float sum = 0;
    for (std::size_t t = 0; t < list.indices.size() / 3; ++t) sum += TriangleArea(list, t);
    return sum;
}

}  // namespace uitest
