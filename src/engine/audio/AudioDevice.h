// The sound output, one for the whole run. It opens on first use: the system's default
// output in a window, silence when headless. When no output opens the game carries on
// silent after one warning line, and every SoundSource keeps its state exactly as it would
// with sound (its position advances with time and a clip that is not looped ends), so game
// code behaves the same with or without a sound card.
//
// Tests choose the output they want before making sources:
//   engine::AudioDevice::OpenSilent();             // no OpenAL at all
//   engine::AudioDevice::OpenLoopback(44100);      // OpenAL mixing into memory, in game time
//   auto pcm = engine::AudioDevice::Render(4410);  // 0.1 s of stereo 16-bit samples
//
// Switching outputs stops every voice; do it before sources play.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SoundClip;
class Transform;
class Voice;

class AudioDevice {
public:
    enum class Mode {
        Silent,    // no OpenAL output: state logic only
        Speakers,  // an OpenAL device, mixed in real time by its own thread
        Loopback,  // OpenAL mixing into memory only when asked, one frame's worth per frame
    };

    // The default output (or the named one). On failure: one warning line, then silent.
    static void Open(std::string_view deviceName = {});
    static void OpenSilent();
    // Loopback output at `frequency` Hz, stereo. Falls back to silent with a warning
    // when the OpenAL library lacks loopback.
    static void OpenLoopback(int frequency = 44100);
    // Stops every voice and frees every OpenAL object. The next use opens the default again.
    static void Close();

    static Mode mode();
    static bool audible() { return mode() != Mode::Silent; }
    static int frequency();  // Hz of the loopback output; 0 otherwise

    // Where the ears are, read once a frame. Without one set (or once it is destroyed) the
    // ears ride on the main camera (Camera::main(), the camera tagged "MainCamera"), so a
    // scene needs no wiring to be heard from wherever it is viewed.
    static void SetListener(const Transform* listener);
    static const Transform* listener();  // the one set; null when following the main camera

    // Seconds of sound the OpenAL output has mixed since it opened (its device clock); for a
    // file-writing output this is how far into the file the mix has got. 0 without an
    // OpenAL output, or when the library cannot tell.
    static double mixedSeconds();

    // Loopback: mixes `frames` sample frames now (interleaved left, right). Silence of the
    // same length in the other modes.
    static std::vector<std::int16_t> Render(int frames);
    // Loopback: what the once-a-frame mixing produced since the last call (the last 10 s at
    // most).
    static std::vector<std::int16_t> TakeRendered();

    // OpenAL sources alive now, for checks that sources are freed.
    static int sourceCount();

    // ---- engine-internal --------------------------------------------------------------
    // Opens the default output if nothing is open yet.
    static void EnsureOpen();
    // Once-a-frame work (listener placement, loopback mixing); later calls in the same
    // frame return at once. SoundSource calls it from its late-frame hook.
    static void Update();
    // The OpenAL buffer holding an in-memory clip's samples, made on first use; 0 when there
    // is no OpenAL output or the buffer could not be made.
    static unsigned BufferFor(const SoundClip& clip);
    // A clip going away: voices playing it stop, its buffer is freed.
    static void ForgetClip(const SoundClip& clip);
    static void AddVoice(Voice* voice);
    static void RemoveVoice(Voice* voice);

    static constexpr double kMaxRenderedSeconds = 10.0;
};

}  // namespace engine
