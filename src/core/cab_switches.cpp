// GameManager: the wipers and the horns. Start copies the wiper blades and their sound from
// the vehicle's VehicleWiper; the buttons run or park the blades and sound the horns through
// the vehicle's sound rig.
#include "core/GameManager.h"

#include "engine/animation/AnimationController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleSound.h"
#include "vehicle/VehicleWiper.h"
#include "vehicle/WiperPark.h"

void GameManager::ReflectCabSwitches(engine::Reflector<GameManager>& r) {
    r.field("vehicleWiper", &GameManager::vehicleWiper);
    r.field("WiperKiri", &GameManager::WiperKiri);
    r.field("WiperKanan", &GameManager::WiperKanan);
    r.field("SuaraWiper", &GameManager::SuaraWiper);
    r.field("animWiperKiri", &GameManager::animWiperKiri);
    r.field("animWiperKanan", &GameManager::animWiperKanan);
    r.field("isWiper", &GameManager::isWiper);
    r.operation("TombolHorn", &GameManager::TombolHorn);
    r.operation("TombolSpecialHorn", &GameManager::TombolSpecialHorn);
    r.operation("TombolWiper", &GameManager::TombolWiper);
}

void GameManager::StartWipers() {
    if (player) vehicleWiper = player->GetComponent<VehicleWiper>();
    if (!vehicleWiper) return;
    WiperKiri = vehicleWiper->WiperKiri;
    WiperKanan = vehicleWiper->WiperKanan;
    SuaraWiper = vehicleWiper->SuaraWiper;
    animWiperKiri = WiperKiri ? WiperKiri->GetComponent<engine::AnimationController>() : nullptr;
    animWiperKanan = WiperKanan ? WiperKanan->GetComponent<engine::AnimationController>() : nullptr;
}

void GameManager::TombolHorn() {
    if (vehicleAudio) vehicleAudio->DoHorn();
}

void GameManager::TombolSpecialHorn() {
    if (vehicleAudio) vehicleAudio->DoSpecial();
}

void GameManager::TombolWiper() {
    isWiper = !isWiper;
    // A vehicle without wipers keeps the flag and shows nothing. Switched off, the blades
    // finish their sweep and stop parked rather than where the switch caught them.
    if (vehicleWiper) {
        for (engine::AnimationController* blade : {animWiperKiri, animWiperKanan}) {
            if (!blade) continue;
            if (isWiper) {
                WiperPark::Run(blade->gameObject());
            } else {
                WiperPark::Stop(blade->gameObject());
            }
        }
        engine::Show(SuaraWiper, isWiper);
    }
    SndPlayer::playClick();
}
