// The finish card's pay line and wallet: on the card (PanelFinish), it writes the trip pay of
// the drive controller it is set to into its text each time the card shows, and the wallet
// every frame while it shows, so the player sees the pay arrive when taking it.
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
    engine::Text* uang = nullptr;         // the wallet ("uang": money) on the card

    static void Reflect(engine::Reflector<FinishManager>& r);

    // Writes the controller's TotalGaji into `gaji` as plain decimal text.
    void ShowPay();

protected:
    void OnEnable() override;
    void OnStart() override { ShowPay(); }
    void OnFrame() override { ShowWallet(); }

private:
    void ShowWallet();
};
