#include "content/sounds/Sounds.h"

#include "engine/audio/SoundClip.h"
#include "engine/resources/Resources.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// How a clip is played: once, or looped while a steady noise lasts (engine, hiss), or
// looped while it rings (a bell, whose strikes die away within the loop).
enum class Play { Once, SteadyLoop, RingingLoop };

struct SoundCase {
    const char* name;
    std::int64_t frames;   // sample frames at 44.1 kHz
    Play play;
};

// The engine loops are twelve crank cycles of a six-cylinder idling at 750 rpm (1.92 s).
const SoundCase kSounds[] = {
    {"EngineInterior", 84672, Play::SteadyLoop},
    {"EngineExterior", 84672, Play::SteadyLoop},
    {"EngineStart", 114660, Play::Once},
    {"Horn", 44100, Play::Once},
    {"SpecialHorn", 79380, Play::Once},
    {"BrakeLoop", 44100, Play::SteadyLoop},
    {"BrakeRelease", 30870, Play::Once},
    {"Click", 1764, Play::Once},
    {"Beep", 7938, Play::Once},
    {"Wiper", 39690, Play::Once},
    {"LowFuel", 44100, Play::Once},
    {"CrossingBell", 44100, Play::RingingLoop},
    {"Buy", 39690, Play::Once},
    {"Error", 19845, Play::Once},
};

double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// The typical size of one sample-to-sample step, to judge the jump across a loop's seam.
double RmsStep(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const double d = static_cast<double>(s[i]) - s[i - 1];
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(s.size() - 1));
}

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = test::MakeTempDir("lintas-sounds");
        ASSERT_TRUE(WriteSounds(folder_));
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path File(const std::string& name) const { return folder_ / "resources" / "Sounds" / (name + ".wav"); }

    std::filesystem::path folder_;
};

}  // namespace

TEST_F(Sounds, EveryFileLoadsWithItsLengthAndIsAudibleButNotClipped) {
    ASSERT_EQ(SoundNames().size(), std::size(kSounds));
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(std::find(SoundNames().begin(), SoundNames().end(), c.name), SoundNames().end());
        const auto clip = engine::SoundClip::LoadWav(File(c.name));
        ASSERT_FALSE(clip->isEmpty());
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->samples(), c.frames);
        const auto& s = clip->data();
        // Audible: at least -36 dB of full scale on average, and a peak of at least a third.
        EXPECT_GT(Rms(s), 32767.0 * 0.015);
        const auto peak = *std::max_element(s.begin(), s.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(peak), 32767 / 3);
        const auto railed = std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v >= 32767 || v <= -32767; });
        EXPECT_LT(static_cast<double>(railed) / static_cast<double>(s.size()), 0.001) << "clipped";
    }
}

// A loop's last sample runs into its first: the jump there must look like any other step,
// and a steady loop keeps its level up to both ends (a fade would dip once a loop).
// One-shot sounds start and end at silence instead.
TEST_F(Sounds, LoopsJoinSeamlesslyAndOneShotsStartAndEndQuiet) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        const auto clip = engine::SoundClip::LoadWav(File(c.name));
        const auto& s = clip->data();
        ASSERT_GT(s.size(), 2u);
        if (c.play != Play::Once) {
            const double seam = std::abs(static_cast<double>(s.front()) - s.back());
            EXPECT_LT(seam, 3.0 * RmsStep(s)) << "first " << s.front() << ", last " << s.back();
        }
        if (c.play == Play::SteadyLoop) {
            const std::size_t edge = 2205;   // 50 ms, longer than one engine firing
            const std::vector<std::int16_t> head(s.begin(), s.begin() + edge), tail(s.end() - edge, s.end());
            EXPECT_GT(Rms(head), 0.6 * Rms(s));
            EXPECT_GT(Rms(tail), 0.6 * Rms(s));
            // Nor do the last and first 5 ms go quiet, which a short fade would do.
            const std::size_t brief = 220;
            EXPECT_GT(Rms({s.begin(), s.begin() + brief}), 0.08 * Rms(s));
            EXPECT_GT(Rms({s.end() - brief, s.end()}), 0.08 * Rms(s));
        }
        if (c.play == Play::Once) {
            EXPECT_LT(std::abs(s.front()), 330);
            EXPECT_LT(std::abs(s.back()), 330);
        }
    }
}

// The engine loops are a steady tone of the firing rate: the loop must hold a whole number
// of its periods, or the phase jumps at the seam and the idle stumbles once a loop.
TEST_F(Sounds, EngineLoopsHoldAWholeNumberOfFiringPeriods) {
    for (const char* name : {"EngineInterior", "EngineExterior"}) {
        SCOPED_TRACE(name);
        const auto clip = engine::SoundClip::LoadWav(File(name));
        const auto& s = clip->data();
        ASSERT_FALSE(s.empty());
        // The strongest repeat between 18 and 50 Hz: an idling diesel's firing rate, or the
        // throb at half of it.
        const std::size_t shortest = 882, longest = 2450;
        std::size_t period = 0;
        double best = -1;
        for (std::size_t lag = shortest; lag <= longest; ++lag) {
            double sum = 0, energy = 0;
            for (std::size_t i = 0; i + longest < s.size(); ++i) {
                sum += static_cast<double>(s[i]) * s[i + lag];
                energy += static_cast<double>(s[i + lag]) * s[i + lag];
            }
            const double r = sum / std::sqrt(energy);
            if (r > best) {
                best = r;
                period = lag;
            }
        }
        ASSERT_GT(period, 0u);
        const double periods = static_cast<double>(s.size()) / static_cast<double>(period);
        EXPECT_LE(std::abs(periods - std::round(periods)) * static_cast<double>(period), 2.0)
            << s.size() << " samples hold " << periods << " periods of " << period << " samples";
    }
}

TEST(SoundResources, GameFindsEverySoundByItsPath) {
    test::World world;
    ASSERT_TRUE(WriteSounds(world.dataDir()));
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        auto* clip = engine::Resources::Load<engine::SoundClip>(std::string("Sounds/") + c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), c.frames);
    }
}

TEST(SoundSynthesis, SameNameGivesTheSameSamples) {
    for (std::string_view name : SoundNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(MakeSound(name), MakeSound(name));
    }
    EXPECT_TRUE(MakeSound("NoSuchSound").empty());
}

TEST(SoundSynthesis, WavBytesHaveAnExactHeaderAndRoundTrip) {
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234, -4321};
    const std::vector<std::uint8_t> bytes = WavBytes(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 2u * samples.size());
    const auto le32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(28), 22050u * 2u) << "bytes per second";
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(le32(40), 2u * samples.size());

    const auto clip = engine::SoundClip::FromWavBytes(bytes, "round trip");
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->data(), samples);
}
