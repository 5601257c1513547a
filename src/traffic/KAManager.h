// The railway crossing's barriers, worked by the train ("KA", kereta api) as it passes the
// two trigger markers of a crossing: "KAclose" on the track before the road and "KAopen"
// after it, seen in the train's forward direction. Sits on the train.
//
// Running forward (`Maju`), the train closes the crossing at the close marker and opens it
// at the open marker; leaving the open marker marks it as running backward, so on its way
// back it closes the crossing at the open marker and opens it at the close marker, and
// leaving the close marker marks it as running forward again. A line has one train that
// shuttles between its ends, so the marker left last always tells the way it runs.
//
// Closing: both arms play "KAclose" (lowering), the bell on the first arm rings, the
// crossing's Sensor (the stop markers, tag "LampuMerah", the road traffic halts at) shows.
// Opening: the arms play "KAopen", the bell stops, the Sensor hides.
//
// Crossing layout: the crossing object's children by index 1 first arm, 2 second arm,
// 3 Sensor (0 is not used here); both markers are children of their crossing, so every
// event names its own crossing. The train takes the crossing of each marker it meets, so an
// event that comes before any close marker was passed forward (a train starting between
// the markers, or running backward first) works that marker's crossing instead of nothing.
// Closing a closed crossing or opening an open one changes nothing: the arms do not jump
// and the bell does not start over. A marker without a crossing is ignored.
#pragma once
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

private:
    void Take(engine::GameObject& marker);
    void Close();
    void Open();
    // How many of the train's colliders are inside each marker: a train of several
    // colliders enters a marker with its first and leaves it with its last.
    int Count(engine::GameObject& marker, int change);

    std::vector<std::pair<engine::GameObject*, int>> inside_;
};
