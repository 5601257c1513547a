// The graph's own authoring operations: dropping the nodes the generator made, and the
// drawing helpers of the authoring view.
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/ArrowHead.h"
#include "navigation/Graphway.h"

void Graphway::clearGPS() {
    for (engine::GameObject* node : nodeList) {
        if (engine::Object::IsAlive(node)) engine::DestroyNow(node);
    }
    nodeList.clear();
    nodeListTemp.clear();
    editorNodeCounter = 0;
}

// Each arrow head is a line of three points (one stroke end, the tip, the other end) on a
// child "Arrow" of the graph object, so the authoring view shows it like any line.
void Graphway::DrawArrow(const engine::Vec3& position, const engine::Vec3& direction, const engine::Color& color) {
    const ArrowHead head = MakeArrowHead(position, direction);
    engine::GameObject& arrow = engine::GameObject::Create("Arrow", &transform());
    auto& line = arrow.AddComponent<engine::LineRenderer>();
    line.positions = {head.ends[0], head.tip, head.ends[1]};
    line.useWorldSpace = true;
    line.width = 0.2f;
    line.color = color;
}

engine::Vec3 Graphway::RaiseHeight(const engine::Vec3& position) { return position + engine::Vec3{0, 0.01f, 0}; }
