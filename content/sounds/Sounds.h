// The game's sounds, synthesized in code: 16-bit mono PCM at kSoundRate, written as WAV files
// resources/Sounds/<Name>.wav, which the game loads as "Sounds/<Name>".
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

inline constexpr int kSoundRate = 44100;   // Hz

// EngineInterior, EngineExterior, EngineStart, Horn, SpecialHorn, BrakeLoop, BrakeRelease,
// Click, Beep, Wiper, LowFuel, CrossingBell, Buy, Error.
std::span<const std::string_view> SoundNames();

// The samples of the named sound; empty for a name not in SoundNames(). The same samples on
// every call. The loops (the engines, BrakeLoop, CrossingBell) join their end to their start.
std::vector<std::int16_t> MakeSound(std::string_view name);

// A whole WAV file (RIFF, fmt, data; little-endian) holding 16-bit mono `samples` at `rate` Hz.
std::vector<std::uint8_t> WavBytes(std::span<const std::int16_t> samples, int rate);

// Writes resources/Sounds/<Name>.wav for every sound under `dataFolder`. False, after an
// error line, when a file cannot be written.
bool WriteSounds(const std::filesystem::path& dataFolder);
