// The showroom cameras of the menu.
//
// CameraMenu orbits the vehicle on show: a drag (one finger, or the mouse with its button
// held) turns the view with inertia, two fingers pinch the distance, the mouse wheel zooms a
// step per notch, always within distanceMin..distanceMax; the view never dips below the
// vehicle's level nor looks down steeper than 50 degrees. A drag that starts on a button
// belongs to the button for its whole length and never turns the view. It can also circle
// on its own (AutoRotate). It places the camera in the late tick, after the frame's ticks.
//
// CameraRotate turns its object about its own vertical axis for the look-around buttons:
// 40 degrees to the left or right at 2 degrees per frame, and back to straight ahead. The
// way back reads the heading signed (left negative), so it stops exactly on centre instead
// of passing it, and does nothing when already there or on the other side.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class Transform;
}

class CameraMenu : public engine::Behaviour {
public:
    engine::Transform* target = nullptr;   // the point orbited (the vehicle on show)
    float distance = 5;                    // wanted distance, metres
    float distanceMin = 3, distanceMax = 15;
    float wheelStep = 1;                   // metres per wheel notch (up: closer)
    float smoothTime = 2;                  // rate of all easing, per second
    float velocityX = 0, velocityY = 0;    // yaw and pitch change per frame, degrees
    bool AutoRotate = false;
    float orbitingSpeed = 0.2f;            // yaw of the automatic circling, degrees per frame

    static constexpr float kMinPitch = 0.0f;    // degrees: level with the vehicle
    static constexpr float kMaxPitch = 50.0f;

    static void Reflect(engine::Reflector<CameraMenu>& r);

    // Yaw and pitch from the camera's rotation now, and the inertia stopped.
    void ResetValues();

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    float currentDistance() const { return current_; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    float current_ = 5, yaw_ = 0, pitch_ = 0;
    bool blocked_ = false;        // a touch belongs to the UI (went down on it)
};

class CameraRotate : public engine::Behaviour {
public:
    static constexpr float kStep = 2.0f;   // degrees per frame
    static constexpr int kFrames = 20;     // 40 degrees a press

    static void Reflect(engine::Reflector<CameraRotate>& r);

    void KeKiri();    // "ke kiri": to the left
    void KeKanan();   // "ke kanan": to the right
    void NoKiri();    // back from the left to straight ahead
    void NoKanan();   // back from the right

    // The local heading about the vertical axis, -180..180, left negative.
    float heading() const;

private:
    engine::Routine Turn(float step);
    engine::Routine Back(float side);   // side: -1 back from the left, +1 from the right
};
