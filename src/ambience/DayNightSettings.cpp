/*
 * Reads, checks, steps and shows the two stored clock settings. OnEnable fills the panel's copies
 * through ReadStored, with defaults for what is absent or refused. Each button operation then
 * changes its copy, writes it to the store at once, plays the click and redraws both texts.
 * ReadStored and SecondsPerGameMinute are static, so the drive's clock uses the same checks and
 * conversion without a panel.
 */
#include "ambience/DayNightSettings.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <fmt/format.h>

void DayNightSettings::Reflect(engine::Reflector<DayNightSettings>& r) {
    r.field("startHourText", &DayNightSettings::startHourText);
    r.field("dayLengthText", &DayNightSettings::dayLengthText);
    r.operation("JamMulaiKurang", &DayNightSettings::JamMulaiKurang);
    r.operation("JamMulaiTambah", &DayNightSettings::JamMulaiTambah);
    r.operation("LamaHariKurang", &DayNightSettings::LamaHariKurang);
    r.operation("LamaHariTambah", &DayNightSettings::LamaHariTambah);
}

DayNightSettings::Values DayNightSettings::ReadStored(const engine::SettingsStore& store) {
    Values v;
    const auto readInt = [&](std::string_view key, auto valid, const char* range) -> std::optional<int> {
        if (!store.HasKey(key)) return std::nullopt;
        // The kind is tested before GetInt, so a value stored as another type is refused here and
        // never reaches the range check.
        if (store.KindOf(key) != engine::StoreKind::Int) {
            engine::Log::Warning("setting \"{}\" is not a whole number: the scene's value stays", key);
            return std::nullopt;
        }
        const int value = store.GetInt(key);
        if (!valid(value)) {
            engine::Log::Warning("setting \"{}\" = {} is not {}: the scene's value stays", key, value, range);
            return std::nullopt;
        }
        return value;
    };
    v.startHour = readInt(StoreKeys::StartHour, [](int h) { return h >= 0 && h <= 23; }, "an hour 0..23");
    v.dayLengthMinutes = readInt(
        StoreKeys::DayLength, [](int m) { return std::find(kDayLengths.begin(), kDayLengths.end(), m) != kDayLengths.end(); },
        "one of the day lengths");
    return v;
}

float DayNightSettings::SecondsPerGameMinute(int dayLengthMinutes) {
    // The shortest choice, 12 minutes, gives 12 × 60 / 720 = 1 second; the longest, 240, gives 20.
    return static_cast<float>(dayLengthMinutes) * 60.0f / static_cast<float>(kGameMinutesPerDay);
}

void DayNightSettings::OnEnable() {
    const Values v = ReadStored(engine::SettingsStore::Instance());
    startHour_ = v.startHour.value_or(kDefaultStartHour);
    dayLength_ = v.dayLengthMinutes.value_or(kDefaultDayLength);
    Show();
}

void DayNightSettings::JamMulaiKurang() {
    // Adding 23 steps back one hour without going negative: 0 becomes 23 % 24 = 23, and 16 becomes
    // 39 % 24 = 15.
    startHour_ = (startHour_ + 23) % 24;
    engine::SettingsStore::Instance().SetInt(StoreKeys::StartHour, startHour_);
    SndPlayer::playClick();
    Show();
}

void DayNightSettings::JamMulaiTambah() {
    startHour_ = (startHour_ + 1) % 24;
    engine::SettingsStore::Instance().SetInt(StoreKeys::StartHour, startHour_);
    SndPlayer::playClick();
    Show();
}

void DayNightSettings::LamaHariKurang() {
    auto at = std::find(kDayLengths.begin(), kDayLengths.end(), dayLength_);
    // A length not in the list has no neighbour to step to, so the step starts from the default
    // instead: 60 goes down to 36.
    if (at == kDayLengths.end()) at = std::find(kDayLengths.begin(), kDayLengths.end(), kDefaultDayLength);
    if (at != kDayLengths.begin()) --at;
    dayLength_ = *at;
    engine::SettingsStore::Instance().SetInt(StoreKeys::DayLength, dayLength_);
    SndPlayer::playClick();
    Show();
}

void DayNightSettings::LamaHariTambah() {
    auto at = std::find(kDayLengths.begin(), kDayLengths.end(), dayLength_);
    if (at == kDayLengths.end()) at = std::find(kDayLengths.begin(), kDayLengths.end(), kDefaultDayLength);
    // The test looks one entry ahead because the iterator is dereferenced next and must not reach
    // end(): 180 moves to 240, and 240 stays.
    if (at + 1 != kDayLengths.end()) ++at;
    dayLength_ = *at;
    engine::SettingsStore::Instance().SetInt(StoreKeys::DayLength, dayLength_);
    SndPlayer::playClick();
    Show();
}

void DayNightSettings::Show() {
    // Either text may be left unset in the scene; the setting still changes and is stored.
    if (startHourText) startHourText->text = fmt::format("{:02}:00", startHour_);
    if (dayLengthText) dayLengthText->text = fmt::format("{} menit", dayLength_);
}

ENGINE_REGISTER_TYPE(DayNightSettings)
