// The vehicle's winch (spelled so: the game's name for it): a cable from the winch (this
// object, on the vehicle's front) to an anchor post, pulling the vehicle toward the post.
//
// Hooking: a tap on an anchor in the world (a ray from the main camera through the pointer,
// not a touch that went to the HUD), or the winch key (on screen or "g") which takes the
// nearest anchor within `reach`. Anchors are objects tagged "WinchAnchor" that do not belong
// to the vehicle itself; taps on anything else, or while hooked, do nothing.
//
// While hooked, every physics step (forces in newtons along the cable, toward the anchor):
//   - key held: the winch reels in with `winchForce`, the cable's length following the
//     vehicle; reeling stops once the winch is within 1 m of the anchor;
//   - otherwise the cable holds its length: past it the vehicle is pulled back with twice
//     `winchForce`.
// A short tap of the key (under 0.3 s) while hooked lets go; so does an anchor that goes away
// (its tile unloaded) or is switched off. The cable is drawn by the LineRenderer beside this
// component, shown only while hooked.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string_view>

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
class RigidBody;
class Transform;
}  // namespace engine

class winchScript : public engine::Behaviour {
public:
    static constexpr std::string_view kAnchorTag = "WinchAnchor";
    static constexpr std::string_view kKey = "g";
    static constexpr float kShortestCable = 1.0f;   // m: reeling stops here
    static constexpr float kTapSeconds = 0.3f;      // a key press shorter than this is a tap

    engine::RigidBody* playerRB = nullptr;   // the body the winch pulls (null: the nearest up the parents)
    float winchForce = 10000.0f;             // N while reeling in; the cable holds with twice this
    float reach = 25.0f;                     // m from the winch to an anchor it can hook

    static void Reflect(engine::Reflector<winchScript>& r);

    // The winch key went down (true) or came up (false): loose, a press hooks the nearest
    // anchor in reach and, held, reels in; hooked, a hold reels in and a tap lets go.
    void TombolWinch(bool down);
    // Hooks `anchor` (a tagged object not on the vehicle, within reach); false otherwise.
    bool Kait(engine::Transform& anchor);
    // Lets go of the anchor and hides the cable.
    void Lepas();

    bool hooked() const { return anchor_ != nullptr; }
    bool reeling() const { return hooked() && reeling_; }
    engine::Transform* anchor() const { return anchor_; }
    float cableLength() const { return allowed_; }   // m
    // The nearest hookable anchor within reach, or null.
    engine::Transform* NearestAnchor() const;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    bool Hookable(const engine::GameObject& object) const;
    bool AnchorGone() const;
    void HookFromPointer();
    void DrawCable();

    engine::Transform* anchor_ = nullptr;
    float allowed_ = 0;   // m of cable paid out
    bool reeling_ = false;
    bool pressedHooked_ = false;   // the key's press started while hooked
    double pressedAt_ = 0;
    engine::LineRenderer* line_ = nullptr;
};
