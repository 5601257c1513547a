// Laying out a label: wrapping at spaces and measuring with kerning, the work a changed text
// costs in the frame it changes. Linear in the text; a label stops at Text::kMaxChars.
#include "engine/app/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A 400 × 200 pixel label at 20 px holding `chars` characters of words, laid out afresh each
// iteration (the first character alternates, so the cached layout never applies). Unwrapped,
// the whole text is one line: the case where measuring each word's line again cost the
// square of the length.
void Layout(benchmark::State& state, bool wrap) {
    engine::MainLoop::Shutdown();
    engine::UiSystem::SetScreenSize(1280, 720);
    auto& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& labelObject = engine::GameObject::Create("Label", &canvasObject.transform());
    engine::UiRect& rect = engine::EnsureUiRect(labelObject);
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2(0);
    rect.sizeDelta = {400, 200};
    auto& label = labelObject.AddComponent<engine::Text>();
    label.fontSize = 20;
    label.wrap = wrap;
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "Jalan Raya Cirebon ";
    text.resize(static_cast<std::size_t>(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        text.front() = (flip = !flip) ? 'J' : 'K';
        label.text = text;
        benchmark::DoNotOptimize(label.Layout().data());
    }
    state.SetComplexityN(state.range(0));
    engine::MainLoop::Shutdown();
}
void BM_TextWrap(benchmark::State& state) { Layout(state, true); }
void BM_TextOneLine(benchmark::State& state) { Layout(state, false); }
BENCHMARK(BM_TextWrap)->Arg(60)->Arg(1000)->Arg(4096)->Arg(3 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextOneLine)->Arg(1000)->Arg(4096)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
