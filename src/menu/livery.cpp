// MenuManager: liveries: the built-in ones previewed, bought or won by an ad, the gallery
// picture, and the reset to the factory picture.
//
// Skeleton: the operations are declared and bound; their steps are still to be built.
#include "menu/MenuManager.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void MenuManager::ReflectLivery(engine::Reflector<MenuManager>& r) {
    r.field("vehicleMaterial", &MenuManager::vehicleMaterial);
    r.field("vehicleRims", &MenuManager::vehicleRims);
    r.field("vehicleLivery", &MenuManager::vehicleLivery);
    r.field("LiveryShop", &MenuManager::LiveryShop);
    r.field("LiveryNumber", &MenuManager::LiveryNumber);
    r.field("LiveryText", &MenuManager::LiveryText);
    r.operation("CariGambarBody", &MenuManager::CariGambarBody);
    r.operation("ManagemenLivery", &MenuManager::ManagemenLivery);
    r.operation("PasangLivery", &MenuManager::PasangLivery);
    r.operation("BeliLivery", &MenuManager::BeliLivery);
    r.operation("ResetLivery", &MenuManager::ResetLivery);
    r.operation("AdsLivery", &MenuManager::AdsLivery);
}

void MenuManager::StartLivery() {}
void MenuManager::CariGambarBody() {}
void MenuManager::ManagemenLivery() {}
void MenuManager::PasangLivery(int) {}
void MenuManager::BeliLivery() {}
void MenuManager::ResetLivery() {}
void MenuManager::AdsLivery() {}
