// GameManager: the finish. The frame step copies the vehicle's finish flag; once the vehicle
// has reached the finish zone the flag stays set, the finish card stays up and the controls
// stay dead until a finish button leaves the scene.
#include "core/GameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "vehicle/GameInput.h"
#include "vehicle/VehicleSound.h"

void GameManager::ReflectFinish(engine::Reflector<GameManager>& r) {
    r.field("PanelFinish", &GameManager::PanelFinish);
    r.field("Finish", &GameManager::Finish);
}

void GameManager::FinishFrame() {
    if (vehicleAudio) Finish = vehicleAudio->Finish;
    if (!Finish) return;
    engine::Show(PanelKontrol, false);
    engine::Show(PanelFinish, true);
    engine::Show(PanelTopMenu, false);
    GameInput::Release();
    // The brake is held, not let go: with every target at 0 the vehicle would coast on past
    // the finish, a long way behind the card.
    GameInput::brakeAmount = kFinishBrake;
}
