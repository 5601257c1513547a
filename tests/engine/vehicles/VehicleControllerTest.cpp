// The player vehicle beyond the feel figures: wheels fitted to their models, visuals that
// follow the colliders, the speed-sensitive lock with Ackermann geometry, refused input,
// and the audio base that rides on it.
#include "VehicleFixture.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicles/VehicleAudio.h"

using namespace engine;
using vehicle_test::Vehicle;

namespace {

class VehicleControllerTest : public vehicle_test::VehicleTest {};

// The game's audio: counts its own frames on top of the base sounds.
class GameAudio : public VehicleAudio {
public:
    int frames = 0;
protected:
    // Shows that a subclass gets its own turn each frame while the base class still handles the
    // sounds.
    void OnAudioFrame() override { ++frames; }
};

// Gives each wheel a model a little away from its collider, lets the fit take radius and place
// from it, then checks that the models are driven by the wheels.
TEST_F(VehicleControllerTest, FitsWheelsToTheirModelsAndTheModelsFollow) {
    Ground();
    Vehicle car = Build(vehicle_test::kCar);
    auto cylinder = Mesh::Cylinder(0.33f, 0.2f);   // a tyre 0.66 m across, its axle along x
    std::vector<Vec3> drawnAt;
    for (VehicleWheel& w : car.controller->wheels) {
        // Moved 0.1 down and 0.05 forward from the collider, so a fit that kept the collider's own
        // place would differ from the model's.
        const Vec3 local = w.collider->transform().localPosition() + Vec3(0, -0.1f, 0.05f);
        GameObject& model = world.Object("Tyre", local, &car.body->transform());
        model.transform().setLocalRotation(Euler(0, 0, 90));
        // The renderer gets a plain pointer, so `cylinder` has to stay alive for as long as the
        // model is used.
        model.AddComponent<MeshRenderer>().mesh = cylinder.get();
        w.visual = &model.transform();
        // Noted before the car runs, because afterwards the models are moved along with the
        // wheels.
        drawnAt.push_back(model.transform().position());
    }
    // Set once all the models are in place and before Settle runs the car.
    car.controller->fitWheelsOnStart = true;
    Settle(car, 3);
    for (std::size_t i = 0; i < car.wheels.size(); ++i) {
        EXPECT_NEAR(car.wheels[i]->radius(), 0.33f, 1e-3f);
        Vec3 p;
        Quat q;
        car.wheels[i]->GetWorldPose(p, q);
        // Loose by 0.1 m, since the suspension gives a little as the car comes to rest. The next
        // check is tight because the model is placed from the wheel's own pose.
        EXPECT_NEAR(glm::length(p - drawnAt[i]), 0.0f, 0.1f) << "rests about where the model was drawn";
        EXPECT_NEAR(glm::length(car.controller->wheels[i].visual->position() - p), 0.0f, 1e-4f);
    }
    const Quat before = car.controller->wheels[2].visual->rotation();
    car.controller->setThrottle(1);
    Run(nullptr, nullptr, 1.0f);
    EXPECT_GT(Angle(before, car.controller->wheels[2].visual->rotation()), 1.0f) << "the model spins with its wheel";
}

// Checks the steering limit at rest and above 85 km/h, and the difference between the two front
// wheels in a turn.
TEST_F(VehicleControllerTest, LockShrinksWithSpeedAndTheInnerWheelTurnsFurther) {
    Ground();
    Vehicle car = Build(vehicle_test::kCar);
    Settle(car);
    const SteeringSettings& s = car.controller->settings.steering;
    EXPECT_FLOAT_EQ(car.controller->maxSteerAngle(), s.maxSteerAngle);
    car.controller->setSteer(1);
    // Steering moves towards its target over time, so a second goes by before the angle is
    // compared, to within one degree.
    Run(nullptr, nullptr, 1);
    EXPECT_NEAR(car.controller->steerAngle(), s.maxSteerAngle, 1.0f);
    EXPECT_GT(car.wheels[1]->steerAngle(), car.wheels[0]->steerAngle()) << "turning right, the right wheel is inner";
    // Straightens the wheels before speeding up, so that the car gains speed in a line.
    car.controller->setSteer(0);
    car.controller->setThrottle(1);
    Run(nullptr, [&] { return car.kmh() > 85; }, 30);
    EXPECT_NEAR(car.controller->maxSteerAngle(), s.highSpeedSteerAngle, 1e-3f);
    car.controller->setSteer(-1);
    Run(nullptr, nullptr, 0.5f);
    // The smaller lock at speed is reached within half a second, and the sign follows the input to
    // the left.
    EXPECT_NEAR(car.controller->steerAngle(), -s.highSpeedSteerAngle, 0.01f);
}

TEST_F(VehicleControllerTest, RefusesNonFiniteInputNamingTheVehicle) {
    Ground();
    Vehicle car = Build(vehicle_test::kCar);
    // A valid value first, so that keeping the last input can be told apart from falling back to
    // zero.
    car.controller->setThrottle(0.5f);
    car.controller->setThrottle(NAN);
    car.controller->setSteer(INFINITY);
    car.controller->setBrake(-NAN);
    EXPECT_EQ(car.controller->throttleInput(), 0.5f);
    // Steering and brake had no valid input before the refused one, so they are still at their
    // starting zero.
    EXPECT_EQ(car.controller->steerInput(), 0.0f);
    EXPECT_EQ(car.controller->brakeInput(), 0.0f);
    EXPECT_GE(WarningsWith("vehicle 'Car'"), 1);
    // Runs the physics for a second: a NaN that had slipped through would spread into the
    // position, where the next check finds it.
    Run(nullptr, nullptr, 1);
    EXPECT_TRUE(IsFinite(car.position()));
}

TEST_F(VehicleControllerTest, EngineSoundFollowsTheRevsAndIsKeptPlaying) {
    Ground();
    Vehicle bus = Build(vehicle_test::kCityBus);
    // 4410 samples at 44100 Hz are a tenth of a second of silence. The test looks at pitch, volume
    // and playing state, so the content does not matter. Both sources share the clip, which this
    // variable keeps alive.
    auto clip = SoundClip::FromSamples(std::vector<std::int16_t>(4410, 0), 1, 44100, "engine");
    auto& loop = bus.body->gameObject().AddComponent<SoundSource>();
    loop.clip = clip.get();
    auto& skid = bus.body->gameObject().AddComponent<SoundSource>();
    skid.clip = clip.get();
    skid.playOnEnable = false;
    auto& audio = bus.body->gameObject().AddComponent<GameAudio>();
    audio.engineLoop = &loop;
    audio.skid = &skid;
    Settle(bus);
    EXPECT_NEAR(loop.pitch, audio.idlePitch, 0.02f);
    const float idleVolume = loop.volume;
    bus.controller->setThrottle(1);
    Run(nullptr, [&] { return bus.controller->engineRpm() > 1700; }, 20);
    // The bound is a quarter of the way from idle pitch to redline pitch, as 0.5 * 0.5 = 0.25. It
    // asks for a clear rise without fixing the exact curve.
    EXPECT_GT(loop.pitch, audio.idlePitch + 0.5f * (audio.redlinePitch - audio.idlePitch) * 0.5f);
    EXPECT_GT(loop.volume, idleVolume);
    // Stops the source from outside, and one frame is enough for the audio component to start it
    // again.
    loop.Stop();
    world.RunFrames(1);
    EXPECT_TRUE(loop.isPlaying()) << "restarted once it stopped";
    EXPECT_EQ(skid.volume, 0.0f) << "no squeal while the tyres grip";
    EXPECT_GT(audio.frames, 0);

    // Locking the wheels at speed makes them squeal.
    Run(nullptr, [&] { return bus.kmh() > 40; }, 30);
    bus.controller->setThrottle(0);
    // Four times the usual torque, so that the brakes overcome the tyres' grip and the wheels
    // lock.
    bus.controller->settings.brakes.brakeTorque *= 4;
    bus.controller->setBrake(1);
    float loudest = 0;
    // Keeps the loudest moment while the bus slows to below 1 m/s, because the volume at the end
    // of the stop need not show that the tyres squealed on the way.
    Run(nullptr, [&] {
        loudest = std::max(loudest, skid.volume);
        return bus.speed() < 1;
    }, 10);
    EXPECT_GT(loudest, 0.0f);
}

}  // namespace
