// Camber and air suspension on a garage built in code: the values applied as offsets from
// the pose the vehicle was built with, the right-hand wheels leaning the mirror way of the
// left, saving for one vehicle only, and edits never saved staying off the next copy of the
// vehicle (the one the drive makes).
#include "KitGarage.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using kits::Garage;
using kits::Store;
using W = StoreKeys::Wheel;

namespace {

// The pivot's lean relative to its built pose, degrees about the vehicle's forward axis:
// the sign of its turn about forward (its up axis tipped toward −x for a positive lean).
float LeanOf(const GameObject& pivot, float builtTurn) {
    const engine::Quat built = engine::Euler(builtTurn, 0, 0);
    const engine::Quat offset = pivot.transform().localRotation() * glm::conjugate(built);
    const engine::Vec3 up = offset * engine::Vec3{0, 1, 0};
    return -std::atan2(up.x, up.y) * engine::kRadToDeg;
}

GameObject& Pivot(GameObject& vehicle, int wheel) {
    VehicleCamber& c = *vehicle.GetComponent<VehicleCamber>();
    GameObject* pivots[] = {c.WheelFL, c.WheelFR, c.WheelRL, c.WheelRR};
    return *pivots[wheel];
}

void Store5(int car, float front, float rear, float height) {
    Store().SetFloat(StoreKeys::CamberKey(W::FL, car), front);
    Store().SetFloat(StoreKeys::CamberKey(W::FR, car), -front);
    Store().SetFloat(StoreKeys::CamberKey(W::RL, car), rear);
    Store().SetFloat(StoreKeys::CamberKey(W::RR, car), -rear);
    Store().SetFloat(StoreKeys::AirSusKey(car), height);
}

}  // namespace

// The wheels were built turned 15° and the body 0.3 up: with nothing stored they stay so;
// stored values lean and lower them from there, never to an absolute pose.
TEST(Camber, StoredValuesAreOffsetsFromTheBuiltPose) {
    struct Case {
        const char* name;
        bool stored;
        float front, rear, height;
    };
    const Case cases[] = {{"nothing stored", false, 0, 0, 0}, {"leaned and lowered", true, 6, -4, -0.07f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        if (c.stored) Store5(0, c.front, c.rear, c.height);
        Garage g(world, {0, 1}, 15, 0.3f);
        g.Start();
        GameObject& v = *VehicleOnShow();
        const float expected[] = {c.front, -c.front, c.rear, -c.rear};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(kits::kWheels[k]);
            EXPECT_NEAR(LeanOf(Pivot(v, k), 15), expected[k], 1e-3f);
            // The built turn is kept under the lean.
            const engine::Vec3 axle = Pivot(v, k).transform().localRotation() * engine::Vec3{0, 0, 1};
            EXPECT_NEAR(std::asin(-axle.y) * engine::kRadToDeg, 15, 0.05f + std::abs(c.front) * 0.1f);
        }
        EXPECT_NEAR(v.GetComponent<VehicleCamber>()->AirSus->transform().localPosition().y, 0.3f + c.height, 1e-5f);
    }
}

// The sliders edit the vehicle on show live, the right-hand wheels mirrored; saving stores
// the mirrored values for that vehicle and for no other.
TEST(Camber, SlidersLeanBothSidesSymmetricallyAndSaveForTheVehicleOnShowOnly) {
    test::World world;
    Store5(4, 2, 2, 0.05f);
    Garage g(world, {3, 4});
    g.Start();
    g.custom->TombolCamber();
    world.RunFrames(1);
    g.camber->frontChamberSlider->SetValue(5);
    g.camber->rearChamberSlider->SetValue(-3);
    g.camber->airSusSlider->SetValue(-0.08f);
    world.RunFrames(1);
    GameObject& v = *VehicleOnShow();
    EXPECT_NEAR(LeanOf(Pivot(v, 0), 0), 5, 1e-3f);
    EXPECT_NEAR(LeanOf(Pivot(v, 1), 0), -5, 1e-3f);
    EXPECT_NEAR(LeanOf(Pivot(v, 2), 0), -3, 1e-3f);
    EXPECT_NEAR(LeanOf(Pivot(v, 3), 0), 3, 1e-3f);
    EXPECT_NEAR(v.GetComponent<VehicleCamber>()->AirSus->transform().localPosition().y, -0.08f, 1e-5f);
    EXPECT_EQ(g.camber->frontValueText->text, "+5.0°");
    // Leaning the top of the left wheel out tips the right one's top out too: world tops
    // mirrored across the middle.
    const engine::Vec3 topL = Pivot(v, 0).transform().rotation() * engine::Vec3{0, 1, 0};
    const engine::Vec3 topR = Pivot(v, 1).transform().rotation() * engine::Vec3{0, 1, 0};
    EXPECT_NEAR(topL.x, -topR.x, 1e-5f);
    EXPECT_NEAR(topL.y, topR.y, 1e-5f);

    g.camber->SaveCamber();
    EXPECT_FLOAT_EQ(Store().GetFloat(StoreKeys::CamberKey(W::FL, 3)), 5);
    EXPECT_FLOAT_EQ(Store().GetFloat(StoreKeys::CamberKey(W::FR, 3)), -5);
    EXPECT_FLOAT_EQ(Store().GetFloat(StoreKeys::CamberKey(W::RL, 3)), -3);
    EXPECT_FLOAT_EQ(Store().GetFloat(StoreKeys::CamberKey(W::RR, 3)), 3);
    EXPECT_FLOAT_EQ(Store().GetFloat(StoreKeys::AirSusKey(3)), -0.08f);
    EXPECT_FLOAT_EQ(Store().GetFloat(StoreKeys::CamberKey(W::FL, 4)), 2) << "vehicle 4 keeps its own";
    EXPECT_FLOAT_EQ(Store().GetFloat(StoreKeys::AirSusKey(4)), 0.05f);

    // Put on show, vehicle 4 brings its own values to the sliders.
    g.mm->NextCar();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(g.camber->frontChamberSlider->value(), 2);
    EXPECT_FLOAT_EQ(g.camber->airSusSlider->value(), 0.05f);
}

// The drive makes its own copy of the vehicle: it shows what was saved, not the sliders'
// last unsaved values, and the kit items stored, not a preview.
TEST(Camber, TheDrivesCopyShowsTheStoredValuesAndItems) {
    test::World world;
    Store5(0, 4, 1, -0.05f);
    Store().SetInt(StoreKeys::KitOwnedKey(0, StoreKeys::KitPart::FrontBumper, 2), StoreKeys::kOwned);
    Store().SetInt(StoreKeys::KitFittedKey(0, StoreKeys::KitPart::FrontBumper), 2);
    Store().SetInt(StoreKeys::KitFittedKey(0, StoreKeys::KitPart::Rims), 4);
    Garage g(world);
    g.Start();
    g.custom->TombolCamber();
    world.RunFrames(1);
    g.camber->frontChamberSlider->SetValue(-9);
    g.camber->airSusSlider->SetValue(0.1f);
    g.Open(ItemType::FrontBumper);
    g.Selection(ItemType::FrontBumper).Select(1);   // previewed, not bought
    world.RunFrames(1);

    GameObject& drive = engine::Instantiate(*g.mm->vehicles[0], {0, 0, 100}, engine::Quat(1, 0, 0, 0));
    drive.SetActive(true);
    EXPECT_NEAR(LeanOf(Pivot(drive, 0), 0), 4, 1e-3f);
    EXPECT_NEAR(LeanOf(Pivot(drive, 1), 0), -4, 1e-3f);
    EXPECT_NEAR(drive.GetComponent<VehicleCamber>()->AirSus->transform().localPosition().y, -0.05f, 1e-5f);
    EXPECT_EQ(Garage::Switcher(&drive, ItemType::FrontBumper)->shown(), 2);
    EXPECT_EQ(Garage::Showing(ItemType::Rims), 4) << "the newest copy, the drive's";
    EXPECT_EQ(drive.GetComponent<T_Spoiler>()->SpoilerID, 0);
}
