/*
 * Gives the time in whole seconds since the system clock's epoch, unless Set has installed another
 * source; setting an empty function brings the system clock back.
 */
#include "menu/WallClock.h"

#include <chrono>
#include <utility>

namespace WallClock {
namespace {

std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t Now() {
    if (const auto& clock = Clock()) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Set(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

}  // namespace WallClock
