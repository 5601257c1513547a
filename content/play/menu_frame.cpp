// The menu's frame: the title and the way into the drive.
#include "content/common/UiKit.h"
#include "content/common/WorldPlan.h"
#include "content/play/menu_parts.h"
#include "core/SceneSwitch.h"
#include "engine/ui/Text.h"

#include <string>

using engine::GameObject;
using engine::Vec2;

namespace world {

void WriteMenuFrame(MenuBuild& b) {
    GameObject& canvas = b.canvas;
    canvas.AddComponent<SceneSwitch>();
    const Vec2 middle{0.5f, 0.5f};
    const auto centred = engine::TextAlignment::MiddleCenter;
    ui::Text(ui::Centred("Title", canvas, middle, {0, 150}, {900, 110}), "Lintas", 96, centred, true);
    ui::Text(ui::Centred("Subtitle", canvas, middle, {0, 70}, {900, 44}), "Bus dan truk di jalan Nusantara", 30, centred,
             false);
    GameObject& play = ui::Centred("TombolPlay", canvas, middle, {0, -90}, {420, 120});
    ui::Fill(play, ui::kAccent);
    ui::OnClick(play, &canvas, "SceneSwitch.LoadScene", "\"" + std::string(kPlayScene) + "\"");
    ui::Text(ui::Centred("Label", play, middle, {0, 0}, {420, 120}), "Mulai", 44, centred, true);
}

}  // namespace world
