// The route choice on the menu's map: the city names on the buttons and in the store, the
// destination buttons greyed out for the origin, the stored route, presses after the
// destination has started the drive, the last route in one press, and the way back.
#include "menu/MapManager.h"

#include "core/CityWords.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

constexpr std::array<const char*, 8> kCities{"Jakarta", "Cirebon", "Semarang", "Solo",
                                             "Surabaya", "Probolinggo", "Banyuwangi", "Denpasar"};

constexpr std::array<engine::Text* MapManager::*, 8> kKota{
    &MapManager::Kota1, &MapManager::Kota2, &MapManager::Kota3, &MapManager::Kota4,
    &MapManager::Kota5, &MapManager::Kota6, &MapManager::Kota7, &MapManager::Kota8};
constexpr std::array<engine::Text* MapManager::*, 8> kKotaDestination{
    &MapManager::KotaDestination1, &MapManager::KotaDestination2, &MapManager::KotaDestination3,
    &MapManager::KotaDestination4, &MapManager::KotaDestination5, &MapManager::KotaDestination6,
    &MapManager::KotaDestination7, &MapManager::KotaDestination8};
constexpr std::array<engine::Button* MapManager::*, 8> kDestination{
    &MapManager::Destination1, &MapManager::Destination2, &MapManager::Destination3,
    &MapManager::Destination4, &MapManager::Destination5, &MapManager::Destination6,
    &MapManager::Destination7, &MapManager::Destination8};

// The map panel as a menu scene holds it: the two panels, eight captions on each, eight
// destination buttons, and the menu controller. Made inactive so the fields are set before
// its creation runs, as a scene file sets them.
struct MapPanel {
    MapManager* map = nullptr;
    GameObject* origin = nullptr;
    GameObject* destination = nullptr;
    std::array<engine::Text*, 8> kota{}, kotaDestination{};
    std::array<engine::Button*, 8> buttons{};

    explicit MapPanel(test::World& world, bool withMenu = true,
                      const std::function<void(MapManager&)>& scene = {}) {
        GameObject& root = world.Object("CanvasMap");
        root.SetActive(false);
        map = &root.AddComponent<MapManager>();
        if (withMenu) map->menuManager = &world.Add<MenuManager>("MenuManager");
        origin = &world.Object("PanelOrigin");
        destination = &world.Object("PanelDestination");
        destination->SetActive(false);
        map->PanelOrigin = origin;
        map->PanelDestination = destination;
        for (std::size_t i = 0; i < 8; ++i) {
            const std::string n = std::to_string(i + 1);
            kota[i] = &world.Object("Kota" + n).AddComponent<engine::Text>();
            kotaDestination[i] = &world.Object("KotaDestination" + n).AddComponent<engine::Text>();
            buttons[i] = &world.Object("Destination" + n).AddComponent<engine::Button>();
        }
        for (std::size_t i = 0; i < 8; ++i) {
            map->*kKota[i] = kota[i];
            map->*kKotaDestination[i] = kotaDestination[i];
            map->*kDestination[i] = buttons[i];
        }
        if (scene) scene(*map);
        root.SetActive(true);
    }

    std::vector<int> Greyed() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < 8; ++i) {
            if (!buttons[i]->interactable) out.push_back(static_cast<int>(i) + 1);
        }
        return out;
    }
};

TEST(MapManager, CaptionsAndStoredNamesFollowTheMenuOnEveryCreation) {
    test::World world;
    auto& store = engine::SettingsStore::Instance();
    store.SetString("Kota3", "Old name");   // from an earlier menu
    MapPanel panel(world, true, [](MapManager& m) { m.Tiga = "Semarang Kota"; });
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const std::string want = n == 3 ? "Semarang Kota" : kCities[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(panel.kota[static_cast<std::size_t>(n - 1)]->text, want);
        EXPECT_EQ(panel.kotaDestination[static_cast<std::size_t>(n - 1)]->text, want);
        EXPECT_EQ(store.GetString("Kota" + std::to_string(n)), want);
    }
}

// A press on the map: an origin or a destination button with its number.
struct Press {
    char panel;   // 'O' origin, 'D' destination
    int nomor;
};

struct RouteCase {
    const char* name;
    std::vector<Press> presses;
    // What is stored afterwards ("" / 0: the key is absent).
    std::string origin;
    int originId;
    std::string destination;
    int destinationId;
    std::vector<int> greyed;   // destination buttons that cannot be pressed
    bool destinationPanel;     // the destination panel shows, the origin panel does not
    bool departing;
};

const RouteCase kRouteCases[] = {
    {"origin 5 greys out destination 5 only", {{'O', 5}}, "Lima", 5, "", 0, {5}, true, false},
    {"a second origin re-enables the first", {{'O', 3}, {'O', 6}}, "Enam", 6, "", 0, {6}, true, false},
    {"an origin outside 1..8 only switches the panels", {{'O', 0}}, "", 0, "", 0, {}, true, false},
    {"an origin outside 1..8 keeps the one before", {{'O', 4}, {'O', 9}}, "Empat", 4, "", 0, {4}, true, false},
    {"the whole route", {{'O', 2}, {'D', 5}}, "Dua", 2, "Lima", 5, {2}, true, true},
    {"a destination outside 1..8 does nothing", {{'O', 8}, {'D', 9}, {'D', 0}}, "Delapan", 8, "", 0, {8}, true, false},
    {"a second destination while the drive loads is ignored", {{'O', 1}, {'D', 7}, {'D', 3}},
     "Satu", 1, "Tujuh", 7, {1}, true, true},
    {"an origin while the drive loads is ignored", {{'O', 1}, {'D', 7}, {'O', 4}},
     "Satu", 1, "Tujuh", 7, {1}, true, true},
};

TEST(MapManager, RouteChoiceButtonsAndStoredKeys) {
    for (const RouteCase& c : kRouteCases) {
        SCOPED_TRACE(c.name);
        test::World world;
        MapPanel panel(world);
        // Presses come in one frame: the drive replaces the menu only at the frame's end.
        for (const Press& p : c.presses) {
            if (p.panel == 'O') panel.map->TombolOrigin(p.nomor);
            else panel.map->TombolDestination(p.nomor);
        }
        auto& store = engine::SettingsStore::Instance();
        EXPECT_EQ(store.GetString("Origin"), c.origin);
        EXPECT_EQ(store.GetInt("OriginID"), c.originId);
        EXPECT_EQ(store.GetString("Destination"), c.destination);
        EXPECT_EQ(store.GetInt("DestinationID"), c.destinationId);
        EXPECT_EQ(store.HasKey("Origin"), !c.origin.empty());
        EXPECT_EQ(store.HasKey("Destination"), !c.destination.empty());
        EXPECT_EQ(panel.Greyed(), c.greyed);
        EXPECT_EQ(panel.destination->activeSelf(), c.destinationPanel);
        EXPECT_EQ(panel.origin->activeSelf(), !c.destinationPanel);
        EXPECT_EQ(panel.map->departing(), c.departing);
    }
}

// Without the menu controller nothing starts the drive: the choice is stored, the panel
// stays usable, and the log says why nothing happens.
TEST(MapManager, DestinationWithoutMenuControllerStoresAndWarns) {
    test::World world;
    MapPanel panel(world, false);
    panel.map->TombolOrigin(2);
    panel.map->TombolDestination(5);
    panel.map->TombolDestination(6);
    EXPECT_FALSE(panel.map->departing());
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt("DestinationID"), 6);
    bool warned = false;
    for (const auto& line : engine::Log::History()) {
        if (line.text.find("no menu controller") != std::string::npos) warned = true;
    }
    EXPECT_TRUE(warned);
}

}  // namespace

// The last route in one press: offered only for a stored route the buttons could have made,
// captioned with its cities, and pressed it starts the drive on that route. Opening the map
// again after a destination panel was left open starts on the origin panel.
TEST(MapManager, TheLastRouteIsOfferedOnlyWhenThereIsOneAndStartsTheDrive) {
    const struct {
        const char* name;
        int origin, destination;   // 0: no key stored
        bool offered;
    } cases[] = {
        {"no route stored", 0, 0, false},
        {"Jakarta to Cirebon", 1, 2, true},
        {"Denpasar back to Solo", 8, 4, true},
        {"the same city twice", 3, 3, false},
        {"a city outside 1..8", 9, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto& store = engine::SettingsStore::Instance();
        if (c.origin) store.SetInt("OriginID", c.origin);
        if (c.destination) store.SetInt("DestinationID", c.destination);
        engine::Text* caption = nullptr;
        MapPanel panel(world, true, [&](MapManager& m) {
            m.Ulangi = &world.Object("Ulangi");
            caption = &world.Object("Route").AddComponent<engine::Text>();
            m.UlangiText = caption;
        });
        EXPECT_EQ(panel.map->Ulangi->activeSelf(), c.offered);
        panel.map->TombolUlangi();
        EXPECT_EQ(panel.map->departing(), c.offered);
        if (!c.offered) continue;
        EXPECT_EQ(caption->text, std::string(kCities[static_cast<std::size_t>(c.origin - 1)]) + " ke " +
                                     kCities[static_cast<std::size_t>(c.destination - 1)]);
        EXPECT_EQ(store.GetString("Origin"), std::string(CityWords::WordOf(c.origin)));
        EXPECT_EQ(store.GetString("Destination"), std::string(CityWords::WordOf(c.destination)));
    }
}

TEST(MapManager, OpensOnTheOriginPanelWhateverWasLeftOpen) {
    test::World world;
    MapPanel panel(world);
    panel.map->TombolOrigin(4);
    ASSERT_TRUE(panel.destination->activeSelf());
    panel.map->gameObject().SetActive(false);
    panel.map->gameObject().SetActive(true);
    EXPECT_TRUE(panel.origin->activeSelf());
    EXPECT_FALSE(panel.destination->activeSelf());
    panel.map->TombolOrigin(4);
    panel.map->TombolKembali();
    EXPECT_TRUE(panel.origin->activeSelf());
    EXPECT_FALSE(panel.destination->activeSelf());
}
