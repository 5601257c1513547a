/*
 * Leads the player from an origin to a destination and then starts the drive through the menu
 * controller. Cities are numbered 1 to 8, and the number less one indexes tables of member
 * pointers, so one loop can reach the separately named fields. Each choice goes into the settings
 * store as it is made, and the repeat key takes its route from there. Once departing_ is set, the
 * city, back and repeat keys do nothing.
 */
#include "menu/MapManager.h"

#include "core/CityWords.h"
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"
#include "vehicle/SndPlayer.h"

#include <cstddef>
#include <string>

// The order is the city order: city 1 is entry 0, Satu. Slot picks the same entry here and in the
// three tables below, and Reflect pairs entry i with CityWords::kWords[i], so moving one entry
// alone would mix up names, captions and buttons.
const std::array<std::string MapManager::*, 8> MapManager::kNames = {
    &MapManager::Satu, &MapManager::Dua,  &MapManager::Tiga,  &MapManager::Empat,
    &MapManager::Lima, &MapManager::Enam, &MapManager::Tujuh, &MapManager::Delapan};

const std::array<engine::Text* MapManager::*, 8> MapManager::kOriginCaptions = {
    &MapManager::Kota1, &MapManager::Kota2, &MapManager::Kota3, &MapManager::Kota4,
    &MapManager::Kota5, &MapManager::Kota6, &MapManager::Kota7, &MapManager::Kota8};

const std::array<engine::Text* MapManager::*, 8> MapManager::kDestinationCaptions = {
    &MapManager::KotaDestination1, &MapManager::KotaDestination2, &MapManager::KotaDestination3,
    &MapManager::KotaDestination4, &MapManager::KotaDestination5, &MapManager::KotaDestination6,
    &MapManager::KotaDestination7, &MapManager::KotaDestination8};

const std::array<engine::Button* MapManager::*, 8> MapManager::kDestinationButtons = {
    &MapManager::Destination1, &MapManager::Destination2, &MapManager::Destination3,
    &MapManager::Destination4, &MapManager::Destination5, &MapManager::Destination6,
    &MapManager::Destination7, &MapManager::Destination8};

namespace {

bool IsCity(int nomor) { return nomor >= 1 && nomor <= 8; }

// Needs a number from 1 to 8, which callers ensure with IsCity or their loop bounds; 0 would wrap
// round to a huge index.
std::size_t Slot(int nomor) { return static_cast<std::size_t>(nomor - 1); }

// A caption or button from the scene may be missing, or gone with a scene change.
template <class T> T* Alive(T* p) { return p && engine::Object::IsAlive(p) ? p : nullptr; }

}  // namespace

void MapManager::Reflect(engine::Reflector<MapManager>& r) {
    r.field("menuManager", &MapManager::menuManager);
    for (std::size_t i = 0; i < kNames.size(); ++i) r.field(std::string(CityWords::kWords[i]), kNames[i]);
    r.field("Kendaraan", &MapManager::Kendaraan);
    r.field("Ulangi", &MapManager::Ulangi);
    r.field("UlangiText", &MapManager::UlangiText);
    r.field("PanelOrigin", &MapManager::PanelOrigin);
    r.field("PanelDestination", &MapManager::PanelDestination);
    for (std::size_t i = 0; i < 8; ++i) r.field("Kota" + std::to_string(i + 1), kOriginCaptions[i]);
    for (std::size_t i = 0; i < 8; ++i) r.field("KotaDestination" + std::to_string(i + 1), kDestinationCaptions[i]);
    for (std::size_t i = 0; i < 8; ++i) r.field("Destination" + std::to_string(i + 1), kDestinationButtons[i]);
    r.operation("TombolOrigin", &MapManager::TombolOrigin);
    r.operation("TombolDestination", &MapManager::TombolDestination);
    r.operation("TombolKembali", &MapManager::TombolKembali);
    r.operation("TombolUlangi", &MapManager::TombolUlangi);
}

const std::string& MapManager::CityName(int nomor) const {
    // Static, so the reference returned for a number that is no city outlives the call.
    static const std::string none;
    return IsCity(nomor) ? this->*kNames[Slot(nomor)] : none;
}

void MapManager::OnCreate() {
    auto& store = engine::SettingsStore::Instance();
    for (int nomor = 1; nomor <= 8; ++nomor) {
        const std::string& name = CityName(nomor);
        if (engine::Text* t = Alive(this->*kOriginCaptions[Slot(nomor)])) t->text = name;
        if (engine::Text* t = Alive(this->*kDestinationCaptions[Slot(nomor)])) t->text = name;
        // Every time the menu is made, so the drive's HUD and the tiles' signs always show
        // the names this menu shows.
        store.SetString(StoreKeys::KotaKey(nomor), name);
    }
}

void MapManager::OnEnable() {
    // After a departure has begun, enabling the menu again must not bring the origin panel back.
    if (departing_) return;
    engine::Show(PanelOrigin, true);
    engine::Show(PanelDestination, false);
    if (engine::Text* t = Alive(Kendaraan); t && Alive(menuManager)) {
        // The drive reads the stored choice (an index outside the list drives vehicle 0).
        const int id = engine::SettingsStore::Instance().GetInt(StoreKeys::CarID);
        const auto& names = menuManager->vehicleNames;
        // With 3 names, a stored id of 7 or -1 gives entry 0. The test on the next line is for an
        // empty list, where even 0 is out of range.
        const std::size_t index = id >= 0 && static_cast<std::size_t>(id) < names.size() ? static_cast<std::size_t>(id) : 0;
        t->text = index < names.size() ? names[index] : std::string();
    }
    int origin = 0, destination = 0;
    const bool again = LastRoute(origin, destination);
    engine::Show(Ulangi, again);
    // LastRoute may fill both numbers and still refuse the route, so the text depends on its
    // answer and not on the numbers.
    if (engine::Text* t = Alive(UlangiText); t && again) t->text = CityName(origin) + " ke " + CityName(destination);
}

// True only for a complete route between two different cities. TombolOrigin stores its city before
// a destination is picked, so the stored pair can be half new: after a trip from 2 to 5, choosing
// origin 5 and leaving gives 5 to 5, which is refused here.
bool MapManager::LastRoute(int& origin, int& destination) const {
    auto& store = engine::SettingsStore::Instance();
    if (!store.HasKey(StoreKeys::OriginID) || !store.HasKey(StoreKeys::DestinationID)) return false;
    origin = store.GetInt(StoreKeys::OriginID);
    destination = store.GetInt(StoreKeys::DestinationID);
    return IsCity(origin) && IsCity(destination) && origin != destination;
}

// Replays the two key presses, so storing, greying and departure follow the same path as a route
// chosen by hand. The route is read again because the stored origin may have changed since
// OnEnable.
void MapManager::TombolUlangi() {
    int origin = 0, destination = 0;
    if (departing_ || !LastRoute(origin, destination)) return;
    TombolOrigin(origin);
    TombolDestination(destination);
}

// Only the panels change back; the stored origin stays until another city is pressed.
void MapManager::TombolKembali() {
    if (departing_) return;
    SndPlayer::playClick();
    engine::Show(PanelDestination, false);
    engine::Show(PanelOrigin, true);
}

void MapManager::TombolOrigin(int nomor) {
    if (departing_) return;
    SndPlayer::playClick();
    engine::Show(PanelOrigin, false);
    engine::Show(PanelDestination, true);
    if (!IsCity(nomor)) return;

    auto& store = engine::SettingsStore::Instance();
    store.SetString(StoreKeys::Origin, CityWords::WordOf(nomor));
    store.SetInt(StoreKeys::OriginID, nomor);
    // Every button is set, so an origin chosen before (and left by a back button) leaves
    // no greyed-out destination behind.
    for (int d = 1; d <= 8; ++d) {
        // With origin 3, button 3 is greyed and the other seven can be pressed, which keeps a trip
        // from a city to itself out of reach of the buttons.
        if (engine::Button* b = Alive(this->*kDestinationButtons[Slot(d)])) b->interactable = d != nomor;
    }
}

void MapManager::TombolDestination(int nomor) {
    if (departing_) return;
    SndPlayer::playClick();
    if (!IsCity(nomor)) return;

    auto& store = engine::SettingsStore::Instance();
    store.SetString(StoreKeys::Destination, CityWords::WordOf(nomor));
    store.SetInt(StoreKeys::DestinationID, nomor);
    // The destination is already stored here, so the route is kept for the repeat key even when no
    // drive starts. departing_ is still false, so the keys go on working.
    if (!Alive(menuManager)) {
        engine::Log::Warning("MapManager on \"{}\": no menu controller; the drive does not start", gameObject().name());
        return;
    }
    // Set before the call, so a key press or an OnEnable that TombolPlay sets off already meets
    // the guard.
    departing_ = true;
    menuManager->TombolPlay();
}

ENGINE_REGISTER_TYPE(MapManager)
