// A sound asset: PCM held in memory (WAV files, synthesized sounds) or an MP3 file that is
// decoded a chunk at a time while it plays. A file that is missing or damaged gives an empty
// clip and one error line naming it: an empty clip plays as nothing, so game code never has
// to check.
//
//   auto horn = engine::Resources::Load<engine::SoundClip>("Sounds/Horn");   // Sounds/Horn.wav
//   auto song = engine::SoundClip::OpenMp3(musicFolder / "lagu.mp3");
#pragma once
#include "engine/scene/Object.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SoundClip : public Object {
public:
    // WAV: PCM 8 or 16 bit, mono or stereo, any rate.
    static std::unique_ptr<SoundClip> LoadWav(const std::filesystem::path& file);
    // The bytes of a WAV file; `name` is what error lines call it.
    static std::unique_ptr<SoundClip> FromWavBytes(std::span<const std::uint8_t> bytes, std::string name);
    // Interleaved 16-bit PCM made in code. `channels` is 1 or 2, `frequency` in Hz.
    static std::unique_ptr<SoundClip> FromSamples(std::vector<std::int16_t> samples, int channels, int frequency,
                                                  std::string name);
    // An MP3 played from the file. The file is scanned once here so length() is exact; the
    // audio itself is decoded while playing.
    static std::unique_ptr<SoundClip> OpenMp3(const std::filesystem::path& file);
    ~SoundClip() override;

    const std::string& name() const { return name_; }
    double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }  // seconds
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }        // Hz
    std::int64_t samples() const { return frames_; }    // sample frames: one sample per channel
    bool isStreamed() const { return streamed_; }
    bool isEmpty() const { return frames_ == 0; }

    // Interleaved PCM of an in-memory clip; empty for a streamed one.
    const std::vector<std::int16_t>& data() const { return data_; }
    // The file a streamed clip decodes from.
    const std::filesystem::path& file() const { return file_; }

private:
    friend class Mp3Opening;
    SoundClip() = default;
    static std::unique_ptr<SoundClip> Empty(std::string name);
    // The file's check and scan, as OpenMp3 does them; safe on any thread (writes no log).
    struct Mp3Scan {
        std::string error;   // empty when the file plays
        int channels = 0;
        int frequency = 0;
        std::int64_t frames = 0;
    };
    static Mp3Scan ScanMp3(const std::filesystem::path& file);
    static std::unique_ptr<SoundClip> FromScan(const std::filesystem::path& file, const Mp3Scan& scan);

    std::string name_;
    std::vector<std::int16_t> data_;
    std::filesystem::path file_;
    std::int64_t frames_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    bool streamed_ = false;
};

// An MP3 being opened for playing: OpenMp3's check and scan of the file run on a worker thread,
// so the frame that asks for a long song does not wait for the scan (about 17 ms for four
// minutes of audio on the build machine). Poll ready() from frame to frame, then Take().
//
//   opening = engine::Mp3Opening::Start(folder / "lagu.mp3");
//   ...
//   if (opening->ready()) clip = opening->Take();
class Mp3Opening {
public:
    static std::unique_ptr<Mp3Opening> Start(std::filesystem::path file);
    ~Mp3Opening();   // waits for the worker when it still scans
    Mp3Opening(const Mp3Opening&) = delete;
    Mp3Opening& operator=(const Mp3Opening&) = delete;

    bool ready() const;
    // The clip OpenMp3 would have made: empty, with its error line written now, when the file
    // does not play. Waits when not ready yet. Once: a second call gives null.
    std::unique_ptr<SoundClip> Take();
    const std::filesystem::path& file() const { return file_; }

private:
    Mp3Opening() = default;
    std::filesystem::path file_;
    std::future<SoundClip::Mp3Scan> scan_;
};

}  // namespace engine
