// The camber section of the customisation panel: three sliders (front and rear lean of the
// wheels, the air suspension's ride height) edit the vehicle on show live, their values are
// shown beside them, and SaveCamber stores them for that vehicle. Each time the section is
// shown it takes the vehicle on show and its stored values; nothing is stored until saved,
// and any new copy of the vehicle (browsing back, the drive) shows the stored values.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine
class MenuManager;
class VehicleCamber;

class CamberManager : public engine::Behaviour {
public:
    MenuManager* menuManager = nullptr;   // its ID is the vehicle on show
    engine::GameObject* player = nullptr; // the vehicle on show
    int carID = 0;
    engine::Slider* airSusSlider = nullptr;
    engine::Slider* frontChamberSlider = nullptr;
    engine::Slider* rearChamberSlider = nullptr;
    engine::Text* airSusValueText = nullptr;     // the sliders' values, beside them
    engine::Text* frontValueText = nullptr;
    engine::Text* rearValueText = nullptr;
    // The parts edited when the vehicle has no VehicleCamber (the scene's own).
    engine::GameObject* AirSus = nullptr;
    engine::GameObject* WheelFL = nullptr;
    engine::GameObject* WheelFR = nullptr;
    engine::GameObject* WheelRL = nullptr;
    engine::GameObject* WheelRR = nullptr;
    VehicleCamber* vehicleCamber = nullptr;

    void SaveCamber();

    static void Reflect(engine::Reflector<CamberManager>& r);

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    void TakeVehicle();
    void Pose(float fl, float fr, float rl, float rr, float height);
    void ShowValues();
};
