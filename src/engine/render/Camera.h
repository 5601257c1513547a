// A view into the world. Cameras draw by `depth` (lowest first) into their target texture,
// or the screen when they have none, each into its `viewport` part of the target.
//
// Frames: the camera looks along its transform's forward (+z) with +x to the right of the
// picture and +y up (the world's left-handed frame). viewMatrix() takes world points into
// that camera frame (metres); projectionMatrix() takes camera-frame points to GL clip space,
// so the left-handed to GL conversion lives in the projection (a left-handed perspective:
// camera +z maps to GL's depth toward the far plane). Screen points are pixels of the
// target with the origin at the bottom-left, y up.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Ray.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace engine {

class RenderTexture;

enum class CameraClear {
    Sky = 0,        // RenderSettings::skyMaterial (background colour without one)
    Color = 1,      // backgroundColor
    DepthOnly = 2,  // keeps what earlier cameras drew (overlays, picture-in-picture)
    Nothing = 3,
};

class Camera : public Behaviour {
public:
    float depth = 0;                  // draw order, lowest first
    float fieldOfView = 60.0f;        // vertical, degrees
    float nearClip = 0.3f;            // metres
    float farClip = 1000.0f;          // metres
    CameraClear clearMode = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Part of the target drawn into: x, y, width, height as fractions, origin bottom-left.
    Vec4 viewport{0, 0, 1, 1};
    RenderTexture* targetTexture = nullptr;   // null: the screen
    // Layers this camera draws: bit n for layer n.
    unsigned cullingMask = 0xFFFFFFFFu;
    // Mirror cameras whose projection flips the picture: faces wind the other way round, so
    // the renderer swaps which side it culls.
    bool invertCulling = false;
    // Quality level this camera draws at (draw distance, lights per draw, terrain detail; see
    // QualitySettings): -1 follows the game's level; a camera never draws above the game's
    // level. Picture-in-picture cameras (mirrors, the minimap) draw lower to stay cheap.
    int qualityLevel = -1;
    // Draws on one frame in `drawInterval` (1: every frame), on the frames whose count leaves
    // `drawOffset` over; between them its target keeps the last picture. Cameras with the
    // same interval and different offsets share the cost out over the frames.
    int drawInterval = 1;
    int drawOffset = 0;
    // Lines (LineRenderer) are drawn this many times their width: a map seen from high up
    // draws the route line wider than the road paint it is from the driver's seat.
    float lineWidthScale = 1.0f;

    static void Reflect(Reflector<Camera>& r);

    Mat4 viewMatrix() const;          // world -> camera frame (no scale)
    Mat4 projectionMatrix() const;    // camera frame -> GL clip space
    void SetCustomProjection(const Mat4& projection);
    void ResetProjection();           // back to the one made from fieldOfView, clips and aspect
    bool hasCustomProjection() const { return customProjection_; }

    // The quality level in use: the game's, or this camera's own where that is lower.
    int quality() const;
    // Whether the camera draws on the frame counted `frame` (Time::frameCount).
    bool DrawsOnFrame(std::uint64_t frame) const;

    // Target size in pixels (the target texture's, or Screen's).
    Vec2 targetSize() const;
    // The viewport in target pixels: x, y, width, height.
    Vec4 pixelRect() const;
    float aspect() const;             // width / height of pixelRect

    // The ray from the camera through a point of the screen (pixels), in world space; its
    // origin is on the near plane.
    Ray ScreenPointToRay(Vec2 pixels) const;
    // Pixels (x, y) and distance in front of the camera along its forward (z, metres).
    Vec3 WorldToScreenPoint(const Vec3& world) const;

    // The first enabled camera tagged "MainCamera", else null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool customProjection_ = false;
    Mat4 projection_{1};
};

}  // namespace engine
