// MenuManager: the showroom: the vehicle on show, browsing the list, buying, choosing the
// vehicle to drive, and free money for a rewarded ad when money is short.
//
// Skeleton: the operations are declared and bound; their steps are still to be built.
#include "menu/MenuManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void MenuManager::ReflectShowroom(engine::Reflector<MenuManager>& r) {
    r.field("Play", &MenuManager::Play);
    r.field("Buy", &MenuManager::Buy);
    r.field("vehicleNameText", &MenuManager::vehicleNameText);
    r.field("vehiclePriceText", &MenuManager::vehiclePriceText);
    r.field("RespawnPoint", &MenuManager::RespawnPoint);
    r.field("ID", &MenuManager::ID);
    r.field("vehicleNames", &MenuManager::vehicleNames);
    r.field("Values", &MenuManager::Values);
    r.field("vehicles", &MenuManager::vehicles);
    r.operation("NextCar", &MenuManager::NextCar);
    r.operation("PrevCar", &MenuManager::PrevCar);
    r.operation("SelectCar", &MenuManager::SelectCar);
    r.operation("BuyCar", &MenuManager::BuyCar);
    r.operation("TotalBayar", &MenuManager::TotalBayar);
    r.operation("FreeMoney", &MenuManager::FreeMoney);
}

void MenuManager::StartShowroom() {}
void MenuManager::ShowVehicle() {}
void MenuManager::NextCar() {}
void MenuManager::PrevCar() {}
void MenuManager::SelectCar() {}
void MenuManager::BuyCar() {}
void MenuManager::TotalBayar(int) {}
void MenuManager::FreeMoney() {}
