/*
 * Checks that sound files and raw samples become SoundClips, or empty clips with one error line
 * when they cannot be played. Good input is generated by the audiotest helpers, so samples,
 * lengths and rates are known beforehand; damaged input is made by patching or cutting such a
 * file. WAV data is decoded into data() at once, while an MP3 is streamed and can be opened
 * directly or on a worker thread, whose result is collected with Take. The failure tests count
 * error lines, so the log must hold none from earlier when the load starts.
 */
#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"
#include "engine/resources/Resources.h"
#include "support/World.h"

#include "AudioTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using engine::SoundClip;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> b;
    for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

// Exactly one error line, and it names `what`.
void ExpectOneErrorNaming(const std::string& what) {
    // The ASSERT leaves this helper when the count is not one, which keeps errors[0] from reading
    // an empty list. It does not end the calling test, whose later checks still run.
    const std::vector<std::string> errors = test::ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << "for " << what;
    EXPECT_NE(errors[0].find(what), std::string::npos) << errors[0];
}

}  // namespace

TEST(SoundClip, ReadsEveryPcmWavFormat) {
    struct Case {
        int bits, channels, frequency;
        std::vector<std::uint8_t> pcm;
        std::vector<std::int16_t> expected;  // interleaved 16-bit
    };
    // 8-bit samples are widened by (value - 128) * 256, so 255 becomes 127 * 256 = 32512 and not
    // 32767. 16-bit samples are little-endian and signed: ff 7f is 32767, 00 80 is -32768, f0 ff
    // is -16.
    const Case cases[] = {
        // 8-bit is unsigned around 128: 128 is silence, 0 the negative peak.
        {8, 1, 8000, Bytes({128, 255, 0, 129}), {0, 127 * 256, -128 * 256, 256}},
        {8, 2, 11025, Bytes({128, 0, 255, 128}), {0, -32768, 32512, 0}},
        {16, 1, 22050, Bytes({0x01, 0x00, 0xff, 0x7f, 0x00, 0x80}), {1, 32767, -32768}},
        {16, 2, 48000, Bytes({0x10, 0x00, 0xf0, 0xff, 0x00, 0x01, 0x00, 0xff}), {16, -16, 256, -256}},
    };
    test::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bit, " + std::to_string(c.channels) + " channels");
        auto clip = SoundClip::FromWavBytes(audiotest::Wav(c.bits, c.channels, c.frequency, c.pcm), "case");
        ASSERT_FALSE(clip->isEmpty());
        EXPECT_FALSE(clip->isStreamed());
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        // samples() counts sample frames, not single values: the stereo cases hold four values and
        // so two frames. length() is worked out from frames as well, or stereo would last twice as
        // long.
        EXPECT_EQ(clip->samples(), static_cast<std::int64_t>(c.expected.size()) / c.channels);
        EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->samples()) / c.frequency);
        EXPECT_EQ(clip->data(), c.expected);
    }
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST(SoundClip, SkipsUnknownChunksIncludingTheirPadByte) {
    test::World world;
    // An odd-sized LIST chunk before fmt (padded to even), and trailing bytes past the RIFF size.
    std::vector<std::uint8_t> wav = audiotest::Wav16(1, 44100, {100, -100, 200});
    std::vector<std::uint8_t> list;
    audiotest::PutId(list, "LIST");
    // The size field says 3 although four bytes follow, since a RIFF chunk's size leaves out its
    // pad byte. A reader that stepped on by 3 would take the zero as the start of the next chunk
    // id and miss "fmt ".
    audiotest::Put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    // Offset 12 is just past "RIFF", the size and "WAVE", so the LIST chunk becomes the first one
    // the reader meets.
    wav.insert(wav.begin() + 12, list.begin(), list.end());
    // The RIFF size leaves out its own 8-byte header: 50 bytes of WAV plus 12 of LIST make 62, so
    // 54 is stored. It is worked out before the junk is added, which puts the junk outside the
    // RIFF.
    const std::uint32_t riff = static_cast<std::uint32_t>(wav.size() - 8);
    for (std::size_t i = 0; i < 4; ++i) wav[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    wav.insert(wav.end(), {'j', 'u', 'n', 'k'});

    auto clip = SoundClip::FromWavBytes(wav, "listed");
    EXPECT_EQ(clip->data(), (std::vector<std::int16_t>{100, -100, 200}));
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST(SoundClip, DamagedWavGivesAnEmptyClipAndOneErrorLine) {
    const std::vector<std::uint8_t> good = audiotest::Wav16(2, 44100, audiotest::Sine(100, 2, 44100));
    using Bytes = std::vector<std::uint8_t>;
    auto set16 = [](Bytes b, std::size_t at, std::uint16_t v) { b[at] = static_cast<std::uint8_t>(v & 0xff); b[at + 1] = static_cast<std::uint8_t>(v >> 8); return b; };
    // Takes the bytes by value and returns the patched copy, so `good` stays whole for the next
    // case and calls can be nested to patch two fields.
    auto set32 = [](Bytes b, std::size_t at, std::uint32_t v) { for (std::size_t i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xff; return b; };
    // Offsets in the file Wav() writes: RIFF size 4, format 20, channels 22, rate 24,
    // block 32, bits 34, data id 36, data size 40, samples from 44.
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // `good` is 444 bytes: a 44-byte header and 100 stereo frames of 4 bytes. Where one change
    // would upset a second field, that field is patched too, so the case fails for the reason it
    // names: three channels get a block size of 3 * 2 = 6, 24-bit stereo gets 2 * 3 = 6. Half a
    // frame is 398 bytes, or 99.5 frames, with the RIFF size and file length cut to match.
    const Case cases[] = {
        {"cut in the samples", Bytes(good.begin(), good.end() - 101)},
        {"cut in the header", Bytes(good.begin(), good.begin() + 20)},
        {"empty file", Bytes{}},
        {"not RIFF", set32(good, 0, 0x46464952 + 1)},
        {"data chunk longer than the file", set32(good, 40, 0xFFF0)},
        {"RIFF size past the end", set32(good, 4, static_cast<std::uint32_t>(good.size()))},
        {"float samples", set16(good, 20, 3)},
        {"three channels", set16(set16(good, 22, 3), 32, 6)},
        {"24-bit", set16(set16(good, 34, 24), 32, 6)},
        {"zero rate", set32(good, 24, 0)},
        {"block size wrong", set16(good, 32, 2)},
        {"no data chunk", set32(good, 36, 0x61746164 + 1)},  // "data" renamed: skipped as unknown
        {"half a sample frame", [&] { Bytes b = set32(good, 40, 398); b = set32(b, 4, 36 + 398); b.resize(44 + 398); return b; }()},
        {"no samples", [&] { Bytes b = set32(good, 40, 0); b = set32(b, 4, 36); b.resize(44); return b; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        engine::Log::SetEcho(false);
        const std::filesystem::path file = world.dataDir() / "damaged.wav";
        audiotest::WriteBytes(file, c.bytes);
        auto clip = SoundClip::LoadWav(file);
        engine::Log::SetEcho(true);
        EXPECT_TRUE(clip->isEmpty());
        EXPECT_EQ(clip->length(), 0.0);
        // Counts the error lines in the log, so a line left from the case before would fail this
        // one. Each case here has its own World; the MP3 test below shares one and calls
        // ClearHistory instead.
        ExpectOneErrorNaming(file.string());
    }
}

TEST(SoundClip, MissingWavGivesAnEmptyClipAndOneErrorLine) {
    test::World world;
    engine::Log::SetEcho(false);
    const std::filesystem::path file = world.dataDir() / "nowhere.wav";
    auto clip = SoundClip::LoadWav(file);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(clip->isEmpty());
    ExpectOneErrorNaming(file.string());
}

TEST(SoundClip, FromSamplesRefusesShapesThatCannotPlay) {
    struct Case {
        const char* what;
        std::vector<std::int16_t> samples;
        int channels, frequency;
    };
    // Each case has one fault: three values at three channels are a whole frame, so only the
    // channel count is wrong there, while three values in stereo leave half a frame over.
    const Case cases[] = {
        {"three channels", {1, 2, 3}, 3, 44100},
        {"no rate", {1, 2}, 1, 0},
        {"odd stereo count", {1, 2, 3}, 2, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        engine::Log::SetEcho(false);
        auto clip = SoundClip::FromSamples(c.samples, c.channels, c.frequency, "synth-horn");
        engine::Log::SetEcho(true);
        EXPECT_TRUE(clip->isEmpty());
        ExpectOneErrorNaming("synth-horn");
    }
}

TEST(SoundClip, ResourcesFindWavFilesByPath) {
    test::World world;
    // The path given to Load leaves out the "resources" folder and the extension: "Sounds/Horn"
    // finds resources/Sounds/Horn.wav.
    audiotest::WriteBytes(world.dataDir() / "resources" / "Sounds" / "Horn.wav",
                          audiotest::Wav16(1, 22050, audiotest::Sine(11025, 1, 22050)));
    auto* clip = engine::Resources::Load<SoundClip>("Sounds/Horn");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Horn");
    // 11025 frames at 22050 Hz last 0.5 s.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_EQ(engine::Resources::Load<SoundClip>("Sounds/Horn"), clip) << "one object per path";
}

TEST(SoundClip, Mp3LengthIsExactToTheMillisecond) {
    if (!audiotest::HaveLame()) GTEST_SKIP() << "lame is not installed";
    struct Case {
        double seconds;
        int channels, frequency;
    };
    // MP3 stores sound in blocks of fixed size, 1152 samples at 44.1 kHz, and 1.234 s is 54419
    // samples, about 47.2 blocks. A length counted in whole blocks would miss the 0.5 ms tolerance
    // below, which is some 22 samples.
    const Case cases[] = {{1.234, 1, 44100}, {0.75, 2, 48000}, {2.5, 2, 22050}};
    test::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.channels) + " channels at " + std::to_string(c.frequency));
        const std::filesystem::path mp3 = world.dataDir() / ("sine-" + std::to_string(c.frequency) + ".mp3");
        ASSERT_TRUE(audiotest::MakeMp3(mp3, c.seconds, c.channels, c.frequency));
        auto clip = SoundClip::OpenMp3(mp3);
        ASSERT_FALSE(clip->isEmpty());
        EXPECT_TRUE(clip->isStreamed());
        EXPECT_TRUE(clip->data().empty()) << "a streamed clip is not decoded up front";
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_NEAR(clip->length(), c.seconds, 0.0005);
        // Opened on a worker thread: the same clip.
        auto later = engine::Mp3Opening::Start(mp3)->Take();
        // Take was called straight after Start without asking ready(), so it has to wait for the
        // worker itself.
        EXPECT_TRUE(later->isStreamed());
        EXPECT_EQ(later->samples(), clip->samples());
        EXPECT_EQ(later->file(), mp3);
    }
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST(SoundClip, DamagedMp3GivesAnEmptyClipAndOneErrorLine) {
    if (!audiotest::HaveLame()) GTEST_SKIP() << "lame is not installed";
    test::World world;
    const std::filesystem::path good = world.dataDir() / "good.mp3";
    ASSERT_TRUE(audiotest::MakeMp3(good, 1.234, 1, 44100));
    const std::vector<std::uint8_t> bytes = audiotest::ReadBytes(good);
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"cut to 40 %", [&](const auto& f) { audiotest::WriteBytes(f, {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 5)}); }},
        {"text", [](const auto& f) { const std::string t = "not an mp3, just words\n"; audiotest::WriteBytes(f, {t.begin(), t.end()}); }},
        {"empty", [](const auto& f) { audiotest::WriteBytes(f, {}); }},
        {"missing", [](const auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::ClearHistory();
        // The index gives each case a file name of its own. With a shared name, the "missing" case
        // would find the file written by the case before it.
        const std::filesystem::path file = world.dataDir() / (std::string("bad-") + std::to_string(&c - cases) + ".mp3");
        c.make(file);
        engine::Log::SetEcho(false);
        auto clip = SoundClip::OpenMp3(file);
        engine::Log::SetEcho(true);
        EXPECT_TRUE(clip->isEmpty());
        ExpectOneErrorNaming(file.string());

        // Opened on a worker thread: the error line is written on the main thread, by Take.
        engine::Log::ClearHistory();
        auto opening = engine::Mp3Opening::Start(file);
        while (!opening->ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The worker has finished and failed by now, yet nothing is logged until Take runs on this
        // thread.
        EXPECT_TRUE(test::ErrorLines().empty());
        engine::Log::SetEcho(false);
        EXPECT_TRUE(opening->Take()->isEmpty());
        engine::Log::SetEcho(true);
        ExpectOneErrorNaming(file.string());
        EXPECT_EQ(opening->Take(), nullptr) << "a clip is taken once";
    }
}
