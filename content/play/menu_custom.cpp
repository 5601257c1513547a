// The customisation panel "CanvasCustom": a column on the left of the screen (the vehicle
// on show stays in view on the right), the seven section keys across its top, and under
// them the seven sections, one shown at a time by CustomCar. The livery section is built by
// menu_livery.cpp; the body-kit, rims and camber sections here.
#include "content/common/UiKit.h"
#include "content/play/HudPictures.h"
#include "content/play/menu_parts.h"
#include "menu/CustomCar.h"
#include "menu/MenuManager.h"

#include <string>

using engine::GameObject;

namespace world {

namespace {

// The column: below the top bar (108 high), 470 wide from the left edge.
constexpr float kColumnWidth = 470;
constexpr float kColumnHeight = 720 - 108 - 12;

}  // namespace

void WriteCustomPanel(MenuBuild& b) {
    GameObject& panel = ui::At("CanvasCustom", b.canvas, {0, 0}, {kColumnWidth, kColumnHeight});
    ui::Fill(panel, ui::kPanel);
    panel.SetActive(false);
    b.menu.CanvasCustom = &panel;
    auto& custom = panel.AddComponent<CustomCar>();

    const struct {
        const char* section;
        const char* caption;
        GameObject* CustomCar::*field;
    } sections[] = {{"Livery", "Cat", &CustomCar::Livery},
                    {"FrontBumper", "Depan", &CustomCar::FrontBumper},
                    {"RearBumper", "Belakang", &CustomCar::RearBumper},
                    {"SideSkirt", "Samping", &CustomCar::SideSkirt},
                    {"Spoiler", "Spoiler", &CustomCar::Spoiler},
                    {"Rims", "Velg", &CustomCar::Rims},
                    {"Camber", "Camber", &CustomCar::Camber}};
    // Seven keys of 62 across the top, 4 apart; the sections fill the rest of the column.
    for (int i = 0; i < 7; ++i) {
        const auto& s = sections[i];
        ui::KeyButton(std::string("Tombol") + s.section, panel, {6.0f + 66.0f * static_cast<float>(i), kColumnHeight - 68},
                      {62, 62}, b.pictures.key, s.caption, 14, &panel, std::string("CustomCar.Tombol") + s.section);
        GameObject& section = ui::At(s.section, panel, {0, 0}, {kColumnWidth, kColumnHeight - 76});
        section.SetActive(i == 0);
        custom.*s.field = &section;
        b.customSections[i] = &section;
    }
    WriteLiverySection(b, *b.customSections[0]);
}

}  // namespace world
