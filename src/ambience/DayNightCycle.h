// The drive's game clock and the light it gives: the sun's angle, brightness and colour, the
// sky's brightness and horizon, the ambient light, the haze, the cloud layer's density, the
// street lamps (on at dusk, off at dawn) and the gauge faces' night look.
//
// The clock: a game hour has 30 game minutes (minute 1..30; the 31st minute is minute 1 of
// the next hour), so a game day has 24 × 30 = 720 game minutes. One game minute passes every
// `secondsToGameMinute` real seconds (5 s: a day in an hour). Every drive starts at the hour
// and minute set here (16:01), or at the stored start hour; the clock is not kept between
// drives. Day fraction p = (minute / 30 + hour) / 24, 0..1 from midnight.
//
// The sun is the first child of this object and carries the directional light. This object
// turns about its own z axis with the day: z = 0 at noon (the child's light pointing down the
// way it was placed), 180 at midnight; its x and y angles, taken at start, tilt and head the
// sun's path. The turn eases toward the clock's target every frame, the short way round (also
// across midnight); the light values change on each game minute.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class GameObject;
class Light;
}  // namespace engine

class DayNightCycle : public engine::Behaviour {
public:
    int hour = 16;                      // game hour 0..23
    int minute = 1;                     // game minute 1..30 while the clock runs
    float secondsToGameMinute = 5.0f;   // real seconds a game minute lasts
    float maxSunExposure = 1.0f;        // scale of the sun intensity curve
    float maxSkyExposure = 1.0f;        // scale of the sky exposure curve
    float maxShadowsExposure = 1.0f;    // scale of the ambient curve
    // Curves over the day fraction p (x 0..1, y the value), straight between their keys and
    // flat past the first and last; an empty curve reads 1.
    std::vector<engine::Vec2> skyExposure;       // the sky's brightness
    std::vector<engine::Vec2> shadowsExposure;   // the ambient light's brightness
    std::vector<engine::Vec2> sunExposure;       // the sun's intensity
    engine::Color dayAmbientLight{0.55f, 0.58f, 0.62f, 1.0f};
    engine::Color nightAmbientLight{0.10f, 0.13f, 0.22f, 1.0f};
    // The haze follows the ambient light between these two.
    engine::Color dayFogColor{0.81f, 0.85f, 0.87f, 1.0f};
    engine::Color nightFogColor{0.05f, 0.07f, 0.12f, 1.0f};
    // The sun's colour high in the sky and near the horizon; the sky's horizon colour (the
    // sky material's "_HorizonColor") by day, at night, and as the sun sets or rises.
    engine::Color daySunColor{1.0f, 0.96f, 0.89f, 1.0f};
    engine::Color lowSunColor{1.0f, 0.55f, 0.28f, 1.0f};
    engine::Color dayHorizonColor{0.84f, 0.89f, 0.9f, 1.0f};
    engine::Color nightHorizonColor{0.07f, 0.1f, 0.17f, 1.0f};
    engine::Color duskHorizonColor{0.95f, 0.56f, 0.32f, 1.0f};
    engine::GameObject* Cloud = nullptr;   // the cloud layer; its material's "_Density" is set
    // The street lamps burn from `lampsOnHour` until `lampsOffHour` (game hours).
    int lampsOnHour = 18;
    int lampsOffHour = 6;
    // UI pictures with a colour switch (index 0 day, 1 night): the gauge faces. They take the
    // night look when the lamps come on (or whenever the headlights are on) and the day look
    // when the lamps go off with the headlights off.
    std::vector<engine::GameObject*> gaugeFaces;

    // The last started cycle; null when none.
    static inline DayNightCycle* instance = nullptr;

    static void Reflect(engine::Reflector<DayNightCycle>& r);

    static int getHour();                 // of instance; 0 without one
    static int getMinute();
    static DayNightCycle* getDNCycle() { return instance; }
    static DayNightCycle* getInstance() { return instance; }
    // True while the instance's street lamps burn (false without an instance).
    static bool lampsOn();
    bool lampsBurning() const;            // this cycle's lamps at its current hour

    float getTimePercentage() const;      // p
    // Adds minutes to the clock; a negative amount is refused with a warning.
    void addTime(int minutes);
    // Sets the clock to hours:minutes (0..24, 0..60), normalised; other values are refused
    // with a warning.
    void setTime(int hours, int minutes);
    // Brings minute and hour into range: minutes past 30 carry into the hours, hours past 23
    // wrap to the next day.
    void fixTime();

    // The sun's angle about the cycle's z axis for the current clock: 0 at noon, 180 at
    // midnight, 0.5 degrees a game minute (the same day fraction the light follows).
    float targetSunAngle() const;
    // A curve's value at x (see the curves above).
    static float Evaluate(const std::vector<engine::Vec2>& curve, float x);
    // Puts the light for the current clock into the scene (the tick's work).
    void ApplyLight();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Tick();
    void ShowGaugeFaces(bool night);

    double driveStart_ = 0;   // game time of the drive's start, s
    double nextTick_ = 0;     // seconds after the drive's start when the next game minute is due
    engine::Vec2 pathTilt_{0, 0};   // the cycle's x and y angles at start, degrees
    engine::Light* sun_ = nullptr;
    int lampsShown_ = -1;     // the lamps' state last put into the scene: -1 none yet, 0 off, 1 on
};
