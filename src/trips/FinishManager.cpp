/*
 * Fills the finish card's two texts. The pay is written when the card is enabled and again on
 * start, while the wallet is rewritten each frame, so a change in currency shows on an open card.
 */
#include "trips/FinishManager.h"

#include "core/GameManager.h"
#include "core/Keuangan.h"
#include "engine/app/NumberFormat.h"
#include "engine/ui/Text.h"

#include <string>

void FinishManager::Reflect(engine::Reflector<FinishManager>& r) {
    r.field("gameManager", &FinishManager::gameManager);
    r.field("gaji", &FinishManager::gaji);
    r.field("uang", &FinishManager::uang);
}

void FinishManager::ShowPay() {
    if (!gameManager || !gaji) return;
    gaji->text = std::to_string(gameManager->TotalGaji);
}

void FinishManager::OnEnable() {
    ShowPay();
    ShowWallet();
}

void FinishManager::ShowWallet() {
    if (uang) uang->text = "Uang " + engine::NumberFormat::N0(Keuangan::currency);
}

ENGINE_REGISTER_TYPE(FinishManager)
