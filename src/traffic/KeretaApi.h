// A train ("kereta api") shuttling along a straight line between its two ends: it speeds up
// to its cruising speed, brakes so that it stops exactly at the end it runs to, stands there
// for a while and runs back. It does not turn: it runs back with the same end leading, as a
// push-pull train does.
//
// The train's body is kinematic and moved here every physics step, so its collider meets the
// trigger markers along the line (the crossings' KAManager sits on the same object) and
// pushes a vehicle left standing on the track out of its way.
//
// Units: metres, seconds, world frame. The ends are places of the train's own origin.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class RigidBody;
}

class KeretaApi : public engine::Behaviour {
public:
    engine::Vec3 Ujung1{0};         // one end of the run ("ujung", end)
    engine::Vec3 Ujung2{0};         // the other end
    bool menujuUjung2 = true;       // running toward Ujung2 ("menuju", heading for)
    float kecepatanMaks = 16.0f;    // cruising speed, m/s
    float percepatan = 0.5f;        // speeding up and braking, m/s²
    float waktuTunggu = 20.0f;      // s standing at each end before running back
    float kecepatan = 0;            // current speed, m/s
    float tunggu = 0;               // s left standing at an end

    static void Reflect(engine::Reflector<KeretaApi>& r);

    // The distance (m) a train at `speed` needs to stop with `braking` (m/s²).
    static float StoppingDistance(float speed, float braking);

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    void MoveTo(const engine::Vec3& at);

    engine::RigidBody* body_ = nullptr;
};
