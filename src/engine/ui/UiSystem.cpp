#include "engine/ui/UiSystem.h"

#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvents.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct State {
    Vec2 screen{1280.0f, 720.0f};
    float userScale = 1.0f;
    std::vector<Canvas*> canvases;   // created and not destroyed, in creation order
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void UiSystem::SetScreenSize(int width, int height) {
    // A minimised window reports 0 x 0; a 1-pixel screen keeps the scale finite.
    state().screen = Vec2(std::max(width, 1), std::max(height, 1));
    for (Canvas* c : state().canvases) c->screenSize = state().screen;
}

Vec2 UiSystem::screenSize() { return state().screen; }

void UiSystem::SetUserScale(float factor) {
    if (std::isnan(factor)) return;
    state().userScale = std::clamp(factor, kMinUserScale, kMaxUserScale);
}

float UiSystem::userScale() { return state().userScale; }

std::vector<Canvas*> UiSystem::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : state().canvases) {
        if (c->isActiveAndEnabled() && c->isRoot()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UiSystem::BuildAll(std::vector<DrawList2D>& lists) {
    const std::vector<Canvas*> canvases = RootCanvases();
    lists.resize(canvases.size());
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        lists[i].Clear();
        canvases[i]->BuildDrawList(lists[i]);
    }
}

void UiSystem::BuildAll(DrawList2D& list) {
    list.Clear();
    for (Canvas* c : RootCanvases()) c->BuildDrawList(list);
}

void UiSystem::Register(Canvas& canvas) {
    canvas.screenSize = state().screen;
    state().canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(state().canvases, &canvas);
    // With the last canvas gone (a replacing scene load, a test's teardown) no touch can
    // belong to the UI any more, and the frame clock may restart from zero.
    if (state().canvases.empty()) UiEvents::Reset();
}

}  // namespace engine
