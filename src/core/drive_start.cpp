// GameManager: the drive start. Creation reads the player's choices from the settings store:
// the route (origin and destination names and points), the vehicle it places at the origin,
// the finish marker at the destination and the waiting passengers beside the vehicle, the
// control panel of the stored control mode, the graphics level and the traffic density.
// Start works out the trip pay and takes the vehicle's sound rig.
#include "core/GameManager.h"

#include "ambience/CityNames.h"

#include "core/CityWords.h"
#include "core/StoreKeys.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menu/OwnedLivery.h"
#include "traffic/ObjectPooler.h"
#include "vehicle/VehicleSound.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A city number from the store, for the pay. The menu writes 1..8; anything else (an edited
// file, an old bug) is taken as the nearest city with a warning, so the pay stays one of the
// real fares instead of overflowing. An absent key reads as 0, as the key table has it.
int CityId(const engine::SettingsStore& store, std::string_view key) {
    if (!store.HasKey(key)) return 0;
    const int id = store.GetInt(key);
    const int cities = static_cast<int>(CityWords::kWords.size());
    if (id >= 1 && id <= cities) return id;
    const int clamped = std::clamp(id, 1, cities);
    engine::Log::Warning("GameManager: {} holds {}, not a city from 1 to {}; the pay counts it as city {}", key, id,
                         cities, clamped);
    return clamped;
}

}  // namespace

void GameManager::ReflectDriveStart(engine::Reflector<GameManager>& r) {
    r.field("Origin", &GameManager::Origin);
    r.field("Destination", &GameManager::Destination);
    r.field("Vehicle", &GameManager::Vehicle);
    r.field("player", &GameManager::player);
    r.field("vehicleAudio", &GameManager::vehicleAudio);
    r.field("Spawnpoint", &GameManager::Spawnpoint);
    r.field("finishPoint", &GameManager::finishPoint);
    r.field("finishObject", &GameManager::finishObject);
    r.field("Spawn1", &GameManager::Spawn1);
    r.field("Spawn2", &GameManager::Spawn2);
    r.field("Spawn3", &GameManager::Spawn3);
    r.field("Spawn4", &GameManager::Spawn4);
    r.field("Spawn5", &GameManager::Spawn5);
    r.field("Spawn6", &GameManager::Spawn6);
    r.field("Spawn7", &GameManager::Spawn7);
    r.field("Spawn8", &GameManager::Spawn8);
    r.field("PenumpangKiri", &GameManager::PenumpangKiri);
    r.field("PenumpangKanan", &GameManager::PenumpangKanan);
    r.field("lajurTraffic", &GameManager::lajurTraffic);
    r.field("KontrolSetir", &GameManager::KontrolSetir);
    r.field("KontrolTombol", &GameManager::KontrolTombol);
    r.field("TotalGaji", &GameManager::TotalGaji);
    r.field("gaji", &GameManager::gaji);
    r.operation("PilihKemudi", &GameManager::PilihKemudi);
    r.operation("PilihGraphic", &GameManager::PilihGraphic);
    r.operation("PilihTraffic", &GameManager::PilihTraffic);
}

// Maps a city number, counted from 1, to its spawn object: city 1 reads index 0 and city 8 reads
// index 7. Null comes back for a number outside 1 to 8 and also for a field the scene left unset,
// so callers handle both cases with one test.
engine::GameObject* GameManager::SpawnOf(int city) const {
    const std::array<engine::GameObject*, 8> spawns{Spawn1, Spawn2, Spawn3, Spawn4, Spawn5, Spawn6, Spawn7, Spawn8};
    return city >= 1 && city <= 8 ? spawns[static_cast<std::size_t>(city - 1)] : nullptr;
}

void GameManager::CreateOrigin() {
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    // A store with no route (a first run straight into the drive) drives from city 1 to city 2.
    // The pay counts the cities' numbers, so the route the drive writes carries them too: the
    // words alone would make that first trip pay nothing.
    const auto defaultCity = [&](std::string_view word, std::string_view id, int city) {
        if (store.HasKey(word)) return;
        store.SetString(word, CityWords::WordOf(city));
        if (!store.HasKey(id)) store.SetInt(id, city);
    };
    defaultCity(StoreKeys::Origin, StoreKeys::OriginID, 1);
    defaultCity(StoreKeys::Destination, StoreKeys::DestinationID, 2);

    // A word the game does not know keeps the scene's own point and text.
    const std::string originWord = store.GetString(StoreKeys::Origin);
    if (const int city = CityWords::CityOf(originWord)) {
        if (Origin) Origin->text = CityNames::NameOf(city);   // the stored name, or the journey's own
        if (engine::GameObject* spawn = SpawnOf(city)) {
            Spawnpoint = spawn;
        } else {
            engine::Log::Warning("GameManager: the scene has no Spawn{} for the origin \"{}\"", city, originWord);
        }
    }
}

void GameManager::CreateDestination() {
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    const std::string destinationWord = store.GetString(StoreKeys::Destination);
    if (const int city = CityWords::CityOf(destinationWord)) {
        if (Destination) Destination->text = CityNames::NameOf(city);
        if (engine::GameObject* spawn = SpawnOf(city)) {
            finishPoint = spawn;
        } else {
            engine::Log::Warning("GameManager: the scene has no Spawn{} for the destination \"{}\"", city, destinationWord);
        }
    }

    Place(finishObject, finishPoint, "finish marker");
    Place(lajurTraffic == LajurTraffic::LajurKanan ? PenumpangKanan : PenumpangKiri, Spawnpoint, "waiting passengers");
}

void GameManager::CreateVehicle() {
    if (engine::FindWithTag("Player")) return;
    // The menu writes only indices of its own list, which holds the same vehicles; a stale
    // one still gets a drive, in the first vehicle.
    int carID = engine::SettingsStore::Instance().GetInt(StoreKeys::CarID);
    if (carID < 0 || static_cast<std::size_t>(carID) >= Vehicle.size()) {
        engine::Log::Warning("GameManager: \"CarID\" {} names none of the scene's {} vehicles; taking vehicle 0", carID,
                             Vehicle.size());
        carID = 0;
        engine::SettingsStore::Instance().SetInt(StoreKeys::CarID, 0);   // the menu shows the vehicle driven
    }
    player = Place(Vehicle.empty() ? nullptr : Vehicle[static_cast<std::size_t>(carID)], Spawnpoint, "vehicle");
    // The vehicle wears what it owns also when the drive is started without the menu; after
    // the menu the body already shows it, and the picture held from the menu is taken as is.
    // A picture that cannot be read is logged there and leaves the built-in livery on.
    if (player) OwnedLivery::ApplyToVehicle(*player, carID, nullptr);
}

void GameManager::ApplyChoices() {
    engine::Application::setTargetFrameRate(60);
    PilihKemudi();
    PilihGraphic();
    PilihTraffic();
}

// Creates a copy of the template at the point's world position and rotation and returns the copy;
// callers that need it later must keep the pointer. The last argument only names the thing in the
// log.
engine::GameObject* GameManager::Place(engine::GameObject* original, engine::GameObject* where, const char* what) {
    if (!original || !where) {
        // The template is tested first in the wording: if both are null, the message reports the
        // template.
        engine::Log::Warning("GameManager: no {} is placed ({} missing)", what, original ? "point" : "template");
        return nullptr;
    }
    return &engine::Instantiate(*original, where->transform().position(), where->transform().rotation());
}

void GameManager::StartPay() {
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    TotalGaji = std::abs(CityId(store, StoreKeys::OriginID) - CityId(store, StoreKeys::DestinationID)) * kPayPerCity;
    if (gaji) gaji->text = std::to_string(TotalGaji);
}

void GameManager::StartVehicle() {
    if (player) vehicleAudio = player->GetComponent<VehicleSound>();
}

void GameManager::PilihKemudi() {
    const std::string mode = engine::SettingsStore::Instance().GetString(StoreKeys::Setir);
    if (mode.empty() || mode == "Setir") {
        engine::Show(KontrolSetir, true);
        engine::Show(KontrolTombol, false);
    } else if (mode == "Tombol") {
        engine::Show(KontrolSetir, false);
        engine::Show(KontrolTombol, true);
    } else if (mode == "Tilt") {
        engine::Show(KontrolSetir, false);
        engine::Show(KontrolTombol, false);
    }
    // Any other word leaves both panels as the scene has them.
}

void GameManager::PilihGraphic() {
    const std::string level = engine::SettingsStore::Instance().GetString(StoreKeys::Graphic);
    // Pairs each stored word with the engine's quality index. The rows may stand in any order, but
    // each number must match the engine's own list of levels.
    static constexpr struct {
        const char* word;
        int level;
    } kLevels[] = {{"VeryLow", 0}, {"Low", 1}, {"", 2}, {"Medium", 2}, {"High", 3}, {"VeryHigh", 4}, {"Ultra", 5}};
    for (const auto& l : kLevels) {
        // Compares the text itself, row by row, and stops at the first hit: "High" passes the
        // earlier rows and sets level 3.
        if (level == l.word) {
            engine::Application::setQualityLevel(l.level);
            return;
        }
    }
    // Any other word (the match is case-sensitive) leaves the level as it is.
}

void GameManager::PilihTraffic() {
    // The traffic setting is the share of the pool's cars that may drive at once: a third,
    // two thirds or all. With no word stored the drive keeps the whole pool, as it always
    // has; a word the menu never writes (an edited store) does the same, with a warning.
    const std::string word = engine::SettingsStore::Instance().GetString(StoreKeys::Traffic);
    int thirds = 3;
    if (word == "Low") {
        thirds = 1;
    } else if (word == "Medium") {
        thirds = 2;
    } else if (!word.empty() && word != "High") {
        engine::Log::Warning("GameManager: stored \"Traffic\" \"{}\" is none of Low, Medium, High; all the traffic drives", word);
    }
    Kavra::ObjectPooler::handOutThirds = thirds;
}
