// The wall clock the menu's gift countdown runs on: whole seconds of Unix time (UTC). The
// countdown must go on while the game is closed, so it cannot use the engine's game clock,
// which starts again with every run. Tests put in a clock of their own.
#pragma once
#include <cstdint>
#include <functional>

namespace WallClock {

// Seconds since 1970-01-01 00:00 UTC.
std::int64_t Now();

// Replaces the clock; an empty function puts the system clock back.
void Set(std::function<std::int64_t()> clock);

}  // namespace WallClock
