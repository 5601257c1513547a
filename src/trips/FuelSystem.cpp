#include "trips/FuelSystem.h"

void FuelSystem::Reflect(engine::Reflector<FuelSystem>& r) {
    r.field("current", &FuelSystem::current);
    r.field("kapasitas", &FuelSystem::kapasitas);
    r.operation("resetFuel", &FuelSystem::resetFuel);
    r.operation("freeUnlimitedFuel", &FuelSystem::freeUnlimitedFuel);
    r.operation("TombolFuelUnlimited", &FuelSystem::TombolFuelUnlimited);
    r.operation("TombolCancelFuelUnlimited", &FuelSystem::TombolCancelFuelUnlimited);
}

void FuelSystem::OnStart() { current = kapasitas; }
void FuelSystem::OnFrame() {}
void FuelSystem::resetFuel() { current = kapasitas; }
void FuelSystem::freeUnlimitedFuel() {
    unlimited = true;
    current = kapasitas;
}
void FuelSystem::TombolFuelUnlimited() {}
void FuelSystem::TombolCancelFuelUnlimited() {}

ENGINE_REGISTER_TYPE(FuelSystem)
