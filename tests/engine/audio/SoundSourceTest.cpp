/*
 * Plays clips through SoundSource and AudioDevice and checks both the state the game sees and the
 * sound that is mixed. A test opens an output, gives a source a clip, runs the world for some
 * seconds of frames, then reads isPlaying, time or endCount; on loopback it can also take the
 * rendered stereo samples and measure them with Peak or Rms. The parameterised tests run once
 * silent and once on loopback, and both must behave alike. Device, listener and mix gains are
 * shared by the whole program, so later tests depend on their being closed or reset.
 */
#include "engine/app/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include "AudioTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::AudioDevice;
using engine::SoundClip;
using engine::SoundSource;

namespace {

// OpenAL reads its driver list once, when first used: set it before any test runs.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kRate = 44100;  // Hz, clips and loopback output alike

// The caller owns the clip and a source only points to it, so the returned pointer has to be kept
// for as long as the sound should play.
std::unique_ptr<SoundClip> SineClip(double seconds, int channels = 1) {
    return SoundClip::FromSamples(audiotest::Sine(static_cast<int>(seconds * kRate), channels, kRate), channels, kRate, "sine");
}

// The largest distance from zero over both channels, as an int because 32768 does not fit in 16
// bits. An empty buffer gives 0, the same as silence.
int Peak(const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Root mean square of one channel of interleaved stereo.
double Rms(const std::vector<std::int16_t>& pcm, int channel) {
    // Summed as double: one squared sample can reach 2^30, so an int would overflow after two of
    // them. Starting at `channel` and stepping by 2 stays on one side of the left, right, left,
    // right order.
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < pcm.size(); i += 2, ++n) sum += double(pcm[i]) * pcm[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

enum class Output { Silent, Loopback };

// The same game-side behaviour must hold with no OpenAL at all and with OpenAL mixing.
class SoundSourceOn : public ::testing::TestWithParam<Output> {
protected:
    // A failed ASSERT here keeps the test body from running, so no test goes on with the wrong
    // output.
    void SetUp() override {
        if (GetParam() == Output::Loopback) {
            AudioDevice::OpenLoopback(kRate);
            ASSERT_EQ(AudioDevice::mode(), AudioDevice::Mode::Loopback);
        } else {
            AudioDevice::OpenSilent();
        }
    }
    // Runs after the test body, whose local clips are gone by then, but before `world` is
    // destroyed. The sources therefore outlive both their clips and the output.
    void TearDown() override { AudioDevice::Close(); }

    // Sets playOnEnable off so that a test's own Play call decides when the clip starts. `clip` is
    // borrowed and must be a named object, which the non-const reference enforces.
    SoundSource& Source(SoundClip& clip, bool loop = false) {
        auto& s = world.Add<SoundSource>("Speaker");
        s.playOnEnable = false;
        s.clip = &clip;
        s.loop = loop;
        return s;
    }

    test::World world;
};

INSTANTIATE_TEST_SUITE_P(Audio, SoundSourceOn, ::testing::Values(Output::Silent, Output::Loopback),
                         [](const auto& p) { return p.param == Output::Silent ? "Silent" : "Loopback"; });

}  // namespace

TEST_P(SoundSourceOn, AClipEndsAfterItsLengthUnlessLooped) {
    auto clip = SineClip(0.5);
    SoundSource& once = Source(*clip, false);
    SoundSource& looped = Source(*clip, true);
    once.Play();
    looped.Play();
    world.RunSeconds(0.45);
    for (SoundSource* s : {&once, &looped}) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.45, 0.02);
    }
    // 0.45 + 0.05 reaches the clip's 0.5 s exactly, so the source has to stop on the frame where
    // its time runs out, not one later. The position goes back to 0 with it.
    world.RunSeconds(0.05);
    EXPECT_FALSE(once.isPlaying()) << "0.5 s of frames played a 0.5 s clip";
    EXPECT_EQ(once.time(), 0.0);
    world.RunSeconds(1.5);
    EXPECT_TRUE(looped.isPlaying());
    // The looped source has run 2.0 s by now, four times round, so its time must have wrapped
    // instead of growing.
    EXPECT_LT(looped.time(), 0.5);
}

TEST_P(SoundSourceOn, PauseHoldsThePositionAndUnPauseCarriesOn) {
    auto clip = SineClip(1.0);
    SoundSource& s = Source(*clip);
    s.Play();
    world.RunSeconds(0.3);
    s.Pause();
    const double held = s.time();
    EXPECT_NEAR(held, 0.3, 0.02);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    world.RunSeconds(2.0);  // far past the clip's end
    EXPECT_DOUBLE_EQ(s.time(), held);
    s.UnPause();
    world.RunSeconds(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.8, 0.02);
    // Resumed at 0.3 and run for 0.5 + 0.25, it reaches 1.05 s, past the end of the 1.0 s clip.
    // The two paused seconds add nothing.
    world.RunSeconds(0.25);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.endCount(), 1) << "the end of the stream is an end";
}

// A music player advances on this count: a stop, a restart or a pause must never move it, a
// looped clip never ends, and a clip that runs out moves it once.
TEST_P(SoundSourceOn, EndCountMovesOnlyWhenTheClipRunsOutByItself) {
    auto clip = SineClip(0.3);
    SoundSource& s = Source(*clip);
    s.Play();
    world.RunSeconds(0.1);
    s.Stop();
    s.Play();
    // If Stop had kept the 0.1 s already played, these 0.2 s would reach the clip's end at 0.3 and
    // move the count.
    world.RunSeconds(0.2);
    s.Play();
    // The Play before this line starts again from 0, so the pause comes at 0.2 s. Without the
    // restart the clip would have run out.
    world.RunSeconds(0.2);
    s.Pause();
    world.RunSeconds(1.0);
    EXPECT_EQ(s.endCount(), 0);
    s.UnPause();
    // 0.2 s before the pause and 0.15 after make 0.35, past the 0.3 s clip: the first end it
    // reaches by itself.
    world.RunSeconds(0.15);
    EXPECT_EQ(s.endCount(), 1);
    world.RunSeconds(0.5);
    // A source that has ended must not count its end again on later frames.
    EXPECT_EQ(s.endCount(), 1);

    SoundSource& looped = Source(*clip, true);
    looped.Play();
    world.RunSeconds(1.0);
    EXPECT_EQ(looped.endCount(), 0);
}

TEST_P(SoundSourceOn, OneShotsOverlapWithoutStoppingTheMainClip) {
    auto music = SineClip(1.0);
    auto horn = SineClip(0.2);
    SoundSource& s = Source(*music, true);
    s.Play();
    world.RunSeconds(0.1);
    s.PlayOneShot(*horn, 0.5f);
    world.RunSeconds(0.1);
    // The horns last 0.2 s and start at 0.1 and 0.2, so they end at 0.3 and 0.4. The checks fall
    // at 0.2 with both playing, at 0.35 with one, and at 0.45 with none.
    s.PlayOneShot(*horn, 0.5f);
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    world.RunSeconds(0.15);
    EXPECT_EQ(s.oneShotsPlaying(), 1) << "the first horn ended, the second plays on";
    world.RunSeconds(0.1);
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.45, 0.02);
}

TEST_P(SoundSourceOn, SwitchingTheSourceOrItsObjectOffStopsIt) {
    auto clip = SineClip(1.0);
    SoundSource& disabled = Source(*clip, true);
    SoundSource& deactivated = Source(*clip, true);
    for (SoundSource* s : {&disabled, &deactivated}) {
        s->Play();
        s->PlayOneShot(*clip);
    }
    world.RunFrames(3);
    // Two ways to switch off: the component alone, or the whole object it sits on. Both must end
    // the one-shots as well as the main clip, and without a frame being run in between.
    disabled.setEnabled(false);
    deactivated.gameObject().SetActive(false);
    for (SoundSource* s : {&disabled, &deactivated}) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->oneShotsPlaying(), 0);
    }
}

TEST_P(SoundSourceOn, PlayOnEnableStartsTheClipEachTimeItIsEnabled) {
    auto clip = SineClip(1.0);
    auto& s = world.Add<SoundSource>("Speaker");
    s.clip = clip.get();
    // The clip was set after Add, so switching off and on is what starts it. playCount below is 2,
    // one for each time it was enabled with a clip.
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    // Stops halfway through the 1.0 s clip, so a source that resumed would show about 0.5 s and
    // not a time near 0.
    world.RunSeconds(0.5);
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_EQ(s.playCount(), 2);
    EXPECT_LT(s.time(), 0.05) << "enabled again, it starts from the beginning";
}

TEST_P(SoundSourceOn, EmptyAndDestroyedClipsPlayNothing) {
    engine::Log::SetEcho(false);
    auto empty = SoundClip::FromSamples({}, 1, kRate, "nothing");
    auto gone = SineClip(1.0);
    engine::Log::SetEcho(true);
    SoundSource& a = Source(*empty);
    a.Play();
    a.PlayOneShot(*empty);
    SoundSource& b = Source(*gone);
    b.Play();
    b.PlayOneShot(*gone);
    // Source `b` still has its main clip and a one-shot running. It must notice that the clip is
    // gone, since following the old pointer would read freed memory, and a later Play must start
    // nothing.
    gone.reset();  // the asset goes away mid-play
    world.RunFrames(5);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(b.oneShotsPlaying(), 0);
    b.Play();
    EXPECT_FALSE(b.isPlaying());
}

TEST(AudioDevice, NoOutputMeansOneWarningAndTheSameGameBehaviour) {
    test::World world;
    engine::Log::SetEcho(false);
    AudioDevice::Open("no such sound card");
    engine::Log::SetEcho(true);
    EXPECT_EQ(AudioDevice::mode(), AudioDevice::Mode::Silent);
    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for other levels. A missing sound card is a
    // warning and not an error, as the next check shows.
    for (const auto& line : engine::Log::History()) warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(test::ErrorLines().empty());

    auto clip = SineClip(0.5);
    auto& s = world.Add<SoundSource>("Speaker");
    s.playOnEnable = false;
    s.clip = clip.get();
    s.Play();
    world.RunSeconds(0.25);
    EXPECT_TRUE(s.isPlaying());
    world.RunSeconds(0.25);
    EXPECT_FALSE(s.isPlaying());
    AudioDevice::Close();
}

TEST(AudioDevice, LoopbackHearsAPlayingClipAndSilenceOnceStopped) {
    test::World world;
    AudioDevice::OpenLoopback(kRate);
    ASSERT_EQ(AudioDevice::mode(), AudioDevice::Mode::Loopback);
    auto clip = SineClip(2.0);
    auto& s = world.Add<SoundSource>("Speaker");
    s.playOnEnable = false;
    s.clip = clip.get();

    world.RunSeconds(0.1);
    // TakeRendered also empties the buffer, so the next take holds just what is mixed after Play.
    EXPECT_EQ(Peak(AudioDevice::TakeRendered()), 0) << "nothing plays yet";
    s.Play();
    world.RunSeconds(0.2);
    const std::vector<std::int16_t> playing = AudioDevice::TakeRendered();
    // 0.2 s at 44100 Hz is 8820 frames, or 17640 values in stereo. The mixer must keep step with
    // the game's frames for the size to match exactly.
    EXPECT_EQ(playing.size(), static_cast<std::size_t>(0.2 * kRate) * 2) << "one frame's worth of mixing per frame";
    // The sine peaks at 12000, so 3000 leaves room for the mixer's own gain and still rules out
    // near silence.
    EXPECT_GT(Peak(playing), 3000);
    s.Stop();
    world.RunFrames(1);
    AudioDevice::TakeRendered();  // the frame the stop lands in may still fade out
    world.RunSeconds(0.2);
    EXPECT_EQ(Peak(AudioDevice::TakeRendered()), 0);
    // Asks the mixer for more sound directly, with no game frame run, and there must be no voice
    // left in it.
    EXPECT_EQ(Peak(AudioDevice::Render(1024)), 0);
    AudioDevice::Close();
}

TEST(AudioDevice, SpatialSourcesAreHeardFromTheirSideAndFadeWithDistance) {
    struct Case {
        const char* what;
        float listenerYaw;  // degrees about up; 0 faces +z
        engine::Vec3 source;
        int louder;         // stereo channel expected louder: 0 left, 1 right
        double minRatio;    // louder over quieter RMS
    };
    // At yaw 0 the listener faces +z with +x on the right. Turned by 180 the right is -x, and
    // turned by 90 to face +x it is -z, which is why a source at (0, 0, -3) belongs on the right.
    const Case cases[] = {
        {"to the right", 0, {3, 0, 0}, 1, 2.0},
        {"to the left", 0, {-3, 0, 0}, 0, 2.0},
        {"to the right when facing back", 180, {-3, 0, 0}, 1, 2.0},
        {"to the right when facing +x, ahead is +x", 90, {0, 0, -3}, 1, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        AudioDevice::OpenLoopback(kRate);
        auto clip = SineClip(1.0);
        auto& ears = world.Object("Camera");
        ears.transform().setLocalRotation(engine::AngleAxis(c.listenerYaw, engine::Axis::Up));
        AudioDevice::SetListener(&ears.transform());
        auto& s = world.Add<SoundSource>("Horn", c.source);
        s.playOnEnable = false;
        s.spatial = true;
        s.clip = clip.get();
        s.Play();
        world.RunSeconds(0.3);
        const auto pcm = AudioDevice::TakeRendered();
        // Compares the two sides with each other, so the check does not depend on how loud the
        // mixer makes a source at 3 m.
        EXPECT_GT(Rms(pcm, c.louder), c.minRatio * Rms(pcm, 1 - c.louder));
        // `ears` dies with the world at the end of this pass, so the device must let go of its
        // transform first.
        AudioDevice::SetListener(nullptr);
        AudioDevice::Close();
    }
}

TEST(AudioDevice, SpatialSourcesFadeWithDistanceBetweenMinAndMax) {
    // Each call builds its own world and output, so nothing still sounding from one distance gets
    // into the next. The source is straight ahead, and both channels are added, so direction plays
    // no part.
    auto loudness = [](float distance) {
        test::World world;
        AudioDevice::OpenLoopback(kRate);
        auto clip = SineClip(1.0);
        auto& ears = world.Object("Camera");
        AudioDevice::SetListener(&ears.transform());
        auto& s = world.Add<SoundSource>("Horn", {0, 0, distance});
        s.playOnEnable = false;
        s.spatial = true;
        s.minDistance = 2;
        s.maxDistance = 20;
        s.clip = clip.get();
        s.Play();
        world.RunSeconds(0.3);
        const auto pcm = AudioDevice::TakeRendered();
        AudioDevice::SetListener(nullptr);
        AudioDevice::Close();
        return Rms(pcm, 0) + Rms(pcm, 1);
    };
    // Gain is minDistance over distance: 2/4 = 0.5 and 2/20 = 0.1. At 80 m the distance is held at
    // maxDistance, so the level stays that of 20 m.
    const double atMin = loudness(2), atHalf = loudness(4), atMax = loudness(20), past = loudness(80);
    EXPECT_NEAR(atHalf / atMin, 0.5, 0.05) << "inverse distance past minDistance";
    EXPECT_NEAR(atMax / atMin, 0.1, 0.02);
    EXPECT_NEAR(past / atMax, 1.0, 0.02) << "no quieter past maxDistance";
}

// Nothing in a scene has to place the ears: without a listener set they ride on the main
// camera, wherever the drive has taken it. A drive starts kilometres from the world's origin,
// where ears left at the origin heard every spatial source at minDistance / maxDistance.
TEST(AudioDevice, WithoutAListenerTheEarsRideOnTheMainCamera) {
    test::World world;
    AudioDevice::OpenLoopback(kRate);
    auto clip = SineClip(2.0);
    // The source sits 3 m along +x from this spot, on the right of a camera facing +z, and its
    // minDistance is 3 m, so it should be heard at full level there.
    const engine::Vec3 road{4500, 2, 300};   // metres: a spot on the road of tile 2
    auto& engineSound = world.Add<SoundSource>("Mesin", road + engine::Vec3{3, 0, 0});
    engineSound.playOnEnable = false;
    engineSound.spatial = true;
    engineSound.minDistance = 3;
    engineSound.clip = clip.get();
    auto& camera = world.Add<engine::Camera>("MainCamera", road);
    camera.gameObject().setTag("MainCamera");
    engineSound.Play();
    world.RunSeconds(0.3);
    std::vector<std::int16_t> pcm = AudioDevice::TakeRendered();
    EXPECT_GT(Rms(pcm, 0) + Rms(pcm, 1), 4000) << "heard from far away, not from the camera 3 m off";
    EXPECT_GT(Rms(pcm, 1), 2.0 * Rms(pcm, 0)) << "the source to the camera's right is not heard on the right";

    // Turned about, the camera has the source on its left; a listener set on purpose wins.
    camera.transform().setLocalRotation(engine::AngleAxis(180, engine::Axis::Up));
    // Lets the new direction reach the mixer; the take after it throws away sound mixed while the
    // camera was still turning.
    world.RunFrames(2);
    AudioDevice::TakeRendered();
    world.RunSeconds(0.2);
    pcm = AudioDevice::TakeRendered();
    EXPECT_GT(Rms(pcm, 0), 2.0 * Rms(pcm, 1));
    auto& ears = world.Object("Ears", {0, 0, 0});
    AudioDevice::SetListener(&ears.transform());
    world.RunFrames(2);
    AudioDevice::TakeRendered();
    world.RunSeconds(0.2);
    pcm = AudioDevice::TakeRendered();
    // The listener at the origin is about 4.5 km from the source, so the sound must be faint even
    // though the main camera is still 3 m from it.
    EXPECT_LT(Rms(pcm, 0) + Rms(pcm, 1), 200);
    AudioDevice::SetListener(nullptr);
    AudioDevice::Close();
}

TEST(AudioDevice, DestroyingASourceFreesItsOpenAlSources) {
    test::World world;
    AudioDevice::OpenLoopback(kRate);
    auto clip = SineClip(1.0);
    auto& s = world.Add<SoundSource>("Speaker");
    s.playOnEnable = false;
    s.clip = clip.get();
    s.Play();
    s.PlayOneShot(*clip);
    world.RunFrames(2);
    // One OpenAL source for the main clip and one for the one-shot. The clip outlives the object
    // below, so it is the destroyed SoundSource that has to free both.
    EXPECT_EQ(AudioDevice::sourceCount(), 2);
    engine::DestroyNow(&s.gameObject());
    EXPECT_EQ(AudioDevice::sourceCount(), 0);
    AudioDevice::Close();
}

TEST(AudioDevice, NullDriverPlaysThroughOpenAl) {
    test::World world;
    AudioDevice::Open();
    // kNullDriver asks for the null driver only if ALSOFT_DRIVERS was not set already, and an
    // OpenAL without that driver opens no output, which leaves nothing to test.
    if (AudioDevice::mode() != AudioDevice::Mode::Speakers) GTEST_SKIP() << "OpenAL has no null driver here";
    auto clip = SineClip(1.0);
    auto& s = world.Add<SoundSource>("Speaker");
    s.playOnEnable = false;
    s.clip = clip.get();
    s.Play();
    world.RunFrames(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(AudioDevice::sourceCount(), 1);
    AudioDevice::Close();
    // Two frames of a 1.0 s clip have played, so it did not end by itself.
    EXPECT_FALSE(s.isPlaying()) << "closing the output stops its voices";
}

// Adds a 1.234 s stereo MP3 to the fixture. When lame is missing, the skip comes before the output
// is opened, and the inherited TearDown still calls Close. `clip` is destroyed before the base's
// `world`, so the sources outlive it.
class StreamedMp3 : public SoundSourceOn {
protected:
    void SetUp() override {
        if (!audiotest::HaveLame()) GTEST_SKIP() << "lame is not installed";
        SoundSourceOn::SetUp();
        const std::filesystem::path file = world.dataDir() / "lagu.mp3";
        ASSERT_TRUE(audiotest::MakeMp3(file, 1.234, 2, kRate));
        clip = SoundClip::OpenMp3(file);
        ASSERT_FALSE(clip->isEmpty());
    }
    std::unique_ptr<SoundClip> clip;
};

INSTANTIATE_TEST_SUITE_P(Audio, StreamedMp3, ::testing::Values(Output::Silent, Output::Loopback),
                         [](const auto& p) { return p.param == Output::Silent ? "Silent" : "Loopback"; });

TEST_P(StreamedMp3, PlaysToItsEndRefilledEveryFrame) {
    SoundSource& s = Source(*clip);
    s.Play();
    world.RunSeconds(1.0);  // longer than the queue holds: only refills keep it going
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 1.0, 0.02);
    if (GetParam() == Output::Loopback) {
        EXPECT_GT(Peak(AudioDevice::TakeRendered()), 3000);
    }
    // Brings the total to 1.25 s, just past the 1.234 s clip.
    world.RunSeconds(0.25);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(StreamedMp3, LoopsPastItsEndAndTwoPlaysDecodeApart) {
    SoundSource& s = Source(*clip, true);
    s.Play();
    world.RunSeconds(0.5);
    // The one-shot starts at 0.5 s while the main clip is in the middle of the same file. Sharing
    // one decoder would move the main clip's place in it.
    s.PlayOneShot(*clip);
    world.RunSeconds(1.5);
    EXPECT_TRUE(s.isPlaying());
    // After 2.0 s the loop has wrapped once, to 2.0 - 1.234 = 0.766 s. The one-shot ended at about
    // 1.734 s.
    EXPECT_NEAR(s.time(), 2.0 - clip->length(), 0.02);
    EXPECT_EQ(s.oneShotsPlaying(), 0) << "a one-shot of a looped source still plays once";
    if (GetParam() == Output::Loopback) {
        // Throws away what was mixed so far, so the peak comes from the second time round and
        // shows that sound goes on after the wrap.
        AudioDevice::TakeRendered();
        world.RunSeconds(0.2);
        EXPECT_GT(Peak(AudioDevice::TakeRendered()), 3000);
    }
}

// The music folder is the player's own: a song can be replaced between the scan that made
// its clip and the play that opens it again. A stream whose layout differs from the clip's
// is refused with an error line naming the file (decoding it into buffers sized for the
// clip overran them), and the source carries on silent on its own clock.
TEST(StreamedMp3Swap, AFileChangedSinceTheScanIsRefusedWithAnErrorLine) {
    if (!audiotest::HaveLame()) GTEST_SKIP() << "lame is not installed";
    struct Case {
        const char* what;
        int scannedChannels, scannedRate, playedChannels, playedRate;
    };
    // Both files last 1.0 s, so the layout is what tells them apart: the channel count in two
    // cases and the rate in the third.
    const Case cases[] = {
        {"mono scanned, stereo played", 1, kRate, 2, kRate},
        {"stereo scanned, mono played", 2, kRate, 1, kRate},
        {"44.1 kHz scanned, 22.05 kHz played", 2, kRate, 2, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        AudioDevice::OpenLoopback(kRate);
        ASSERT_EQ(AudioDevice::mode(), AudioDevice::Mode::Loopback);
        const std::filesystem::path song = world.dataDir() / "lagu.mp3";
        const std::filesystem::path other = world.dataDir() / "lain.mp3";
        ASSERT_TRUE(audiotest::MakeMp3(song, 1.0, c.scannedChannels, c.scannedRate));
        ASSERT_TRUE(audiotest::MakeMp3(other, 1.0, c.playedChannels, c.playedRate));
        auto clip = SoundClip::OpenMp3(song);
        ASSERT_EQ(clip->channels(), c.scannedChannels);
        // Replaces the song under the same path once the clip has been made, so the clip still
        // describes the old layout when Play opens the file.
        std::filesystem::rename(other, song);

        auto& s = world.Add<SoundSource>("Radio");
        s.playOnEnable = false;
        s.clip = clip.get();
        engine::Log::SetEcho(false);
        s.Play();
        world.RunSeconds(0.3);
        engine::Log::SetEcho(true);
        const std::vector<std::string> errors = test::ErrorLines();
        // Exactly one line after 0.3 s of frames: the refusal must not be logged again on each
        // frame that would refill the stream.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(song.string()), std::string::npos) << errors[0];
        EXPECT_EQ(Peak(AudioDevice::TakeRendered()), 0) << "the changed file was played";
        EXPECT_TRUE(s.isPlaying()) << "the source keeps its clip's time, as without sound";
        EXPECT_NEAR(s.time(), 0.3, 0.02);
        AudioDevice::Close();
    }
}

// The player's volumes are heard: a source plays at its volume × its group's gain × the
// master gain, changed while it plays, and the engine volume leaves other groups alone.
TEST(AudioMix, MasterAndGroupGainsScaleWhatIsHeard) {
    test::World world;
    AudioDevice::OpenLoopback(kRate);
    ASSERT_EQ(AudioDevice::mode(), AudioDevice::Mode::Loopback);
    auto clip = SineClip(1.0);
    auto& s = world.Add<SoundSource>("Speaker");
    s.playOnEnable = false;
    s.clip = clip.get();
    s.loop = true;
    s.volume = 0.8f;
    s.Play();
    // Measures the left channel over 0.2 s, after dropping the frames in which the gain was still
    // changing.
    auto rms = [&] {
        world.RunFrames(2);   // the new gain reaches the voice, and a ramp settles
        AudioDevice::TakeRendered();
        world.RunSeconds(0.2);
        return Rms(AudioDevice::TakeRendered(), 0);
    };
    // Measured with the gains untouched. The cases below are judged as a fraction of it, which
    // cancels the source's own 0.8 volume and the sine's level.
    const double full = rms();
    ASSERT_GT(full, 1000.0);
    const struct {
        const char* what;
        engine::SoundGroup group;
        float master, engineGain;
        float heard;   // of the full level
    } cases[] = {
        {"the master at half", engine::SoundGroup::Engine, 0.5f, 1.0f, 0.5f},
        {"the engine at half", engine::SoundGroup::Engine, 1.0f, 0.5f, 0.5f},
        {"both at half", engine::SoundGroup::Engine, 0.5f, 0.5f, 0.25f},
        {"the engine off", engine::SoundGroup::Engine, 1.0f, 0.0f, 0.0f},
        {"the engine volume is not the effects'", engine::SoundGroup::Effects, 1.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.group = c.group;
        engine::AudioMix::SetMaster(c.master);
        engine::AudioMix::SetGroup(engine::SoundGroup::Engine, c.engineGain);
        // For "both at half" this is 0.8 * 0.5 * 0.5 = 0.2. The effective volume must be right at
        // once, before a frame has run, while the sound is given time to follow.
        EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.8f * c.heard);
        EXPECT_NEAR(rms() / full, c.heard, 0.03);
    }
    // The gains belong to the program and not to this world, so without this the last case's
    // silent engine group would carry over into later tests.
    engine::AudioMix::Reset();
    AudioDevice::Close();
}
