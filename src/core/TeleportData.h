// The data object of a terrain tile ("Terrain N Data"): the tile's rescue point, its four
// entry points and the folder of its cinematic camera points. The drive controller copies
// them when the tile has loaded (Crane, Teleport1..4, CinematicParent); the rescue teleport
// and the cinematic camera read them from there.
//
// Which entry point a tile change uses is the sensor's `sensorID` (SceneLoader): 1 lands at
// Teleport2, 2 at Teleport1, 3 at Teleport4, 4 at Teleport3, each shifted along world z by
// the lane offset of the drive's traffic side.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class TeleportData : public engine::Behaviour {
public:
    engine::GameObject* Crane = nullptr;       // rescue point: where a teleport puts the vehicle
    engine::GameObject* Teleport1 = nullptr;   // entry points, placed and turned as the vehicle arrives
    engine::GameObject* Teleport2 = nullptr;
    engine::GameObject* Teleport3 = nullptr;
    engine::GameObject* Teleport4 = nullptr;
    engine::GameObject* Cinematic = nullptr;   // parent of the tile's cinematic camera points

    static void Reflect(engine::Reflector<TeleportData>& r);

    // Authoring: fills the six fields from the objects named "CraneTeleport", "Teleport1" ..
    // "Teleport4" and "CinematicFolder", looked for below this object first (inactive ones
    // too), then among all objects. A name that is found nowhere leaves its field empty,
    // with a warning naming it. Never called while driving: the tile file stores the result.
    void generateTeleport();

protected:
    bool ticks() const override { return false; }
};
