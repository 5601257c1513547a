// An MP3 file decoded a chunk at a time through mpg123, always to signed 16-bit PCM at the
// file's own rate and channel count. Engine-internal: SoundClip opens one to check a file,
// and every voice playing a streamed clip opens its own, so two plays of one clip never
// share a decoder position.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace engine {

class Mp3Stream {
public:
    // Null with `error` set when the file cannot be opened or holds no MP3 audio. With
    // `scan`, the whole file is walked once so frames() is exact (the encoder's gapless tag
    // trims the padding) and a file cut short of what its tag promises is refused.
    static std::unique_ptr<Mp3Stream> Open(const std::filesystem::path& file, bool scan, std::string& error);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }   // Hz
    std::int64_t frames() const { return frames_; }  // sample frames (one sample per channel)

    // Decodes up to `frames` sample frames into `out` (interleaved); fewer only at the end of
    // the file, 0 after it.
    int Read(std::int16_t* out, int frames);
    // Moves the decoder to sample frame `frame`; false on failure.
    bool Seek(std::int64_t frame);
    std::int64_t position() const { return position_; }  // sample frames decoded so far

private:
    Mp3Stream() = default;
    mpg123_handle_struct* handle_ = nullptr;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;
    bool ended_ = false;
};

}  // namespace engine
