// MenuManager: the panels and their switching, the settings buttons (control mode, graphics
// level, traffic), the menu's fade-in, the first-run grant, the scene change with its progress
// bar, the links to the maker's pages and the wipe of every stored key.
//
// Skeleton: the operations are declared and bound; their steps are still to be built.
#include "menu/MenuManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void MenuManager::ReflectPanels(engine::Reflector<MenuManager>& r) {
    r.field("linkLivery", &MenuManager::linkLivery);
    r.field("CanvasSettings", &MenuManager::CanvasSettings);
    r.field("CanvasGarage", &MenuManager::CanvasGarage);
    r.field("CanvasCustom", &MenuManager::CanvasCustom);
    r.field("CanvasMap", &MenuManager::CanvasMap);
    r.field("CanvasLoading", &MenuManager::CanvasLoading);
    r.field("Uang", &MenuManager::Uang);
    r.field("Judul", &MenuManager::Judul);
    r.field("screenFade", &MenuManager::screenFade);
    r.field("loadingBar", &MenuManager::loadingBar);
    r.field("Shop", &MenuManager::Shop);
    r.field("WarningConnection", &MenuManager::WarningConnection);
    r.field("urlInstagram", &MenuManager::urlInstagram);
    r.field("urlYoutube", &MenuManager::urlYoutube);
    r.field("urlMore", &MenuManager::urlMore);
    r.field("urlRate", &MenuManager::urlRate);
    r.operation("TombolSettings", &MenuManager::TombolSettings);
    r.operation("TombolGarage", &MenuManager::TombolGarage);
    r.operation("TombolCustom", &MenuManager::TombolCustom);
    r.operation("TombolMap", &MenuManager::TombolMap);
    r.operation("TombolLoading", &MenuManager::TombolLoading);
    r.operation("TombolPlay", &MenuManager::TombolPlay);
    r.operation("GantiScenePlay", &MenuManager::GantiScenePlay);
    r.operation("GantiScene", &MenuManager::GantiScene);
    r.operation("LoadScene", &MenuManager::LoadScene);
    r.operation("ScreenFadeOut", &MenuManager::ScreenFadeOut);
    r.operation("KontrolTombol", &MenuManager::KontrolTombol);
    r.operation("KontrolTilt", &MenuManager::KontrolTilt);
    r.operation("KontrolSetir", &MenuManager::KontrolSetir);
    r.operation("GraphicVeryLow", &MenuManager::GraphicVeryLow);
    r.operation("GraphicLow", &MenuManager::GraphicLow);
    r.operation("GraphicMedium", &MenuManager::GraphicMedium);
    r.operation("GraphicHigh", &MenuManager::GraphicHigh);
    r.operation("GraphicVeryHigh", &MenuManager::GraphicVeryHigh);
    r.operation("GraphicUltra", &MenuManager::GraphicUltra);
    r.operation("TrafficLow", &MenuManager::TrafficLow);
    r.operation("TrafficMedium", &MenuManager::TrafficMedium);
    r.operation("TrafficHigh", &MenuManager::TrafficHigh);
    r.operation("TombolInstagram", &MenuManager::TombolInstagram);
    r.operation("TombolYoutube", &MenuManager::TombolYoutube);
    r.operation("TombolMore", &MenuManager::TombolMore);
    r.operation("TombolRate", &MenuManager::TombolRate);
    r.operation("Hapus", &MenuManager::Hapus);
}

void MenuManager::StartConsent() {}
void MenuManager::StartMenu() {}
void MenuManager::PanelsFrame() {}

void MenuManager::TombolSettings() {}
void MenuManager::TombolGarage() {}
void MenuManager::TombolCustom() {}
void MenuManager::TombolMap() {}
void MenuManager::TombolLoading() {}
void MenuManager::TombolPlay() {}
void MenuManager::GantiScenePlay(std::string) {}
void MenuManager::GantiScene(std::string) {}
engine::Routine MenuManager::LoadScene(std::string) { co_return; }
engine::Routine MenuManager::ScreenFadeOut(float) { co_return; }
void MenuManager::KontrolTombol() {}
void MenuManager::KontrolTilt() {}
void MenuManager::KontrolSetir() {}
void MenuManager::GraphicVeryLow() {}
void MenuManager::GraphicLow() {}
void MenuManager::GraphicMedium() {}
void MenuManager::GraphicHigh() {}
void MenuManager::GraphicVeryHigh() {}
void MenuManager::GraphicUltra() {}
void MenuManager::TrafficLow() {}
void MenuManager::TrafficMedium() {}
void MenuManager::TrafficHigh() {}
void MenuManager::TombolInstagram() {}
void MenuManager::TombolYoutube() {}
void MenuManager::TombolMore() {}
void MenuManager::TombolRate() {}
void MenuManager::Hapus() {}
