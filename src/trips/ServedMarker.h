// A trip place's marker once it has served (a bus stop, a cargo yard, a petrol station, a ferry's
// deck or ramp door): it drops along its own vertical axis, out of the vehicle's reach, so its
// detector reports leaving and the button goes; a ferry raises its markers again for the next
// crossing.
#pragma once

namespace engine {
class GameObject;
}

struct ServedMarker {
    // How far a served marker drops, metres.
    static constexpr float kDrop = 10.0f;

    // Nothing for a marker that is gone (its tile unloaded).
    static void Drop(engine::GameObject* marker);
    static void Raise(engine::GameObject* marker);
};
