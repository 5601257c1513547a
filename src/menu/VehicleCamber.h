// A vehicle's camber and air suspension, as the garage stored them for it: the four wheels
// lean about the vehicle's forward axis (the right-hand wheels the mirror way of the left
// ones) and the body rides higher or lower. Both are offsets from the pose the template was
// built with, taken when the vehicle is made: a wheel pivot keeps its own authored turn and
// the body its authored height.
//
// The camber pivots sit under the wheel objects the vehicle dynamics place every frame, and
// those turn with the wheel's roll. A lean applied inside the rolling wheel would wobble
// round with it, so every late frame the pivot's turn is worked out again so the lean stays
// about the steered wheel's forward axis whatever the roll.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
class VehicleView;

class VehicleCamber : public engine::Behaviour {
public:
    VehicleView* vehicleView = nullptr;   // found on the same object
    int carID = 0;                        // copied from the vehicle view
    engine::GameObject* AirSus = nullptr; // the body part the ride height moves (kit parts under it)
    engine::GameObject* WheelFL = nullptr;
    engine::GameObject* WheelFR = nullptr;
    engine::GameObject* WheelRL = nullptr;
    engine::GameObject* WheelRR = nullptr;
    // A second rear axle leans with the first.
    engine::GameObject* WheelRL2 = nullptr;
    engine::GameObject* WheelRR2 = nullptr;
    float CamberFL = 0, CamberFR = 0, CamberRL = 0, CamberRR = 0;   // degrees about forward
    float AirSusValue = 0;                                          // metres along up

    // Reads the five stored values for `carID`.
    void Load();
    // The front and rear lean of the left wheels and the ride height; the right-hand wheels
    // take the negatives.
    void SetValues(float front, float rear, float height);
    // The values on the pivots and the body.
    void Apply();

    static void Reflect(engine::Reflector<VehicleCamber>& r);

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    struct Pivot {
        engine::GameObject* object = nullptr;
        engine::Quat authored{1, 0, 0, 0};
    };
    void TakeAuthoredPose();
    void Lean(const Pivot& pivot, float degrees) const;
    void ApplyLeans();

    Pivot pivots_[6];
    engine::Vec3 bodyAuthored_{0};
    bool taken_ = false;
};
