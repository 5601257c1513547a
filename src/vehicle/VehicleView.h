// What the cameras need of a drivable vehicle: the driver's-seat camera point, the mirror
// set shown only from that seat, the chase distances, and the cab steering wheel, which
// this component turns with the front wheels every frame. `carID` is the vehicle's index
// in the garage list and the prefix of its per-vehicle settings keys.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
class VehicleController;
}  // namespace engine

class VehicleView : public engine::Behaviour {
public:
    int carID = 0;
    engine::Transform* steeringWheel = nullptr;   // "Setir"
    engine::Transform* driverView = nullptr;      // "CameraSopir"
    engine::GameObject* Spion = nullptr;          // "SpionSet"
    float viewDistance = 10.0f;                   // chase and orbit camera distance, metres
    float viewHeight = 3.5f;                      // chase camera height, metres

    static void Reflect(engine::Reflector<VehicleView>& r);

    // Authoring: the cab wheel, mirror set and camera point by name, where the model has them.
    void Generate();

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    // Turn of the cab wheel from full left to full right lock, degrees.
    float degreesOfRotation_ = 420.0f;
    engine::VehicleController* vehicle_ = nullptr;
};
