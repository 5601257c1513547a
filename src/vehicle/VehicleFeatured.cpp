/*
 * Registers the checklist flags with the reflector, each under its own member name, and adds no
 * behaviour of its own; a flag added to the class also needs a line here before reflection can
 * reach it.
 */
#include "vehicle/VehicleFeatured.h"

void VehicleFeatured::Reflect(engine::Reflector<VehicleFeatured>& r) {
    r.field("carInput", &VehicleFeatured::carInput);
    r.field("vehicleController", &VehicleFeatured::vehicleController);
    r.field("vehicleAudio", &VehicleFeatured::vehicleAudio);
    r.field("vehicleTireEffect", &VehicleFeatured::vehicleTireEffect);
    r.field("vehicleView", &VehicleFeatured::vehicleView);
    r.field("vehicleLamp", &VehicleFeatured::vehicleLamp);
    r.field("vehicleWiper", &VehicleFeatured::vehicleWiper);
    r.field("vehicleDoor", &VehicleFeatured::vehicleDoor);
    r.field("fuelManager", &VehicleFeatured::fuelManager);
    r.field("spawnManager", &VehicleFeatured::spawnManager);
    r.field("penumpangManager", &VehicleFeatured::penumpangManager);
    r.field("pickupManager", &VehicleFeatured::pickupManager);
}

ENGINE_REGISTER_TYPE(VehicleFeatured)
