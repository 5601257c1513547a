/*
 * Keeps at most one anchor hooked and turns it into forces on the vehicle's body. Both the pointer
 * pick and the key end in Kait, which stores the anchor and the starting cable length; Lepas
 * undoes that. The frame tick reads input and redraws the line, while the physics step applies
 * force from the state the frame tick left. Either tick may be the first to find the anchor gone,
 * so each checks before using it.
 */
#include "vehicle/winchScript.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiEvents.h"

#include <cmath>
#include <vector>

void winchScript::Reflect(engine::Reflector<winchScript>& r) {
    r.field("playerRB", &winchScript::playerRB);
    r.field("winchForce", &winchScript::winchForce);
    r.field("reach", &winchScript::reach);
    r.operation("TombolWinch", &winchScript::TombolWinch);
    r.operation("Lepas", &winchScript::Lepas);
}

void winchScript::OnStart() {
    if (!playerRB) playerRB = GetComponentInParent<engine::RigidBody>();
    line_ = GetComponent<engine::LineRenderer>();
    if (line_) line_->setEnabled(false);
}

// The vehicle's own parts never count: a post carried on the roof would pull nothing.
bool winchScript::Hookable(const engine::GameObject& object) const {
    if (!object.CompareTag(kAnchorTag) || !object.activeInHierarchy()) return false;
    const engine::Transform& vehicle = playerRB ? playerRB->transform().root() : transform().root();
    return !object.transform().IsChildOf(vehicle);
}

engine::Transform* winchScript::NearestAnchor() const {
    engine::Transform* best = nullptr;
    // Starting at `reach` makes the range limit and the search for the nearest one comparison; an
    // anchor exactly at `reach` still counts.
    float bestDistance = reach;
    const engine::Vec3 from = transform().position();
    for (engine::GameObject* o : engine::FindAllWithTag(kAnchorTag)) {
        if (!Hookable(*o)) continue;
        const float d = engine::Magnitude(from - o->transform().position());
        if (d <= bestDistance) {
            bestDistance = d;
            best = &o->transform();
        }
    }
    return best;
}

bool winchScript::Kait(engine::Transform& anchor) {
    if (hooked() || !Hookable(anchor.gameObject())) return false;
    const float d = engine::Magnitude(transform().position() - anchor.position());
    // Written as a negation so that a NaN distance is refused too.
    if (!(d <= reach)) return false;
    anchor_ = &anchor;
    // The cable starts with no slack: hooked at 12 m, the vehicle is held as soon as it is more
    // than 12 m away.
    allowed_ = d;
    if (line_) line_->setEnabled(true);
    DrawCable();
    return true;
}

void winchScript::Lepas() {
    anchor_ = nullptr;
    reeling_ = false;
    // If the anchor is lost during a press, the coming release must not count as a tap on a cable
    // hooked meanwhile.
    pressedHooked_ = false;
    if (line_ && engine::Object::IsAlive(line_)) line_->setEnabled(false);
}

void winchScript::TombolWinch(bool down) {
    if (down) {
        // Taken before hooking, so the press that hooks never lets go on its own release: pressed
        // loose and released 0.1 s later, the cable stays on.
        pressedHooked_ = hooked();
        pressedAt_ = engine::Time::time();
        if (!hooked()) {
            engine::Transform* nearest = NearestAnchor();
            if (!nearest || !Kait(*nearest)) return;
        }
        reeling_ = true;
        return;
    }
    reeling_ = false;
    if (pressedHooked_ && hooked() && engine::Time::time() - pressedAt_ < kTapSeconds) Lepas();
    pressedHooked_ = false;
}

// An anchor in a tile that unloads is destroyed with it; one switched off is out of play.
bool winchScript::AnchorGone() const {
    // The alive test comes first, because a destroyed anchor must not be asked for its object.
    return anchor_ && (!engine::Object::IsAlive(anchor_) || !anchor_->gameObject().activeInHierarchy());
}

void winchScript::HookFromPointer() {
    const auto& touches = engine::Input::touches();
    if (touches.empty() || touches.front().phase != engine::TouchPhase::Began) return;
    const engine::Touch& t = touches.front();
    // A touch on a HUD key is the key's, not a pick in the world behind it.
    if (engine::UiEvents::IsPointerOverUi(t.id)) return;
    engine::GameObject* cameraObject = engine::FindWithTag("MainCamera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(t.position);
    std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray.origin, ray.direction, 1000.0f);
    const engine::Transform& vehicle = playerRB ? playerRB->transform().root() : transform().root();
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        engine::GameObject& object = hit.collider->gameObject();
        if (object.transform().IsChildOf(vehicle)) continue;   // looking through our own body
        if (Hookable(object)) Kait(object.transform());
        return;   // the first thing in the way decides
    }
}

void winchScript::OnFrame() {
    // Dropping a lost anchor first lets a touch or key press in this same frame hook another.
    if (AnchorGone()) Lepas();
    if (!hooked()) HookFromPointer();
    if (engine::Input::GetKeyDown(kKey)) TombolWinch(true);
    if (engine::Input::GetKeyUp(kKey)) TombolWinch(false);
    DrawCable();
}

void winchScript::OnPhysicsStep() {
    if (!hooked()) return;
    if (AnchorGone()) {
        Lepas();
        return;
    }
    const engine::Vec3 toAnchor = anchor_->position() - transform().position();
    const float distance = engine::Magnitude(toAnchor);
    // A cable of no length has no direction to pull in.
    if (!(distance > 1e-3f) || !playerRB) return;
    const engine::Vec3 along = toAnchor / distance;
    if (reeling_) {
        if (distance > kShortestCable) {
            playerRB->AddForce(along * winchForce);
            // The length follows the distance both ways, so releasing the key at 8 m leaves an 8 m
            // cable.
            allowed_ = distance;
        } else {
            // Only a new key press sets this again, so holding the key on does not resume reeling.
            reeling_ = false;
            allowed_ = kShortestCable;
        }
    } else if (distance > allowed_) {
        // The pull is the same however far past the length the vehicle is: 20000 N at the default
        // force. A slack cable never pushes.
        playerRB->AddForce(along * (2.0f * winchForce));
    }
}

void winchScript::DrawCable() {
    if (!line_ || !hooked() || AnchorGone()) return;
    line_->positions = {transform().position(), anchor_->position()};
}

ENGINE_REGISTER_TYPE(winchScript)
