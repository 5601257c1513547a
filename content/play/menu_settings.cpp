// The settings panel "CanvasSettings": under the top bar, across the middle of the screen,
// in three pages with their tabs along its top (DesktopSettings switches them):
//
//   Permainan       control mode, graphics level, traffic (MenuManager's buttons, the stored
//                   choice lit), the drive's start hour and day length (DayNightSettings),
//                   the maker's links, "Hapus data" and its question card
//   Kontrol         the driving keys and pad buttons: a box per key, tapped to change it,
//                   the line that says what changed, and "Reset"
//   Layar & Suara   UI size, window or fullscreen, the master, engine and music volumes
#include "content/common/UiKit.h"
#include "content/play/HudPictures.h"
#include "ambience/DayNightSettings.h"
#include "content/play/menu_parts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "menu/DesktopSettings.h"
#include "menu/MenuManager.h"
#include "vehicle/KeyBindings.h"

#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {

namespace {

// The panel: 12 from the sides and the bottom, up to 12 under the 108-high top bar.
constexpr Vec2 kPanelCorner{20, 12};
// The height comes to 588. Standing at y 12, the panel ends at 600, which is 12 below the bar's
// lower edge at 612.
constexpr Vec2 kPanelSize{1240, 720 - 108 - 24};
constexpr float kTabHeight = 56;
// A page is 588 - 56 - 24 = 508 high: the 24 leaves 12 between page and tabs and 12 above the
// tabs. Pages fill the panel from its bottom edge, so the tabs at y 520 stay clear of them.
constexpr float kPageHeight = kPanelSize.y - kTabHeight - 24;
// Labels start at x 30 and controls at x 260, the same on the pages built from RowLabel rows, so
// both columns line up from row to row.
constexpr float kLabelX = 30, kControlX = 260;

const Color kDanger = Color::Bytes(190, 40, 30, 255);
const Color kBox{0.16f, 0.18f, 0.22f, 1.0f};

// Puts the bold caption at the left of a row whose bottom edge is y. It is 260 - 30 - 10 = 220
// wide, which stops it 10 short of the controls, and 64 high like the keys and sliders beside it,
// so the same y serves both.
engine::Text& RowLabel(GameObject& page, const std::string& name, float y, const std::string& text) {
    return ui::Text(ui::At(name, page, {kLabelX, y}, {kControlX - kLabelX - 10, 64}), text, 26,
                    engine::TextAlignment::MiddleLeft, true);
}

// A row of keys bound to `operations` on the menu controller; their images go to `images`.
void KeyRow(MenuBuild& b, GameObject& page, float y, float width, const std::vector<std::pair<const char*, const char*>>& keys,
            std::vector<engine::Image*>* images, float fontSize = 22) {
    // Keys run rightwards from the control column, each a width plus 10 after the last. The caller
    // has to pick a width that fits the 1240 page: six keys of 150 end at 260 + 6 * 160 - 10 =
    // 1210.
    float x = kControlX;
    for (const auto& [caption, operation] : keys) {
        // The operation string serves twice: it makes the object's name and, after "MenuManager.",
        // the call made on the controller. Each string therefore has to match an operation there
        // exactly, and two keys sharing one on a page would also share a name.
        GameObject& key = ui::KeyButton(std::string("Tombol") + operation, page, {x, y}, {width, 64}, b.pictures.key, caption,
                                        fontSize, &b.controller, std::string("MenuManager.") + operation);
        // Appended in the order of the list, without clearing first, so an image's index in the
        // vector is its key's place in the row. Reordering a row's keys changes which index stands
        // for which choice.
        if (images) images->push_back(key.GetComponent<engine::Image>());
        x += width + 10;
    }
}

// A 0..max slider with its track, fill and handle, calling `operation` on `target`, and the
// text beside it that shows its value.
engine::Slider& SliderRow(GameObject& page, const std::string& name, float y, float minValue, float maxValue,
                          GameObject& target, const std::string& operation, engine::Text*& valueText) {
    // The slider sits on this object, whose 64 high area takes the touch. The track, fill and
    // handle are children with raycastTarget off, so they do not catch it in the slider's place.
    GameObject& o = ui::At(name, page, {kControlX, y}, {600, 64});
    ui::Fill(o, {1, 1, 1, 0});   // takes touches over the whole row height
    ui::Fill(ui::Rect("Track", o, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 12}), {1, 1, 1, 0.25f}).raycastTarget =
        false;
    GameObject& fill = ui::Rect("Fill", o, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 12});
    ui::Fill(fill, ui::kAccent).raycastTarget = false;
    // Anchored at the right end, as the fill is stretched over the full width, which agrees with
    // the starting value of maxValue set below.
    GameObject& handle = ui::Rect("Handle", o, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {28, 52});
    ui::Fill(handle, Color::White()).raycastTarget = false;
    auto& slider = o.AddComponent<engine::Slider>();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    slider.wholeNumbers = true;
    slider.fillRect = fill.GetComponent<engine::UiRect>();
    slider.handleRect = handle.GetComponent<engine::UiRect>();
    // Set quietly, and before target and operation are filled in, so building the row does not run
    // the operation. A caller that wants another starting value sets it afterwards, as ScreenPage
    // does for the UI size.
    slider.SetValueWithoutNotify(maxValue);
    slider.target = &target;
    slider.onValueChanged = operation;
    // valueText is a reference to the caller's pointer, so this line fills the caller's field,
    // such as desk.masterText. The text starts at x 880 and ends at 1000.
    valueText = &ui::Text(ui::At(name + "Nilai", page, {kControlX + 620, y}, {120, 64}), "100%", 26,
                          engine::TextAlignment::MiddleLeft, false);
    return slider;
}

// The drive's clock: the hour it starts at and the real length of a game day, each stepped
// by a pair of keys on the panel's DayNightSettings.
void TimeRow(MenuBuild& b, GameObject& page, float y) {
    // The component goes on the page itself, which is why the keys below target the page and not
    // the menu controller.
    auto& clock = page.AddComponent<DayNightSettings>();
    RowLabel(page, "LabelWaktu", y, "Waktu");
    float x = kControlX;
    const auto left = engine::TextAlignment::MiddleLeft;
    // Lays out one caption, minus key, value and plus key, and moves the shared x past them, so
    // the next call carries on where this one stopped. The value text is returned empty for the
    // clock to hold. With a value width of 110 the first group runs from 260 to 628, and the 40
    // gap starts the second at 668.
    const auto setting = [&](const char* name, const char* caption, float valueWidth, const char* less,
                             const char* more) -> engine::Text& {
        ui::Text(ui::At(std::string("Label") + name, page, {x, y}, {110, 64}), caption, 22, left, false);
        x += 110;
        ui::KeyButton(std::string("Tombol") + less, page, {x, y}, {64, 64}, b.pictures.key, "-", 30, &page,
                      std::string("DayNightSettings.") + less);
        x += 74;
        engine::Text& value = ui::Text(ui::At(std::string("Nilai") + name, page, {x, y}, {valueWidth, 64}), "", 26,
                                       engine::TextAlignment::MiddleCenter, true);
        x += valueWidth + 10;
        ui::KeyButton(std::string("Tombol") + more, page, {x, y}, {64, 64}, b.pictures.key, "+", 30, &page,
                      std::string("DayNightSettings.") + more);
        x += 64 + 40;
        return value;
    };
    // The order of these two calls decides which setting stands on the left, since both advance
    // the same x. The second ends at 668 + 110 + 74 + 160 + 64 = 1076, inside the page.
    clock.startHourText = &setting("JamMulai", "Jam mulai", 110, "JamMulaiKurang", "JamMulaiTambah");
    clock.dayLengthText = &setting("LamaHari", "Satu hari", 150, "LamaHariKurang", "LamaHariTambah");
}

// Builds six rows from the top down, 76 apart: y 420, 344, 268, 192, 116 and 40. Each is 64 high,
// leaving 12 between rows, and the first ends at 484 under the page's 508. Another row at this
// spacing would not fit. The question card goes under `cards`, not the page, so it is not bound to
// the page's area.
void GamePage(MenuBuild& b, GameObject& page, GameObject& cards) {
    MenuManager& mm = b.menu;
    RowLabel(page, "LabelKemudi", 420, "Kemudi");
    KeyRow(b, page, 420, 200, {{"Tombol", "KontrolTombol"}, {"Miring", "KontrolTilt"}, {"Setir", "KontrolSetir"}},
           &mm.setirButtons);
    RowLabel(page, "LabelGrafis", 344, "Grafis");
    // Six keys need the narrower 150 width, and the smaller font of 17 goes with the longer
    // captions.
    KeyRow(b, page, 344, 150,
           {{"Sangat Rendah", "GraphicVeryLow"},
            {"Rendah", "GraphicLow"},
            {"Sedang", "GraphicMedium"},
            {"Tinggi", "GraphicHigh"},
            {"Sangat Tinggi", "GraphicVeryHigh"},
            {"Ultra", "GraphicUltra"}},
           &mm.graphicButtons, 17);
    RowLabel(page, "LabelLaluLintas", 268, "Lalu lintas");
    KeyRow(b, page, 268, 200, {{"Sepi", "TrafficLow"}, {"Sedang", "TrafficMedium"}, {"Ramai", "TrafficHigh"}},
           &mm.trafficButtons);
    TimeRow(b, page, 192);
    RowLabel(page, "LabelTautan", 116, "Tautan");
    // These keys open something and hold no choice to light, so no images are collected.
    KeyRow(b, page, 116, 200,
           {{"Instagram", "TombolInstagram"}, {"YouTube", "TombolYoutube"}, {"Game Lain", "TombolMore"}, {"Beri Nilai", "TombolRate"}},
           nullptr);
    RowLabel(page, "LabelData", 40, "Data");
    // This key calls Hapus, while the card's "Ya" key calls HapusYa. Keep the two operations
    // apart, or the question is skipped.
    GameObject& wipe = ui::KeyButton("TombolHapus", page, {kControlX, 40}, {240, 64}, b.pictures.key, "Hapus data", 24,
                                     &b.controller, "MenuManager.Hapus");
    wipe.GetComponent<engine::Image>()->color = kDanger;
    ui::Text(ui::At("KeteranganHapus", page, {kControlX + 260, 40}, {700, 64}),
             "Menghapus uang, kendaraan, modifikasi dan semua pengaturan.", 20, engine::TextAlignment::MiddleLeft, false);

    // The wipe asks first; "Ya" wipes and opens the menu anew, "Batal" leaves everything.
    GameObject* card = nullptr;
    // The call returns the object kept as HapusConfirm and sets `card` to the inner card, which
    // must be filled before the keys below are placed on it. Two keys of 250 with 40 at each side
    // and between them make up the 620 width.
    mm.HapusConfirm = &ui::Card("HapusConfirm", cards, {620, 320}, "Hapus semua data?",
                                "Uang, kendaraan yang dibeli, modifikasi dan pengaturan akan hilang.", card);
    GameObject& yes = ui::KeyButton("HapusYa", *card, {40, 28}, {250, 72}, b.pictures.key, "Ya, hapus", 26, &b.controller,
                                    "MenuManager.HapusYa");
    yes.GetComponent<engine::Image>()->color = kDanger;
    ui::KeyButton("HapusBatal", *card, {330, 28}, {250, 72}, b.pictures.key, "Batal", 26, &b.controller,
                  "MenuManager.HapusBatal");
}

// Builds a table with one row per action and one column per bind slot. The clicks go to the panel,
// because DesktopSettings is a component of the panel and not of this page.
void ControlsPage(MenuBuild& b, GameObject& page, GameObject& panel, DesktopSettings& desk) {
    // Names are matched to actions by position: row a shows kNames[a] beside the binding of
    // DriveAction value a. A new or moved action needs its name at the same place here, since an
    // entry left out at the end would be a null pointer.
    static const char* const kNames[KeyBindings::kActions] = {"Gas",    "Rem",    "Kiri",   "Kanan", "Rem tangan",
                                                              "Gigi P", "Gigi R", "Gigi N", "Gigi D"};
    // Boxes are 210 wide and columns 230 apart, so there is 20 between them and the last ends at
    // 950, left of the reset key at 990.
    const float columns[] = {280, 510, 740};
    const float top = kPageHeight - 48;
    const auto left = engine::TextAlignment::MiddleLeft;
    ui::Text(ui::At("KepalaKontrol", page, {40, top}, {220, 40}), "Kontrol", 22, left, true);
    const char* heads[] = {"Keyboard", "Keyboard 2", "Gamepad"};
    for (int s = 0; s < 3; ++s)
        ui::Text(ui::At(std::string("Kepala") + std::to_string(s), page, {columns[s], top}, {220, 40}), heads[s], 22, left,
                 true);
    // The boxes are first filled from a default-constructed KeyBindings, not from stored choices.
    const KeyBindings defaults;
    for (int a = 0; a < KeyBindings::kActions; ++a) {
        // With top at 508 - 48 = 460, the first row lies at 416 and the ninth at 460 - 396 = 64,
        // just above the status line that ends at 48. A tenth row would land at 20 and cover it.
        const float y = top - 44.0f * static_cast<float>(a + 1);
        ui::Text(ui::At(std::string("Nama") + std::to_string(a), page, {40, y}, {220, 40}), kNames[a], 22, left, false);
        for (int s = 0; s < 3; ++s) {
            // One number holds both action and slot: action 2 in slot 1 gives 2 * 3 + 1 = 7. It is
            // sent as the click's argument.
            const int index = a * 3 + s;
            GameObject& box = ui::At("Ubah" + std::to_string(index), page, {columns[s], y}, {210, 40});
            ui::Fill(box, kBox);
            ui::OnClick(box, &panel, "DesktopSettings.UbahTombol", std::to_string(index));
            const std::string shown =
                KeyBindings::DisplayName(defaults.Get(static_cast<DriveAction>(a), static_cast<BindSlot>(s)));
            // The loops push in the same order as the index counts, so bindingTexts[7] is the text
            // of box 7. Changing the loop nesting would break that match.
            desk.bindingTexts.push_back(&ui::Label(box, shown, 20, engine::TextAlignment::MiddleCenter, false));
        }
    }
    desk.bindingStatus = &ui::Text(ui::At("StatusKontrol", page, {40, 8}, {920, 40}),
                                   "Ketuk kotak, lalu tekan tombol baru. Tombol yang sudah dipakai ditukar.", 20, left, false);
    ui::KeyButton("TombolReset", page, {990, top - 60}, {210, 60}, b.pictures.key, "Reset", 24, &panel,
                  "DesktopSettings.ResetTombol");
    ui::Text(ui::At("CatatanKontrol", page, {990, 60}, {230, 260}),
             "Tetap:\nPelatuk kanan: gas\nPelatuk kiri: rem\nStik kiri: setir\nC: kamera\nF11: layar penuh", 19, left, false);
}

// Rows are 84 apart, with 20 more between the window row at 316 and the first volume row at 212 to
// set the volumes off as a group.
void ScreenPage(MenuBuild& b, GameObject& page, GameObject& panel, DesktopSettings& desk) {
    RowLabel(page, "LabelUkuran", 400, "Ukuran kontrol");
    desk.uiScaleSlider = &SliderRow(page, "UkuranUI", 400, DesktopSettings::kMinUiScale, DesktopSettings::kMaxUiScale,
                                    panel, "DesktopSettings.SetUiScale", desk.uiScaleText);
    ui::Text(ui::At("CatatanUkuran", page, {kControlX + 740, 400}, {240, 64}), "tombol dan meter di jalan", 18,
             engine::TextAlignment::MiddleLeft, false);
    RowLabel(page, "LabelLayar", 316, "Layar");
    // The key gets an empty caption because its text changes: the label added next is kept in
    // desk.fullscreenText.
    GameObject& window = ui::KeyButton("TombolLayar", page, {kControlX, 316}, {300, 64}, b.pictures.key, "", 24, &panel,
                                       "DesktopSettings.GantiLayar");
    desk.fullscreenText = &ui::Label(window, "Jendela", 24);
    ui::Text(ui::At("CatatanLayar", page, {kControlX + 320, 316}, {500, 64}), "F11 juga mengganti layar.", 20,
             engine::TextAlignment::MiddleLeft, false);
    RowLabel(page, "LabelVolume", 212, "Volume utama");
    desk.masterSlider = &SliderRow(page, "VolumeUtama", 212, 0, 100, panel, "DesktopSettings.SetMasterVolume", desk.masterText);
    RowLabel(page, "LabelMesin", 128, "Mesin");
    desk.engineSlider = &SliderRow(page, "VolumeMesin", 128, 0, 100, panel, "DesktopSettings.SetEngineVolume", desk.engineText);
    RowLabel(page, "LabelMusik", 44, "Musik");
    desk.musicSlider = &SliderRow(page, "VolumeMusik", 44, 0, 100, panel, "DesktopSettings.SetMusicVolume", desk.musicText);
    // SliderRow left this slider at kMaxUiScale, so it is moved to the default here, again without
    // calling SetUiScale.
    desk.uiScaleSlider->SetValueWithoutNotify(DesktopSettings::kDefaultUiScale);
}

}  // namespace

// Adds DesktopSettings to the panel first, then the tabs and empty pages, then fills each page.
// The order matters: the tabs read their colours from that component, and the page writers store
// their texts and sliders in it.
void WriteSettingsPanel(MenuBuild& b) {
    GameObject& panel = ui::At("CanvasSettings", b.canvas, kPanelCorner, kPanelSize);
    // Nearly opaque: the menu's frame behind would show through the rows of keys.
    ui::Fill(panel, {0.06f, 0.07f, 0.09f, 0.96f});
    b.menu.CanvasSettings = &panel;
    auto& desk = panel.AddComponent<DesktopSettings>();
    // The menu's panels fill the screen at any UI size; the size is for the drive's HUD.
    if (auto* menuCanvas = b.canvas.GetComponent<engine::Canvas>()) menuCanvas->followUserScale = false;

    // The question card draws over every panel.
    GameObject& cards = GameObject::Create("KartuPengaturan");
    // A canvas of its own, not a child of the panel, so the card is not tied to the panel's place
    // or size. As a root object it also has to be added to b.roots.
    cards.AddComponent<engine::Canvas>().sortOrder = 10;
    b.roots.push_back(&cards);

    const char* const titles[] = {"Permainan", "Kontrol", "Layar & Suara"};
    for (int i = 0; i < 3; ++i) {
        GameObject& tab = ui::At(std::string("Tab") + std::to_string(i), panel,
                                 {12.0f + 310.0f * static_cast<float>(i), kPanelSize.y - kTabHeight - 12}, {300, kTabHeight});
        // The image is stored in desk.tabs and the page in desk.pages in the same pass, so tab i,
        // page i and the click argument i belong together. The first tab starts lit to match the
        // one page left active below.
        desk.tabs.push_back(&ui::Fill(tab, i == 0 ? desk.tabOn : desk.tabOff));
        ui::OnClick(tab, &panel, "DesktopSettings.TombolHalaman", std::to_string(i));
        ui::Label(tab, titles[i], 26);
        GameObject& page = ui::At(std::string("Halaman") + std::to_string(i), panel, {0, 0}, {kPanelSize.x, kPageHeight});
        page.SetActive(i == 0);
        desk.pages.push_back(&page);
    }
    // These indices must follow the order of titles above, as nothing else ties a page's content
    // to its tab.
    GamePage(b, *desk.pages[0], cards);
    ControlsPage(b, *desk.pages[1], panel, desk);
    ScreenPage(b, *desk.pages[2], panel, desk);
    // The panel starts hidden, after everything in it is built. b.menu.CanvasSettings is the
    // menu's handle for showing it.
    panel.SetActive(false);
}

}  // namespace world
