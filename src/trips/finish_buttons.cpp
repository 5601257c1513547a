// GameManager: the finish card's buttons, the trip pay they credit, and the rescue teleport
// to the tile's rescue point, for money or for a rewarded ad.
#include "core/GameManager.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void GameManager::ReflectFinishButtons(engine::Reflector<GameManager>& r) {
    r.operation("TombolFinishNo", &GameManager::TombolFinishNo);
    r.operation("TombolFinishYes", &GameManager::TombolFinishYes);
    r.operation("TombolTeleport", &GameManager::TombolTeleport);
    r.operation("teleportPlayerPay", &GameManager::teleportPlayerPay);
}

void GameManager::TombolFinishNo() {}

void GameManager::TombolFinishYes() {}

void GameManager::TombolTeleport() {}

void GameManager::teleportPlayerPay() {}

bool GameManager::Teleport() {
    if (!player || !Crane) return false;
    player->transform().SetPositionAndRotation(Crane->transform().position(), Crane->transform().rotation());
    if (auto* body = player->GetComponent<engine::RigidBody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
    return true;
}

void GameManager::GrantTriplePay() {}
