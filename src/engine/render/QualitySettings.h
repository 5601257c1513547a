// What the graphics quality level (Application::qualityLevel, 0 very low .. 5 ultra) means
// for the renderer. Shadows are not drawn at any level yet: the shadow flags of renderers
// and lights are kept for when they are.
#pragma once

namespace engine {

class QualitySettings {
public:
    static int level();   // Application::qualityLevel
    // Fraction of each camera's far distance out to which meshes are drawn:
    // 0.4, 0.55, 0.7, 0.85, 1, 1 for levels 0..5.
    static float drawDistanceScale();
    // Point and spot lights per draw, nearest first: 2, 4, 8, 8, 8, 8 for levels 0..5.
    static int pixelLightCount();
    // Terrain (engine/render/Terrain.h), levels 0..5:
    //   terrainLodScale           0.25, 0.5, 0.75, 1, 1.5, 2   times each terrain's lodDistance
    //                             (the radius of full detail; each doubling drops a level)
    //   terrainDrawDistanceScale  0.5, 0.65, 0.8, 0.9, 1, 1    times the camera's far clip, out
    //                             to which terrain patches are drawn (ground reaches a little
    //                             farther than meshes: the horizon should not empty first)
    static float terrainLodScale();
    static float terrainDrawDistanceScale();
    // The same for a given level (a camera's own, Camera::quality), clamped to 0..5.
    static float drawDistanceScale(int level);
    static int pixelLightCount(int level);
    static float terrainLodScale(int level);
    static float terrainDrawDistanceScale(int level);
    static constexpr int kMaxPixelLights = 8;
};

}  // namespace engine
