/*
 * Counts a timer down by each frame's time step; once it has fallen below zero, Tick draws a state
 * name, passes it to SetAnimClip and draws the next wait. The pick, the wait and the starting
 * point in the clip all draw from the one generator behind Random, so the animals share a single
 * number sequence.
 */
#include "ambience/IdleAnimal.h"

#include "engine/animation/AnimationController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {

// Seconds between two picks, and the share of the new state's length the blend takes.
constexpr float kShortest = 3.0f;
constexpr float kLongest = 5.0f;
constexpr float kBlend = 0.1f;

float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(IdleAnimal::Random()); }

}  // namespace

std::mt19937& IdleAnimal::Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void IdleAnimal::Reflect(engine::Reflector<IdleAnimal>& r) {
    r.field("timer", &IdleAnimal::timer);
    r.field("animNames", &IdleAnimal::animNames);
    r.operation("Tick", &IdleAnimal::Tick);
    r.operation("SetAnimClip", &IdleAnimal::SetAnimClip);
}

void IdleAnimal::OnStart() {
    anim_ = gameObject().GetComponent<engine::AnimationController>();
    Tick();
}

void IdleAnimal::OnFrame() {
    // A timer of 0.01 s with a 0.02 s step ends this frame at -0.01, and the pick follows on the
    // next frame.
    if (timer < 0) Tick();
    if (timer >= 0) timer -= engine::Time::delta();
}

void IdleAnimal::Tick() {
    timer = 0;
    // With no names only the wait is drawn again; the check also keeps size() - 1 from wrapping
    // round to a huge index.
    if (!animNames.empty()) {
        const auto pick = std::uniform_int_distribution<std::size_t>(0, animNames.size() - 1)(Random());
        SetAnimClip(animNames[pick]);
    }
    timer = Uniform(kShortest, kLongest);
}

void IdleAnimal::SetAnimClip(const std::string& animName) {
    // This is also a reflected operation, so it may be called before OnStart has looked the
    // controller up.
    if (!anim_) anim_ = gameObject().GetComponent<engine::AnimationController>();
    if (!anim_) return;
    anim_->CrossFade(animName, kBlend, 0, Uniform(0.0f, 1.0f));
}

void IdleAnimal::SetTarget(const engine::Vec3& _target) {
    engine::Transform& self = transform();
    engine::Vec3 level = _target;
    level.y = self.position().y;
    const engine::Vec3 way = level - self.position();
    // A point straight above or below leaves no direction to face, so the animal keeps its
    // rotation.
    if (glm::dot(way, way) < 1e-8f) return;
    self.setRotation(engine::LookRotation(way, engine::Axis::Up));
}

ENGINE_REGISTER_TYPE(CattleController)
ENGINE_REGISTER_TYPE(ChickenController)
ENGINE_REGISTER_TYPE(GoatController)
