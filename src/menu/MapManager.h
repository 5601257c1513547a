// The route choice on the menu's map panel: the player picks the city of origin on one panel,
// then the destination on the next, and the destination starts the drive. The choice reaches
// the drive only through the settings store: "Origin" / "Destination" hold the city's number
// word ("Satu" … "Delapan", never its display name), "OriginID" / "DestinationID" its number
// 1..8, and "Kota1" … "Kota8" the display names, written every time the menu is made so they
// always follow the menu's own.
//
// Origin and destination are never the same city: choosing an origin greys out that city's
// destination button (and only that one). Once a destination has started the drive, further
// presses are ignored: the drive reads the keys when it starts, so a second press while it
// loads would change the route under the player.
//
// The map always opens on the origin panel, naming the vehicle the drive will take and
// offering the last route again in one press; the destination panel has a way back to the
// origin.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class MenuManager;

class MapManager : public engine::Behaviour {
public:
    MenuManager* menuManager = nullptr;   // starts the drive

    // Display names of cities 1 to 8 (the fields are named by the numbers one to eight).
    std::string Satu = "Jakarta";
    std::string Dua = "Cirebon";
    std::string Tiga = "Semarang";
    std::string Empat = "Solo";
    std::string Lima = "Surabaya";
    std::string Enam = "Probolinggo";
    std::string Tujuh = "Banyuwangi";
    std::string Delapan = "Denpasar";

    // The vehicle the drive takes (the one chosen last, which may not be the one on show when
    // the map is opened from the top bar), written each time the map opens ("kendaraan":
    // vehicle). Optional.
    engine::Text* Kendaraan = nullptr;
    // The last route again in one press ("ulangi": repeat): the key shows, captioned with its
    // two cities, when the store holds a route between two different cities. Optional.
    engine::GameObject* Ulangi = nullptr;
    engine::Text* UlangiText = nullptr;

    engine::GameObject* PanelOrigin = nullptr;        // the eight origin buttons
    engine::GameObject* PanelDestination = nullptr;   // the eight destination buttons

    // Captions of origin buttons 1 to 8 ("kota": city).
    engine::Text* Kota1 = nullptr;
    engine::Text* Kota2 = nullptr;
    engine::Text* Kota3 = nullptr;
    engine::Text* Kota4 = nullptr;
    engine::Text* Kota5 = nullptr;
    engine::Text* Kota6 = nullptr;
    engine::Text* Kota7 = nullptr;
    engine::Text* Kota8 = nullptr;
    // Captions of destination buttons 1 to 8.
    engine::Text* KotaDestination1 = nullptr;
    engine::Text* KotaDestination2 = nullptr;
    engine::Text* KotaDestination3 = nullptr;
    engine::Text* KotaDestination4 = nullptr;
    engine::Text* KotaDestination5 = nullptr;
    engine::Text* KotaDestination6 = nullptr;
    engine::Text* KotaDestination7 = nullptr;
    engine::Text* KotaDestination8 = nullptr;
    // Destination buttons 1 to 8; the origin's own is made not interactable.
    engine::Button* Destination1 = nullptr;
    engine::Button* Destination2 = nullptr;
    engine::Button* Destination3 = nullptr;
    engine::Button* Destination4 = nullptr;
    engine::Button* Destination5 = nullptr;
    engine::Button* Destination6 = nullptr;
    engine::Button* Destination7 = nullptr;
    engine::Button* Destination8 = nullptr;

    static void Reflect(engine::Reflector<MapManager>& r);

    // Origin button `nomor` ("nomor": number, the city 1..8): on to the destination panel,
    // and the origin stored. A number outside 1..8 only switches the panels.
    void TombolOrigin(int nomor);
    // Destination button `nomor`: the destination stored and the drive started. A number
    // outside 1..8 does nothing.
    void TombolDestination(int nomor);

    // "Kembali" (back) on the destination panel: the origin panel again, nothing stored.
    void TombolKembali();
    // The stored route again: as its origin and then its destination were pressed. Does
    // nothing when the store holds no route of two different cities 1..8.
    void TombolUlangi();

    // The display name of city 1..8; empty outside that range.
    const std::string& CityName(int nomor) const;
    // True once a destination has started the drive.
    bool departing() const { return departing_; }

protected:
    void OnCreate() override;
    // The map opens on the origin panel every time it is shown: a destination panel left
    // open by the garage key would otherwise start the drive from a forgotten origin.
    void OnEnable() override;

private:
    // The stored route when it is one the buttons could have made, else false.
    bool LastRoute(int& origin, int& destination) const;

    static const std::array<std::string MapManager::*, 8> kNames;
    static const std::array<engine::Text* MapManager::*, 8> kOriginCaptions;
    static const std::array<engine::Text* MapManager::*, 8> kDestinationCaptions;
    static const std::array<engine::Button* MapManager::*, 8> kDestinationButtons;

    bool departing_ = false;
};
