/*
 * Owns the single OpenAL output, which is speakers, a loopback mixer that renders into memory, or
 * silence. Each Open call first closes the previous output, and the first Update or mode query
 * opens one if nothing has. Update, meant to run once a frame, places the listener and in loopback
 * mode mixes the elapsed time into a store that TakeRendered empties. Voices register themselves
 * by pointer and clips get their buffers here on demand; both must be let go while the context is
 * still current, which fixes the order of teardown.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/Voice.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Device and context are set together or not at all, so a non-null context means OpenAL calls may
// be made. The voices, clips and listener are borrowed, never deleted here.
struct State {
    bool opened = false;
    AudioDevice::Mode mode = AudioDevice::Mode::Silent;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    int frequency = 0;  // Hz, loopback only

    std::unordered_map<const SoundClip*, ALuint> buffers;
    std::unordered_set<Voice*> voices;
    const Transform* listener = nullptr;

    bool updatedOnce = false;
    std::uint64_t lastFrame = 0;
    double lastRealTime = 0;
    double renderDebt = 0;  // sample frames owed to the loopback output
    std::vector<std::int16_t> rendered;

    ~State();
};

// Set when the state is torn down at exit: assets freed after it must not reach OpenAL.
bool stateGone = false;

State& state() {
    static State s;
    return s;
}

// The order matters: OpenAL does not delete a buffer that a source still uses, and deleting needs
// the current context, so voices go first, then buffers, context and device. Release runs while
// the set is walked, so it must not add or remove voices. Voices and the listener stay registered
// for the next output.
void CloseOutput(State& s) {
    for (Voice* v : s.voices) v->Release();
    if (s.context) {
        for (auto& [clip, buffer] : s.buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.buffers.clear();
    s.device = nullptr;
    s.context = nullptr;
    s.render = nullptr;
    s.frequency = 0;
    s.mode = AudioDevice::Mode::Silent;
    s.opened = false;
    s.updatedOnce = false;
    s.renderDebt = 0;
    s.rendered.clear();
}

// The flag is raised after closing, because a static destroyed later may still call ForgetClip or
// RemoveVoice when the containers are gone.
State::~State() {
    CloseOutput(*this);
    stateGone = true;
}

// Makes a context on `device` current; false (device closed) when it cannot.
bool StartContext(State& s, ALCdevice* device, const ALCint* attributes) {
    // Takes over `device` in either case: stored in the state on success, closed here on failure,
    // so the caller must not close it again.
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    s.device = device;
    s.context = context;
    // Full volume inside minDistance, falling as minDistance / distance, and no quieter past
    // maxDistance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

// The world is left-handed (+z forward); OpenAL is right-handed: mirror z.
void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

void AudioDevice::Open(std::string_view deviceName) {
    State& s = state();
    CloseOutput(s);
    // Set before the attempt, so a failed opening leaves the game in Silent mode, and EnsureOpen
    // does not try and warn again every frame.
    s.opened = true;
    const std::string name(deviceName);
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device || !StartContext(s, device, nullptr)) {
        Log::Warning("audio: no sound output opened ({}); the game runs silent",
                     name.empty() ? "the default device" : "device \"" + name + "\"");
        return;
    }
    s.mode = Mode::Speakers;
}

void AudioDevice::OpenSilent() {
    State& s = state();
    CloseOutput(s);
    // CloseOutput has already set Silent mode; only the mark that a choice was made is needed.
    s.opened = true;
}

void AudioDevice::OpenLoopback(int frequency) {
    State& s = state();
    CloseOutput(s);
    s.opened = true;
    // The loopback functions belong to an extension, so they are looked up at run time, and both
    // the extension and the pointer are checked before use.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") && openLoopback) ? openLoopback(nullptr) : nullptr;
    // Name and value pairs ended by 0. Stereo float must agree with Render, which passes a float
    // buffer of two samples per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    if (!device || !StartContext(s, device, attributes)) {
        Log::Warning("audio: the loopback output did not open at {} Hz; the game runs silent", frequency);
        return;
    }
    s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    s.frequency = frequency;
    s.mode = Mode::Loopback;
}

void AudioDevice::Close() { CloseOutput(state()); }

AudioDevice::Mode AudioDevice::mode() {
    EnsureOpen();
    return state().mode;
}

// Unlike mode(), this does not open an output. It is 0 unless a loopback output is running.
int AudioDevice::frequency() { return state().frequency; }

void AudioDevice::SetListener(const Transform* listener) { state().listener = listener; }
const Transform* AudioDevice::listener() {
    // A listener whose object has been destroyed reads as none, so Update falls back to the main
    // camera.
    const Transform* t = state().listener;
    return Object::IsAlive(t) ? t : nullptr;
}

std::vector<std::int16_t> AudioDevice::Render(int frames) {
    State& s = state();
    // The result has two samples per frame in every mode, zeros where nothing can be mixed; a
    // negative count gives an empty block.
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0);
    if (s.mode == Mode::Loopback && s.render && frames > 0) {
        // Mixed as float: OpenAL dithers 16-bit output, and silence must read as exactly 0.
        std::vector<float> mix(out.size());
        s.render(s.device, mix.data(), frames);
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Clamped first, because loud mixes pass 1.0: 1.2 would give 39320, beyond 16 bits.
            // 0.5 becomes 16384.
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

std::vector<std::int16_t> AudioDevice::TakeRendered() {
    std::vector<std::int16_t> out;
    // The swap leaves the store empty, so each block is handed out once.
    out.swap(state().rendered);
    return out;
}

double AudioDevice::mixedSeconds() {
    State& s = state();
    if (!s.device || !alcIsExtensionPresent(s.device, "ALC_SOFT_device_clock")) return 0.0;
    auto getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(s.device, "alcGetInteger64vSOFT"));
    if (!getInteger64) return 0.0;
    // The device clock counts in nanoseconds, hence the factor of 1e-9 below.
    ALCint64SOFT nanoseconds = 0;
    getInteger64(s.device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return static_cast<double>(nanoseconds) * 1e-9;
}

int AudioDevice::sourceCount() {
    int n = 0;
    // Registered voices without a source are left out.
    for (Voice* v : state().voices) n += v->hasSource() ? 1 : 0;
    return n;
}

void AudioDevice::EnsureOpen() {
    State& s = state();
    if (s.opened) return;
    if (Application::isHeadless()) {
        // Headless runs (tests, servers) have no ears: no OpenAL, no warning.
        OpenSilent();
    } else {
        Open();
    }
}

void AudioDevice::Update() {
    State& s = state();
    EnsureOpen();
    const std::uint64_t frame = Time::frameCount();
    const double now = Time::realTime();
    // A repeated call within the same frame stops here; otherwise the loopback would mix the same
    // delta twice. updatedOnce lets the first call through even when frame and time are still 0,
    // the values the stamps start with.
    if (s.updatedOnce && frame == s.lastFrame && now == s.lastRealTime) return;
    s.updatedOnce = true;
    s.lastFrame = frame;
    s.lastRealTime = now;
    if (!s.context) return;

    // With no ears set the main camera carries them. Left at the origin they would hear the
    // world from a spot the drive never comes near: past maxDistance every spatial source
    // (the engine, the horn) shrinks to minDistance / maxDistance of its volume.
    const Transform* ears = listener();
    if (!ears) {
        if (const Camera* camera = Camera::main()) ears = &camera->transform();
    }
    if (ears) {
        ALfloat position[3];
        ALfloat orientation[6];
        ToAl(ears->position(), position);
        // OpenAL takes the orientation as six floats, forward and then up.
        ToAl(ears->forward(), orientation);
        ToAl(ears->up(), orientation + 3);
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    if (s.mode == Mode::Loopback && s.render) {
        // The loopback output mixes exactly the game time that passed, so a clip ends after
        // its length in frames just as it would in real time.
        s.renderDebt += static_cast<double>(Time::unscaledDelta()) * s.frequency;
        // The fraction of a sample frame is carried over: 1/60 s at 22050 Hz is 367.5, so frames
        // mix 367 and 368 in turn and the total does not drift.
        const int frames = static_cast<int>(s.renderDebt);
        s.renderDebt -= frames;
        if (frames > 0) {
            std::vector<std::int16_t> block = Render(frames);
            s.rendered.insert(s.rendered.end(), block.begin(), block.end());
            // Counted in samples, two per frame. Past the limit the oldest go, so output that
            // nobody takes cannot grow without end.
            const auto cap = static_cast<std::size_t>(kMaxRenderedSeconds * s.frequency) * 2;
            if (s.rendered.size() > cap) s.rendered.erase(s.rendered.begin(), s.rendered.end() - static_cast<std::ptrdiff_t>(cap));
        }
    }
}

unsigned AudioDevice::BufferFor(const SoundClip& clip) {
    State& s = state();
    // 0 is OpenAL's "no buffer". Streamed clips get it too, as their samples are not uploaded
    // whole.
    if (!s.context || clip.isEmpty() || clip.isStreamed()) return 0;
    if (auto it = s.buffers.find(&clip); it != s.buffers.end()) return it->second;
    // OpenAL holds an error until it is read, so an older one is cleared here or it would be
    // blamed on this buffer.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(std::int16_t)),
                 clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("sound {}: OpenAL refused its samples", clip.name());
        return 0;
    }
    // Stored only after a successful upload, so a refused clip is tried again on the next call.
    // The key is the clip's address, which is why ForgetClip has to run before a clip goes away.
    s.buffers.emplace(&clip, buffer);
    return buffer;
}

void AudioDevice::ForgetClip(const SoundClip& clip) {
    if (stateGone) return;
    State& s = state();
    // Voices playing the clip let go first, since a buffer attached to a source cannot be deleted.
    for (Voice* v : s.voices) {
        if (v->clip() == &clip) v->Release();
    }
    if (auto it = s.buffers.find(&clip); it != s.buffers.end()) {
        if (s.context) alDeleteBuffers(1, &it->second);
        s.buffers.erase(it);
    }
}

// The pointer is not owned: a voice must be removed before it is destroyed. Adding one twice has
// no effect, and adding does not open an output.
void AudioDevice::AddVoice(Voice* voice) { state().voices.insert(voice); }
void AudioDevice::RemoveVoice(Voice* voice) {
    if (!stateGone) state().voices.erase(voice);
}

}  // namespace engine
