// The garage's choices on the built world's drive: the vehicle the drive makes wears the
// kit, rims, camber and ride height stored for it (the coach, with its second rear axle),
// and the lean holds while it drives.
#include "core/GameManager.h"
#include "core/StoreKeys.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "menu/T_FrontBumper.h"
#include "menu/T_Rings.h"
#include "menu/T_SideSkirt.h"
#include "menu/VehicleCamber.h"
#include "support/BuiltDrive.h"
#include "support/World.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::GameObject;

namespace {

// The lean of a camber pivot about the vehicle's forward axis, degrees (its axle tipped).
float Lean(const GameObject& vehicle, const GameObject& pivot) {
    // Undoing the vehicle's own rotation first leaves only the pivot's turn relative to the body,
    // so heading, pitch or roll picked up on the road does not count as lean.
    const engine::Vec3 axle =
        glm::conjugate(vehicle.transform().rotation()) * pivot.transform().rotation() * engine::Vec3{1, 0, 0};
    // A unit axle leaning 6 degrees has y = sin 6, about 0.105, and asin turns that back into 6.
    // Rounding can push y just past 1, where asin gives NaN, hence the clamp.
    return std::asin(std::clamp(axle.y, -1.0f, 1.0f)) * engine::kRadToDeg;
}

}  // namespace

TEST(GarageOnTheRoad, TheDrivesVehicleWearsItsStoredKitAndCamber) {
    test::World world;
    constexpr int kCoach = 2;
    auto& store = engine::SettingsStore::Instance();
    store.SetInt(StoreKeys::CarID, kCoach);
    store.SetInt(StoreKeys::KitFittedKey(kCoach, StoreKeys::KitPart::FrontBumper), 1);
    store.SetInt(StoreKeys::KitFittedKey(kCoach, StoreKeys::KitPart::SideSkirt), 2);
    store.SetInt(StoreKeys::KitFittedKey(kCoach, StoreKeys::KitPart::Rims), 2);
    // Four different values, mirrored left to right, so a swapped side or axle shows up in the
    // checks below.
    for (auto [wheel, lean] : {std::pair{StoreKeys::Wheel::FL, 6.0f}, std::pair{StoreKeys::Wheel::FR, -6.0f},
                               std::pair{StoreKeys::Wheel::RL, -3.0f}, std::pair{StoreKeys::Wheel::RR, 3.0f}})
        store.SetFloat(StoreKeys::CamberKey(wheel, kCoach), lean);
    store.SetFloat(StoreKeys::AirSusKey(kCoach), -0.06f);

    GameManager* gm = test::StartBuiltDrive(world, 1, true);
    ASSERT_NE(gm, nullptr);
    GameObject& v = *gm->player;
    const auto& bumpers = v.GetComponent<T_FrontBumper>()->FrontBumpers;
    // The stored number is an index into the list: 1 leaves bumpers[1] on and the others off.
    for (std::size_t i = 0; i < bumpers.size(); ++i) EXPECT_EQ(bumpers[i]->activeSelf(), i == 1);
    EXPECT_TRUE(v.GetComponent<T_SideSkirt>()->SideSkirts[2]->activeSelf());
    const auto& rims = *v.GetComponent<T_Rings>();
    ASSERT_EQ(rims.Ring_2.size(), 6u);
    // A worn rim must really show, so a switched-off parent fails it too; an unworn one must be
    // off itself.
    for (GameObject* rim : rims.Ring_2) EXPECT_TRUE(rim->activeInHierarchy());
    for (GameObject* rim : rims.Ring_0) EXPECT_FALSE(rim->activeSelf());

    const auto& camber = *v.GetComponent<VehicleCamber>();
    EXPECT_NEAR(camber.AirSus->transform().localPosition().y, -0.06f, 1e-4f);
    const engine::Vec3 start = v.transform().position();
    GameInput::accelAmount = 1;
    world.RunSeconds(3);
    // The pedal is static and would otherwise stay down after this test.
    GameInput::accelAmount = 0;
    // Without real movement the lean checks would only describe a parked coach.
    ASSERT_GT(glm::length(v.transform().position() - start), 2.0f) << "the coach should have driven off";
    EXPECT_NEAR(Lean(v, *camber.WheelFL), 6, 0.3f);
    EXPECT_NEAR(Lean(v, *camber.WheelFR), -6, 0.3f);
    EXPECT_NEAR(Lean(v, *camber.WheelRL), -3, 0.3f);
    // Only four leans were stored, so this axle has to take its value from the first rear one.
    EXPECT_NEAR(Lean(v, *camber.WheelRL2), -3, 0.3f) << "the second rear axle leans with the first";
    EXPECT_NEAR(Lean(v, *camber.WheelRR2), 3, 0.3f);
}
