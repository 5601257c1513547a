// A drive heard through a real OpenAL output: OpenAL Soft's wave-file writer, chosen by a
// configuration file of the test's own (it needs no sound card and no X server). The game
// starts "Play" on the built world, then the output opens and records an idle with a horn
// press and a run on the gas pedal through three camera views; the recording must carry the
// engine all the way, pitched with the rpm, and the horn must stand out of it.
//
// The wave writer mixes in real time, one block whenever enough wall-clock time has passed,
// whatever the game's clock does: a headless run left to race ahead would be over before
// the file holds a second. So after every frame the test waits until the output's clock has
// mixed as much as the game has run, and it reads where in the file each frame's state
// took effect from that clock. On a loaded machine the mix may run ahead of the game (a
// frame's state then lasts longer in the file); the checks look at the file through those
// recorded positions, so that costs nothing.
#include "cameras/CameraController.h"
#include "content/common/WorldPlan.h"
#include "core/GameManager.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/vehicles/VehicleController.h"
#include "support/BuiltWorld.h"
#include "support/World.h"
#include "vehicle/VehicleSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using engine::AudioDevice;

namespace {

const fs::path& kData = test::kBuiltData;
constexpr int kRate = 44100;  // Hz, the wave output's

// The synthesized engine loops fire every 1176 samples at pitch 1 (a 750 rpm six-cylinder
// diesel recorded at 44.1 kHz): at pitch p one firing lasts 1176 / p samples of the output.
constexpr double kFiringSamples = 1176.0;

struct Moment {
    double at;    // seconds into the recording where this frame's state starts to sound
    float pitch;  // the engine loop's pitch in that frame
};

// The recording as mono samples in -1..1.
struct Recording {
    std::vector<float> mono;

    std::size_t Index(double seconds) const {
        return std::min(mono.size(), static_cast<std::size_t>(std::max(0.0, seconds) * kRate));
    }
    double Seconds() const { return static_cast<double>(mono.size()) / kRate; }

    double Rms(double from, double to) const {
        const std::size_t a = Index(from), b = Index(to);
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += double(mono[i]) * mono[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }

    // Power of the `hz` component from `from` to `to` (Goertzel), per sample.
    double Tone(double from, double to, double hz) const {
        const std::size_t a = Index(from), b = Index(to);
        const double k = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / kRate);
        double s1 = 0, s2 = 0;
        for (std::size_t i = a; i < b; ++i) {
            const double s0 = mono[i] + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double n = static_cast<double>(std::max<std::size_t>(b - a, 1));
        return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
    }

    // The pitch whose firing period best repeats the samples from `from` to `to`: the lag of
    // the highest normalised autocorrelation, looked for within a quarter either way of the
    // period `expected` would give (less than an octave, so no octave slips).
    double Pitch(double from, double to, double expected) const {
        const std::size_t a = Index(from), b = Index(to);
        const double period = kFiringSamples / expected;
        const auto lo = static_cast<std::size_t>(period * 0.75), hi = static_cast<std::size_t>(period * 1.33);
        if (b <= a + hi) return 0.0;
        const std::size_t n = b - a - hi;
        double best = -2.0;
        std::size_t bestLag = 0;
        for (std::size_t lag = lo; lag <= hi; ++lag) {
            double xy = 0, xx = 0, yy = 0;
            for (std::size_t i = a; i < a + n; ++i) {
                xy += double(mono[i]) * mono[i + lag];
                xx += double(mono[i]) * mono[i];
                yy += double(mono[i + lag]) * mono[i + lag];
            }
            const double r = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        return bestLag ? kFiringSamples / static_cast<double>(bestLag) : 0.0;
    }
};

TEST(DriveSound, TheEngineIsHeardThroughoutPitchedWithTheRpmAndTheHornStandsOut) {
    for (const fs::path& f : {kData / "scenes" / "Play.scene.json", kData / "scenes" / "Terrain 1.scene.json"}) {
        if (!fs::exists(f)) GTEST_SKIP() << "the built world lacks " << f.string();
    }
    test::World world;
    const fs::path wave = world.userDir() / "drive.wav";
    const fs::path config = world.userDir() / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " << kRate
                          << "\n[wave]\nfile = " << wave.string() << "\n";
    // OpenAL reads these once, on its first use in the process.
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    engine::Paths::SetDataDir(kData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
    world.RunFrames(1);
    engine::GameObject* controller = engine::FindWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    GameManager* gm = controller->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->player, nullptr);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return engine::SceneManager::IsLoaded("Terrain 1") && !gm->CanvasLoading->activeSelf() &&
                   gm->screenFade->color.a <= 0.0f;
        },
        30.0));
    ASSERT_NE(gm->vehicleAudio, nullptr);
    ASSERT_NE(gm->vehicleAudio->engineLoop, nullptr);
    ASSERT_NE(gm->cameraControl, nullptr);
    const auto* car = gm->player->GetComponent<engine::VehicleController>();
    ASSERT_NE(car, nullptr);
    ASSERT_GT(std::abs(gm->player->transform().position().x), 600.0f)
        << "the drive starts within earshot of the world's origin, which would hide an unplaced listener";
    engine::GameObject* gas = engine::FindByName("Gas");
    ASSERT_NE(gas, nullptr);

    // Headless, the game runs silent: open the output a window would have, the default device
    // (here the wave writer); the vehicle audio starts its engine loop again on it.
    AudioDevice::Open();
    if (AudioDevice::mode() != AudioDevice::Mode::Speakers || !fs::exists(wave)) {
        AudioDevice::Close();
        GTEST_SKIP() << "OpenAL did not open its wave-file output (it reads its configuration once per process: "
                        "run this test in a process of its own)";
    }

    std::vector<Moment> moments;
    double gameSeconds = AudioDevice::mixedSeconds();
    bool stalled = false;
    auto run = [&](double seconds) {
        const int frames = static_cast<int>(seconds / world.frameSeconds() + 0.5);
        for (int i = 0; i < frames && !stalled; ++i) {
            world.RunFrames(1);
            gameSeconds += world.frameSeconds();
            moments.push_back({AudioDevice::mixedSeconds(), gm->vehicleAudio->engineLoop->pitch});
            const auto waitFrom = std::chrono::steady_clock::now();
            while (AudioDevice::mixedSeconds() < gameSeconds) {
                if (std::chrono::steady_clock::now() - waitFrom > std::chrono::seconds(5)) stalled = true;
                if (stalled) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    };

    gm->cameraControl->CameraFollow();
    run(0.8);
    const double hornAt = AudioDevice::mixedSeconds();
    gm->TombolHorn();
    run(1.6);  // the horn lasts a second
    engine::Input::TouchDown(1, gas->GetComponent<engine::UiRect>()->WorldRect().center());
    run(1.5);
    gm->cameraControl->CameraSopir();  // the driver's seat hears the interior loop
    run(1.5);
    gm->cameraControl->CameraOrbit();
    run(1.5);
    engine::Input::TouchUp(1);
    const float rpmAtEnd = car->engineRpm();
    const double end = AudioDevice::mixedSeconds();
    AudioDevice::Close();  // the writer completes the file's header on close
    ASSERT_FALSE(stalled) << "the wave output's clock stopped advancing";

    engine::Log::SetEcho(false);
    auto clip = engine::SoundClip::LoadWav(wave);
    engine::Log::SetEcho(true);
    ASSERT_FALSE(clip->isEmpty());
    ASSERT_EQ(clip->frequency(), kRate);
    Recording rec;
    const int channels = clip->channels();
    for (std::size_t i = 0; i + static_cast<std::size_t>(channels) <= clip->data().size(); i += static_cast<std::size_t>(channels)) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += clip->data()[i + static_cast<std::size_t>(c)];
        rec.mono.push_back(sum / static_cast<float>(channels) / 32768.0f);
    }
    ASSERT_GE(rec.Seconds(), end - 0.1) << "the file is shorter than the mix its clock reported";

    // Audible throughout: every tenth of a second from the first frame on. A source heard
    // from the far side of its maxDistance comes out under 0.001 here; the engine idles at
    // about 0.014 from the chase camera.
    const double from = moments.front().at + 0.05;
    double quietest = 1, quietestAt = 0;
    for (double t = from; t + 0.1 <= end; t += 0.1) {
        if (const double rms = rec.Rms(t, t + 0.1); rms < quietest) {
            quietest = rms;
            quietestAt = t - from;
        }
    }
    EXPECT_GT(quietest, 0.004) << "near silence at " << quietestAt << " s into the drive";

    // The horn: its twin tones of 400 and 500 Hz. A one-shot takes the volume of the source it
    // plays on, the idling engine's, so it is not much louder overall; its tones stand out.
    auto horn = [&](double at) { return rec.Tone(at, at + 0.5, 400.0) + rec.Tone(at, at + 0.5, 500.0); };
    const double before = horn(hornAt - 0.55), during = horn(hornAt + 0.15);
    EXPECT_GT(during, 20.0 * before) << "the horn press does not show (" << before << " before, " << during << " during)";
    EXPECT_GT(rec.Rms(hornAt + 0.15, hornAt + 0.65), 1.3 * rec.Rms(hornAt - 0.55, hornAt - 0.05));

    // Pitch: windows of 0.12 s in which the game held the pitch within 4 %, away from the
    // horn; the firing period heard must match the pitch the game set, across the span the
    // rpm covered.
    float lowest = 10, highest = 0;
    int windows = 0;
    for (double t = from; t + 0.12 <= end; t += 0.25) {
        if (t + 0.12 > hornAt && t < hornAt + 1.1) continue;
        float lo = 10, hi = 0;
        double sum = 0;
        int n = 0;
        for (const Moment& m : moments) {
            // A frame's state sounds from its mark until the next frame's; look a little
            // before the window so the state it opens with counts too.
            if (m.at < t - 0.03 || m.at > t + 0.12) continue;
            lo = std::min(lo, m.pitch);
            hi = std::max(hi, m.pitch);
            sum += m.pitch;
            ++n;
        }
        if (n == 0 || hi > 1.04f * lo) continue;
        const double expected = sum / n;
        const double heard = rec.Pitch(t, t + 0.12, expected);
        EXPECT_NEAR(heard / expected, 1.0, 0.06) << "at " << t - from << " s the game set pitch " << expected;
        lowest = std::min(lowest, static_cast<float>(expected));
        highest = std::max(highest, static_cast<float>(expected));
        ++windows;
    }
    EXPECT_GT(highest, 1.3f * lowest) << "the drive never revved the engine in " << windows << " steady windows ("
                                      << rpmAtEnd << " rpm at the end)";
}

}  // namespace
