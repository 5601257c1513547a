// Which side of the road traffic keeps to in a drive, set on the driving scene's controller
// (GameManager::lajurTraffic): the spawners, signals, navigation lanes and passenger stops
// all follow it. Scene files hold it as its number.
#pragma once
#include <cstdint>

enum class LajurTraffic : std::int32_t {
    LajurKiri = 0,    // traffic keeps left
    LajurKanan = 1,   // traffic keeps right
};
