// The livery section of the customisation panel (470 × 524 under the section keys): the 94
// built-in liveries as pages of 16 thumbnails, each a window on the one thumbnail atlas the
// livery builder writes (the full pictures load only when one is tried on), the page keys,
// the gallery key "Galeri" and "Reset"; the livery the vehicle owns and a line for what the
// last action did. The offer "LiveryShop" stands on a card canvas of its own at the bottom
// right of the screen, so the vehicle trying a livery on stays in view. Also the menu's body
// material and factory picture of each vehicle.
#include "content/common/UiKit.h"
#include "content/common/WorldPlan.h"
#include "content/liveries/Liveries.h"
#include "content/play/HudPictures.h"
#include "content/play/menu_parts.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "menu/LiveryPages.h"
#include "menu/MenuManager.h"

#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {

namespace {

constexpr int kColumns = 4, kRows = 4, kPerPage = kColumns * kRows;
constexpr float kCell = 94, kGap = 8;
constexpr float kGridLeft = (470 - kColumns * kCell - (kColumns - 1) * kGap) / 2;
constexpr float kGridTop = 480;
constexpr int kCardSortOrder = 10;   // cards over the panels

// The vehicles' body materials and factory pictures, in garage order, as the vehicle
// builder names them.
void VehicleBodies(MenuManager& menu) {
    menu.vehicleMaterial.clear();
    menu.vehicleLivery.clear();
    for (std::string_view path : kVehicles) {
        const std::string name(path.substr(path.find('/') + 1));
        menu.vehicleMaterial.push_back(engine::Resources::Load<engine::Material>("Materials/Vehicles/" + name + "-Body"));
        menu.vehicleLivery.push_back(engine::Resources::Load<engine::Texture>("Textures/Vehicles/" + name + "-Factory"));
    }
}

// One thumbnail: a frame that takes the click, the livery through its window on the atlas,
// its number along the bottom.
void Thumbnail(GameObject& page, int n, int slot, engine::Texture* atlas, GameObject& controller) {
    const int column = slot % kColumns, row = slot / kColumns;
    const Vec2 corner{kGridLeft + static_cast<float>(column) * (kCell + kGap),
                      kGridTop - static_cast<float>(row + 1) * kCell - static_cast<float>(row) * kGap};
    GameObject& cell = ui::At("Livery " + std::to_string(n), page, corner, {kCell, kCell});
    ui::Fill(cell, Color::Bytes(52, 58, 68));
    ui::OnClick(cell, &controller, "MenuManager.PasangLivery", std::to_string(n));
    GameObject& thumb = ui::Rect("Thumb", cell, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-6, -6});
    auto& image = thumb.AddComponent<engine::RawImage>();
    image.texture = atlas;
    image.uvRect = LiveryAtlasRect(n);
    image.raycastTarget = false;
    GameObject& strip = ui::Rect("Nomor", cell, {0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {-6, 22});
    ui::Fill(strip, {0, 0, 0, 0.6f}).raycastTarget = false;
    ui::Label(strip, n == 0 ? "Pabrik" : std::to_string(n), 15, engine::TextAlignment::MiddleCenter, true).raycastTarget =
        false;
}

engine::Text* LabelOf(GameObject& parent, const char* child) {
    engine::Transform* t = parent.transform().Find(child);
    engine::Transform* label = t ? t->Find("Label") : nullptr;
    return label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void WriteLiverySection(MenuBuild& b, GameObject& section) {
    MenuManager& menu = b.menu;
    VehicleBodies(menu);
    menu.LiverySection = &section;
    engine::Texture* atlas = engine::Resources::Load<engine::Texture>(kLiveryAtlasPath);
    const auto left = engine::TextAlignment::MiddleLeft;
    const auto right = engine::TextAlignment::MiddleRight;

    ui::Text(ui::At("Judul", section, {16, 488}, {200, 32}), "Livery", 26, left, true);
    ui::Text(ui::At("Milikmu", section, {190, 488}, {200, 32}), "Nomor dibeli:", 18, right, false);
    menu.LiveryText = &ui::Text(ui::At("LiveryText", section, {396, 488}, {60, 32}), "0", 22, left, true);

    // The grid: one object per page, each with its 16 thumbnails.
    GameObject& grid = ui::At("Grid", section, {0, 0}, {470, 524});
    auto& pages = grid.AddComponent<LiveryPages>();
    for (int first = 0, index = 0; first < kLiveryCount; first += kPerPage, ++index) {
        GameObject& page = ui::At("Page " + std::to_string(index + 1), grid, {0, 0}, {470, 524});
        page.SetActive(index == 0);
        pages.pages.push_back(&page);
        for (int n = first; n < first + kPerPage && n < kLiveryCount; ++n) Thumbnail(page, n, n - first, atlas, b.controller);
    }

    engine::Text& message = ui::Text(ui::At("LiveryMessage", section, {12, 52}, {446, 26}), "", 14, left, false);
    message.color = Color::Bytes(255, 214, 120);
    menu.LiveryMessage = &message;

    const auto key = [&](const char* name, Vec2 corner, Vec2 size, const char* text, GameObject* target, const char* op) {
        ui::KeyButton(name, section, corner, size, b.pictures.key, text, 20, target, op);
    };
    key("PrevPage", {12, 6}, {48, 42}, "<", &grid, "LiveryPages.PrevPage");
    pages.pageText = &ui::Text(ui::At("Halaman", section, {62, 6}, {70, 42}), "1/6", 18, engine::TextAlignment::MiddleCenter,
                               false);
    key("NextPage", {134, 6}, {48, 42}, ">", &grid, "LiveryPages.NextPage");
    key("Galeri", {196, 6}, {130, 42}, "Galeri", &b.controller, "MenuManager.CariGambarBody");
    key("Reset", {334, 6}, {124, 42}, "Reset", &b.controller, "MenuManager.ResetLivery");

    // The offer, on its own card canvas at the right of the screen; the dimming is light so
    // the livery on the vehicle shows through.
    GameObject& cards = GameObject::Create("LiveryCards");
    cards.AddComponent<engine::Canvas>().sortOrder = kCardSortOrder;
    b.roots.push_back(&cards);
    GameObject* card = nullptr;
    GameObject& shop = ui::Card("LiveryShop", cards, {380, 250}, "Livery", "", card);
    shop.GetComponent<engine::Image>()->color = {0, 0, 0, 0.15f};
    auto& place = *card->GetComponent<engine::UiRect>();
    place.anchorMin = place.anchorMax = {1, 0};
    place.pivot = {1, 0};
    place.anchoredPosition = {-24, 24};
    menu.LiveryShop = &shop;
    menu.LiveryShopText = LabelOf(*card, "Text");
    GameObject& buy = ui::KeyButton("BeliLivery", *card, {16, 24}, {150, 80}, b.pictures.key, "Beli 2000", 24,
                                    &b.controller, "MenuManager.BeliLivery");
    if (engine::Transform* caption = buy.transform().Find("Label"))
        menu.LiveryBuyText = caption->gameObject().GetComponent<engine::Text>();
    menu.LiveryAdKey = &ui::KeyButton("AdsLivery", *card, {176, 24}, {94, 80}, b.pictures.key, "Iklan", 24, &b.controller,
                                      "MenuManager.AdsLivery");
    ui::KeyButton("TutupLivery", *card, {280, 24}, {84, 80}, b.pictures.key, "Tutup", 24, &b.controller,
                  "MenuManager.TombolTutupLivery");
}

}  // namespace world
