// What covers the driving scene while it starts and while a tile loads: the screen fade
// (the HUD and dialogs below it, the tile edge's card above it) and, over everything, the
// loading screen with its progress bar.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using engine::Color;
using engine::GameObject;

namespace world {

void WriteScreenFade(std::vector<const GameObject*>& roots, GameManager& gm) {
    GameObject& fadeCanvas = Object("Fade", nullptr);
    roots.push_back(&fadeCanvas);
    fadeCanvas.AddComponent<engine::Canvas>().sortOrder = 10;
    // Opaque until the drive's start fades it.
    engine::Image& fade = ui::Fill(ui::Covering("ScreenFade", fadeCanvas), Color::Black());
    fade.raycastTarget = false;
    gm.screenFade = &fade;
}

void WriteLoadingScreen(std::vector<const GameObject*>& roots, GameManager& gm) {
    GameObject& loading = Object("CanvasLoading", nullptr);
    roots.push_back(&loading);
    loading.AddComponent<engine::Canvas>().sortOrder = 20;
    ui::Fill(ui::Covering("Background", loading), {0.04f, 0.05f, 0.07f, 1});
    ui::Label(ui::Centred("Title", loading, {0.5f, 0.5f}, {0, 90}, {800, 90}), "Lintas", 72);
    ui::Label(ui::Centred("Text", loading, {0.5f, 0.5f}, {0, -10}, {800, 40}), "Memuat wilayah\u2026", 28,
              engine::TextAlignment::MiddleCenter, false);
    // The bar fills from the left as the tile loads (fill amount 0 … 1).
    GameObject& barBack = ui::Centred("LoadingBarBack", loading, {0.5f, 0.5f}, {0, -80}, {640, 18});
    ui::Fill(barBack, {1, 1, 1, 0.15f});
    engine::Image& bar = ui::Fill(ui::Covering("LoadingBar", barBack), ui::kAccent);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0;
    gm.loadingBar = &bar;
    gm.CanvasLoading = &loading;
}

}  // namespace world
