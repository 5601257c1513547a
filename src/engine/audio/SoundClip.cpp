/*
 * Builds sound clips along two paths. WAV bytes are checked chunk by chunk, converted to 16-bit
 * samples and handed to FromSamples, which fills an in-memory clip. An MP3 is first scanned, which
 * only returns a result, and then turned into a streamed clip, which is where its error is logged.
 * Mp3Opening uses that split to run the scan on a worker thread and make the clip on the thread
 * that calls Take. Input refused on either path ends as one error line and an empty clip, not as
 * null.
 */
#include "engine/audio/SoundClip.h"

#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mp3Stream.h"
#include "engine/resources/Resources.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

namespace engine {
namespace {

constexpr int kMaxFrequency = 768000;  // Hz; anything above is a damaged header

// Built from single bytes, so neither the host's byte order nor the alignment of p matters: 44 AC
// 00 00 gives 0x44 + 0xAC00 = 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// The fmt chunk: plain PCM, or the extensible header when its sub-format is PCM.
bool ReadFormat(std::span<const std::uint8_t> chunk, WavFormat& out, std::string& error) {
    // The fields read below end at byte 15, so 16 bytes cover them all; the extensible case checks
    // its own longer size.
    if (chunk.size() < 16) { error = "has a format chunk shorter than 16 bytes"; return false; }
    std::uint16_t tag = Le16(&chunk[0]);
    if (tag == 0xFFFE) {
        // Extensible: the sub-format GUID starts at byte 24, its first two bytes are the tag.
        if (chunk.size() < 40) { error = "has a short extensible format chunk"; return false; }
        tag = Le16(&chunk[24]);
    }
    if (tag != 1) { error = "is not PCM (format " + std::to_string(tag) + ")"; return false; }
    out.channels = Le16(&chunk[2]);
    const std::uint32_t rate = Le32(&chunk[4]);
    const std::uint16_t blockAlign = Le16(&chunk[12]);
    out.bits = Le16(&chunk[14]);
    if (out.channels != 1 && out.channels != 2) { error = "has " + std::to_string(out.channels) + " channels (1 or 2 play)"; return false; }
    if (out.bits != 8 && out.bits != 16) { error = "has " + std::to_string(out.bits) + "-bit samples (8 or 16 play)"; return false; }
    // Checked while still unsigned, so the cast to int below cannot overflow.
    if (rate == 0 || rate > kMaxFrequency) { error = "has a sample rate of " + std::to_string(rate) + " Hz"; return false; }
    // Bytes per sample frame: 16-bit stereo must say 2 * 16 / 8 = 4.
    if (blockAlign != out.channels * out.bits / 8) { error = "has a block size that does not match its channels"; return false; }
    out.frequency = static_cast<int>(rate);
    return true;
}

// Gives nullopt only when opening or reading fails. An empty file gives an empty vector, which
// FromWavBytes then refuses as not a WAV file.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

// Frame count and frequency stay 0, which is what makes isEmpty() true and length() 0.
std::unique_ptr<SoundClip> SoundClip::Empty(std::string name) {
    std::unique_ptr<SoundClip> clip(new SoundClip());
    clip->name_ = std::move(name);
    return clip;
}

// Runs before the members are destroyed, so the device can still use the clip while it stops
// voices and frees the buffer.
SoundClip::~SoundClip() { AudioDevice::ForgetClip(*this); }

std::unique_ptr<SoundClip> SoundClip::LoadWav(const std::filesystem::path& file) {
    auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("sound {}: cannot be read", file.string());
        return Empty(file.stem().string());
    }
    auto clip = FromWavBytes(*bytes, file.string());
    // Error lines carry the full path; the clip itself, empty or not, is named by the file's stem.
    clip->name_ = file.stem().string();
    return clip;
}

std::unique_ptr<SoundClip> SoundClip::FromWavBytes(std::span<const std::uint8_t> bytes, std::string name) {
    std::string error;
    auto fail = [&](std::string why) {
        Log::Error("sound {}: {}", name, why);
        return Empty(name);
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("is not a WAV file");
    }
    // Kept in 64 bits because adding 8 could wrap in 32: 0xFFFFFFFF + 8 would become 7 and pass
    // the length check.
    const std::uint64_t riffSize = Le32(&bytes[4]);
    if (riffSize + 8 > bytes.size()) {
        return fail("is truncated (" + std::to_string(bytes.size()) + " of " + std::to_string(riffSize + 8) + " bytes)");
    }
    // Chunks are read only within the RIFF size; bytes past it are someone else's.
    const std::size_t end = static_cast<std::size_t>(riffSize + 8);
    // Format and data are only collected during the walk and judged after it, so they may come in
    // either order. A repeated chunk replaces the earlier one, and unknown chunks are skipped.
    std::optional<WavFormat> format;
    std::span<const std::uint8_t> pcm;
    bool haveData = false;
    std::size_t at = 12;
    // Needs room for a whole 8-byte chunk header; fewer bytes left at the end are ignored.
    while (at + 8 <= end) {
        const std::uint8_t* header = &bytes[at];
        const std::uint64_t size = Le32(header + 4);
        // Must come before the subspan below, which requires the body to lie inside the bytes.
        if (at + 8 + size > end) return fail("is truncated inside its chunk \"" + std::string(reinterpret_cast<const char*>(header), 4) + "\"");
        std::span<const std::uint8_t> body = bytes.subspan(at + 8, static_cast<std::size_t>(size));
        if (std::memcmp(header, "fmt ", 4) == 0) {
            WavFormat f;
            if (!ReadFormat(body, f, error)) return fail(error);
            format = f;
        } else if (std::memcmp(header, "data", 4) == 0) {
            pcm = body;
            haveData = true;
        }
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the last chunk lacks its padding byte,
        // the position ends one past the end and the loop simply stops.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) return fail("has no format chunk");
    if (!haveData) return fail("has no data chunk");
    // Never 0, since ReadFormat lets through only 1 or 2 channels of 8 or 16 bits, so the
    // remainder below is defined.
    const std::size_t frameBytes = static_cast<std::size_t>(format->channels * format->bits / 8);
    if (pcm.size() % frameBytes != 0) return fail("has a data chunk that is not a whole number of sample frames");
    // Zero bytes pass the whole-frame test above, so they need a check of their own.
    if (pcm.empty()) return fail("holds no samples");

    std::vector<std::int16_t> samples(pcm.size() / static_cast<std::size_t>(format->bits / 8));
    // 16-bit samples keep their bits. 8-bit ones are stretched to the 16-bit range: 0 becomes
    // -32768, 128 becomes 0 and 255 becomes 32512.
    if (format->bits == 16) {
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(Le16(&pcm[2 * i]));
    } else {
        // 8-bit WAV samples are unsigned around 128.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((pcm[i] - 128) * 256);
    }
    return FromSamples(std::move(samples), format->channels, format->frequency, std::move(name));
}

std::unique_ptr<SoundClip> SoundClip::FromSamples(std::vector<std::int16_t> samples, int channels, int frequency,
                                                  std::string name) {
    // Comes first because the remainder and the division below use the channel count as divisor.
    if (channels != 1 && channels != 2) {
        Log::Error("sound {}: {} channels (1 or 2 play)", name, channels);
        return Empty(std::move(name));
    }
    if (frequency <= 0 || frequency > kMaxFrequency) {
        Log::Error("sound {}: sample rate of {} Hz", name, frequency);
        return Empty(std::move(name));
    }
    // Five samples in stereo would leave a frame without its right channel. No samples at all
    // pass, giving an empty clip without an error line.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("sound {}: {} samples do not split into {} channels", name, samples.size(), channels);
        return Empty(std::move(name));
    }
    std::unique_ptr<SoundClip> clip(new SoundClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Counts frames, not samples: 88200 stereo samples are 44100 frames, one second at 44100 Hz.
    // It has to be read before the samples are moved away below.
    clip->frames_ = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
    clip->data_ = std::move(samples);
    return clip;
}

// Reports failure through the error field instead of logging, since Mp3Opening calls it on a
// worker thread.
SoundClip::Mp3Scan SoundClip::ScanMp3(const std::filesystem::path& file) {
    Mp3Scan scan;
    if (!Paths::IsFile(file)) {
        scan.error = "not found";
        return scan;
    }
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(file, true, scan.error);
    if (!stream) {
        // FromScan takes an empty error as success, so a failed open must never leave it empty.
        if (scan.error.empty()) scan.error = "cannot be opened";
        return scan;
    }
    scan.channels = stream->channels();
    scan.frequency = stream->frequency();
    scan.frames = stream->frames();
    return scan;
}

// Keeps only the path and the scanned figures; data() stays empty and the streamed flag marks the
// clip as one to decode from its file.
std::unique_ptr<SoundClip> SoundClip::FromScan(const std::filesystem::path& file, const Mp3Scan& scan) {
    if (!scan.error.empty()) {
        Log::Error("sound {}: {}", file.string(), scan.error);
        return Empty(file.stem().string());
    }
    std::unique_ptr<SoundClip> clip(new SoundClip());
    clip->name_ = file.stem().string();
    clip->file_ = file;
    clip->channels_ = scan.channels;
    clip->frequency_ = scan.frequency;
    clip->frames_ = scan.frames;
    clip->streamed_ = true;
    return clip;
}

std::unique_ptr<SoundClip> SoundClip::OpenMp3(const std::filesystem::path& file) { return FromScan(file, ScanMp3(file)); }

std::unique_ptr<Mp3Opening> Mp3Opening::Start(std::filesystem::path file) {
    std::unique_ptr<Mp3Opening> o(new Mp3Opening());
    o->file_ = std::move(file);
    // The launch policy matters: a deferred task would never report ready to the zero-time wait in
    // ready(). The path is captured by copy, so the worker touches nothing in this object.
    o->scan_ = std::async(std::launch::async, [path = o->file_] { return SoundClip::ScanMp3(path); });
    return o;
}

Mp3Opening::~Mp3Opening() {
    if (scan_.valid()) scan_.wait();
}

// Polls without blocking. It also answers true after Take, when there is no result left to wait
// for.
bool Mp3Opening::ready() const {
    return !scan_.valid() || scan_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::unique_ptr<SoundClip> Mp3Opening::Take() {
    if (!scan_.valid()) return nullptr;
    // get() leaves the future invalid, which is how a second call comes to return null.
    return SoundClip::FromScan(file_, scan_.get());
}

namespace {
// "Sounds/Horn" finds data/resources/Sounds/Horn.wav or .mp3.
const bool kLoadersAdded = [] {
    // Runs during static initialization; the constant exists only to trigger it. An MP3 loaded
    // this way is scanned on the calling thread, unlike through Mp3Opening.
    Resources::AddLoader("wav", [](const std::filesystem::path& f) -> std::unique_ptr<Object> { return SoundClip::LoadWav(f); });
    Resources::AddLoader("mp3", [](const std::filesystem::path& f) -> std::unique_ptr<Object> { return SoundClip::OpenMp3(f); });
    return true;
}();
}  // namespace

}  // namespace engine
