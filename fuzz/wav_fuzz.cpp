// Sound clips from WAV bytes.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Root();
    auto clip = engine::SoundClip::FromWavBytes({data, size}, "fuzz.wav");
    // The result tests false when no clip was made, so the length is read only from a real one.
    if (clip) (void)clip->length();
    engine::Log::ClearHistory();
    return 0;
}
