// The railway crossing's barriers, worked by the train ("KA", kereta api) as it passes the
// two trigger markers of a crossing: "KAclose" on the track before the road and "KAopen"
// after it, seen in the train's forward direction. Sits on the train.
//
// Running forward (`Maju`), the train closes the crossing at the close marker and opens it
// at the open marker; running backward it closes the crossing at the open marker and opens
// it at the close marker. The way it runs is read from its motion when it meets a marker:
// moving from the marker toward its crossing is running toward the road. A train standing
// still as it meets one (placed inside a marker) goes by the marker it left last: leaving
// the open marker marks it as running backward, leaving the close marker as running
// forward. So a train that starts between the markers, or runs backward first, still closes
// the crossing before it reaches the road and opens it after.
//
// Closing: both arms play "KAclose" (lowering), the bell on the first arm rings, the
// crossing's Sensor (the stop markers, tag "LampuMerah", the road traffic halts at) shows.
// Opening: the arms play "KAopen", the bell stops, the Sensor hides.
//
// Crossing layout: the crossing object's children by index 1 first arm, 2 second arm,
// 3 Sensor (0 is not used here); both markers are children of their crossing, so every
// event names its own crossing, and the train takes the crossing of each marker it meets
// (also before it ever passed a close marker forward). Closing a closed crossing or opening
// an open one changes nothing: the arms do not jump and the bell does not start over. A
// marker without a crossing is ignored.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AnimationController;
class Collider;
class GameObject;
class SoundSource;
}  // namespace engine

class KAManager : public engine::Behaviour {
public:
    engine::GameObject* Parent = nullptr;    // the crossing of the marker met last
    engine::GameObject* Tanda = nullptr;     // that marker ("tanda")
    engine::GameObject* Sensor = nullptr;    // child 3 of the crossing: shown while closed
    engine::GameObject* Palang1 = nullptr;   // child 1: the first barrier arm ("palang")
    engine::GameObject* Palang2 = nullptr;   // child 2: the second arm
    bool Maju = true;                        // the train runs forward ("maju")
    engine::AnimationController* animPintu1 = nullptr;   // the arms' animation controllers
    engine::AnimationController* animPintu2 = nullptr;
    engine::SoundSource* audioSource = nullptr;          // the bell: the sound source on Palang1

    static constexpr std::string_view kCloseTag = "KAclose";
    static constexpr std::string_view kOpenTag = "KAopen";

    static void Reflect(engine::Reflector<KAManager>& r);

    // True while the crossing held is closed (its Sensor shown).
    bool closed() const;

    void OnZoneEnter(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    void Take(engine::GameObject& marker);
    void Close();
    void Open();
    // How many of the train's colliders are inside each marker: a train of several
    // colliders enters a marker with its first and leaves it with its last.
    int Count(engine::GameObject& marker, int change);

    std::vector<std::pair<engine::GameObject*, int>> inside_;
    engine::Vec3 before_{0};   // the train's place before this physics step's move, world
    bool placed_ = false;
};
