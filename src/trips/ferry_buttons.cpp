// GameManager: the ferry. The frame step shows the ferry button while the vehicle stands at
// a ferry and takes that ferry's path follower, and the ramp-door button while it stands at
// a ramp door; the ferry button sails the ferry with the vehicle aboard, the ramp-door button
// opens the ramp door the vehicle stands at.
#include "core/GameManager.h"

#include "engine/animation/AnimationController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/vehicles/WaypointFollower.h"
#include "trips/KapalManager.h"
#include "trips/KapalWalk.h"
#include "trips/ServedMarker.h"

void GameManager::ReflectFerry(engine::Reflector<GameManager>& r) {
    r.field("kapalManager", &GameManager::kapalManager);
    r.field("ButtonPintuKapal", &GameManager::ButtonPintuKapal);
    r.field("animPintu", &GameManager::animPintu);
    r.operation("TombolKapalMaju", &GameManager::TombolKapalMaju);
    r.operation("TombolPintuKapal", &GameManager::TombolPintuKapal);
}

void GameManager::StartFerry() {
    if (player) kapalManager = player->GetComponent<KapalManager>();
}

void GameManager::FerryFrame() {
    if (!kapalManager) return;
    // The door trigger may have gone with its tile while the vehicle stood in it.
    if (kapalManager->PintuKapal && !engine::Object::IsAlive(kapalManager->PintuKapal)) kapalManager->PintuKapal = nullptr;
    engine::Show(ButtonPintuKapal, kapalManager->PintuKapal != nullptr);
    KapalMaju = kapalManager->KapalMaju;
    engine::Show(ButtonKapal, KapalMaju);
    if (!KapalMaju) return;
    Tanda = kapalManager->Tanda;
    Barang = kapalManager->Barang;
    waypointMover = Barang ? Barang->GetComponent<engine::WaypointFollower>() : nullptr;
}

void GameManager::TombolKapalMaju() {
    if (!player || !Barang || !KapalMaju) return;
    if (auto* walk = Barang->GetComponent<KapalWalk>()) {
        // The ferry's own crossing: its marker, its path for the way it faces, the vehicle
        // carried.
        walk->Berangkat(player);
        return;
    }
    // A ferry without a crossing of its own: the marker away, its follower on, the vehicle
    // riding along as a child.
    if (!waypointMover) return;
    ServedMarker::Drop(Tanda);
    waypointMover->setEnabled(true);
    player->transform().SetParent(&Barang->transform(), true);
}

void GameManager::TombolPintuKapal() {
    // Only the door the vehicle stands at: its trigger's group holds the door as child 1.
    if (!kapalManager || !kapalManager->PintuKapal) return;
    engine::GameObject* trigger = kapalManager->PintuKapal;
    engine::Transform* group = trigger->transform().parent();
    engine::Transform* door = group ? group->GetChild(1) : nullptr;
    auto* anim = door ? door->gameObject().GetComponent<engine::AnimationController>() : nullptr;
    if (!anim) return;
    animPintu = anim;
    // The trigger out of reach: the button goes until the ferry closes the door again.
    ServedMarker::Drop(trigger);
    anim->Play("Buka");
}
