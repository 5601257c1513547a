// The template builder's checklist of the components a vehicle template carries. Plain
// data: nothing in the game reads it during a drive.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class VehicleFeatured : public engine::Behaviour {
public:
    bool carInput = false;
    bool vehicleController = false;
    bool vehicleAudio = false;
    bool vehicleTireEffect = false;
    bool vehicleView = false;
    bool vehicleLamp = false;
    bool vehicleWiper = false;
    bool vehicleDoor = false;
    bool fuelManager = false;
    bool spawnManager = false;
    bool penumpangManager = false;
    bool pickupManager = false;

    static void Reflect(engine::Reflector<VehicleFeatured>& r);

protected:
    bool ticks() const override { return false; }
};
