/*
 * Shifts a marker along Y by kDrop, so one Raise cancels one Drop; repeated drops add up, as no
 * state is kept.
 */
#include "trips/ServedMarker.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

void Move(engine::GameObject* marker, float along) {
    if (!engine::Object::IsAlive(marker)) return;
    marker->transform().Translate({0, along, 0});
}

}  // namespace

void ServedMarker::Drop(engine::GameObject* marker) { Move(marker, -kDrop); }

void ServedMarker::Raise(engine::GameObject* marker) { Move(marker, kDrop); }
