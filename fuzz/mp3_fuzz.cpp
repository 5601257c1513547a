// MP3 files as the music player opens them: scanned for their length, then decoded through.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "engine/audio/Mp3Stream.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteInput("user/Music/fuzz.mp3", data, size);
    std::string error;
    auto stream = engine::Mp3Stream::Open(file, true, error);
    if (stream) {
        std::vector<std::int16_t> buffer(4096 * 2);
        // Bounded: a damaged stream must end, but the fuzzer must not wait on a long one.
        for (int i = 0; i < 64 && stream->Read(buffer.data(), 4096) > 0; ++i) {
        }
    }
    engine::Log::ClearHistory();
    return 0;
}
