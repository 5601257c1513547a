// The driving scene's cards: centred over a dimmed screen, hidden until the controller shows
// them, with large keys.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/ui/Canvas.h"

using engine::GameObject;

namespace world {

void WriteDialogs(std::vector<const GameObject*>& roots, GameObject& controller, GameManager& gm, const HudPictures& pics) {
    GameObject& dialogs = Object("Dialogs", nullptr);
    roots.push_back(&dialogs);
    dialogs.AddComponent<engine::Canvas>().sortOrder = 5;   // over the HUD
    GameObject* card = nullptr;
    gm.PanelFinish = &ui::Card("PanelFinish", dialogs, {720, 360}, "Sampai tujuan",
                               "Ambil gaji, atau tonton iklan untuk gaji tiga kali lipat.", card);
    ui::KeyButton("TombolFinishNo", *card, {60, 24}, {280, 88}, pics.key, "Ambil gaji", 28, &controller,
                  "GameManager.TombolFinishNo");
    ui::KeyButton("TombolFinishYes", *card, {380, 24}, {280, 88}, pics.key, "Gaji \u00D73", 28, &controller,
                  "GameManager.TombolFinishYes");
    gm.Shop = &ui::Card("Shop", dialogs, {640, 300}, "Uang tidak cukup", "Selesaikan perjalanan untuk menambah uang.", card);
    gm.WarningConnection = &ui::Card("WarningConnection", dialogs, {640, 300}, "Tidak ada iklan",
                                     "Periksa sambungan internet lalu coba lagi.", card);
}

void WriteTileEdgeDialog(std::vector<const GameObject*>& roots, GameObject& controller, GameManager& gm,
                         const HudPictures& pics) {
    // The tile edge's go-on question comes up over the faded screen, so it sits above the fade.
    GameObject& edgeDialog = Object("DialogLoadingMap", nullptr);
    roots.push_back(&edgeDialog);
    edgeDialog.AddComponent<engine::Canvas>().sortOrder = 15;
    GameObject* card = nullptr;
    gm.PanelLoadingMap =
        &ui::Card("PanelLoadingMap", edgeDialog, {640, 340}, "Batas wilayah", "Lanjut ke wilayah berikutnya?", card);
    ui::KeyButton("TombolLanjut", *card, {200, 24}, {240, 88}, pics.key, "Lanjut", 30, &controller,
                  "GameManager.TombolNextMap");
}

}  // namespace world
