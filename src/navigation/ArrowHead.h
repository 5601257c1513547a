// The head of a direction arrow drawn over the navigation graph while authoring it: two
// strokes of kArrowStroke metres back from the tip, turned 150° and 210° about the vertical
// from the arrow's direction.
#pragma once
#include "engine/math/Math.h"

#include <array>

inline constexpr float kArrowStroke = 3.0f;   // metres

// The tip (position + direction) and the ends of its two strokes, world frame.
struct ArrowHead {
    engine::Vec3 tip;
    std::array<engine::Vec3, 2> ends;
};

inline ArrowHead MakeArrowHead(const engine::Vec3& position, const engine::Vec3& direction) {
    ArrowHead head{position + direction, {position + direction, position + direction}};
    const float length = glm::length(direction);
    if (length <= 1e-6f) return head;
    const engine::Vec3 look = direction / length;
    head.ends[0] = head.tip + engine::AngleAxis(210.0f, engine::Axis::Up) * look * kArrowStroke;
    head.ends[1] = head.tip + engine::AngleAxis(150.0f, engine::Axis::Up) * look * kArrowStroke;
    return head;
}
