// The parts the Menu scene writer assembles (content/play/MenuScene.cpp), one file each:
//
//   menu_showroom.cpp  the showroom spot (floor, lights, backdrop, RespawnPoint), the camera
//                      rig that orbits the vehicle on show, the vehicle list (names, prices,
//                      templates, body materials, factory pictures)
//   menu_frame.cpp     the top bar (title, wallet, the panel keys), the garage panel (browse,
//                      buy, choose, free money, gifts and their cards), the route map panel,
//                      the loading panel with its bar, the menu's fade
//   menu_settings.cpp  the settings panel: control mode, graphics level, traffic, and the
//                      desktop's controls, UI scale, window and volumes
//   menu_custom.cpp    the customisation panel: the section keys (CustomCar), body kits and
//                      their shop, camber and air suspension
//   menu_livery.cpp    the livery section inside the customisation panel
//   menu_splash.cpp    the start-up splash and the privacy-consent panel
//
// Each fills in the menu controller's fields for what it builds. UI positions are reference
// pixels (1280 × 720) from the bottom-left corner of the parent, y up.
#pragma once
#include "engine/scene/GameObject.h"

#include <vector>

class MenuManager;

namespace world {

class Assets;
struct HudPictures;

// What every part builds on.
struct MenuBuild {
    Assets& assets;
    const HudPictures& pictures;                 // the key face and the other HUD pictures
    std::vector<const engine::GameObject*>& roots;   // the scene's root objects, in order
    engine::GameObject& controller;              // the object with the MenuManager
    MenuManager& menu;
    engine::GameObject& canvas;                  // the menu's main canvas "Menu"
    engine::GameObject* customSections[7] = {};  // Livery, FrontBumper, RearBumper, SideSkirt,
                                                 // Spoiler, Rims, Camber (under CanvasCustom)
};

void WriteShowroom(MenuBuild& b);
void WriteMenuFrame(MenuBuild& b);
void WriteSettingsPanel(MenuBuild& b);
// The customisation panel and its seven sections; fills b.customSections and then calls
// WriteLiverySection for the first.
void WriteCustomPanel(MenuBuild& b);
void WriteLiverySection(MenuBuild& b, engine::GameObject& section);
void WriteSplashAndConsent(MenuBuild& b);

}  // namespace world
