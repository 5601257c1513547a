/*
 * Switches the lamps' glow with the day-night cycle and moves a small set of lights to the lamp
 * heads near the player. OnFrame calls Switch when the lamp state differs from shown_; while the
 * lamps burn it also calls HangLights, at intervals of repickEvery. HangLights takes the heads
 * from LampuJalan::all() and records the spots it used in lit_.
 */
#include "ambience/StreetLights.h"

#include "ambience/DayNightCycle.h"
#include "ambience/LampuJalan.h"
#include "engine/app/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>

void StreetLights::Reflect(engine::Reflector<StreetLights>& r) {
    r.field("glowMaterial", &StreetLights::glowMaterial);
    r.field("glowOn", &StreetLights::glowOn);
    r.field("glowOff", &StreetLights::glowOff);
    r.field("lights", &StreetLights::lights);
    r.field("reach", &StreetLights::reach);
    r.field("repickEvery", &StreetLights::repickEvery);
}

void StreetLights::OnStart() {
    if (!glowMaterial.empty()) {
        if (engine::Resources::Exists(glowMaterial)) {
            glow_ = engine::Resources::Load<engine::Material>(glowMaterial);
        } else {
            engine::Log::Warning("StreetLights: no material \"{}\": the lamp heads keep their glow", glowMaterial);
        }
    }
    // Off until HangLights has placed them, so none shines from where the scene happened to put
    // it.
    for (engine::Light* l : lights) {
        if (l) l->setEnabled(false);
    }
}

void StreetLights::OnFrame() {
    const bool on = DayNightCycle::lampsOn();
    // shown_ starts at -1, which equals neither 0 nor 1, so the first frame switches whatever the
    // time of day.
    if (static_cast<int>(on) != shown_) Switch(on);
    if (!on || engine::Time::time() < nextPick_) return;
    nextPick_ = engine::Time::time() + repickEvery;
    // The vehicle is looked up again once the held one is gone; until one is found, the main
    // camera's position is used instead.
    if (!player_ || !engine::Object::IsAlive(player_)) player_ = engine::FindWithTag("Player");
    if (player_) {
        HangLights(player_->transform().position());
    } else if (engine::Camera* cam = engine::Camera::main()) {
        HangLights(cam->transform().position());
    }
}

void StreetLights::Switch(bool on) {
    shown_ = on ? 1 : 0;
    // The one material every lamp head of every tile draws with: all lamps change together.
    if (glow_ && engine::Object::IsAlive(glow_)) glow_->SetColor("_EmissionColor", on ? glowOn : glowOff);
    if (!on) {
        for (engine::Light* l : lights) {
            if (l && engine::Object::IsAlive(l)) l->setEnabled(false);
        }
        lit_.clear();
    }
    nextPick_ = 0;   // lights hang at once when the lamps come on
}

void StreetLights::HangLights(const engine::Vec3& around) {
    std::vector<std::pair<float, engine::Vec3>> near;
    // Distances are compared squared, which spares a square root per head: a reach of 90 becomes
    // 8100.
    const float reach2 = reach * reach;
    for (const LampuJalan* head : LampuJalan::all()) {
        const engine::Vec3 at = head->transform().position();
        const engine::Vec3 d = at - around;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        if (d2 <= reach2) near.emplace_back(d2, at);
    }
    // With 40 heads in reach and 6 lights, only the nearest 6 need sorting; with 3 heads n is 3,
    // and the lights left over go off below.
    const std::size_t n = std::min(near.size(), lights.size());
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(n), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    lit_.clear();
    std::size_t used = 0;
    for (engine::Light* l : lights) {
        // A missing light uses up no spot, so the next live one takes the nearest head still free.
        if (!l || !engine::Object::IsAlive(l)) continue;
        if (used < n) {
            l->transform().setPosition(near[used].second);
            l->setEnabled(true);
            lit_.push_back(near[used].second);
            ++used;
        } else {
            l->setEnabled(false);
        }
    }
}

ENGINE_REGISTER_TYPE(StreetLights)
