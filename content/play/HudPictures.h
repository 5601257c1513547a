// The driving HUD's pictures, drawn in code and written as PNGs under Textures/HUD: the
// steering wheel, the gauge face and its needle, the key every button wears, the dashboard
// lamps (turn arrows, headlamp, high beam, parking brake) and the hazard triangle.
#pragma once

namespace engine {
class Texture;
}

namespace world {

class Assets;

struct HudPictures {
    engine::Texture* wheel = nullptr;     // Textures/HUD/Wheel, 256 × 256
    engine::Texture* gauge = nullptr;     // Textures/HUD/Gauge, 256 × 256
    engine::Texture* needle = nullptr;    // Textures/HUD/Needle, 16 × 128, pointing up
    engine::Texture* key = nullptr;       // Textures/HUD/Key, 128 × 128, tinted by the buttons
    engine::Texture* parking = nullptr;   // Textures/HUD/ParkingBrake, 64 × 64
    engine::Texture* left = nullptr;      // Textures/HUD/ArrowLeft, 64 × 64
    engine::Texture* right = nullptr;     // Textures/HUD/ArrowRight, 64 × 64
    engine::Texture* lamp = nullptr;      // Textures/HUD/Lamp (dipped beams), 64 × 64
    engine::Texture* beam = nullptr;      // Textures/HUD/Beam (high beams), 64 × 64
    engine::Texture* hazard = nullptr;    // Textures/HUD/Hazard, 64 × 64
};

// Draws the pictures and writes them through `assets`; each is clamped at its edges, without
// mipmaps, as a UI picture shown about its own size wants.
HudPictures MakeHudPictures(Assets& assets);

}  // namespace world
