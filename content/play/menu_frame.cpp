// The menu's frame, on the reference screen of 1280 × 720 (y up):
//
//   top bar      0..1280 × 612..720: the title left, the four panel keys in the middle
//                (Garasi, Modifikasi, Peta, Pengaturan), the wallet right
//   garage       CanvasGarage, shown at the start: the previous / next arrows at the sides
//                of the vehicle on show, the two look-around keys, and the strip along the
//                bottom (0..150): the gift key with its count and countdown, the vehicle's
//                name and price (or "Dimiliki") with the lock mark, and Play or Buy
//   map          CanvasMap, the area under the top bar: a map of Java's north coast to Bali
//                drawn in code, the eight cities on it; the origin buttons on it, then the
//                destination buttons (the origin's own greyed out) with a way back; the
//                last route again in one press, and the vehicle the drive takes
//   cards        over the panels and the other cards (sortOrder 20): the money offer, the gift,
//                no ad, no gift left
//   fade         (70) the menu's fade-in, transparent in the file and never taking a touch
//   loading      (80) the loading screen with its bar, over everything but the consent
//
// The panel keys sit in the top bar, above the customisation column (which starts below it),
// so no panel ever covers them.
#include "content/common/Assets.h"
#include "content/common/PictureKit.h"
#include "content/common/UiKit.h"
#include "content/play/HudPictures.h"
#include "content/play/menu_parts.h"
#include "cameras/CameraMenu.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/MapManager.h"
#include "menu/MenuManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace world {
namespace {

constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kTopBar = 108;
constexpr float kUnderBar = kScreenH - kTopBar;   // the panels' height
constexpr float kStrip = 150;                     // the garage strip along the bottom
const auto kCentre = engine::TextAlignment::MiddleCenter;
const auto kLeft = engine::TextAlignment::MiddleLeft;
const auto kRight = engine::TextAlignment::MiddleRight;

using picture::Painted;
using picture::ToSegment;

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- the route map -----------------------------------------------------------------------

// The map shows longitude 105.0 .. 116.2 east and latitude 9.15 .. 5.55 south, 1200 × 400
// pixels (about 107 pixels a degree either way). Bali is drawn a little east of where it lies,
// so the strait the ferry crosses (a few kilometres wide) shows at this scale.
constexpr int kMapW = 1200, kMapH = 400;
constexpr float kWest = 105.0f, kEast = 116.2f, kSouth = -9.15f, kNorth = -5.55f;
constexpr float kBaliShift = 0.2f;

Vec2 MapPixel(float lon, float lat) {
    return {(lon - kWest) / (kEast - kWest) * kMapW, (lat - kSouth) / (kNorth - kSouth) * kMapH};
}

using Outline = std::vector<Vec2>;

Outline Pixels(std::initializer_list<std::array<float, 2>> lonLat, float shift = 0) {
    Outline o;
    for (const auto& p : lonLat) o.push_back(MapPixel(p[0] + shift, p[1]));
    return o;
}

// Coastlines, rounded to what reads at this size (longitude, latitude).
const std::vector<Outline>& Islands() {
    static const std::vector<Outline> islands = {
        // Java: the north coast west to east, the eastern tip, the south coast back west.
        Pixels({{105.22f, -6.75f}, {105.45f, -6.55f}, {105.82f, -6.0f},  {106.1f, -5.98f},  {106.5f, -6.02f},
                {106.85f, -6.1f},  {107.05f, -5.95f}, {107.5f, -6.15f},  {108.0f, -6.25f},  {108.33f, -6.22f},
                {108.55f, -6.68f}, {108.9f, -6.82f},  {109.15f, -6.85f}, {109.7f, -6.88f},  {110.1f, -6.92f},
                {110.42f, -6.94f}, {110.65f, -6.6f},  {110.9f, -6.42f},  {111.1f, -6.6f},   {111.45f, -6.68f},
                {112.0f, -6.85f},  {112.55f, -6.88f}, {112.72f, -7.16f}, {112.9f, -7.58f},  {113.22f, -7.7f},
                {113.7f, -7.72f},  {114.05f, -7.63f}, {114.42f, -7.75f}, {114.4f, -8.1f},   {114.4f, -8.35f},
                {114.6f, -8.7f},   {114.4f, -8.76f},  {113.6f, -8.45f},  {113.0f, -8.3f},   {112.6f, -8.42f},
                {112.0f, -8.3f},   {111.3f, -8.25f},  {110.7f, -8.15f},  {110.3f, -8.0f},   {109.8f, -7.85f},
                {109.3f, -7.72f},  {108.7f, -7.8f},   {108.0f, -7.75f},  {107.4f, -7.5f},   {106.6f, -7.4f},
                {106.55f, -7.05f}, {106.1f, -6.85f},  {105.5f, -6.85f}}),
        // Madura, off Surabaya.
        Pixels({{112.7f, -7.05f}, {112.85f, -6.9f}, {113.4f, -6.88f}, {114.05f, -6.9f}, {114.1f, -7.05f},
                {113.6f, -7.18f}, {113.0f, -7.22f}, {112.76f, -7.15f}}),
        // Bali.
        Pixels({{114.43f, -8.12f}, {114.7f, -8.15f}, {115.1f, -8.07f}, {115.45f, -8.14f}, {115.7f, -8.37f},
                {115.5f, -8.55f},  {115.27f, -8.7f}, {115.23f, -8.85f}, {115.08f, -8.84f}, {115.15f, -8.72f},
                {114.95f, -8.5f},  {114.6f, -8.38f}, {114.45f, -8.25f}},
               kBaliShift),
    };
    return islands;
}

// The eight cities in the game's order, where their dots are (longitude, latitude), and
// whether their button goes above the dot (in the sea) or below it.
struct MapCity {
    float lon, lat;
    bool above;
};
constexpr std::array<MapCity, 8> kCities{{
    {106.85f, -6.22f, true},                  // Jakarta
    {108.55f, -6.74f, true},                  // Cirebon
    {110.42f, -7.0f, true},                   // Semarang
    {110.82f, -7.57f, false},                 // Solo
    {112.72f, -7.27f, true},                  // Surabaya
    {113.22f, -7.78f, false},                 // Probolinggo
    {114.33f, -8.22f, true},                  // Banyuwangi
    {115.22f + kBaliShift, -8.65f, false},    // Denpasar
}};

Vec2 CityPixel(int city) {
    const MapCity& c = kCities[static_cast<std::size_t>(city - 1)];
    return MapPixel(c.lon, c.lat);
}

// The road through the eight cities, and the ferry across the strait.
const Outline& Road() {
    static const Outline road = [] {
        Outline r = Pixels({{106.85f, -6.22f}, {107.6f, -6.36f}, {108.2f, -6.46f}, {108.55f, -6.74f}, {109.15f, -6.9f},
                            {109.7f, -6.93f},  {110.42f, -7.0f}, {110.6f, -7.3f},  {110.82f, -7.57f}, {111.5f, -7.6f},
                            {112.2f, -7.46f},  {112.72f, -7.27f}, {112.9f, -7.62f}, {113.22f, -7.78f}, {113.9f, -7.75f},
                            {114.25f, -7.92f}, {114.33f, -8.18f}});
        return r;
    }();
    return road;
}
const Outline& BaliRoad() {
    static const Outline road = Pixels({{114.47f, -8.18f}, {114.8f, -8.38f}, {115.1f, -8.55f}, {115.22f, -8.65f}}, kBaliShift);
    return road;
}

bool Inside(Vec2 p, const Outline& o) {
    bool in = false;
    for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        if ((o[i].y > p.y) != (o[j].y > p.y) && p.x < (o[j].x - o[i].x) * (p.y - o[i].y) / (o[j].y - o[i].y) + o[i].x)
            in = !in;
    }
    return in;
}

float ToOutline(Vec2 p, const Outline& o, bool closed) {
    float d = 1e9f;
    for (std::size_t i = 0; i + 1 < o.size(); ++i) d = std::min(d, ToSegment(p, o[i], o[i + 1]));
    if (closed) d = std::min(d, ToSegment(p, o.back(), o.front()));
    return d;
}

Color PaintMap(Vec2 p) {
    const Color deep = Color::Bytes(18, 52, 92), shallow = Color::Bytes(46, 110, 150);
    const Color sand = Color::Bytes(214, 200, 150), lowland = Color::Bytes(84, 142, 76), upland = Color::Bytes(112, 124, 74);
    float coast = 1e9f;
    bool land = false;
    for (const Outline& island : Islands()) {
        coast = std::min(coast, ToOutline(p, island, true));
        land = land || Inside(p, island);
    }
    Color c = land ? (coast < 1.6f ? sand : Mix(lowland, upland, (coast - 14.0f) / 60.0f)) : Mix(shallow, deep, coast / 24.0f);
    // A faint grid of meridians and parallels every degree.
    const float lon = kWest + p.x / kMapW * (kEast - kWest), lat = kSouth + p.y / kMapH * (kNorth - kSouth);
    const float toLine = std::min(std::fabs(lon - std::round(lon)), std::fabs(lat - std::round(lat))) * 107.0f;
    if (!land && toLine < 0.6f) c = Mix(c, Color::White(), 0.12f);

    // The road: a dark edge under an amber line; the ferry a dashed white line.
    const float road = std::min(ToOutline(p, Road(), false), ToOutline(p, BaliRoad(), false));
    if (road < 3.6f) c = road < 2.2f ? Color::Bytes(255, 196, 58) : Color::Bytes(60, 44, 20);
    const Vec2 ferryFrom = Road().back(), ferryTo = BaliRoad().front();
    const float ferry = ToSegment(p, ferryFrom, ferryTo);
    const float along = glm::dot(p - ferryFrom, glm::normalize(ferryTo - ferryFrom));
    if (ferry < 1.6f && std::fmod(along, 8.0f) < 5.0f) c = Color::White();

    // The cities: white dots in a dark ring.
    for (int city = 1; city <= 8; ++city) {
        const float r = glm::length(p - CityPixel(city));
        if (r < 9.0f) c = r < 6.0f ? Color::White() : Color::Bytes(20, 24, 30);
    }
    return c;
}

// A padlock: a shackle over a body with a keyhole, in white (the lock mark).
Color PaintLock(Vec2 p) {
    // p in pixels of a 40 × 48 picture.
    const Vec2 q{p.x - 20.0f, p.y};
    const bool body = std::fabs(q.x) < 16 && q.y > 2 && q.y < 28;
    const float shackle = glm::length(Vec2(q.x, std::max(q.y - 30.0f, 0.0f)));
    const bool ring = q.y > 26 && shackle > 7.5f && shackle < 12.5f;
    const bool keyhole = glm::length(q - Vec2(0, 17)) < 3.5f || (std::fabs(q.x) < 1.6f && q.y > 8 && q.y < 17);
    if (body) return keyhole ? Color::Clear() : Color::Bytes(255, 206, 70);
    if (ring) return Color::Bytes(230, 232, 236);
    return Color::Clear();
}

// ---- builders ----------------------------------------------------------------------------

GameObject& RootCanvas(MenuBuild& b, const char* name, int sortOrder) {
    GameObject& o = GameObject::Create(name);
    o.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    b.roots.push_back(&o);
    return o;
}

engine::Text& TextAt(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, const std::string& text, float fontSize,
                     engine::TextAlignment alignment, bool bold) {
    return ui::Text(ui::At(name, parent, corner, size), text, fontSize, alignment, bold);
}

void TopBar(MenuBuild& b) {
    GameObject& bar = ui::At("TopBar", b.canvas, {0, kUnderBar}, {kScreenW, kTopBar});
    ui::Fill(bar, ui::kPanel);
    // The title: the game's name in capitals, written by the menu at its start.
    b.menu.Judul = &TextAt("Judul", bar, {28, 14}, {280, 80}, "LINTAS", 52, kLeft, true);
    const struct {
        const char* name;
        const char* caption;
        const char* operation;
    } keys[] = {{"TombolGarasi", "Garasi", "MenuManager.TombolGarage"},
                {"TombolModifikasi", "Modifikasi", "MenuManager.TombolCustom"},
                {"TombolPeta", "Peta", "MenuManager.TombolMap"},
                {"TombolPengaturan", "Pengaturan", "MenuManager.TombolSettings"}};
    for (int i = 0; i < 4; ++i) {
        ui::KeyButton(keys[i].name, bar, {316.0f + 168.0f * static_cast<float>(i), 14}, {160, 80}, b.pictures.key,
                      keys[i].caption, 22, &b.controller, keys[i].operation);
    }
    TextAt("UangLabel", bar, {990, 64}, {262, 30}, "Uang", 20, kRight, false);
    b.menu.Uang = &TextAt("Uang", bar, {990, 16}, {262, 50}, "5,000", 40, kRight, true);
}

void Garage(MenuBuild& b, GameObject& cards) {
    MenuManager& mm = b.menu;
    GameObject& garage = ui::At("CanvasGarage", b.canvas, {0, 0}, {kScreenW, kUnderBar});
    mm.CanvasGarage = &garage;

    // Browsing, at the sides of the vehicle on show.
    GameObject& prev = ui::KeyButton("PrevCar", garage, {20, 250}, {100, 130}, b.pictures.key, "", 0, &b.controller,
                                     "MenuManager.PrevCar");
    ui::Icon(prev, b.pictures.left, "");
    GameObject& next = ui::KeyButton("NextCar", garage, {kScreenW - 120, 250}, {100, 130}, b.pictures.key, "", 0,
                                     &b.controller, "MenuManager.NextCar");
    ui::Icon(next, b.pictures.right, "");
    mm.prevCarButton = prev.GetComponent<engine::Button>();
    mm.nextCarButton = next.GetComponent<engine::Button>();

    // Looking round the hall while held, back to the vehicle when let go.
    if (mm.showroomCamera && !mm.showroomCamera->transform().children().empty()) {
        GameObject& lens = mm.showroomCamera->transform().children().front()->gameObject();
        GameObject& left = ui::TouchKey("LihatKiri", garage, {kScreenW - 212, kStrip + 14}, b.pictures.key, &lens,
                                        "CameraRotate.KeKiri", "CameraRotate.NoKiri");
        ui::Icon(left, b.pictures.left, "Lihat");
        GameObject& right = ui::TouchKey("LihatKanan", garage, {kScreenW - 116, kStrip + 14}, b.pictures.key, &lens,
                                         "CameraRotate.KeKanan", "CameraRotate.NoKanan");
        ui::Icon(right, b.pictures.right, "Lihat");
    }

    GameObject& strip = ui::At("Strip", garage, {0, 0}, {kScreenW, kStrip});
    ui::Fill(strip, ui::kPanel);

    // The gifts: the key opens the gift card; its badge counts the gifts left, and the
    // countdown to the next two shows beside it while none is left.
    GameObject& gift = ui::KeyButton("TombolGift", strip, {24, 22}, {150, 106}, b.pictures.key, "", 0, &b.controller,
                                     "MenuManager.TombolGift");
    ui::Label(ui::At("Caption", gift, {0, 52}, {150, 40}), "Hadiah", 26);
    ui::Label(ui::At("Sub", gift, {0, 18}, {150, 30}), "uang gratis", 18, kCentre, false);
    mm.giftButton = &gift;
    GameObject& badge = ui::At("GiftBadge", strip, {154, 100}, {40, 40});
    ui::Fill(badge, ui::kAccent).raycastTarget = false;
    mm.giftNumber = &ui::Label(badge, "2", 24, kCentre, true, "giftNumber");
    GameObject& clock = ui::At("tampilJam", strip, {196, 40}, {120, 44});
    ui::Text(clock, "30:00", 30, kLeft, true);
    clock.SetActive(false);
    mm.tampilJam = &clock;

    // The vehicle on show.
    mm.vehicleNameText = &TextAt("vehicleNameText", strip, {340, 76}, {600, 60}, "", 42, kCentre, true);
    mm.vehiclePriceText = &TextAt("vehiclePriceText", strip, {490, 22}, {300, 48}, "", 32, kCentre, false);
    GameObject& lock = ui::At("Gembok", strip, {508, 24}, {40, 48});
    ui::Fill(lock, Color::White(), b.assets.Texture("Textures/Menu/Lock", Painted(40, 48, "Lock", PaintLock))).raycastTarget =
        false;
    lock.SetActive(false);
    mm.lockMark = &lock;

    // Play (owned: on to the route) or Buy.
    GameObject& play = ui::KeyButton("Play", strip, {kScreenW - 270, 22}, {246, 106}, b.pictures.key, "Pilih rute", 32,
                                     &b.controller, "MenuManager.SelectCar");
    play.GetComponent<engine::Image>()->color = Color::Bytes(120, 200, 255);
    mm.Play = &play;
    GameObject& buy = ui::KeyButton("Buy", strip, {kScreenW - 270, 22}, {246, 106}, b.pictures.key, "Beli", 36,
                                    &b.controller, "MenuManager.BuyCar");
    buy.GetComponent<engine::Image>()->color = Color::Bytes(255, 196, 70);
    buy.SetActive(false);
    mm.Buy = &buy;

    // The cards. Each has its way out; the later ones come up over the earlier.
    GameObject* card = nullptr;
    mm.giftPanel = &ui::Card("giftPanel", cards, {660, 360}, "Hadiah uang",
                             "Tonton iklan untuk uang 1000. Ada dua hadiah; setelah keduanya dipakai, dua lagi 30 menit kemudian.", card);
    ui::KeyButton("TombolIklan", *card, {60, 24}, {260, 88}, b.pictures.key, "Tonton iklan", 28, &b.controller,
                  "MenuManager.FreeMoney");
    ui::KeyButton("TombolTutup", *card, {340, 24}, {260, 88}, b.pictures.key, "Tutup", 30, &b.controller,
                  "MenuManager.TombolCancelGift");
    mm.Shop = &ui::Card("Shop", cards, {660, 360}, "Uang tidak cukup",
                        "Tonton iklan untuk tambahan uang 1000, atau selesaikan perjalanan untuk gaji.", card);
    ui::KeyButton("TombolIklan", *card, {60, 24}, {260, 88}, b.pictures.key, "Tonton iklan", 28, &b.controller,
                  "MenuManager.FreeMoney");
    ui::KeyButton("TombolTutup", *card, {340, 24}, {260, 88}, b.pictures.key, "Tutup", 30, &b.controller,
                  "MenuManager.TombolTutupShop");
    mm.warningPanel = &ui::Card("warningPanel", cards, {660, 340}, "Hadiah habis",
                                "Hadiah berikutnya ada setelah hitungan mundur di garasi selesai.", card);
    ui::KeyButton("TombolTutup", *card, {200, 24}, {260, 88}, b.pictures.key, "Tutup", 30, &b.controller,
                  "MenuManager.TombolTutupWarningPanel");
    mm.WarningConnection = &ui::Card("WarningConnection", cards, {660, 340}, "Tidak ada iklan",
                                     "Periksa sambungan internet lalu coba lagi.", card);
    ui::KeyButton("TombolTutup", *card, {200, 24}, {260, 88}, b.pictures.key, "Tutup", 30, &b.controller,
                  "MenuManager.TombolTutupWarning");
}

void RouteMap(MenuBuild& b) {
    GameObject& map = ui::At("CanvasMap", b.canvas, {0, 0}, {kScreenW, kUnderBar});
    ui::Fill(map, Color{0.05f, 0.06f, 0.08f, 0.94f});
    map.SetActive(false);
    b.menu.CanvasMap = &map;
    auto& manager = map.AddComponent<MapManager>();
    manager.menuManager = &b.menu;

    const Vec2 corner{40, 92};   // the picture's bottom-left corner on the panel
    GameObject& picture = ui::At("MapPicture", map, corner, {kMapW, kMapH});
    ui::Fill(picture, Color::White(), b.assets.Texture("Textures/Menu/RouteMap", Painted(kMapW, kMapH, "RouteMap", PaintMap)))
        .raycastTarget = false;
    TextAt("Legend", map, {40, 30}, {kMapW, 40}, "Gaji 500 untuk setiap kota yang dilewati", 22, kCentre, false);
    // The vehicle the drive takes, top right.
    TextAt("KendaraanLabel", map, {kScreenW - 330, kUnderBar - 44}, {290, 28}, "Kendaraan", 20, kRight, false);
    manager.Kendaraan = &TextAt("Kendaraan", map, {kScreenW - 330, kUnderBar - 86}, {290, 42}, "", 30, kRight, true);

    const struct {
        const char* name;
        const char* title;
        const char* operation;
        std::array<engine::Text* MapManager::*, 8> captions;
    } panels[] = {
        {"PanelOrigin", "Pilih kota asal", "MapManager.TombolOrigin",
         {&MapManager::Kota1, &MapManager::Kota2, &MapManager::Kota3, &MapManager::Kota4, &MapManager::Kota5,
          &MapManager::Kota6, &MapManager::Kota7, &MapManager::Kota8}},
        {"PanelDestination", "Pilih kota tujuan", "MapManager.TombolDestination",
         {&MapManager::KotaDestination1, &MapManager::KotaDestination2, &MapManager::KotaDestination3,
          &MapManager::KotaDestination4, &MapManager::KotaDestination5, &MapManager::KotaDestination6,
          &MapManager::KotaDestination7, &MapManager::KotaDestination8}},
    };
    engine::Button* MapManager::*destinations[8] = {&MapManager::Destination1, &MapManager::Destination2,
                                                    &MapManager::Destination3, &MapManager::Destination4,
                                                    &MapManager::Destination5, &MapManager::Destination6,
                                                    &MapManager::Destination7, &MapManager::Destination8};
    for (int p = 0; p < 2; ++p) {
        GameObject& panel = ui::Covering(panels[p].name, map);
        if (p == 0) manager.PanelOrigin = &panel;
        else manager.PanelDestination = &panel;
        panel.SetActive(p == 0);
        TextAt("Title", panel, {40, kUnderBar - 76}, {kMapW, 56}, panels[p].title, 38, kCentre, true);
        for (int city = 1; city <= 8; ++city) {
            const Vec2 dot = corner + CityPixel(city);
            const bool above = kCities[static_cast<std::size_t>(city - 1)].above;
            const Vec2 at{dot.x - 78, above ? dot.y + 14 : dot.y - 62};
            const std::string name = manager.CityName(city);
            GameObject& key = ui::KeyButton((p == 0 ? "Kota" : "Destination") + std::to_string(city), panel, at, {156, 48},
                                            b.pictures.key, "", 0, &map, panels[p].operation, std::to_string(city));
            manager.*(panels[p].captions[static_cast<std::size_t>(city - 1)]) = &ui::Label(key, name, 22);
            if (p == 1) manager.*destinations[city - 1] = key.GetComponent<engine::Button>();
        }
        if (p == 0) {
            // The last route again, when there is one.
            GameObject& again = ui::KeyButton("Ulangi", panel, {40, kUnderBar - 84}, {340, 68}, b.pictures.key, "", 0, &map,
                                              "MapManager.TombolUlangi");
            TextAt("Caption", again, {0, 38}, {340, 26}, "Ulangi rute", 18, kCentre, false);
            manager.UlangiText = &TextAt("Route", again, {0, 6}, {340, 34}, "", 24, kCentre, true);
            again.SetActive(false);
            manager.Ulangi = &again;
        }
        if (p == 1) {
            ui::KeyButton("TombolKembali", panel, {40, kUnderBar - 84}, {170, 68}, b.pictures.key, "Kembali", 26, &map,
                          "MapManager.TombolKembali");
        }
    }
}

void Loading(MenuBuild& b) {
    GameObject& loading = RootCanvas(b, "CanvasLoading", 80);
    ui::Fill(ui::Covering("Background", loading), {0.04f, 0.05f, 0.07f, 1});
    ui::Label(ui::Centred("Title", loading, {0.5f, 0.5f}, {0, 90}, {800, 90}), "LINTAS", 72);
    ui::Label(ui::Centred("Text", loading, {0.5f, 0.5f}, {0, -10}, {800, 40}), "Memuat perjalanan\u2026", 28, kCentre, false);
    GameObject& barBack = ui::Centred("LoadingBarBack", loading, {0.5f, 0.5f}, {0, -80}, {640, 18});
    ui::Fill(barBack, {1, 1, 1, 0.15f});
    engine::Image& bar = ui::Fill(ui::Covering("loadingBar", barBack), ui::kAccent);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0;
    loading.SetActive(false);
    b.menu.loadingBar = &bar;
    b.menu.CanvasLoading = &loading;
}

}  // namespace

void WriteMenuFrame(MenuBuild& b) {
    // Above the livery and kit cards (10): the money offer opens from their buy keys.
    GameObject& cards = RootCanvas(b, "MenuCards", 20);
    TopBar(b);
    Garage(b, cards);
    RouteMap(b);

    // Transparent here: the menu's start makes it opaque and fades it out, then hides it.
    GameObject& fade = RootCanvas(b, "MenuFade", 70);
    engine::Image& image = ui::Fill(ui::Covering("screenFade", fade), {0, 0, 0, 0});
    image.raycastTarget = false;
    b.menu.screenFade = &image;

    Loading(b);
}

}  // namespace world
