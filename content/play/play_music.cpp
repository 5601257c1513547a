// The cab's music player: the player object (its sound source in the music group, the player
// and the song picker), the "Musik" key in the top bar's slot for it, and the music panel it
// opens over the middle of the top bar: the keys previous, play / pause, next, stop and
// "Folder" (the song picker), and under the bar, between the mirror picture and the minimap,
// the song's title, its folder and a status line.
#include "content/common/UiKit.h"
#include "content/play/play_parts.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "media/BrowserMP3.h"
#include "media/MP3Manager.h"

using engine::GameObject;
using engine::TextAlignment;

namespace world {

void WriteMusicPlayer(std::vector<const GameObject*>& roots, GameObject& hud, const HudPictures& pics) {
    GameObject& playerObject = Object("MusicPlayer", nullptr);
    roots.push_back(&playerObject);
    auto& source = playerObject.AddComponent<engine::SoundSource>();
    source.playOnEnable = false;
    source.group = engine::SoundGroup::Music;
    auto& player = playerObject.AddComponent<MP3Manager>();
    player.audioSource = &source;
    auto& browser = playerObject.AddComponent<BrowserMP3>();
    browser.player = &player;

    // The key sits in the top bar, right of the teleport key.
    if (engine::Transform* bar = hud.transform().Find("PanelTopMenu")) {
        ui::KeyButton("TombolMusik", bar->gameObject(), {312, 10}, {88, 88}, pics.key, "Musik", 20, &playerObject,
                      "MP3Manager.TombolMusik");
    }

    // The panel drops over the middle of the top bar (the route, the wallet and the pay, which
    // it hides while open) with its keys in the bar's own row, and the song's texts in a strip
    // under the bar: the HUD has no free room lower down that the gear and handbrake warnings
    // or the cockpit keys do not use. Built after the driving controls, it is drawn over the
    // dashboard lamps under the strip while it is open.
    GameObject& panel = ui::Rect("PanelMusik", hud, {0, 1}, {0, 1}, {0, 1}, {404, 0}, {488, 162});
    ui::Fill(panel, engine::Color{0.06f, 0.07f, 0.09f, 0.96f});
    player.PanelMusik = &panel;
    player.FileName = &ui::Label(ui::At("FileName", panel, {6, 32}, {476, 28}), "Belum ada lagu", 20,
                                 TextAlignment::MiddleCenter, true, "Text");
    player.FileDir = &ui::Label(ui::At("FileDir", panel, {6, 16}, {476, 18}), "", 13, TextAlignment::MiddleCenter,
                                false, "Text");
    // The full path is the player's state; the panel shows the title and the folder instead.
    player.FilePath = &ui::Label(ui::At("FilePath", panel, {6, 16}, {476, 18}), "", 13, TextAlignment::MiddleCenter,
                                 false, "Text");
    player.FilePath->setEnabled(false);
    player.Status = &ui::Label(ui::At("Status", panel, {6, 0}, {476, 18}), "", 13, TextAlignment::MiddleCenter,
                               false, "Text");
    player.Status->color = engine::Color::Bytes(255, 200, 60);

    const struct {
        const char* name;
        const char* text;
        float size;
        const char* operation;
    } keys[] = {{"TombolPreSong", "\u00AB", 40, "MP3Manager.PreSong"},
                {"TombolPlayPause", "Putar", 20, "MP3Manager.PlayPause"},
                {"TombolNextSong", "\u00BB", 40, "MP3Manager.NextSong"},
                {"TombolStop", "Stop", 20, "MP3Manager.Stop"},
                {"TombolFolder", "Folder", 20, "BrowserMP3.CariLagu"}};
    for (int i = 0; i < 5; ++i) {
        const auto& k = keys[i];
        GameObject& key = ui::KeyButton(k.name, panel, {4.0f + 98.0f * static_cast<float>(i), 64}, {88, 88}, pics.key,
                                        k.text, k.size, &playerObject, k.operation);
        if (i == 1) {
            if (engine::Transform* label = key.transform().Find("Label"))
                player.PlayLabel = label->gameObject().GetComponent<engine::Text>();
        }
    }
    panel.SetActive(false);
}

}  // namespace world
