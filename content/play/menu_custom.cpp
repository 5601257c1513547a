// The customisation panel "CanvasCustom": a column on the left of the screen (the vehicle
// on show stays in view on the right), the seven section keys across its top, and under
// them the seven sections, one shown at a time by CustomCar. The livery section is built by
// menu_livery.cpp; the body-kit, rims and camber sections here, with the kit shop's window
// and its money offer on a canvas of their own above the panels.
#include "content/common/Assets.h"
#include "content/common/UiKit.h"
#include "content/play/HudPictures.h"
#include "content/play/menu_parts.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "menu/CamberManager.h"
#include "menu/CustomCar.h"
#include "menu/MenuManager.h"
#include "menu/T_FrontBumperSelection.h"
#include "menu/T_Money.h"
#include "menu/T_RearBumperSelection.h"
#include "menu/T_RingSelection.h"
#include "menu/T_Shop.h"
#include "menu/T_SideSkirtSelection.h"
#include "menu/T_SpoilerSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {

namespace {

// The column: below the top bar (108 high), 470 wide from the left edge.
constexpr float kColumnWidth = 470;
constexpr float kColumnHeight = 720 - 108 - 12;
constexpr float kSectionHeight = kColumnHeight - 76;
// The camber sliders' reach: each axle's lean in degrees, the ride height in metres.
constexpr float kCamberRange = 10.0f;
constexpr float kAirSusRange = 0.1f;

const auto kLeft = engine::TextAlignment::MiddleLeft;
const auto kRight = engine::TextAlignment::MiddleRight;
const auto kCentre = engine::TextAlignment::MiddleCenter;
const Color kItemFace = Color::Bytes(44, 52, 64);
const Color kPriceColor = Color::Bytes(255, 214, 90);

// One row of the garage: the category, its section, the selection's operation, the items'
// names and prices (the same for every vehicle, in proportion to the pay of 500 a city
// step: a chrome bumper costs three steps). docs/bodykits.md keeps the table.
struct KitRow {
    ItemType type;
    const char* title;
    const char* operation;
    std::vector<const char*> names;
    std::vector<int> prices;
};

const KitRow kRows[] = {
    {ItemType::FrontBumper, "Bemper depan", "T_FrontBumperSelection.SelectFrontBumper", {"Standar", "Sport", "Krom"}, {600, 1000, 1500}},
    {ItemType::RearBumper, "Bemper belakang", "T_RearBumperSelection.SelectRearBumper", {"Standar", "Sport", "Krom"}, {600, 900, 1300}},
    {ItemType::SideSkirt, "Sayap samping", "T_SideSkirtSelection.SelectSideSkirt", {"Karet", "Sport", "Krom"}, {500, 800, 1200}},
    {ItemType::Spoiler, "Spoiler", "T_SpoilerSelection.SelectSpoiler", {"Lip", "Sayap", "Visor"}, {500, 900, 1400}},
    {ItemType::Rims, "Velg", "T_RingSelection.SelectRing", {"Baja", "Jari 10", "Jari 5", "Palang 6", "Krom"}, {400, 800, 1200, 1600, 2000}},
};

// A padlock: a grey shackle over a gold body with a dark keyhole, on clear ground.
std::unique_ptr<engine::Texture> LockPicture() {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize * kSize) * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;   // y up
            Color c{0, 0, 0, 0};
            const float ring = std::hypot(u, v - 0.2f);
            if (v > 0.05f && ring > 0.34f && ring < 0.52f) c = Color::Bytes(200, 204, 210);
            if (std::abs(u) < 0.62f && v > -0.8f && v < 0.12f) c = Color::Bytes(236, 180, 40);
            if (std::hypot(u, v + 0.28f) < 0.12f || (std::abs(u) < 0.05f && v > -0.6f && v < -0.3f))
                c = Color::Bytes(60, 40, 10);
            std::uint8_t* p = &px[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = static_cast<std::uint8_t>(c.a * 255);
        }
    }
    auto t = std::make_unique<engine::Texture>(kSize, kSize, std::move(px), "Lock");
    t->mipmaps = false;
    return t;
}

engine::SoundClip* Sound(const char* name) {
    const std::string path = std::string("Sounds/") + name;
    return engine::Resources::Exists(path) ? engine::Resources::Load<engine::SoundClip>(path) : nullptr;
}

engine::Text& Line(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, const std::string& text,
                   float fontSize, engine::TextAlignment alignment, bool bold) {
    return ui::Text(ui::At(name, parent, corner, size), text, fontSize, alignment, bold);
}

// A kit section: its title, the money, the item keys in rows of three (each with its name,
// its price and, while the vehicle on show does not own it, a padlock in the middle) and a
// hint.
void KitSection(MenuBuild& b, GameObject& section, const KitRow& row, T_Shop& shop, T_Money& money,
                engine::Texture* lock) {
    switch (row.type) {
        case ItemType::FrontBumper: section.AddComponent<T_FrontBumperSelection>().tShop = &shop; break;
        case ItemType::RearBumper: section.AddComponent<T_RearBumperSelection>().tShop = &shop; break;
        case ItemType::SideSkirt: section.AddComponent<T_SideSkirtSelection>().tShop = &shop; break;
        case ItemType::Rims: section.AddComponent<T_RingSelection>().tShop = &shop; break;
        case ItemType::Spoiler: section.AddComponent<T_SpoilerSelection>().tShop = &shop; break;
    }
    Line("Judul", section, {16, kSectionHeight - 48}, {438, 40}, row.title, 30, kLeft, true);
    Line("UangLabel", section, {16, kSectionHeight - 84}, {200, 32}, "Uangmu", 22, kLeft, false);
    engine::Text& amount = Line("Uang", section, {216, kSectionHeight - 84}, {238, 32}, "", 24, kRight, true);
    amount.color = kPriceColor;
    if (!money.totalMoneyText) money.totalMoneyText = &amount;
    else money.moreMoneyTexts.push_back(&amount);

    T_Shop::Row shelf = shop.RowOf(row.type);
    shelf.price = row.prices;
    constexpr float kItemW = 142, kItemH = 150, kGap = 10;
    for (std::size_t i = 0; i < row.names.size(); ++i) {
        const float col = static_cast<float>(i % 3), line = static_cast<float>(i / 3);
        const Vec2 corner{14 + (kItemW + kGap) * col, kSectionHeight - 100 - kItemH - (kItemH + kGap) * line};
        const std::string index = std::to_string(i);
        GameObject& key = ui::KeyButton("Item" + index, section, corner, {kItemW, kItemH}, b.pictures.key, "", 20,
                                        &section, row.operation, index);
        if (auto* face = key.GetComponent<engine::Image>()) face->color = kItemFace;
        Line("Nama", key, {6, kItemH - 50}, {kItemW - 12, 40}, row.names[i], 22, kCentre, true).raycastTarget = false;
        engine::Text& price = Line("Harga", key, {6, 8}, {kItemW - 12, 34}, "", 22, kCentre, true);
        price.color = kPriceColor;
        price.raycastTarget = false;
        shelf.texts.push_back(&price);
        GameObject& padlock = ui::At("Kunci", key, {0.5f * kItemW - 26, 46}, {52, 52});
        ui::Fill(padlock, Color::White(), lock).raycastTarget = false;
        shelf.locks.push_back(&padlock);
    }
    Line("Petunjuk", section, {16, 8}, {438, 60}, "Ketuk untuk mencoba. Yang terkunci dibeli sekali untuk kendaraan ini.",
         18, kLeft, false)
        .raycastTarget = false;
}

// A slider from `low` to `high` with its caption and its value beside it.
engine::Slider& CamberSlider(GameObject& section, const std::string& name, const std::string& caption, float y, float low,
                             float high, engine::Text*& value) {
    Line(name + "Label", section, {16, y + 52}, {300, 34}, caption, 24, kLeft, false);
    value = &Line(name + "Nilai", section, {316, y + 52}, {138, 34}, "", 24, kRight, true);
    value->color = kPriceColor;
    GameObject& o = ui::At(name, section, {16, y}, {438, 52});
    ui::Fill(o, {1, 1, 1, 0});   // takes touches over the whole height
    ui::Fill(ui::Rect("Track", o, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 10}), {1, 1, 1, 0.25f}).raycastTarget = false;
    GameObject& fill = ui::Rect("Fill", o, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 10});
    ui::Fill(fill, ui::kAccent).raycastTarget = false;
    GameObject& handle = ui::Rect("Handle", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {28, 44});
    ui::Fill(handle, Color::White()).raycastTarget = false;
    auto& slider = o.AddComponent<engine::Slider>();
    slider.minValue = low;
    slider.maxValue = high;
    slider.fillRect = fill.GetComponent<engine::UiRect>();
    slider.handleRect = handle.GetComponent<engine::UiRect>();
    slider.SetValueWithoutNotify(0);
    return slider;
}

void CamberSection(MenuBuild& b, GameObject& section) {
    auto& camber = section.AddComponent<CamberManager>();
    camber.menuManager = &b.menu;
    Line("Judul", section, {16, kSectionHeight - 48}, {438, 40}, "Camber dan suspensi", 30, kLeft, true);
    camber.frontChamberSlider = &CamberSlider(section, "CamberDepan", "Camber depan", 330, -kCamberRange, kCamberRange,
                                              camber.frontValueText);
    camber.rearChamberSlider = &CamberSlider(section, "CamberBelakang", "Camber belakang", 220, -kCamberRange,
                                             kCamberRange, camber.rearValueText);
    camber.airSusSlider = &CamberSlider(section, "AirSus", "Suspensi udara", 110, -kAirSusRange, kAirSusRange,
                                        camber.airSusValueText);
    ui::KeyButton("TombolSimpan", section, {135, 24}, {200, 68}, b.pictures.key, "Simpan", 28, &section,
                  "CamberManager.SaveCamber");
}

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
                      {62, 62}, b.pictures.key, s.caption, 12, &panel, std::string("CustomCar.Tombol") + s.section);
        GameObject& section = ui::At(s.section, panel, {0, 0}, {kColumnWidth, kSectionHeight});
        section.SetActive(i == 0);
        custom.*s.field = &section;
        b.customSections[i] = &section;
    }
    WriteLiverySection(b, *b.customSections[0]);

    // The shop and its money sit on the panel: they work while it is shown.
    auto& source = panel.AddComponent<engine::SoundSource>();
    source.playOnEnable = false;
    auto& money = panel.AddComponent<T_Money>();
    money.buyClip = Sound("Buy");
    money.errorClip = Sound("Error");
    auto& shop = panel.AddComponent<T_Shop>();
    shop.tMoney = &money;

    // The cards over the panels: the buy window and the offer when money is short.
    GameObject& cards = GameObject::Create("KitCards");
    cards.AddComponent<engine::Canvas>().sortOrder = 10;
    b.roots.push_back(&cards);
    GameObject* card = nullptr;
    shop.shopWindow = &ui::Card("KitShop", cards, {520, 320}, "Beli part ini?", "", card);
    // Right of the column and low, so the previewed part stays in sight above it.
    card->GetComponent<engine::UiRect>()->anchoredPosition = {235 + 40, -190};
    shop.windowPriceText = &Line("Harga", *card, {40, 150}, {440, 50}, "", 34, kCentre, true);
    shop.windowPriceText->color = kPriceColor;
    Line("Keterangan", *card, {40, 104}, {440, 40}, "Hanya untuk kendaraan ini", 22, kCentre, false);
    ui::KeyButton("TombolBeli", *card, {40, 24}, {210, 72}, b.pictures.key, "Beli", 30, &panel, "T_Shop.BuyItem");
    ui::KeyButton("TombolTutup", *card, {270, 24}, {210, 72}, b.pictures.key, "Tutup", 30, &panel, "T_Shop.ShowWindow",
                  "false");
    money.showOfferWindow = &ui::Card("KitOffer", cards, {560, 320}, "Uang tidak cukup",
                                      "Tonton iklan untuk uang gratis, atau dapatkan gaji dari perjalanan.", card);
    ui::KeyButton("TombolUangGratis", *card, {40, 24}, {230, 72}, b.pictures.key, "Uang gratis", 26, &b.controller,
                  "MenuManager.FreeMoney");
    ui::KeyButton("TombolTutup", *card, {290, 24}, {230, 72}, b.pictures.key, "Tutup", 30, &panel, "T_Money.TutupOffer");

    engine::Texture* lock = b.assets.Texture("Textures/UI/Lock", LockPicture());
    for (const KitRow& row : kRows) {
        // Sections 1..5 are FrontBumper, RearBumper, SideSkirt, Spoiler, Rims.
        const int at = row.type == ItemType::Spoiler ? 4 : row.type == ItemType::Rims ? 5 : static_cast<int>(row.type) + 1;
        KitSection(b, *b.customSections[at], row, shop, money, lock);
    }
    CamberSection(b, *b.customSections[6]);
}

}  // namespace world
