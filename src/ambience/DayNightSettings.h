// The player's two clock settings, on the settings panel's "Permainan" page: the game hour a
// drive starts at and how long a game day lasts in real minutes. Both are stored and read by
// the drive's DayNightCycle when it starts:
//
//   setting      key           values                                    default
//   start hour   "StartHour"   int game hour 0..23 (minute 1 of it)      the scene's (16)
//   day length   "DayLength"   int real minutes, one of kDayLengths      the scene's (60)
//
// A game day has 720 game minutes (24 hours of 30), so a day of L real minutes gives a game
// minute L × 60 / 720 real seconds: 60 minutes give the clock's usual 5 s. A stored value of
// the wrong kind or out of range is ignored with a warning (the scene's value stays).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <optional>

namespace engine {
class SettingsStore;
class Text;
}  // namespace engine

class DayNightSettings : public engine::Behaviour {
public:
    engine::Text* startHourText = nullptr;   // "16:00"
    engine::Text* dayLengthText = nullptr;   // "60 menit"

    static constexpr int kDefaultStartHour = 16;
    static constexpr int kDefaultDayLength = 60;   // real minutes
    static constexpr std::array<int, 8> kDayLengths{12, 24, 36, 60, 90, 120, 180, 240};
    static constexpr int kGameMinutesPerDay = 24 * 30;

    static void Reflect(engine::Reflector<DayNightSettings>& r);

    // "jam mulai": start hour, one hour earlier / later (round the clock).
    void JamMulaiKurang();
    void JamMulaiTambah();
    // "lama hari": day length, the next shorter / longer choice (stops at the ends).
    void LamaHariKurang();
    void LamaHariTambah();

    struct Values {
        std::optional<int> startHour;          // empty: not stored (or refused)
        std::optional<int> dayLengthMinutes;
    };
    static Values ReadStored(const engine::SettingsStore& store);
    static float SecondsPerGameMinute(int dayLengthMinutes);

protected:
    void OnEnable() override;
    bool ticks() const override { return false; }

private:
    void Show();
    int startHour_ = kDefaultStartHour;
    int dayLength_ = kDefaultDayLength;
};
