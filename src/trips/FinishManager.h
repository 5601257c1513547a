// The finish card's pay line: on the card (PanelFinish), it writes the trip pay of the drive
// controller it is set to into its text each time the card shows.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class GameManager;

namespace engine {
class Text;
}

class FinishManager : public engine::Behaviour {
public:
    GameManager* gameManager = nullptr;   // the drive controller, set in the scene
    engine::Text* gaji = nullptr;         // the pay ("gaji": wage) on the card

    static void Reflect(engine::Reflector<FinishManager>& r);

    // Writes the controller's TotalGaji into `gaji` as plain decimal text.
    void ShowPay();

protected:
    void OnEnable() override { ShowPay(); }
    void OnStart() override { ShowPay(); }
    bool ticks() const override { return false; }
};
