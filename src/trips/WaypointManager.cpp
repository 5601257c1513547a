/*
 * Maps seat numbers to stored paths and hands seats out in rising order. Path is the single lookup
 * that the other methods build on, and seats with empty paths are skipped. NextSeat and FreeSeats
 * share kursiTerisi, the last seat number given, so both start at the seat after it.
 */
#include "trips/WaypointManager.h"

#include <algorithm>
#include <array>

namespace {

using Path = std::vector<engine::Waypoint>;

// Entry 0 belongs to seat 1, so the order here decides which path a seat walks.
std::array<const Path WaypointManager::*, WaypointManager::kSeats> SeatPaths() {
    return {&WaypointManager::waypoint1, &WaypointManager::waypoint2, &WaypointManager::waypoint3,
            &WaypointManager::waypoint4, &WaypointManager::waypoint5, &WaypointManager::waypoint6,
            &WaypointManager::waypoint7, &WaypointManager::waypoint8, &WaypointManager::waypoint9,
            &WaypointManager::waypoint10};
}

}  // namespace

void WaypointManager::Reflect(engine::Reflector<WaypointManager>& r) {
    r.field("waypoint1", &WaypointManager::waypoint1);
    r.field("waypoint2", &WaypointManager::waypoint2);
    r.field("waypoint3", &WaypointManager::waypoint3);
    r.field("waypoint4", &WaypointManager::waypoint4);
    r.field("waypoint5", &WaypointManager::waypoint5);
    r.field("waypoint6", &WaypointManager::waypoint6);
    r.field("waypoint7", &WaypointManager::waypoint7);
    r.field("waypoint8", &WaypointManager::waypoint8);
    r.field("waypoint9", &WaypointManager::waypoint9);
    r.field("waypoint10", &WaypointManager::waypoint10);
    r.field("pintuKanan", &WaypointManager::pintuKanan);
    r.field("pintuLangkah", &WaypointManager::pintuLangkah);
    r.field("lajurKanan", &WaypointManager::lajurKanan);
    r.field("kursiTerisi", &WaypointManager::kursiTerisi);
    r.operation("NextSeat", &WaypointManager::NextSeat);
}

const Path* WaypointManager::Path(int seat) const {
    if (seat < 1 || seat > kSeats) return nullptr;
    return &(this->*SeatPaths()[static_cast<std::size_t>(seat - 1)]);
}

Path WaypointManager::PathFor(int seat) const {
    // The leading :: picks the file's alias, because inside the class Path names the method.
    const ::Path* stored = Path(seat);
    if (!stored || stored->empty()) return {};
    if (!lajurKanan || pintuKanan.empty()) return *stored;
    ::Path walk = pintuKanan;
    // The clamp keeps the iterator inside the stored path. With 5 stored points, a skip of 2 and 3
    // door points, the walk has 3 + 3 = 6 points; a skip of 9 becomes 5 and leaves just the door
    // points.
    const auto skip = static_cast<std::ptrdiff_t>(std::clamp(pintuLangkah, 0, static_cast<int>(stored->size())));
    walk.insert(walk.end(), stored->begin() + skip, stored->end());
    return walk;
}

// With paths for seats 1, 2 and 4 and kursiTerisi at 2, this passes over seat 3 and returns 4.
int WaypointManager::NextSeat() {
    for (int seat = std::max(kursiTerisi, 0) + 1; seat <= kSeats; ++seat) {
        if (!Path(seat)->empty()) {
            kursiTerisi = seat;
            return seat;
        }
    }
    kursiTerisi = kSeats;
    return 0;
}

int WaypointManager::FreeSeats() const {
    int free = 0;
    for (int seat = std::max(kursiTerisi, 0) + 1; seat <= kSeats; ++seat) free += Path(seat)->empty() ? 0 : 1;
    return free;
}

ENGINE_REGISTER_TYPE(WaypointManager)
