// The vehicle on show in the garage: the newest active object tagged "Player". Browsing puts
// the next vehicle up in the same frame as it removes the old one (removal waits for the end
// of the frame), so the newest one is the one the player sees.
#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

inline engine::GameObject* VehicleOnShow() {
    const std::vector<engine::GameObject*> shown = engine::FindAllWithTag("Player");
    return shown.empty() ? nullptr : shown.back();
}
