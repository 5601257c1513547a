// GameManager: the finish card's buttons, the trip pay they credit, and the rescue teleport
// to the tile's rescue point, for money or for a rewarded ad.
//
// The pay is credited once: the first finish button (or the triple-pay reward) latches the
// finish, and every later press, and a reward that arrives during the fade to the menu, is
// ignored. The wallet writes through to the store at once, so the pay survives the game being
// killed right after.
#include "core/GameManager.h"

#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "trips/KapalWalk.h"
#include "vehicle/SndPlayer.h"

namespace {

constexpr const char* kMenuScene = "Menu";

// Off whatever carries the vehicle (a ferry's deck): top-level again, its body dynamic.
void Detach(engine::GameObject& vehicle, engine::Scene* driveScene) {
    engine::Transform* parent = vehicle.transform().parent();
    if (!parent) return;
    if (auto* ferry = parent->gameObject().GetComponent<KapalWalk>(); ferry && ferry->carried() == &vehicle) {
        ferry->Lepas();
        return;
    }
    KapalWalk::LetGo(vehicle, driveScene);
}

}  // namespace

void GameManager::ReflectFinishButtons(engine::Reflector<GameManager>& r) {
    r.field("PanelTeleport", &GameManager::PanelTeleport);
    r.operation("TombolFinishNo", &GameManager::TombolFinishNo);
    r.operation("TombolFinishYes", &GameManager::TombolFinishYes);
    r.operation("TombolTeleport", &GameManager::TombolTeleport);
    r.operation("teleportPlayerPay", &GameManager::teleportPlayerPay);
    r.operation("TombolPanelTeleport", &GameManager::TombolPanelTeleport);
}

void GameManager::TombolFinishNo() {
    if (finishTaken_) return;
    finishTaken_ = true;
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    StartRoutine(KeSceneAwal());
    Keuangan::AddCurrency(TotalGaji);
    SndPlayer::playClick();
}

void GameManager::TombolFinishYes() {
    if (finishTaken_) return;
    StartRewarded(&GameManager::rewardedFinish);
    SndPlayer::playClick();
}

void GameManager::GrantTriplePay() {
    rewardedFinish = false;
    if (finishTaken_) return;
    finishTaken_ = true;
    TotalGaji *= 3;
    Keuangan::AddCurrency(TotalGaji);
    engine::SceneManager::LoadScene(kMenuScene);
}

void GameManager::TombolPanelTeleport() {
    if (PanelTeleport) engine::Show(PanelTeleport, !PanelTeleport->activeSelf());
    SndPlayer::playClick();
}

void GameManager::TombolTeleport() {
    engine::Show(PanelTeleport, false);
    // No ad for a move that cannot happen.
    if (!player || !Crane) {
        engine::Log::Warning("GameManager: no rescue point in this tile; the teleport is not offered");
    } else {
        StartRewarded(&GameManager::rewardedTeleport);
    }
    SndPlayer::playClick();
}

void GameManager::teleportPlayerPay() {
    engine::Show(PanelTeleport, false);
    SndPlayer::playClick();
    if (!player || !Crane) {
        engine::Log::Warning("GameManager: no rescue point in this tile; nothing is charged");
        return;
    }
    // The stored amount decides: the body-kit shop writes the key directly.
    if (engine::SettingsStore::Instance().GetInt(StoreKeys::Currency, 0) < kTeleportPrice) {
        engine::Show(Shop, true);
        return;
    }
    if (!Teleport()) return;
    Keuangan::LoadCurrency();
    Keuangan::DeductCurrency(kTeleportPrice);
}

bool GameManager::Teleport() {
    if (!player || !Crane) return false;
    Detach(*player, gameObject().scene());
    const engine::Vec3 at = Crane->transform().position();
    const engine::Quat facing = Crane->transform().rotation();
    if (auto* body = player->GetComponent<engine::RigidBody>()) {
        // Placed now and standing still, whatever speed it had.
        body->Teleport(at, facing, false);
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    } else {
        player->transform().SetPositionAndRotation(at, facing);
    }
    return true;
}
