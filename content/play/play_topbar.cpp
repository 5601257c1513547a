// The top bar of the driving HUD: home, hide-controls and teleport keys on the left, a place for
// the music key (content/play/play_music.cpp puts it there, at x 312), the route (origin →
// destination), the wallet and the trip pay, and the four camera keys on the right.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "core/GameManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::TextAlignment;

namespace world {

void WriteTopBar(GameObject& hud, GameObject& controller, GameObject& cameraObject, GameManager& gm,
                 const HudPictures& pics) {
    GameObject& top = ui::Rect("PanelTopMenu", hud, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 108});
    ui::Fill(top, ui::kPanel).raycastTarget = false;
    gm.PanelTopMenu = &top;
    ui::KeyButton("TombolHome", top, {12, 10}, {88, 88}, pics.key, "Menu", 24, &controller, "GameManager.TombolHome");
    ui::KeyButton("TombolSembunyi", top, {112, 10}, {88, 88}, pics.key, "Sembunyi", 14, &controller,
                  "GameManager.SembunyiKontrol");

    // Two lines, so the longest names ("Probolinggo", "Banyuwangi") fit: the origin above,
    // the arrow and the destination under it.
    GameObject& route = ui::At("Route", top, {408, 10}, {226, 88});
    gm.Origin = &ui::Label(ui::At("Origin", route, {0, 46}, {226, 40}), "", 21, TextAlignment::MiddleLeft, true, "Text");
    ui::Label(ui::At("Arrow", route, {0, 4}, {28, 40}), "\u2192", 24);
    gm.Destination =
        &ui::Label(ui::At("Destination", route, {28, 4}, {198, 40}), "", 21, TextAlignment::MiddleLeft, true, "Text");

    GameObject& wallet = ui::At("Wallet", top, {640, 10}, {154, 88});
    ui::Label(ui::At("Caption", wallet, {0, 48}, {154, 34}), "Uang", 20, TextAlignment::MiddleLeft, false);
    gm.Uang = &ui::Label(ui::At("Amount", wallet, {0, 8}, {154, 42}), "", 30, TextAlignment::MiddleLeft, true, "Text");
    GameObject& pay = ui::At("Pay", top, {800, 10}, {88, 88});
    ui::Label(ui::At("Caption", pay, {0, 48}, {88, 34}), "Gaji", 20, TextAlignment::MiddleLeft, false);
    gm.gaji = &ui::Label(ui::At("Amount", pay, {0, 8}, {88, 42}), "0", 28, TextAlignment::MiddleLeft, true, "Text");

    // The rescue teleport ("derek": tow): it opens the choice of paying or watching an ad.
    ui::KeyButton("TombolPanelTeleport", top, {212, 10}, {88, 88}, pics.key, "Derek", 20, &controller,
                  "GameManager.TombolPanelTeleport");

    // Camera keys, left to right: driver's seat, chase, orbit, next mode, 8 pixels apart; the
    // last ends 12 pixels from the right edge.
    const struct {
        const char* name;
        const char* text;
        const char* operation;
    } cameraButtons[] = {{"CameraSopir", "Sopir", "CameraController.CameraSopir"},
                         {"CameraFollow", "Ikut", "CameraController.CameraFollow"},
                         {"CameraOrbit", "Orbit", "CameraController.CameraOrbit"},
                         {"CameraNext", "Ganti", "CameraController.NextCameraMode"}};
    for (int i = 0; i < 4; ++i) {
        const auto& c = cameraButtons[i];
        ui::KeyButton(c.name, top, {1268.0f - 88.0f - 96.0f * static_cast<float>(3 - i), 10}, {88, 88}, pics.key,
                      c.text, 22.0f, &cameraObject, c.operation);
    }
}

}  // namespace world
