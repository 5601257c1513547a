// The driving scene "Play": the drive controller on the object tagged "GameController", the
// eight cities' spawn points on the main road, the vehicle, passenger and finish templates,
// the main camera with its rig, a tropical sun and sky with haze, the UI sound player, and
// the HUD for a phone held in landscape (reference 1280 × 720, readable on a desktop):
//
//   top bar        home, hide controls, route, wallet, trip pay, four camera buttons
//   under the bar  the dashboard lamps in the middle, speedometer and rev counter right
//   left           the cockpit keys above the steering wheel (or the two steering buttons)
//   bottom right   gear selector P R N D, handbrake, brake and the pedal of the gear
//   hidden         context buttons, the go-on, finish, fuel-limit, shop and warning cards
//   over all       the screen fade, and over it the loading screen with its bar
//
// The middle of the screen below the dashboard lamps (kClearCentre) holds no HUD: the chase
// camera shows the vehicle there and the driver's seat the turning cab wheel. The gear and
// handbrake warnings come up in the free band between the cockpit keys, the gear selector
// and the gauges, over no control.
//
// UI positions are reference pixels from the bottom-left corner of their parent, y up.
// World positions are metres in the world frame of content/common/WorldPlan.h.
#include "content/play/PlayScene.h"

#include "cameras/CameraController.h"
#include "content/common/Assets.h"
#include "content/common/UiKit.h"
#include "content/common/WorldPlan.h"
#include "core/ColorImg.h"
#include "core/GameManager.h"
#include "engine/app/FileWrite.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "vehicle/GameInput.h"
#include "vehicle/KeyboardDriving.h"
#include "vehicle/Setir.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/SpeedoMeter.h"
#include "vehicle/Transmisi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace world {
namespace {

const Color kAccent = Color::Bytes(0, 148, 255);
const Color kPanel{0.06f, 0.07f, 0.09f, 0.72f};
const Color kDim{0, 0, 0, 0.55f};

// ---- pictures --------------------------------------------------------------------------

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A picture painted by `paint` at points of -1..1 on both axes (y up), four samples a pixel
// averaged with their alpha, so edges come out smooth.
std::unique_ptr<engine::Texture> Picture(int w, int h, const char* name, const std::function<Color(Vec2)>& paint) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                const float sx = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / static_cast<float>(w);
                const float sy = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / static_cast<float>(h);
                const Color c = paint({sx * 2 - 1, sy * 2 - 1});
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
            p[0] = Byte(a > 0 ? r / a : 0);
            p[1] = Byte(a > 0 ? g / a : 0);
            p[2] = Byte(a > 0 ? b / a : 0);
            p[3] = Byte(a / 4);
        }
    }
    auto t = std::make_unique<engine::Texture>(w, h, std::move(px), name);
    t->mipmaps = false;
    return t;
}

// Distance from `p` to the segment a..b.
float ToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// The steering wheel seen from the seat: a dark rim with a lighter top, three spokes down
// and to the sides, the hub, and a blue mark at twelve o'clock that shows the turn.
Color PaintWheel(Vec2 p) {
    const float r = glm::length(p);
    if (r > 0.96f) return Color::Clear();
    if (std::fabs(p.x) < 0.07f && p.y > 0.76f) return kAccent;
    if (r > 0.76f) {
        const float shade = 0.16f + 0.1f * std::max(0.0f, p.y);
        return {shade, shade, shade + 0.01f, 1};
    }
    if (r < 0.26f) return r < 0.12f ? Color{0.3f, 0.31f, 0.34f, 1} : Color{0.2f, 0.2f, 0.22f, 1};
    const bool spoke = ToSegment(p, {0, 0}, {-0.8f, -0.05f}) < 0.1f || ToSegment(p, {0, 0}, {0.8f, -0.05f}) < 0.1f ||
                       ToSegment(p, {0, 0}, {0, -0.8f}) < 0.1f;
    return spoke ? Color{0.19f, 0.19f, 0.21f, 1} : Color::Clear();
}

// A gauge face: a dark disc, a light ring and ticks every 15 degrees, longer every 45.
Color PaintGauge(Vec2 p) {
    const float r = glm::length(p);
    if (r > 0.98f) return Color::Clear();
    if (r > 0.93f) return {0.85f, 0.87f, 0.9f, 1};
    const float angle = std::atan2(p.y, p.x) * engine::kRadToDeg + 360.0f;
    const float toTick = std::fabs(std::fmod(angle + 7.5f, 15.0f) - 7.5f) * engine::kDegToRad * r;
    const bool major = std::fabs(std::fmod(angle + 22.5f, 45.0f) - 22.5f) < 7.5f;
    if (r > (major ? 0.72f : 0.8f) && r < 0.9f && toTick < (major ? 0.025f : 0.012f)) return {0.92f, 0.94f, 0.96f, 1};
    if (r < 0.07f) return {0.75f, 0.77f, 0.8f, 1};
    return {0.04f, 0.05f, 0.07f, 0.82f};
}

// A needle pointing up from its foot, tapering, orange-red.
Color PaintNeedle(Vec2 p) {
    const float along = (p.y + 1) * 0.5f;   // 0 at the foot, 1 at the tip
    const float half = 0.75f * (1 - 0.75f * along);
    return std::fabs(p.x) < half && along < 0.97f ? Color::Bytes(255, 84, 40) : Color::Clear();
}

// A rounded key: a white rim and a translucent grey face. Buttons and the gear selector
// tint it (white idle, blue selected, red for an engaged handbrake).
Color PaintKey(Vec2 p) {
    constexpr float kCorner = 0.28f;
    const Vec2 q = glm::max(glm::abs(p) - Vec2(1 - kCorner - 0.03f), Vec2(0));
    const float d = glm::length(q) - kCorner;   // < 0 inside the rounded square
    if (d > 0) return Color::Clear();
    if (d > -0.07f) return {1, 1, 1, 0.95f};
    return {0.32f, 0.34f, 0.38f, 0.62f};
}

// The parking-brake lamp: a P in a ring between two brackets, "(P)", drawn as strokes in a
// dull red-grey. The gear selector tints it white when the handbrake is released, which
// leaves it as dim as the other lamps out; red when engaged, which lights it red.
Color PaintParkingBrake(Vec2 p) {
    const Color stroke{0.62f, 0.5f, 0.5f, 0.85f};
    const float r = glm::length(p);
    if (std::fabs(r - 0.56f) < 0.075f) return stroke;                          // the ring
    // The brackets: arcs of a wider circle left and right, 55 degrees either side of level.
    const float level = std::fabs(std::atan2(p.y, std::fabs(p.x))) * engine::kRadToDeg;
    if (std::fabs(r - 0.86f) < 0.065f && level < 55.0f) return stroke;
    // The P: a stem and a bowl on its upper half.
    if (std::fabs(p.x + 0.13f) < 0.06f && std::fabs(p.y) < 0.32f) return stroke;
    const Vec2 bowl{-0.07f, 0.14f};
    const Vec2 q = p - bowl;
    if (q.x > 0 && std::fabs(glm::length(q * Vec2(0.9f, 1.05f)) - 0.155f) < 0.05f) return stroke;
    if (q.x <= 0 && q.x > -0.08f && std::fabs(std::fabs(q.y) - 0.15f) < 0.05f) return stroke;
    return Color::Clear();
}

// Turn-signal arrow pointing left (`mirror`: right).
Color PaintArrow(Vec2 p, bool mirror) {
    if (mirror) p.x = -p.x;
    const bool head = p.x > -0.85f && p.x < 0.05f && std::fabs(p.y) < (p.x + 0.85f) * 0.75f;
    const bool tail = p.x >= 0.05f && p.x < 0.8f && std::fabs(p.y) < 0.24f;
    return head || tail ? Color::White() : Color::Clear();
}

// Headlamp: a lens on the right with beams to the left, dipped or straight.
Color PaintLamp(Vec2 p, bool high) {
    const Vec2 lens{0.3f, 0};
    const float r = glm::length((p - lens) * Vec2(1.3f, 1));
    if (p.x > 0.15f && r < 0.62f && r > 0.44f) return Color::White();
    if (p.x > 0.15f && std::fabs(p.x - 0.17f) < 0.07f && std::fabs(p.y) < 0.52f) return Color::White();
    for (float y : {0.35f, 0.0f, -0.35f}) {
        const Vec2 from{0.0f, y}, to{-0.85f, high ? y : y - 0.3f};
        if (ToSegment(p, from, to) < 0.075f) return Color::White();
    }
    return Color::Clear();
}

struct Pictures {
    engine::Texture* wheel = nullptr;
    engine::Texture* gauge = nullptr;
    engine::Texture* needle = nullptr;
    engine::Texture* key = nullptr;
    engine::Texture* parking = nullptr;
    engine::Texture* left = nullptr;
    engine::Texture* right = nullptr;
    engine::Texture* lamp = nullptr;
    engine::Texture* beam = nullptr;
};

Pictures MakePictures(Assets& assets) {
    Pictures p;
    p.wheel = assets.Texture("Textures/HUD/Wheel", Picture(256, 256, "Wheel", PaintWheel));
    p.gauge = assets.Texture("Textures/HUD/Gauge", Picture(256, 256, "Gauge", PaintGauge));
    p.needle = assets.Texture("Textures/HUD/Needle", Picture(16, 128, "Needle", PaintNeedle));
    p.key = assets.Texture("Textures/HUD/Key", Picture(128, 128, "Key", PaintKey));
    p.parking = assets.Texture("Textures/HUD/ParkingBrake", Picture(64, 64, "ParkingBrake", PaintParkingBrake));
    p.left = assets.Texture("Textures/HUD/ArrowLeft", Picture(64, 64, "ArrowLeft", [](Vec2 v) { return PaintArrow(v, false); }));
    p.right = assets.Texture("Textures/HUD/ArrowRight", Picture(64, 64, "ArrowRight", [](Vec2 v) { return PaintArrow(v, true); }));
    p.lamp = assets.Texture("Textures/HUD/Lamp", Picture(64, 64, "Lamp", [](Vec2 v) { return PaintLamp(v, false); }));
    p.beam = assets.Texture("Textures/HUD/Beam", Picture(64, 64, "Beam", [](Vec2 v) { return PaintLamp(v, true); }));
    for (engine::Texture* t : {p.wheel, p.gauge, p.needle, p.key, p.parking, p.left, p.right, p.lamp, p.beam}) {
        t->wrap = engine::TextureWrap::Clamp;
    }
    return p;
}

// ---- UI helpers --------------------------------------------------------------------------

GameObject& Object(const std::string& name, GameObject* parent, Vec3 position = {}) {
    GameObject& o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(position);
    return o;
}

// A UI object: anchors and pivot as fractions, position and size in reference pixels.
GameObject& Ui(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
               Vec2 size) {
    return ui::Rect(name, parent, anchorMin, anchorMax, pivot, position, size);
}

// Placed by its bottom-left corner inside the parent's bottom-left corner.
GameObject& At(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size) {
    return Ui(name, parent, {0, 0}, {0, 0}, {0, 0}, corner, size);
}

GameObject& FullScreen(const std::string& name, GameObject& parent) {
    return Ui(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

engine::Image& Fill(GameObject& o, Color color, engine::Texture* texture = nullptr) { return ui::Fill(o, color, texture); }

engine::Text& Label(GameObject& parent, const std::string& text, float size,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter, bool bold = true,
                    const std::string& name = "Label") {
    return ui::Text(FullScreen(name, parent), text, size, alignment, bold);
}

// A key-shaped button calling `operation` ("Type.Operation") on `target`.
GameObject& KeyButton(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, const Pictures& pics,
                      const std::string& text, float fontSize, GameObject* target, const std::string& operation,
                      const std::string& argument = "") {
    GameObject& o = At(name, parent, corner, size);
    Fill(o, Color::White(), pics.key);
    auto& b = o.AddComponent<engine::Button>();
    b.target = target;
    b.operation = operation;
    b.argument = argument;
    if (!text.empty()) Label(o, text, fontSize);
    return o;
}

// A pedal or held button: `operation` with `down` while pressed and `up` when let go.
GameObject& HoldButton(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, const Pictures& pics,
                       const std::string& text, float fontSize, GameObject* target, const std::string& operation,
                       const std::string& down, const std::string& up) {
    GameObject& o = At(name, parent, corner, size);
    Fill(o, Color::White(), pics.key);
    auto& trigger = o.AddComponent<engine::EventTrigger>();
    trigger.entries.push_back({engine::PointerEventType::Down, target, operation, down});
    trigger.entries.push_back({engine::PointerEventType::Up, target, operation, up});
    Label(o, text, fontSize);
    return o;
}

// A centred card over a dimmed screen, hidden until its system shows it; `card` is the card
// itself, for its buttons.
GameObject& Card(const std::string& name, GameObject& parent, Vec2 size, const std::string& title,
                 const std::string& body, GameObject*& card) {
    GameObject& dim = FullScreen(name, parent);
    Fill(dim, kDim);
    card = &Ui("Card", dim, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Fill(*card, {0.07f, 0.08f, 0.1f, 0.94f});
    GameObject& head = Ui("Title", *card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 52});
    Label(head, title, 36);
    GameObject& text = Ui("Text", *card, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {-64, 120});
    Label(text, body, 26, engine::TextAlignment::MiddleCenter, false);
    dim.SetActive(false);
    return dim;
}

// A small pop-up card that does not take touches (the gear and handbrake warnings), placed
// by its bottom-left corner.
GameObject& Warning(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, const std::string& text) {
    GameObject& o = At(name, parent, corner, size);
    Fill(o, Color::Bytes(190, 40, 30, 235)).raycastTarget = false;
    Label(o, text, 24);
    o.SetActive(false);
    return o;
}

engine::GameObject* TemplateOrNull(const std::string& path, const char* what) {
    if (!engine::Resources::Exists(path)) {
        engine::Log::Warning("Play scene: no template \"{}\" ({}): the field stays empty", path, what);
        return nullptr;
    }
    return engine::Resources::LoadTemplate(path);
}

engine::SoundClip* Sound(const std::string& name) {
    const std::string path = "Sounds/" + name;
    if (!engine::Resources::Exists(path)) {
        engine::Log::Warning("Play scene: no sound \"{}\"", path);
        return nullptr;
    }
    return engine::Resources::Load<engine::SoundClip>(path);
}

engine::Material* SkyMaterial(Assets& assets) {
    auto sky = std::make_unique<engine::Material>(engine::Shader::Find("Sky"), "TropicalSky");
    sky->SetColor("_SkyColor", Color::Bytes(52, 126, 214));
    sky->SetColor("_HorizonColor", Color::Bytes(214, 226, 230));
    sky->SetColor("_GroundColor", Color::Bytes(112, 122, 104));
    sky->SetFloat("_Exposure", 1.05f);
    return assets.Save("Materials/TropicalSky", std::move(sky));
}

// ---- cockpit controls ----------------------------------------------------------------------

// The warning triangle of the hazard button: a red rim round a white field with a smaller
// red rim inside, point up.
Color PaintHazard(Vec2 p) {
    // Distance inside an upward equilateral triangle of the given size (positive inside).
    const auto inside = [](Vec2 q, float size) {
        const float base = q.y + 0.55f * size;
        const float left = (q.x * 0.866f + q.y * 0.5f) * -1.0f + 0.55f * size;
        const float right = (q.x * -0.866f + q.y * 0.5f) * -1.0f + 0.55f * size;
        return std::min(base, std::min(left, right));
    };
    const Color red = Color::Bytes(235, 52, 40);
    const float outer = inside(p + Vec2(0, 0.12f), 1.6f);
    if (outer < 0) return Color::Clear();
    if (outer < 0.2f) return red;
    const float inner = inside(p + Vec2(0, 0.12f), 0.8f);
    if (inner > 0 && inner < 0.1f) return red;
    return Color::White();
}

// A key with a picture on it instead of (or above) a word.
void Icon(GameObject& key, engine::Texture* picture, const std::string& caption) {
    const bool withCaption = !caption.empty();
    GameObject& icon = Ui("Icon", key, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, withCaption ? 9.0f : 0.0f},
                          withCaption ? Vec2(46, 46) : Vec2(58, 58));
    Fill(icon, Color::White(), picture).raycastTarget = false;
    if (withCaption) {
        GameObject& text = Ui("Caption", key, {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-8, 22});
        Label(text, caption, 15, engine::TextAlignment::MiddleCenter, false);
    }
}

// A key that acts the moment it is touched (and, with `up`, again when it is let go), as a
// horn or a lamp held on does; a click would wait for the finger to lift.
GameObject& TouchKey(const std::string& name, GameObject& parent, Vec2 corner, const Pictures& pics, GameObject* target,
                     const std::string& down, const std::string& up = "") {
    GameObject& o = At(name, parent, corner, {88, 88});
    Fill(o, Color::White(), pics.key);
    auto& trigger = o.AddComponent<engine::EventTrigger>();
    trigger.entries.push_back({engine::PointerEventType::Down, target, down, ""});
    if (!up.empty()) trigger.entries.push_back({engine::PointerEventType::Up, target, up, ""});
    return o;
}

// The cockpit buttons above the steering wheel: lamps, turn signals and hazard lights, wiper,
// horns and strobe, and the four doors. The brake pedal also switches the brake lights, the
// reverse pedal the reverse light, and the two gauge faces follow the headlights between
// their day and night colours.
void CockpitControls(Assets& assets, GameObject& controls, GameObject& controller, GameManager& gm, const Pictures& pics) {
    engine::Texture* hazard = assets.Texture("Textures/HUD/Hazard", Picture(64, 64, "Hazard", PaintHazard));
    hazard->wrap = engine::TextureWrap::Clamp;

    // Three rows between the wheel and the top bar, five keys wide, so the middle of the
    // screen (where the chase camera shows the vehicle) stays clear: lamps and signals
    // nearest the thumb, then wiper, horns and strobe, then the doors.
    constexpr float kStep = 96;   // an 88-pixel key and an 8-pixel gap
    GameObject& cockpit = At("Kokpit", controls, {12, 332}, {4 * kStep + 88, 2 * kStep + 88});
    const auto at = [&](int column, int row) { return Vec2(kStep * static_cast<float>(column), kStep * static_cast<float>(row)); };
    const std::string gmOp = "GameManager.";

    GameObject& lamp = KeyButton("TombolLampu", cockpit, at(0, 0), {88, 88}, pics, "", 0, &controller, gmOp + "TombolLampuUtama");
    Icon(lamp, pics.lamp, "Lampu");
    GameObject& beam = TouchKey("TombolLampuJauh", cockpit, at(1, 0), pics, &controller, gmOp + "TombolLampuJauh",
                                gmOp + "TombolLampuJauhMati");
    Icon(beam, pics.beam, "Jauh");
    GameObject& left = KeyButton("TombolRetingKiri", cockpit, at(2, 0), {88, 88}, pics, "", 0, &controller, gmOp + "TombolLampuKiri");
    Icon(left, pics.left, "");
    GameObject& hazardKey = KeyButton("TombolHazard", cockpit, at(3, 0), {88, 88}, pics, "", 0, &controller,
                                      gmOp + "TombolLampuHazard");
    Icon(hazardKey, hazard, "Hazard");
    GameObject& right = KeyButton("TombolRetingKanan", cockpit, at(4, 0), {88, 88}, pics, "", 0, &controller, gmOp + "TombolLampuKanan");
    Icon(right, pics.right, "");

    KeyButton("TombolWiper", cockpit, at(0, 1), {88, 88}, pics, "Wiper", 22, &controller, gmOp + "TombolWiper");
    Label(TouchKey("TombolKlakson", cockpit, at(1, 1), pics, &controller, gmOp + "TombolHorn"), "Klakson", 19);
    Label(TouchKey("TombolTelolet", cockpit, at(2, 1), pics, &controller, gmOp + "TombolSpecialHorn"), "Telolet", 19);
    KeyButton("TombolStrobo", cockpit, at(3, 1), {88, 88}, pics, "Strobo", 21, &controller, gmOp + "TombolLampuStrobo");

    KeyButton("TombolPintuKiri", cockpit, at(0, 2), {88, 88}, pics, "Pintu\nKiri", 19, &controller, gmOp + "BukaPintuKiri");
    KeyButton("TombolPintuKanan", cockpit, at(1, 2), {88, 88}, pics, "Pintu\nKanan", 19, &controller, gmOp + "BukaPintuKanan");
    KeyButton("TombolPintuMesin", cockpit, at(2, 2), {88, 88}, pics, "Mesin", 21, &controller, gmOp + "BukaPintuAtas");
    KeyButton("TombolPintuBagasi", cockpit, at(3, 2), {88, 88}, pics, "Bagasi", 21, &controller, gmOp + "BukaPintuBawah");

    // The brake pedal lights the brake lamps while it is held; the reverse pedal the
    // reverse lamp (the automatic gearbox reverses only on that pedal).
    const auto alsoOnPedal = [&](const char* path, const char* down, const char* up) {
        engine::Transform* pedal = controls.transform().Find(path);
        auto* trigger = pedal ? pedal->gameObject().GetComponent<engine::EventTrigger>() : nullptr;
        if (!trigger) {
            engine::Log::Warning("Play scene: no pedal \"{}\" for the {} lamp", path, down);
            return;
        }
        trigger->entries.push_back({engine::PointerEventType::Down, &controller, gmOp + down, ""});
        trigger->entries.push_back({engine::PointerEventType::Up, &controller, gmOp + up, ""});
    };
    alsoOnPedal("Pedals/Rem", "TombolLampuRem", "TombolLampuRemMati");
    alsoOnPedal("Pedals/Mundur/GasMundur", "TombolLampuMundur", "TombolLampuMundurMati");

    // Gauge faces: white by day, a cool blue backlight once the headlights are on.
    for (const char* path : {"Dashboard/Speedometer", "Dashboard/RevCounter"}) {
        engine::Transform* face = controls.transform().Find(path);
        if (!face) {
            engine::Log::Warning("Play scene: no gauge face \"{}\" for the night colours", path);
            continue;
        }
        auto& colors = face->gameObject().AddComponent<ColorImg>();
        colors.isActive = true;
        colors.updateOnEnable = true;
        colors.colors = {Color::White(), Color::Bytes(150, 205, 255)};
    }

    // The maker's pages (the link buttons live in the menu's layout; the addresses are the
    // scene's, so they change without a build of the game).
    gm.urlInstagram = "https://www.instagram.com/";
    gm.urlYoutube = "https://www.youtube.com/";
}

}  // namespace

bool WritePlayScene(Assets& assets, const fs::path& scenes) {
    engine::SceneManager::CreateScene(std::string(kPlayScene));
    const Pictures pics = MakePictures(assets);
    std::vector<const GameObject*> roots;

    // ---- the drive controller, made inactive so its creation does not run while writing --
    GameObject& controller = Object("GameController", nullptr);
    controller.setTag("GameController");
    controller.SetActive(false);
    roots.push_back(&controller);
    GameManager& gm = controller.AddComponent<GameManager>();
    gm.lajurTraffic = LajurTraffic::LajurKiri;   // the world's traffic keeps left

    GameObject& spawns = Object("SpawnPoints", nullptr);
    roots.push_back(&spawns);
    GameObject** spawnFields[kTiles] = {&gm.Spawn1, &gm.Spawn2, &gm.Spawn3, &gm.Spawn4,
                                        &gm.Spawn5, &gm.Spawn6, &gm.Spawn7, &gm.Spawn8};
    for (int city = 1; city <= kTiles; ++city) {
        GameObject& s = Object("Spawn" + std::to_string(city), &spawns, SpawnPosition(city));
        s.transform().setLocalEulerAngles({0, kSpawnHeading, 0});
        *spawnFields[city - 1] = &s;
    }
    gm.Spawnpoint = gm.Spawn1;
    gm.finishPoint = gm.Spawn2;

    for (std::string_view path : kVehicles) gm.Vehicle.push_back(TemplateOrNull(std::string(path), "vehicle"));
    gm.PenumpangKiri = TemplateOrNull("Passengers/PenumpangKiri", "waiting passengers, keep-left traffic");
    gm.PenumpangKanan = TemplateOrNull("Passengers/PenumpangKanan", "waiting passengers, keep-right traffic");
    gm.finishObject = TemplateOrNull("Markers/Finish", "finish marker");

    // ---- the world around the vehicle ----------------------------------------------------
    GameObject& environment = Object("Environment", nullptr);
    roots.push_back(&environment);
    auto& atmosphere = environment.AddComponent<engine::Atmosphere>();
    atmosphere.ambientMode = engine::AmbientMode::Sky;
    atmosphere.ambientIntensity = 0.9f;
    atmosphere.skyMaterial = SkyMaterial(assets);
    atmosphere.fog = true;   // the humid haze of the lowlands: the hills fade before the far clip
    atmosphere.fogColor = Color::Bytes(206, 216, 222);
    atmosphere.fogStartDistance = 180.0f;
    atmosphere.fogEndDistance = 1400.0f;
    // Early-afternoon sun, high in the north-west sky, shining down toward the south-east.
    GameObject& sunObject = Object("Sun", &environment, {0, 200, 0});
    sunObject.transform().setLocalEulerAngles({58, 150, 0});
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = Color::Bytes(255, 246, 228);
    sun.intensity = 1.1f;

    // Behind the first spawn point until the rig takes over in its first late tick.
    const Vec3 start = SpawnPosition(1);
    GameObject& cameraObject = Object("MainCamera", nullptr, start + Vec3(-12, 5, 0));
    cameraObject.setTag("MainCamera");
    roots.push_back(&cameraObject);
    cameraObject.transform().LookAt(start + Vec3(10, 1, 0));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Sky;
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.3f;
    camera.farClip = 1500.0f;
    gm.cameraControl = &cameraObject.AddComponent<CameraController>();

    GameObject& sound = Object("SndPlayer", nullptr);
    roots.push_back(&sound);
    auto& source = sound.AddComponent<engine::SoundSource>();
    source.playOnEnable = false;
    auto& snd = sound.AddComponent<SndPlayer>();
    snd.engineStartClip = Sound("EngineStart");
    snd.clickClip = Sound("Click");
    snd.beepClip = Sound("Beep");

    // ---- HUD -------------------------------------------------------------------------------
    GameObject& hud = Object("HUD", nullptr);
    roots.push_back(&hud);
    hud.AddComponent<engine::Canvas>().sortOrder = 0;
    GameObject& input = Object("GameInput", &hud);
    input.AddComponent<GameInput>();

    // Top bar.
    GameObject& top = Ui("PanelTopMenu", hud, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 108});
    Fill(top, kPanel).raycastTarget = false;
    gm.PanelTopMenu = &top;
    KeyButton("TombolHome", top, {12, 10}, {88, 88}, pics, "Menu", 24, &controller, "GameManager.TombolHome");
    KeyButton("TombolSembunyi", top, {112, 10}, {88, 88}, pics, "Sembunyi", 14, &controller, "GameManager.SembunyiKontrol");
    GameObject& route = At("Route", top, {212, 10}, {340, 88});
    gm.Origin = &Label(At("Origin", route, {0, 0}, {150, 88}), "", 28, engine::TextAlignment::MiddleRight, true, "Text");
    Label(At("Arrow", route, {150, 0}, {40, 88}), "\u2192", 30);
    gm.Destination = &Label(At("Destination", route, {190, 0}, {150, 88}), "", 28, engine::TextAlignment::MiddleLeft, true, "Text");
    GameObject& wallet = At("Wallet", top, {560, 10}, {170, 88});
    Label(At("Caption", wallet, {0, 48}, {170, 34}), "Uang", 20, engine::TextAlignment::MiddleLeft, false);
    gm.Uang = &Label(At("Amount", wallet, {0, 8}, {170, 42}), "", 30, engine::TextAlignment::MiddleLeft, true, "Text");
    GameObject& pay = At("Pay", top, {740, 10}, {130, 88});
    Label(At("Caption", pay, {0, 48}, {130, 34}), "Gaji", 20, engine::TextAlignment::MiddleLeft, false);
    gm.gaji = &Label(At("Amount", pay, {0, 8}, {130, 42}), "0", 30, engine::TextAlignment::MiddleLeft, true, "Text");
    // Camera buttons, left to right: driver's seat, chase, orbit, next mode.
    const struct {
        const char* name;
        const char* text;
        const char* operation;
    } cameraButtons[] = {{"CameraSopir", "Sopir", "CameraController.CameraSopir"},
                         {"CameraFollow", "Ikut", "CameraController.CameraFollow"},
                         {"CameraOrbit", "Orbit", "CameraController.CameraOrbit"},
                         {"CameraNext", "Ganti", "CameraController.NextCameraMode"}};
    for (int i = 0; i < 4; ++i) {
        const auto& c = cameraButtons[i];
        KeyButton(c.name, top, {1268.0f - 88.0f - 100.0f * static_cast<float>(3 - i), 10}, {88, 88}, pics, c.text,
                  22.0f, &cameraObject, c.operation);
    }

    // The driving controls: hidden by the finish, faded by the hide button.
    GameObject& controls = FullScreen("PanelKontrol", hud);
    gm.PanelKontrol = &controls;
    gm.PanelSembunyi = &controls.AddComponent<engine::PanelGroup>();

    // Bottom left: the wheel, or the steering buttons.
    GameObject& wheelPanel = At("KontrolSetir", controls, {24, 16}, {320, 320});
    gm.KontrolSetir = &wheelPanel;
    // Pivot at the centre: the image turns about its pivot, and a wheel turned about a
    // corner swings off the screen.
    GameObject& wheelImage = Ui("Setir", wheelPanel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {160, 160}, {300, 300});
    auto& wheelPicture = Fill(wheelImage, Color::White(), pics.wheel);
    wheelImage.AddComponent<engine::EventTrigger>();
    wheelImage.AddComponent<engine::PanelGroup>();
    auto& setir = wheelPanel.AddComponent<Setir>();
    setir.setir = &wheelPicture;

    GameObject& buttonPanel = At("KontrolTombol", controls, {24, 24}, {340, 150});
    gm.KontrolTombol = &buttonPanel;
    HoldButton("TombolKiri", buttonPanel, {0, 0}, {150, 150}, pics, "\u2190", 64, &input, "GameInput.VehicleSteer", "-1", "0");
    HoldButton("TombolKanan", buttonPanel, {180, 0}, {150, 150}, pics, "\u2192", 64, &input, "GameInput.VehicleSteer", "1", "0");
    buttonPanel.SetActive(false);   // PilihKemudi shows the panel of the stored mode

    // Under the top bar on the right, above the context buttons: the gauges. They stay out of
    // the middle of the screen, where the vehicle and the cab wheel show.
    GameObject& dash = At("Dashboard", controls, {976, 464}, {288, 140});
    auto& speedo = dash.AddComponent<SpeedoMeter>();
    const auto gauge = [&](const char* name, float x, const char* caption) -> GameObject& {
        GameObject& face = At(name, dash, {x, 0}, {140, 140});
        Fill(face, Color::White(), pics.gauge).raycastTarget = false;
        Label(Ui("Caption", face, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -34}, {90, 18}), caption, 13,
              engine::TextAlignment::MiddleCenter, false);
        return face;
    };
    GameObject& speedFace = gauge("Speedometer", 0, "km/j");
    GameObject& revFace = gauge("RevCounter", 148, "rpm");
    // Needles stand on the face's centre, pointing up at no turn; the meter turns them about z.
    const auto needle = [&](GameObject& face) -> GameObject& {
        GameObject& n = Ui("Needle", face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.08f}, {0, 0}, {8, 63});
        Fill(n, Color::White(), pics.needle).raycastTarget = false;
        n.transform().setLocalEulerAngles({0, 0, SpeedoMeter::kSpeedStartAngle});
        return n;
    };
    speedo.needleSpeed = &needle(speedFace);
    speedo.needleRPM = &needle(revFace);
    speedo.needleRPM->transform().setLocalEulerAngles({0, 0, SpeedoMeter::kRevStartAngle});
    speedo.GearText = &Label(Ui("Gear", revFace, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 36}, {60, 28}), "0", 24,
                             engine::TextAlignment::MiddleCenter, true, "Text");
    speedo.RPMText = &Label(Ui("Rpm", revFace, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {100, 18}), "0", 13,
                            engine::TextAlignment::MiddleCenter, false, "Text");

    // The dashboard lamps, a row in the middle right under the top bar: turn arrows at the
    // ends, headlamp, high beam and parking brake between.
    GameObject& lamps = At("Indikator", controls, {508, 564}, {264, 40});
    const Color idle{0.5f, 0.52f, 0.56f, 0.8f};   // indicators out
    const auto indicator = [&](const char* name, float x, engine::Texture* picture) -> engine::Image& {
        engine::Image& i = Fill(At(name, lamps, {x, 0}, {40, 40}), idle, picture);
        i.raycastTarget = false;
        return i;
    };
    gm.IndRetingKiri = &indicator("IndRetingKiri", 0, pics.left);
    gm.IndLampu = &indicator("IndLampu", 56, pics.lamp);
    gm.IndLampuJauh = &indicator("IndLampuJauh", 112, pics.beam);
    // Tinted white while the handbrake is released (the selector's colour), red when engaged.
    engine::Image& parkir = indicator("IndParkir", 168, pics.parking);
    parkir.color = Color::White();
    gm.IndRetingKanan = &indicator("IndRetingKanan", 224, pics.right);

    // Bottom right: gear selector, handbrake, brake and the pedal of the gear.
    GameObject& gearPanel = At("Transmisi", controls, {872, 16}, {88, 480});
    auto& gears = gearPanel.AddComponent<Transmisi>();
    GameObject* positions[4] = {};
    const char* gearNames[4] = {"P", "R", "N", "D"};
    const char* gearOps[4] = {"Transmisi.buttonP", "Transmisi.buttonR", "Transmisi.buttonN", "Transmisi.buttonD"};
    for (int i = 0; i < 4; ++i) {
        // P at the top, D nearest the thumb.
        positions[i] = &KeyButton(std::string("Persneling") + gearNames[i], gearPanel, {0, 392.0f - 96.0f * static_cast<float>(i)},
                                  {88, 88}, pics, gearNames[i], 40, &gearPanel, gearOps[i]);
        positions[i]->GetComponent<engine::Image>()->color = i == 3 ? kAccent : Color::White();   // starts in D
    }
    gears.persenelengP = positions[0];
    gears.persenelengR = positions[1];
    gears.persenelengN = positions[2];
    gears.persenelengD = positions[3];
    gears.handBrake = &KeyButton("HandBrake", gearPanel, {0, 0}, {88, 88}, pics, "REM\nTANGAN", 15, &gearPanel,
                                 "Transmisi.tombolHandbrake");
    gears.IndParkir = &parkir;

    GameObject& pedals = At("Pedals", controls, {980, 16}, {276, 210});
    HoldButton("Rem", pedals, {0, 0}, {130, 170}, pics, "REM", 28, &input, "GameInput.VehicleBrake", "1", "0");
    GameObject& maju = At("Maju", pedals, {146, 0}, {130, 210});
    GameObject& gas = HoldButton("Gas", maju, {0, 0}, {130, 210}, pics, "GAS", 28, &input, "GameInput.VehicleAccel", "1", "0");
    // Pressing the gas with the handbrake on shows its warning.
    gas.GetComponent<engine::EventTrigger>()->entries.push_back(
        {engine::PointerEventType::Down, &gearPanel, "Transmisi.tombolWarningHandbrake", ""});
    GameObject& mundur = At("Mundur", pedals, {146, 0}, {130, 210});
    HoldButton("GasMundur", mundur, {0, 0}, {130, 210}, pics, "MUNDUR", 21, &input, "GameInput.VehicleAccel", "-1", "0")
        .GetComponent<engine::EventTrigger>()
        ->entries.push_back({engine::PointerEventType::Down, &gearPanel, "Transmisi.tombolWarningHandbrake", ""});
    mundur.SetActive(false);
    GameObject& netral = At("Netral", pedals, {146, 0}, {130, 210});
    GameObject& idlePedal = At("GasNetral", netral, {0, 0}, {130, 210});
    Fill(idlePedal, {1, 1, 1, 0.45f}, pics.key);
    idlePedal.AddComponent<engine::EventTrigger>().entries.push_back(
        {engine::PointerEventType::Down, &gearPanel, "Transmisi.showWarningGear", ""});
    Label(idlePedal, "GAS", 28).color = {1, 1, 1, 0.5f};
    netral.SetActive(false);
    gears.Maju = &maju;
    gears.Mundur = &mundur;
    gears.Netral = &netral;
    // Between the cockpit keys (right edge 388), the gear selector (P from x 872, up to 496)
    // and the gauges (from x 976, from 464), above the vehicle: over no control.
    gears.warningGear = &Warning("WarningGear", controls, {404, 502}, {560, 52}, "Pilih gigi D atau R untuk jalan");
    gears.warningBrake = &Warning("WarningBrake", controls, {404, 444}, {456, 52}, "Rem tangan masih aktif");

    auto& keyboard = hud.AddComponent<KeyboardDriving>();
    keyboard.transmisi = &gears;
    keyboard.setir = &setir;

    // Context buttons, shown while the vehicle is in reach of a stop, cargo, ferry or pump.
    GameObject& context = At("ContextButtons", controls, {980, 260}, {276, 200});
    gm.ButtonBukaPintu = &KeyButton("ButtonBukaPintu", context, {0, 104}, {130, 88}, pics, "Naik", 26, &controller,
                                    "GameManager.AngkutPenumpang");
    gm.ButtonPickup = &KeyButton("ButtonPickup", context, {146, 104}, {130, 88}, pics, "Muat", 26, &controller,
                                 "GameManager.PickupBarang");
    gm.ButtonKapal = &KeyButton("ButtonKapal", context, {0, 0}, {130, 88}, pics, "Kapal", 26, &controller,
                                "GameManager.TombolKapalMaju");
    gm.ButtonFuel = &KeyButton("ButtonFuel", context, {146, 0}, {130, 88}, pics, "Isi BBM", 24, &controller,
                               "GameManager.TombolIsiBBM");
    for (GameObject* b : {gm.ButtonBukaPintu, gm.ButtonPickup, gm.ButtonKapal, gm.ButtonFuel}) b->SetActive(false);

    CockpitControls(assets, controls, controller, gm, pics);

    // ---- dialogs ---------------------------------------------------------------------------
    GameObject& dialogs = Object("Dialogs", nullptr);
    roots.push_back(&dialogs);
    dialogs.AddComponent<engine::Canvas>().sortOrder = 5;
    GameObject* card = nullptr;
    gm.PanelFinish = &Card("PanelFinish", dialogs, {720, 360}, "Sampai tujuan",
                           "Ambil gaji, atau tonton iklan untuk gaji tiga kali lipat.", card);
    KeyButton("TombolFinishNo", *card, {60, 24}, {280, 88}, pics, "Ambil gaji", 28, &controller, "GameManager.TombolFinishNo");
    KeyButton("TombolFinishYes", *card, {380, 24}, {280, 88}, pics, "Gaji \u00D73", 28, &controller, "GameManager.TombolFinishYes");
    gm.PanelFuelLimit = &Card("PanelFuelLimit", dialogs, {640, 340}, "BBM habis", "Tonton iklan untuk BBM tanpa batas.", card);
    KeyButton("TombolUnlimitedBBM", *card, {200, 24}, {240, 88}, pics, "Tonton", 30, &controller, "GameManager.TombolUnlimitedBBM");
    gm.Shop = &Card("Shop", dialogs, {640, 300}, "Uang tidak cukup", "Selesaikan perjalanan untuk menambah uang.", card);
    gm.WarningConnection = &Card("WarningConnection", dialogs, {640, 300}, "Tidak ada iklan",
                                 "Periksa sambungan internet lalu coba lagi.", card);

    // ---- the fade, and the loading screen over it ------------------------------------------
    GameObject& fadeCanvas = Object("Fade", nullptr);
    roots.push_back(&fadeCanvas);
    fadeCanvas.AddComponent<engine::Canvas>().sortOrder = 10;
    engine::Image& fade = Fill(FullScreen("ScreenFade", fadeCanvas), Color::Black());   // opaque until the start fades it
    fade.raycastTarget = false;
    gm.screenFade = &fade;

    // The tile edge's go-on question comes up over the faded screen, so it sits above the fade.
    GameObject& edgeDialog = Object("DialogLoadingMap", nullptr);
    roots.push_back(&edgeDialog);
    edgeDialog.AddComponent<engine::Canvas>().sortOrder = 15;
    gm.PanelLoadingMap = &Card("PanelLoadingMap", edgeDialog, {640, 340}, "Batas wilayah", "Lanjut ke wilayah berikutnya?", card);
    KeyButton("TombolLanjut", *card, {200, 24}, {240, 88}, pics, "Lanjut", 30, &controller, "GameManager.TombolNextMap");

    GameObject& loading = Object("CanvasLoading", nullptr);
    roots.push_back(&loading);
    loading.AddComponent<engine::Canvas>().sortOrder = 20;
    Fill(FullScreen("Background", loading), {0.04f, 0.05f, 0.07f, 1});
    Label(Ui("Title", loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {800, 90}), "Lintas", 72);
    Label(Ui("Text", loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {800, 40}), "Memuat wilayah\u2026", 28,
          engine::TextAlignment::MiddleCenter, false);
    GameObject& barBack = Ui("LoadingBarBack", loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {640, 18});
    Fill(barBack, {1, 1, 1, 0.15f});
    engine::Image& bar = Fill(FullScreen("LoadingBar", barBack), kAccent);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0;
    gm.loadingBar = &bar;
    gm.CanvasLoading = &loading;

    // The controller goes into the file active: the drive starts when the scene loads.
    nlohmann::json doc = engine::SceneWriter::ToJson(roots);
    for (auto& object : doc["objects"]) {
        if (object.value("name", "") == "GameController") object.erase("active");
    }
    bool ok = assets.ok();
    std::string reason;
    const fs::path file = scenes / (std::string(kPlayScene) + ".scene.json");
    if (ok && !engine::ReplaceFile(file, doc.dump(1, '\t') + '\n', reason)) {
        engine::Log::Error("cannot write {}{}", file.string(), reason.empty() ? "" : ": " + reason);
        ok = false;
    }
    for (const GameObject* root : roots) engine::DestroyNow(const_cast<GameObject*>(root));
    return ok;
}

}  // namespace world
