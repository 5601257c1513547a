// The driving scene's cards: centred over a dimmed screen, hidden until the controller shows
// them, with large keys.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "trips/FinishManager.h"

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
    auto& finish = gm.PanelFinish->AddComponent<FinishManager>();
    finish.gameManager = &gm;
    finish.gaji = &ui::Label(ui::At("Gaji", *card, {0, 114}, {720, 46}), "0", 40, engine::TextAlignment::MiddleCenter, true,
                             "Text");
    finish.uang = &ui::Label(ui::At("Uang", *card, {0, 240}, {720, 36}), "", 26, engine::TextAlignment::MiddleCenter, false,
                             "Text");
    // The rescue teleport's choice, opened from the top bar.
    gm.PanelTeleport = &ui::Card("PanelTeleport", dialogs, {720, 320}, "Derek ke titik aman",
                                 "Pindahkan kendaraan ke titik aman wilayah ini.", card);
    ui::KeyButton("TombolBayarTeleport", *card, {30, 24}, {210, 88}, pics.key, "Bayar 200", 26, &controller,
                  "GameManager.teleportPlayerPay");
    ui::KeyButton("TombolIklanTeleport", *card, {255, 24}, {210, 88}, pics.key, "Tonton iklan", 24, &controller,
                  "GameManager.TombolTeleport");
    ui::KeyButton("TombolBatalTeleport", *card, {480, 24}, {210, 88}, pics.key, "Batal", 26, &controller,
                  "GameManager.TombolPanelTeleport");
    // The two answers a paid or rewarded key can get; each closes with its own key, and the
    // drive goes on behind it.
    gm.Shop = &ui::Card("Shop", dialogs, {640, 340}, "Uang tidak cukup", "Selesaikan perjalanan untuk menambah uang.", card);
    ui::KeyButton("TombolTutupShop", *card, {200, 24}, {240, 88}, pics.key, "Tutup", 30, &controller,
                  "GameManager.TombolTutupShop");
    gm.WarningConnection = &ui::Card("WarningConnection", dialogs, {640, 340}, "Tidak ada iklan",
                                     "Periksa sambungan internet lalu coba lagi.", card);
    ui::KeyButton("TombolTutupWarning", *card, {200, 24}, {240, 88}, pics.key, "Tutup", 30, &controller,
                  "GameManager.TombolTutupWarning");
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
