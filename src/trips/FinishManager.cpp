#include "trips/FinishManager.h"

#include "core/GameManager.h"
#include "engine/ui/Text.h"

#include <string>

void FinishManager::Reflect(engine::Reflector<FinishManager>& r) {
    r.field("gameManager", &FinishManager::gameManager);
    r.field("gaji", &FinishManager::gaji);
}

void FinishManager::ShowPay() {
    if (!gameManager || !gaji) return;
    gaji->text = std::to_string(gameManager->TotalGaji);
}

ENGINE_REGISTER_TYPE(FinishManager)
