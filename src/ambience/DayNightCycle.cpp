#include "ambience/DayNightCycle.h"

#include "ambience/DayNightSettings.h"
#include "engine/app/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "vehicle/VehicleLamp.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMinutesPerHour = 30;   // game minutes in a game hour
constexpr float kLowestSun = 0.01f;   // the sun never goes fully out (its curve may reach 0)
}  // namespace

void DayNightCycle::Reflect(engine::Reflector<DayNightCycle>& r) {
    r.field("hour", &DayNightCycle::hour);
    r.field("minute", &DayNightCycle::minute);
    r.field("secondsToGameMinute", &DayNightCycle::secondsToGameMinute);
    r.field("maxSunExposure", &DayNightCycle::maxSunExposure);
    r.field("maxSkyExposure", &DayNightCycle::maxSkyExposure);
    r.field("maxShadowsExposure", &DayNightCycle::maxShadowsExposure);
    r.field("skyExposure", &DayNightCycle::skyExposure);
    r.field("shadowsExposure", &DayNightCycle::shadowsExposure);
    r.field("sunExposure", &DayNightCycle::sunExposure);
    r.field("dayAmbientLight", &DayNightCycle::dayAmbientLight);
    r.field("nightAmbientLight", &DayNightCycle::nightAmbientLight);
    r.field("dayFogColor", &DayNightCycle::dayFogColor);
    r.field("nightFogColor", &DayNightCycle::nightFogColor);
    r.field("daySunColor", &DayNightCycle::daySunColor);
    r.field("lowSunColor", &DayNightCycle::lowSunColor);
    r.field("dayHorizonColor", &DayNightCycle::dayHorizonColor);
    r.field("nightHorizonColor", &DayNightCycle::nightHorizonColor);
    r.field("duskHorizonColor", &DayNightCycle::duskHorizonColor);
    r.field("Cloud", &DayNightCycle::Cloud);
    r.field("lampsOnHour", &DayNightCycle::lampsOnHour);
    r.field("lampsOffHour", &DayNightCycle::lampsOffHour);
    r.field("gaugeFaces", &DayNightCycle::gaugeFaces);
}

int DayNightCycle::getHour() { return instance ? instance->hour : 0; }
int DayNightCycle::getMinute() { return instance ? instance->minute : 0; }

bool DayNightCycle::lampsOn() { return instance && instance->lampsBurning(); }

bool DayNightCycle::lampsBurning() const {
    const int h = hour, on = lampsOnHour, off = lampsOffHour;
    // On across midnight (18 .. 6) or within one day when the hours are the other way round.
    return on > off ? (h >= on || h < off) : (h >= on && h < off);
}

float DayNightCycle::getTimePercentage() const {
    return (static_cast<float>(minute) / static_cast<float>(kMinutesPerHour) + static_cast<float>(hour)) / 24.0f;
}

void DayNightCycle::addTime(int minutes) {
    if (minutes < 0) {
        engine::Log::Warning("Cannot add a negative amout of minutes. If you want to set an earlier time use setTime()");
        return;
    }
    hour += minutes / 60;
    minute += minutes % 60;
    fixTime();
}

void DayNightCycle::setTime(int hours, int minutes) {
    // Compared as unsigned, so a negative value fails the same test as one too large.
    if (static_cast<unsigned>(minutes) > 60u || static_cast<unsigned>(hours) > 24u) {
        engine::Log::Warning("Wrong time input. hours must be between 0 and 24, minutes must be be between 0 and 60.");
        return;
    }
    hour = hours;
    minute = minutes;
    fixTime();
}

void DayNightCycle::fixTime() {
    if (minute > kMinutesPerHour) {
        hour += (minute - 31) / kMinutesPerHour + 1;
        minute = (minute - 31) % kMinutesPerHour + 1;
    }
    if (hour > 23) hour = (hour - 24) % 24;
}

float DayNightCycle::targetSunAngle() const {
    // One turn a day on the same fraction the light follows, so the sun sets when the light
    // says it does and does not jump at the hour.
    return 180.0f - 360.0f * getTimePercentage();
}

float DayNightCycle::Evaluate(const std::vector<engine::Vec2>& curve, float x) {
    if (curve.empty()) return 1.0f;
    if (x <= curve.front().x) return curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const engine::Vec2& a = curve[i - 1];
        const engine::Vec2& b = curve[i];
        if (x <= b.x) return b.x > a.x ? engine::Lerp(a.y, b.y, (x - a.x) / (b.x - a.x)) : b.y;
    }
    return curve.back().y;
}

void DayNightCycle::OnStart() {
    instance = this;
    const DayNightSettings::Values stored = DayNightSettings::ReadStored(engine::SettingsStore::Instance());
    if (stored.startHour) hour = *stored.startHour;
    if (stored.dayLengthMinutes) secondsToGameMinute = DayNightSettings::SecondsPerGameMinute(*stored.dayLengthMinutes);
    if (!(secondsToGameMinute > 0.0f)) {
        engine::Log::Warning("DayNightCycle: secondsToGameMinute {} is not above 0; 5 s are used", secondsToGameMinute);
        secondsToGameMinute = 5.0f;
    }
    fixTime();
    // The clock runs from the drive's start: a drive started late in the program's run must
    // not race through the minutes it missed.
    driveStart_ = engine::Time::time();
    nextTick_ = secondsToGameMinute;
    const engine::Vec3 e = transform().localEulerAngles();
    pathTilt_ = {e.x, e.y};
    const auto& children = transform().children();
    if (!children.empty()) sun_ = children.front()->gameObject().GetComponent<engine::Light>();
    // The drive opens in its own light, not the scene's authored one eased away from.
    transform().setLocalRotation(engine::Euler(pathTilt_.x, pathTilt_.y, targetSunAngle()));
    ApplyLight();
}

void DayNightCycle::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DayNightCycle::OnFrame() {
    const engine::Quat target = engine::Euler(pathTilt_.x, pathTilt_.y, targetSunAngle());
    // Lerp takes the short way, so the step from 23:30 to 00:01 is a few degrees forward,
    // not most of a turn backward.
    transform().setLocalRotation(engine::Lerp(transform().localRotation(), target, engine::Time::delta() * 10.0f));
    if (engine::Time::time() - driveStart_ <= nextTick_) return;
    Tick();
}

void DayNightCycle::Tick() {
    ++minute;
    fixTime();
    nextTick_ += secondsToGameMinute;   // one minute a frame at most
    ApplyLight();
}

void DayNightCycle::ApplyLight() {
    using engine::RenderSettings;
    const float p = getTimePercentage();
    const float sky = Evaluate(skyExposure, p) * maxSkyExposure;
    const float shadows = Evaluate(shadowsExposure, p);
    const float night = std::clamp(1.0f - shadows, 0.0f, 1.0f);
    // Both the ambient brightness and the sky's exposure follow the day, whichever way the
    // scene's ambient is lit, so the sky goes dark at night in both.
    RenderSettings::ambientIntensity = shadows * maxShadowsExposure;
    RenderSettings::ambientColor = engine::Lerp(dayAmbientLight, nightAmbientLight, night);
    RenderSettings::fogColor = engine::Lerp(dayFogColor, nightFogColor, night);
    // How high the sun stands: 1 at noon, 0 on the horizon, −1 at midnight.
    const float height = -std::cos(2.0f * engine::kPi * p);
    if (engine::Material* skyMaterial = RenderSettings::skyMaterial; skyMaterial && engine::Object::IsAlive(skyMaterial)) {
        skyMaterial->SetFloat("_Exposure", sky);
        const float low = std::clamp(1.0f - std::fabs(height) / 0.35f, 0.0f, 1.0f);
        const engine::Color horizon = engine::Lerp(dayHorizonColor, nightHorizonColor, night);
        skyMaterial->SetColor("_HorizonColor", engine::Lerp(horizon, duskHorizonColor, low));
    }
    if (Cloud) {
        if (auto* r = Cloud->GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial())
            r->sharedMaterial()->SetFloat("_Density", 3.0f - sky);
    }
    if (sun_) {
        sun_->intensity = std::max(Evaluate(sunExposure, p) * maxSunExposure, kLowestSun);
        sun_->color = engine::Lerp(lowSunColor, daySunColor, std::clamp(height / 0.5f, 0.0f, 1.0f));
    }
    const int lamps = lampsBurning() ? 1 : 0;
    if (lamps != lampsShown_) {
        // A drive starts with its headlights off, whatever the class-wide flag still says
        // from the drive before; later, lit headlights keep the night look past dawn.
        const bool headlights = lampsShown_ != -1 && VehicleLamp::LampuOn;
        lampsShown_ = lamps;
        ShowGaugeFaces(lamps == 1 || headlights);
    }
}

void DayNightCycle::ShowGaugeFaces(bool night) {
    // The faces' colour switch belongs to the cockpit; it is reached by its operation's name.
    for (engine::GameObject* face : gaugeFaces) {
        if (!face || !engine::Object::IsAlive(face)) continue;
        for (const auto& c : face->components()) {
            const engine::TypeInfo* type = c->type();
            const engine::OperationInfo* op = type ? type->operation("setColor") : nullptr;
            if (op && op->arg == engine::ArgKind::Int) op->call(type->Self(c.get()), engine::OpArg{night ? 1 : 0});
        }
    }
}

ENGINE_REGISTER_TYPE(DayNightCycle)
