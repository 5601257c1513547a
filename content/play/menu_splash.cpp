// The start-up splash and the privacy-consent panel of the menu.
//
// The splash "AppOpenShow" (its own canvas, sortOrder 100, above everything of the menu) is a
// full-screen picture of an evening road with the game's logo over it: the word "LINTAS"
// above a stretch of road with a bus on it, both drawn here and written as
// Textures/Splash/Backdrop and Textures/Splash/Logo. The logo grows a little while the splash
// is up (SplashScreen). The object is written active only in the file: while the world is
// built it must not start, or it would keep itself for the rest of the build.
//
// The consent panel "PanelPrivacy" (sortOrder 90, under the splash, over the menu) is a card
// over a dimmed screen that takes every touch, with a short text of what is asked and three
// keys: "Setuju" (accept), "Tolak" (decline), "Kebijakan privasi" (the policy page). It is
// written hidden; the consent component on the menu's controller shows it when it must ask.
#include "ads/AppOpenShow.h"
#include "ads/GDPR.h"
#include "ads/SplashScreen.h"
#include "content/common/Assets.h"
#include "content/common/PictureKit.h"
#include "content/common/UiKit.h"
#include "content/play/HudPictures.h"
#include "content/play/menu_parts.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {
namespace {

constexpr int kConsentOrder = 90;
constexpr int kSplashOrder = 100;
// The maker's privacy-policy page (configuration: the operator's address goes here).
constexpr const char* kPolicyUrl = "https://lintas.example/kebijakan-privasi";

// A picture being painted: straight-alpha RGBA, rows bottom to top, painted "over".
struct Picture {
    int w, h;
    std::vector<float> px;   // r, g, b, a per pixel, 0..1
    Picture(int width, int height, Color fill) : w(width), h(height), px(static_cast<std::size_t>(width * height) * 4) {
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = fill.r;
            px[i + 1] = fill.g;
            px[i + 2] = fill.b;
            px[i + 3] = fill.a;
        }
    }

    void Blend(int x, int y, Color c, float coverage) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        if (a <= 0) return;
        float* p = &px[static_cast<std::size_t>(y * w + x) * 4];
        const float out = a + p[3] * (1 - a);
        const float in[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = out > 0 ? (in[i] * a + p[i] * p[3] * (1 - a)) / out : 0;
        p[3] = out;
    }
    void Box(int x0, int y0, int x1, int y1, Color c) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) Blend(x, y, c, 1);
    }
    // A box with rounded corners of radius r, its edges smoothed.
    void RoundBox(float x0, float y0, float x1, float y1, float r, Color c) {
        for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y) {
            for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
                const float px0 = static_cast<float>(x) + 0.5f, py0 = static_cast<float>(y) + 0.5f;
                const float qx = std::max(std::abs(px0 - (x0 + x1) / 2) - ((x1 - x0) / 2 - r), 0.0f);
                const float qy = std::max(std::abs(py0 - (y0 + y1) / 2) - ((y1 - y0) / 2 - r), 0.0f);
                Blend(x, y, c, std::clamp(r - std::hypot(qx, qy) + 0.5f, 0.0f, 1.0f));
            }
        }
    }
    void Disc(float cx, float cy, float r, Color c) { RoundBox(cx - r, cy - r, cx + r, cy + r, r, c); }
    // A filled convex quadrilateral, its corners in order either way round (the road in
    // perspective).
    void Quad(Vec2 a, Vec2 b, Vec2 c2, Vec2 d, Color c) {
        const Vec2 pts[4] = {a, b, c2, d};
        const int y0 = static_cast<int>(std::floor(std::min({a.y, b.y, c2.y, d.y})));
        const int y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c2.y, d.y})));
        const int x0 = static_cast<int>(std::floor(std::min({a.x, b.x, c2.x, d.x})));
        const int x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c2.x, d.x})));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                int left = 0, right = 0;
                for (int i = 0; i < 4; ++i) {
                    const Vec2 e = pts[(i + 1) % 4] - pts[i];
                    const Vec2 q = p - pts[i];
                    const float cross = e.x * q.y - e.y * q.x;
                    left += cross >= 0;
                    right += cross <= 0;
                }
                if (left == 4 || right == 4) Blend(x, y, c, 1);
            }
        }
    }
    // `text` with its baseline starting at (x, y), centred on x, `size` pixels tall.
    void Write(const std::string& text, float x, float y, int size, Color c, bool bold) {
        picture::Letters(text, x, y, size, bold, true, [&](int px_, int py_, float coverage) { Blend(px_, py_, c, coverage); });
    }

    std::unique_ptr<engine::Texture> Done(const std::string& name) const {
        std::vector<std::uint8_t> bytes(px.size());
        for (std::size_t i = 0; i < px.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(std::clamp(px[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        auto t = std::make_unique<engine::Texture>(w, h, std::move(bytes), name);
        t->mipmaps = false;
        t->wrap = engine::TextureWrap::Clamp;
        return t;
    }
};

// A bus from the side, facing right, its wheels' centres on y = base: body, windows, door,
// a stripe in the accent colour.
void Bus(Picture& p, float x0, float base, float length, float height) {
    const float wheel = height * 0.17f;
    const float bottom = base + wheel * 0.55f;
    p.RoundBox(x0, bottom, x0 + length, bottom + height, height * 0.12f, Color{0.96f, 0.96f, 0.94f, 1});
    p.Box(static_cast<int>(x0), static_cast<int>(bottom + height * 0.18f), static_cast<int>(x0 + length),
          static_cast<int>(bottom + height * 0.3f), ui::kAccent);
    const float winBottom = bottom + height * 0.5f, winTop = bottom + height * 0.85f;
    const int windows = 5;
    const float pitch = length * 0.8f / static_cast<float>(windows);
    for (int i = 0; i < windows; ++i) {
        const float wx = x0 + length * 0.05f + pitch * static_cast<float>(i);
        p.RoundBox(wx, winBottom, wx + pitch * 0.82f, winTop, 4, Color{0.12f, 0.2f, 0.3f, 1});
    }
    // The windscreen at the front and the door under it.
    p.RoundBox(x0 + length * 0.87f, winBottom - height * 0.08f, x0 + length * 0.97f, winTop, 5, Color{0.12f, 0.2f, 0.3f, 1});
    p.Box(static_cast<int>(x0 + length * 0.87f), static_cast<int>(bottom + height * 0.05f),
          static_cast<int>(x0 + length * 0.935f), static_cast<int>(winBottom - height * 0.12f), Color{0.2f, 0.28f, 0.36f, 1});
    p.Disc(x0 + length * 0.985f, bottom + height * 0.12f, height * 0.04f, Color{1, 0.85f, 0.3f, 1});   // headlamp
    for (float at : {0.18f, 0.78f}) {
        p.Disc(x0 + length * at, base, wheel, Color{0.07f, 0.07f, 0.08f, 1});
        p.Disc(x0 + length * at, base, wheel * 0.45f, Color{0.7f, 0.7f, 0.72f, 1});
    }
}

// The full-screen backdrop: an evening sky over hills, and a road running to the horizon.
std::unique_ptr<engine::Texture> MakeBackdrop() {
    constexpr int w = 1280, h = 720, horizon = 300;
    Picture p(w, h, Color{0, 0, 0, 1});
    const Color top{0.05f, 0.12f, 0.32f, 1}, glow{0.98f, 0.62f, 0.32f, 1};
    for (int y = horizon; y < h; ++y) {
        const float t = static_cast<float>(y - horizon) / static_cast<float>(h - horizon);
        const Color c = Lerp(glow, top, std::pow(t, 0.6f));
        for (int x = 0; x < w; ++x) p.Blend(x, y, c, 1);
    }
    p.Disc(1090, horizon + 70, 56, Color{1, 0.86f, 0.55f, 0.9f});   // the sun going down
    for (int x = 0; x < w; ++x) {
        const float fx = static_cast<float>(x);
        const int far = horizon + static_cast<int>(46 + 26 * std::sin(fx * 0.005f + 1.3f) + 12 * std::sin(fx * 0.021f));
        for (int y = horizon; y < far; ++y) p.Blend(x, y, Color{0.2f, 0.2f, 0.35f, 1}, 1);
        const int near = horizon + static_cast<int>(20 + 18 * std::sin(fx * 0.009f + 4.0f));
        for (int y = horizon; y < near; ++y) p.Blend(x, y, Color{0.12f, 0.22f, 0.18f, 1}, 1);
    }
    // The fields, and the road narrowing to the vanishing point.
    for (int y = 0; y < horizon; ++y) {
        const float t = static_cast<float>(y) / horizon;
        const Color c = Lerp(Color{0.1f, 0.3f, 0.14f, 1}, Color{0.16f, 0.3f, 0.2f, 1}, t);
        for (int x = 0; x < w; ++x) p.Blend(x, y, c, 1);
    }
    const Vec2 vanish{640, horizon};
    p.Quad({110, 0}, {1170, 0}, {vanish.x + 14, vanish.y}, {vanish.x - 14, vanish.y}, Color{0.22f, 0.23f, 0.26f, 1});
    // Kerb lines and the centre dashes, shrinking with the distance.
    for (float side : {-1.0f, 1.0f}) {
        p.Quad({640 + side * 505, 0}, {640 + side * 478, 0}, {vanish.x + side * 12, vanish.y},
               {vanish.x + side * 13, vanish.y}, Color{0.92f, 0.92f, 0.88f, 1});
    }
    for (float t0 = 0; t0 < 0.95f; t0 += 0.16f) {
        const float t1 = t0 + 0.08f;
        auto at = [&](float t, float halfWidth) { return Vec2{640 + halfWidth * (1 - t), t * horizon}; };
        p.Quad(at(t0, -14), at(t0, 14), at(t1, 14), at(t1, -14), Color{0.98f, 0.85f, 0.3f, 1});
    }
    p.RoundBox(390, 22, 890, 74, 26, Color{0, 0, 0, 0.45f});
    p.Write("Bus dan truk di jalan Nusantara", 640, 38, 30, Color{1, 1, 1, 0.9f}, false);
    return p.Done("SplashBackdrop");
}

// The logo: "LINTAS" over a stretch of road with a bus on it, on a transparent ground.
std::unique_ptr<engine::Texture> MakeLogo() {
    constexpr int w = 768, h = 320;
    Picture p(w, h, Color{0, 0, 0, 0});
    p.RoundBox(8, 8, w - 8, h - 8, 36, Color{0.03f, 0.06f, 0.14f, 0.78f});
    // The road: asphalt, its kerbs, the centre dashes.
    p.Box(40, 40, w - 40, 92, Color{0.22f, 0.23f, 0.26f, 1});
    p.Box(40, 40, w - 40, 45, Color{0.92f, 0.92f, 0.88f, 1});
    p.Box(40, 87, w - 40, 92, Color{0.92f, 0.92f, 0.88f, 1});
    for (int x = 56; x < w - 56; x += 64) p.Box(x, 63, x + 34, 69, Color{0.98f, 0.85f, 0.3f, 1});
    Bus(p, 470, 72, 230, 74);
    // The word, with a shadow under it.
    p.Write("LINTAS", w / 2.0f + 4, 185 - 5, 120, Color{0, 0, 0, 0.55f}, true);
    p.Write("LINTAS", w / 2.0f, 185, 120, Color::White(), true);
    return p.Done("SplashLogo");
}

void WriteSplash(MenuBuild& b) {
    engine::Texture* backdrop = b.assets.Texture("Textures/Splash/Backdrop", MakeBackdrop());
    engine::Texture* logo = b.assets.Texture("Textures/Splash/Logo", MakeLogo());

    GameObject& root = GameObject::Create("AppOpenShow");
    root.SetActive(false);   // active in the written file only (see the top of this file)
    b.roots.push_back(&root);
    root.AddComponent<engine::Canvas>().sortOrder = kSplashOrder;
    auto& show = root.AddComponent<AppOpenShow>();

    GameObject& splash = ui::Covering("SplashScreen", root);
    show.SplashScreen = &ui::Fill(splash, Color::White(), backdrop);   // takes every touch while up

    GameObject& mark = ui::Centred("Logo", splash, {0.5f, 0.5f}, {0, 90}, {768, 320});
    ui::Fill(mark, Color::White(), logo).raycastTarget = false;
    mark.transform().setLocalScale({0.8f, 0.8f, 1});
    auto& grow = mark.AddComponent<SplashScreen>();
    grow.targetScale = {1, 1, 1};
    grow.transitionSpeed = 0.06f;   // the whole growth over the splash's first seconds
}

void WriteConsent(MenuBuild& b) {
    auto& gdpr = b.controller.AddComponent<GDPR>();
    gdpr.policyUrl = kPolicyUrl;
    b.menu.gDPR = &gdpr;

    GameObject& root = GameObject::Create("PanelPrivacy");
    b.roots.push_back(&root);
    root.AddComponent<engine::Canvas>().sortOrder = kConsentOrder;
    gdpr.PanelPrivacy = &root;
    GameObject* card = nullptr;
    GameObject& dim = ui::Card("Privasi", root, {760, 420}, "Privasi dan iklan",
                               "Lintas gratis karena menampilkan iklan. Bolehkah iklan disesuaikan dengan minat "
                               "Anda memakai data perangkat ini? Jika menolak, iklan tetap tampil tanpa "
                               "personalisasi. Pilihan Anda disimpan.",
                               card);
    dim.SetActive(true);   // the panel root is what the consent shows and hides
    card->GetComponent<engine::Image>()->color.a = 1;   // nothing of the menu shows through the question
    card->transform().Find("Text")->gameObject().GetComponent<engine::UiRect>()->sizeDelta = {-64, 170};
    GameObject* target = &b.controller;
    ui::KeyButton("Setuju", *card, {40, 40}, {220, 76}, b.pictures.key, "Setuju", 30, target, "GDPR.AcceptPrivacyPolicy")
        .GetComponent<engine::Image>()
        ->color = ui::kAccent;
    ui::KeyButton("Tolak", *card, {500, 40}, {220, 76}, b.pictures.key, "Tolak", 30, target, "GDPR.DeclinePrivacyPolicy");
    GameObject& read = ui::KeyButton("KebijakanPrivasi", *card, {270, 40}, {220, 76}, b.pictures.key, "", 0, target,
                                     "GDPR.TombolPrivacyPolicy");
    read.GetComponent<engine::Image>()->color = Color{0.8f, 0.82f, 0.86f, 1};
    ui::Label(read, "Kebijakan privasi", 22);
    root.SetActive(false);
}

}  // namespace

void WriteSplashAndConsent(MenuBuild& b) {
    WriteConsent(b);
    WriteSplash(b);
}

}  // namespace world
