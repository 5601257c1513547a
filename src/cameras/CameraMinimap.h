// The minimap: a camera looking down on the player vehicle (found by the tag "Player"),
// turned with the vehicle's heading so the way ahead is always up in the picture, drawn into
// a small texture that a HUD picture shows in the corner. The GPS route line lies on the
// road, so the map shows it with the roads.
//
// The camera stays over the vehicle for every heading: it sits `height` above it, pulled
// back along the heading by height / tan(tilt) so its line of sight meets the vehicle
// (straight above it at the default 90° tilt). An offset fixed to the world axes would
// leave the vehicle off the picture's centre, and for a tilted camera facing away from the
// offset out of the picture altogether.
//
// With `viewSize` > 0 the picture is a map drawn to scale (orthographic, `viewSize` metres
// from its centre to its top edge); 0 keeps the camera's perspective and field of view.
//
// Units and frames: world metres and degrees; heading about +y, 0 faces +z, 90 faces +x.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "cameras/CameraPicture.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace engine {
class Camera;
class RawImage;
class Transform;
}  // namespace engine

class CameraMinimap : public engine::Behaviour {
public:
    float height = 120.0f;        // metres above the vehicle
    float tilt = 90.0f;           // degrees down from the horizon, 10..90
    float viewSize = 40.0f;       // metres, centre to top edge; 0: perspective
    engine::RawImage* picture = nullptr;          // the HUD picture that shows the map
    engine::Vec2 resolution{192, 192};            // pixels of the map's texture
    int qualityLevel = 0;                         // the map camera's quality level
    float lineWidthScale = 3.0f;                  // the route line drawn this much wider
    int drawInterval = 4;                         // draws on one frame in this many (15 Hz),
    int drawOffset = 3;                           // the frame the three mirrors leave free

    static void Reflect(engine::Reflector<CameraMinimap>& r);

    // Where the camera goes for a vehicle at `position` heading `heading` degrees.
    static engine::Vec3 CameraPosition(engine::Vec3 position, float heading, float height, float tilt);
    // The vehicle's heading: its forward's angle about +y (degrees, -180..180).
    static float Heading(const engine::Transform& vehicle);

    engine::Transform* target() const { return player_; }
    const CameraPicture* picturePair() const { return targets_.get(); }

protected:
    void OnStart() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    void ApplyProjection();

    engine::Camera* camera_ = nullptr;
    engine::Transform* player_ = nullptr;
    std::unique_ptr<CameraPicture> targets_;
};
