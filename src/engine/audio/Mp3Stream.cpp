#include "engine/audio/Mp3Stream.h"

#include <mpg123.h>

#include <cstring>

namespace engine {

std::unique_ptr<Mp3Stream> Mp3Stream::Open(const std::filesystem::path& file, bool scan, std::string& error) {
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        error = std::string("the MP3 decoder could not start: ") + mpg123_plain_strerror(err);
        return nullptr;
    }
    std::unique_ptr<Mp3Stream> s(new Mp3Stream());
    s->handle_ = h;
    // Quiet: a damaged frame is our error line to write, not mpg123's stderr chatter.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open(h, file.c_str()) != MPG123_OK) {
        error = std::string("cannot be opened: ") + mpg123_strerror(h);
        return nullptr;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
        error = "holds no MP3 audio";
        return nullptr;
    }
    if ((channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16 || rate <= 0) {
        error = "has an unsupported sample format";
        return nullptr;
    }
    // Fix the format so a later frame cannot switch it mid-stream.
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16);
    s->channels_ = channels;
    s->frequency_ = static_cast<int>(rate);

    if (scan) {
        // Before the scan the length comes from the encoder's tag (when there is one);
        // after it, from the frames actually present.
        const off_t promised = mpg123_length(h);
        long encoderDelay = -1;
        double unused = 0;
        mpg123_getstate(h, MPG123_ENC_DELAY, &encoderDelay, &unused);
        if (mpg123_scan(h) != MPG123_OK) {
            error = std::string("cannot be scanned: ") + mpg123_strerror(h);
            return nullptr;
        }
        const off_t present = mpg123_length(h);
        if (present <= 0) {
            error = "holds no MP3 audio";
            return nullptr;
        }
        if (encoderDelay >= 0 && promised > present) {
            error = "is truncated (" + std::to_string(present) + " of " + std::to_string(promised) + " sample frames)";
            return nullptr;
        }
        s->frames_ = present;
    } else {
        s->frames_ = std::max<off_t>(0, mpg123_length(h));
    }
    return s;
}

Mp3Stream::~Mp3Stream() {
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

int Mp3Stream::Read(std::int16_t* out, int frames) {
    if (ended_ || frames <= 0) return 0;
    const size_t frameBytes = sizeof(std::int16_t) * static_cast<size_t>(channels_);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
    const size_t wanted = frameBytes * static_cast<size_t>(frames);
    size_t got = 0;
    while (got < wanted) {
        size_t done = 0;
        int rc = mpg123_read(handle_, bytes + got, wanted - got, &done);
        got += done;
        if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) continue;
        // Done or a damaged frame: either way this stream has nothing more to give.
        ended_ = true;
        break;
    }
    // A damaged last frame may leave half a sample frame; it is dropped.
    const int whole = static_cast<int>(got / frameBytes);
    position_ += whole;
    return whole;
}

bool Mp3Stream::Seek(std::int64_t frame) {
    off_t at = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
    if (at < 0) return false;
    position_ = at;
    ended_ = false;
    return true;
}

}  // namespace engine
