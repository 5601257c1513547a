// The parts the Play scene writer assembles (content/play/PlayScene.cpp), one file each:
//
//   play_topbar.cpp    the bar along the top: home, hide controls, route, wallet, pay, cameras
//   play_controls.cpp  the driving controls: wheel or steering buttons, gauges, dashboard
//                      lamps, gear selector, pedals, warnings, context buttons
//   play_cockpit.cpp   the cockpit keys above the wheel: lamps, signals, wiper, horns, doors
//   play_dialogs.cpp   the cards: finish, shop, no ad, and the tile edge's go-on
//   play_fuel.cpp      the fuel gauge, its low-fuel alarm, the unlimited-fuel key and the
//                      fuel cards: unlimited offer, fuel limit with its countdown, empty tank
//   play_loading.cpp   the screen fade and the loading screen with its bar
//   play_music.cpp     the music player, its top-bar key and its panel
//   play_daynight.cpp  the day-night cycle, the clouds and the street-lamp lights
//   play_winch.cpp     the winch key among the context keys
//   play_mirrors.cpp   the minimap and the mirror strip, with their cameras
//
// Each fills in the drive controller's fields for what it builds. UI positions are reference
// pixels from the bottom-left corner of the parent, y up.
#pragma once
#include "content/play/HudPictures.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

class GameManager;

namespace world {

// A plain object at `position` (metres, local to `parent`; a root when `parent` is null).
inline engine::GameObject& Object(const std::string& name, engine::GameObject* parent, engine::Vec3 position = {}) {
    engine::GameObject& o = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(position);
    return o;
}

// The top bar on the HUD canvas `hud`; the camera buttons call the rig on `cameraObject`.
void WriteTopBar(engine::GameObject& hud, engine::GameObject& controller, engine::GameObject& cameraObject,
                 GameManager& gm, const HudPictures& pics);

// The driving controls under "PanelKontrol" on `hud`; the pedals and steering buttons write
// the targets on `input` (the GameInput object), the rest calls the controller.
void WriteDrivingControls(engine::GameObject& hud, engine::GameObject& input, engine::GameObject& controller,
                          GameManager& gm, const HudPictures& pics);

// The cockpit keys under `controls`, and the lamp switching added to its brake and reverse
// pedals and the night colours to its gauge faces (so after those are built).
void WriteCockpitControls(engine::GameObject& controls, engine::GameObject& controller, const HudPictures& pics);

// The "Dialogs" canvas with the finish, shop and no-ad cards, added to `roots`.
void WriteDialogs(std::vector<const engine::GameObject*>& roots, engine::GameObject& controller, GameManager& gm,
                  const HudPictures& pics);

// The fuel gauge (its object "FuelSystem" on `hud`, the gauge under the controls the
// controller holds, so after those are built) and the "FuelDialogs" canvas, added to `roots`.
void WriteFuel(std::vector<const engine::GameObject*>& roots, engine::GameObject& hud, engine::GameObject& controller,
               GameManager& gm, const HudPictures& pics);

// The minimap and the mirror strip under the controls the controller holds (so after those
// are built), their cameras added to `roots`; the mirrors follow the rig on `cameraObject`.
void WriteMirrors(std::vector<const engine::GameObject*>& roots, GameManager& gm, engine::GameObject& cameraObject,
                  const HudPictures& pics);

// The tile edge's go-on card on its own canvas above the fade, added to `roots`.
void WriteTileEdgeDialog(std::vector<const engine::GameObject*>& roots, engine::GameObject& controller,
                         GameManager& gm, const HudPictures& pics);

// The screen fade, added to `roots`: opaque until the drive's start fades it.
void WriteScreenFade(std::vector<const engine::GameObject*>& roots, GameManager& gm);

// The loading screen over everything, with its progress bar, added to `roots`.
void WriteLoadingScreen(std::vector<const engine::GameObject*>& roots, GameManager& gm);

// The music player (its object added to `roots`), its key in the top bar of `hud` (so after
// the top bar is built) and its panel on `hud`, hidden until the key opens it.
void WriteMusicPlayer(std::vector<const engine::GameObject*>& roots, engine::GameObject& hud, const HudPictures& pics);
// The day-night cycle (with the "Environment" root's sun as its own), the cloud layer and the
// street-lamp lights, added to `roots`; the gauge faces on `hud` follow it (so after the HUD).
void WriteDayNight(Assets& assets, std::vector<const engine::GameObject*>& roots, engine::GameObject& hud);
// The winch key among the context keys of the driving controls on `hud` (so after them).
void WriteWinchKey(engine::GameObject& hud, const HudPictures& pics);

}  // namespace world
