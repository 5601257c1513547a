// GameManager: the vehicle's doors. Start copies the door pivots from the vehicle's
// VehicleDoors and takes each one's closed pose; the BukaPintu buttons toggle a group's open
// request; the frame step swings every door a step toward its group's target.
//
// Door groups: the left door with the two leaves of a double door, the right door, the upper
// door (engine cover) and the lower door (luggage). Rotations are local to each door's parent.
#include "core/GameManager.h"

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleDoors.h"

#include <initializer_list>

namespace {

// Doors swing this fraction of the way to their target per second of frame time (the lerp
// factor is 2 × frame time, clamped to 1): most of a swing takes about a second.
constexpr float kDoorSwingRate = 2.0f;

// Open turns from the closed pose, degrees. Side doors turn about the door's up axis, the
// engine cover and the luggage door about its left axis (−x), so both lift up and out.
constexpr float kOpenKiri = 75.0f;
constexpr float kOpenDouble1 = -75.0f;
constexpr float kOpenDouble2 = 165.0f;
constexpr float kOpenKanan = -75.0f;
constexpr float kOpenAtas = -75.0f;
constexpr float kOpenBawah = 60.0f;
const engine::Vec3 kUpAxis{0, 1, 0};
const engine::Vec3 kLeftAxis{-1, 0, 0};

struct Leaf {
    engine::Transform* door;
    engine::Quat* target;   // the local rotation the door swings toward
    float openAngle;        // degrees about the group's axis
};

// One door group: a request that finds the group closed turns every target open by its
// angle, a cleared request that finds it open turns them back, and each door moves a step
// toward its target. The turn goes on the right of the target (about the door's own axes),
// so a request toggled mid-swing reverses the target at once.
void SwingGroup(bool request, bool& closed, const engine::Vec3& axis, std::initializer_list<Leaf> leaves, float t) {
    if (request && closed) {
        for (const Leaf& leaf : leaves) *leaf.target = *leaf.target * engine::AngleAxis(leaf.openAngle, axis);
        closed = false;
    } else if (!request && !closed) {
        for (const Leaf& leaf : leaves) *leaf.target = *leaf.target * engine::AngleAxis(-leaf.openAngle, axis);
        closed = true;
    }
    for (const Leaf& leaf : leaves) {
        // The rig puts its dummy in every missing pivot; a leaf that is still empty (a
        // template without a double door) has nothing to swing.
        if (leaf.door) leaf.door->setLocalRotation(engine::Lerp(leaf.door->localRotation(), *leaf.target, t));
    }
}

}  // namespace

void GameManager::ReflectDoors(engine::Reflector<GameManager>& r) {
    r.field("vehicleDoors", &GameManager::vehicleDoors);
    r.field("PintuKiri", &GameManager::PintuKiri);
    r.field("PintuDouble1", &GameManager::PintuDouble1);
    r.field("PintuDouble2", &GameManager::PintuDouble2);
    r.field("PintuKanan", &GameManager::PintuKanan);
    r.field("PintuAtas", &GameManager::PintuAtas);
    r.field("PintuBawah", &GameManager::PintuBawah);
    r.field("Rotasi_Pintu_Kiri", &GameManager::Rotasi_Pintu_Kiri);
    r.field("Rotasi_Pintu_Double1", &GameManager::Rotasi_Pintu_Double1);
    r.field("Rotasi_Pintu_Double2", &GameManager::Rotasi_Pintu_Double2);
    r.field("Rotasi_Pintu_Kanan", &GameManager::Rotasi_Pintu_Kanan);
    r.field("Rotasi_Pintu_Atas", &GameManager::Rotasi_Pintu_Atas);
    r.field("Rotasi_Pintu_Bawah", &GameManager::Rotasi_Pintu_Bawah);
    r.field("kiri", &GameManager::kiri);
    r.field("kanan", &GameManager::kanan);
    r.field("atas", &GameManager::atas);
    r.field("bawah", &GameManager::bawah);
    r.field("rotateKiri", &GameManager::rotateKiri);
    r.field("rotateKanan", &GameManager::rotateKanan);
    r.field("rotateAtas", &GameManager::rotateAtas);
    r.field("rotateBawah", &GameManager::rotateBawah);
    r.operation("BukaPintuKiri", &GameManager::BukaPintuKiri);
    r.operation("BukaPintuKanan", &GameManager::BukaPintuKanan);
    r.operation("BukaPintuAtas", &GameManager::BukaPintuAtas);
    r.operation("BukaPintuBawah", &GameManager::BukaPintuBawah);
}

void GameManager::StartDoors() {
    if (player) vehicleDoors = player->GetComponent<VehicleDoors>();
    if (!vehicleDoors) return;
    PintuKiri = vehicleDoors->PintuKiri;
    PintuDouble1 = vehicleDoors->PintuDouble1;
    PintuDouble2 = vehicleDoors->PintuDouble2;
    PintuKanan = vehicleDoors->PintuKanan;
    PintuAtas = vehicleDoors->PintuAtas;
    PintuBawah = vehicleDoors->PintuBawah;
    // The closed pose each door swings back to.
    const auto closed = [](engine::Transform* door, engine::Quat& target) {
        if (door) target = door->localRotation();
    };
    closed(PintuKiri, Rotasi_Pintu_Kiri);
    closed(PintuDouble1, Rotasi_Pintu_Double1);
    closed(PintuDouble2, Rotasi_Pintu_Double2);
    closed(PintuKanan, Rotasi_Pintu_Kanan);
    closed(PintuAtas, Rotasi_Pintu_Atas);
    closed(PintuBawah, Rotasi_Pintu_Bawah);
}

void GameManager::DoorsFrame() {
    if (!vehicleDoors) return;
    const float t = engine::Clamp01(kDoorSwingRate * engine::Time::delta());
    SwingGroup(rotateKiri, kiri, kUpAxis,
               {{PintuKiri, &Rotasi_Pintu_Kiri, kOpenKiri},
                {PintuDouble1, &Rotasi_Pintu_Double1, kOpenDouble1},
                {PintuDouble2, &Rotasi_Pintu_Double2, kOpenDouble2}},
               t);
    SwingGroup(rotateKanan, kanan, kUpAxis, {{PintuKanan, &Rotasi_Pintu_Kanan, kOpenKanan}}, t);
    SwingGroup(rotateAtas, atas, kLeftAxis, {{PintuAtas, &Rotasi_Pintu_Atas, kOpenAtas}}, t);
    SwingGroup(rotateBawah, bawah, kLeftAxis, {{PintuBawah, &Rotasi_Pintu_Bawah, kOpenBawah}}, t);
}

void GameManager::BukaPintuKiri() {
    rotateKiri = !rotateKiri;
    SndPlayer::playClick();
}

void GameManager::BukaPintuKanan() {
    rotateKanan = !rotateKanan;
    SndPlayer::playClick();
}

void GameManager::BukaPintuAtas() {
    rotateAtas = !rotateAtas;
    SndPlayer::playClick();
}

void GameManager::BukaPintuBawah() {
    rotateBawah = !rotateBawah;
    SndPlayer::playClick();
}
