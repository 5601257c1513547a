// The sounds are built from oscillators, filtered noise and envelopes, in double precision,
// then scaled to a chosen peak and rounded to 16 bits. Time is in seconds, frequencies in
// Hz, levels as fractions of full scale.
//
// Loops are made periodic by construction: every tone is a whole number of cycles in the
// loop, noise is filtered around the loop (the filter runs twice, so its state at the start
// is the state the end leaves), and decaying events (bell strikes) add their tails wrapped
// around to the start.
#include "content/sounds/Sounds.h"

#include "engine/app/FileWrite.h"
#include "engine/app/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSoundRate;

using Buffer = std::vector<double>;

constexpr std::array<std::string_view, 14> kNames{
    "EngineInterior", "EngineExterior", "EngineStart", "Horn",  "SpecialHorn",  "BrakeLoop", "BrakeRelease",
    "Click",          "Beep",           "Wiper",       "LowFuel", "CrossingBell", "Buy",      "Error",
};

std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
double Time(std::size_t i) { return static_cast<double>(i) / kRate; }

// White noise in -1 … 1 from a fixed-seed generator, mapped from its raw 32-bit output.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : gen_(seed) {}
    double Next() { return static_cast<double>(gen_()) / 2147483648.0 - 1.0; }

private:
    std::mt19937 gen_;
};

// A two-pole filter in the usual audio-cookbook form; `Pass` runs it over a buffer.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
        return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    }
    static Biquad LowPass(double hz, double q) {
        const double w = 2 * kPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
    }
    static Biquad HighPass(double hz, double q) {
        const double w = 2 * kPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
    }
    static Biquad BandPass(double hz, double q) {   // 0 dB at the centre
        const double w = 2 * kPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
        return Make(a, 0, -a, 1 + a, -2 * c, 1 - a);
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

void Filter(Buffer& b, Biquad f) {
    for (double& s : b) s = f(s);
}

// Filters a loop as if it had always been playing: the first pass only settles the filter.
void FilterLoop(Buffer& b, Biquad f) {
    for (double s : b) f(s);
    for (double& s : b) s = f(s);
}

// Linear fade in over `in` seconds and out over `out` seconds, so one-shot sounds start and
// end at silence instead of a click.
void Fade(Buffer& b, double in, double out) {
    const std::size_t ni = std::max<std::size_t>(1, Samples(in)), no = std::max<std::size_t>(1, Samples(out));
    for (std::size_t i = 0; i < b.size() && i < ni; ++i) b[i] *= static_cast<double>(i) / static_cast<double>(ni);
    for (std::size_t i = 0; i < b.size() && i < no; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(no);
}

void Normalize(Buffer& b, double peak) {
    double m = 0;
    for (double s : b) m = std::max(m, std::abs(s));
    if (m > 0) for (double& s : b) s *= peak / m;
}

// A band-limited buzz: harmonics of `phase` (in cycles) up to 9 kHz, falling off as 1/h^tilt.
double Buzz(double phase, double hz, double tilt) {
    double v = 0;
    for (int h = 1; h * hz < 9000.0 && h <= 40; ++h) v += std::sin(2 * kPi * h * phase) / std::pow(h, tilt);
    return v;
}

// ---- Engine ------------------------------------------------------------------------------
// A six-cylinder four-stroke diesel at 750 rpm idles with 37.5 firings a second: one firing
// every 1176 samples, one crankshaft cycle (two turns, all six cylinders) every 7056. The
// loop is twelve cycles, 84672 samples (1.92 s), so every harmonic of the firing rate and of
// the cycle closes on itself.
constexpr std::size_t kFiring = 1176;
constexpr std::size_t kCycle = 6 * kFiring;
constexpr std::size_t kEngineLoop = 12 * kCycle;

// Cylinders never fire quite alike; these levels make the idle lumpy rather than a drone.
constexpr std::array<double, 6> kCylinder{1.0, 0.86, 0.95, 0.8, 1.06, 0.9};

Buffer EngineLoop(bool interior) {
    Buffer b(kEngineLoop, 0.0);
    Noise noise(interior ? 11u : 12u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const std::size_t inFiring = i % kFiring;
        const double t = static_cast<double>(inFiring) / kRate;     // s since this firing
        const double level = kCylinder[(i / kFiring) % 6];
        // The firing rate's harmonics, the body of the rumble.
        const double phase = static_cast<double>(inFiring) / static_cast<double>(kFiring);
        double v = 0.55 * Buzz(phase, kRate / kFiring, interior ? 1.6 : 1.1);
        // Half the firing rate (18.75 Hz): the slow throb felt through the cab floor.
        v += (interior ? 0.5 : 0.25) * std::sin(2 * kPi * static_cast<double>(i % kCycle) / kCycle * 3.0);
        // Each combustion: a thump that dies away within the firing, and a clatter of noise.
        v += level * 1.2 * std::exp(-t / 0.006) * std::sin(2 * kPi * 110.0 * t);
        v += level * (interior ? 0.25 : 0.9) * std::exp(-t / 0.0025) * noise.Next();
        // Exhaust breath under everything.
        v += (interior ? 0.05 : 0.15) * noise.Next();
        b[i] = v * level;
    }
    if (interior) {
        // The cab walls pass the low end and swallow the clatter.
        FilterLoop(b, Biquad::LowPass(420.0, 0.9));
        FilterLoop(b, Biquad::LowPass(600.0, 0.7));
    } else {
        FilterLoop(b, Biquad::LowPass(3200.0, 0.7));
        FilterLoop(b, Biquad::HighPass(28.0, 0.7));
    }
    Normalize(b, interior ? 0.8 : 0.85);
    return b;
}

// Starter motor cranking for a second, the engine catching, a flare of revs and a settle to
// the 750 rpm idle of the loops.
Buffer EngineStart() {
    Buffer b(Samples(2.6), 0.0);
    Noise noise(13u);
    double crankPhase = 0, firePhase = 0, motorPhase = 0;
    double sinceFiring = 1.0;   // s since the last combustion
    int firingIndex = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        // Starter: about 200 rpm at the crank, ten compressions a second, a geared whine.
        const double starter = t < 1.15 ? 1.0 : std::max(0.0, 1.0 - (t - 1.15) / 0.12);
        crankPhase += 10.0 / kRate;
        motorPhase += (170.0 + 25.0 * std::min(t, 1.0)) / kRate;
        const double compression = 0.45 + 0.55 * std::pow(std::abs(std::sin(kPi * crankPhase)), 3.0);
        double v = starter * compression * (0.35 * Buzz(motorPhase, 195.0, 1.4) + 0.25 * noise.Next());
        // Running: rpm from 0 at 1.0 s, up to 1150 at 1.35 s, down to 750 by 2.3 s.
        double rpm = 0;
        if (t >= 1.0 && t < 1.35) rpm = 300.0 + 850.0 * (t - 1.0) / 0.35;
        else if (t >= 1.35) rpm = 750.0 + 400.0 * std::exp(-(t - 1.35) / 0.3);
        if (rpm > 0) {
            const double firingsPerSecond = rpm / 60.0 * 3.0;
            firePhase += firingsPerSecond / kRate;
            if (firePhase >= 1.0) {
                firePhase -= 1.0;
                sinceFiring = 0;
                ++firingIndex;
            }
            const double level = kCylinder[static_cast<std::size_t>(firingIndex % 6)] * std::min(1.0, (t - 1.0) / 0.1);
            v += level * 0.5 * Buzz(firePhase, firingsPerSecond, 1.1);
            v += level * 1.2 * std::exp(-sinceFiring / 0.006) * std::sin(2 * kPi * 110.0 * sinceFiring);
            v += level * 0.9 * std::exp(-sinceFiring / 0.0025) * noise.Next();
            v += level * 0.15 * noise.Next();
        }
        sinceFiring += 1.0 / kRate;
        b[i] = v;
    }
    Filter(b, Biquad::LowPass(3200.0, 0.7));
    Filter(b, Biquad::HighPass(28.0, 0.7));
    Fade(b, 0.01, 0.3);
    Normalize(b, 0.85);
    return b;
}

// ---- Horns -------------------------------------------------------------------------------

// The electric twin horn: two buzzing tones a major third apart, driven into saturation.
Buffer Horn() {
    Buffer b(Samples(1.0), 0.0);
    double p1 = 0, p2 = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        const double bend = 1.0 - 0.04 * std::exp(-t / 0.03);   // the diaphragm comes up to pitch
        p1 += 400.0 * bend / kRate;
        p2 += 500.0 * bend / kRate;
        const double v = Buzz(p1, 400.0, 1.0) + 0.9 * Buzz(p2, 500.0, 1.0);
        b[i] = std::tanh(1.6 * v);
    }
    Filter(b, Biquad::LowPass(3500.0, 0.8));
    Filter(b, Biquad::HighPass(150.0, 0.7));
    Fade(b, 0.015, 0.06);
    Normalize(b, 0.85);
    return b;
}

// The "telolet" air horn: a row of trumpets playing a little tune, each note sliding into
// the next. Notes as (Hz, seconds); 0 Hz is a breath between phrases.
Buffer SpecialHorn() {
    constexpr std::array<std::array<double, 2>, 9> kTune{{
        {659.3, 0.16}, {523.3, 0.16}, {784.0, 0.30}, {0.0, 0.07}, {659.3, 0.16},
        {523.3, 0.16}, {392.0, 0.16}, {523.3, 0.46}, {0.0, 0.17},
    }};
    Buffer b(Samples(1.8), 0.0);
    double phase = 0, phaseLow = 0, hz = kTune[0][0], level = 0;
    std::size_t note = 0;
    double noteEnd = kTune[0][1];
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        while (note + 1 < kTune.size() && t >= noteEnd) {
            ++note;
            noteEnd += kTune[note][1];
        }
        const double target = kTune[note][0];
        // 15 ms glide between pitches; level follows the air valve with 8 ms attack/release.
        if (target > 0) hz += (target - hz) * (1.0 - std::exp(-1.0 / (0.015 * kRate)));
        level += ((target > 0 ? 1.0 : 0.0) - level) * (1.0 - std::exp(-1.0 / (0.008 * kRate)));
        phase += hz / kRate;
        phaseLow += hz * (2.0 / 3.0) / kRate;   // the second trumpet a fifth below
        const double v = Buzz(phase, hz, 0.9) + 0.6 * Buzz(phaseLow, hz * 2.0 / 3.0, 0.9);
        b[i] = level * std::tanh(1.3 * v);
    }
    Filter(b, Biquad::LowPass(4500.0, 0.8));
    Filter(b, Biquad::HighPass(180.0, 0.7));
    Fade(b, 0.005, 0.05);
    Normalize(b, 0.85);
    return b;
}

// ---- Air brakes --------------------------------------------------------------------------

// The steady hiss of air escaping while the brake is held: one second, fluttering six
// times (whole cycles, so the loop closes).
Buffer BrakeLoop() {
    Buffer b(Samples(1.0), 0.0);
    Noise noise(21u);
    for (double& s : b) s = noise.Next();
    FilterLoop(b, Biquad::HighPass(2200.0, 0.7));
    FilterLoop(b, Biquad::LowPass(9000.0, 0.7));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= 1.0 + 0.12 * std::sin(2 * kPi * 6.0 * Time(i));
    Normalize(b, 0.45);
    return b;
}

// "Pssht": a burst of air whose pitch falls as the pressure drops.
Buffer BrakeRelease() {
    Buffer b(Samples(0.7), 0.0);
    Noise noise(22u);
    // A state-variable band-pass, its centre sliding from 4.5 kHz to 1.5 kHz.
    double low = 0, band = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        const double centre = 1500.0 + 3000.0 * std::exp(-t / 0.18);
        const double f = 2.0 * std::sin(kPi * centre / kRate);
        const double damping = 1.2;
        const double x = noise.Next();
        low += f * band;
        const double high = x - low - damping * band;
        band += f * high;
        const double envelope = std::min(1.0, t / 0.006) * std::exp(-t / 0.16);
        b[i] = envelope * (0.8 * band + 0.3 * high);
    }
    Fade(b, 0.001, 0.05);
    Normalize(b, 0.8);
    return b;
}

// ---- Cab and menu ------------------------------------------------------------------------

// A switch: a sharp tick of a 2 kHz ring and a little noise, gone within 15 ms.
Buffer Click() {
    Buffer b(Samples(0.04), 0.0);
    Noise noise(31u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        b[i] = std::exp(-t / 0.003) * (std::sin(2 * kPi * 2100.0 * t) + 0.5 * noise.Next()) +
               0.4 * std::exp(-t / 0.006) * std::sin(2 * kPi * 750.0 * t);
    }
    Fade(b, 0.0005, 0.005);
    Normalize(b, 0.6);
    return b;
}

// A tone with soft edges and a touch of its second harmonic: the beeps and alarms.
void Tone(Buffer& b, double start, double length, double hz, double level) {
    const std::size_t from = Samples(start), to = std::min(b.size(), Samples(start + length));
    for (std::size_t i = from; i < to; ++i) {
        const double t = Time(i - from);
        const double edge = std::min({1.0, t / 0.005, (length - t) / 0.008});
        b[i] += level * std::max(0.0, edge) * (std::sin(2 * kPi * hz * t) + 0.2 * std::sin(4 * kPi * hz * t));
    }
}

Buffer Beep() {
    Buffer b(Samples(0.18), 0.0);
    Tone(b, 0.0, 0.16, 1200.0, 1.0);
    Normalize(b, 0.5);
    return b;
}

// One stroke of the blade across wet glass: a breathy band of noise rising and falling.
Buffer Wiper() {
    Buffer b(Samples(0.9), 0.0);
    Noise noise(41u);
    for (double& s : b) s = noise.Next();
    Filter(b, Biquad::BandPass(1100.0, 0.8));
    Filter(b, Biquad::LowPass(3000.0, 0.7));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double x = Time(i) / 0.9;
        // Loudest mid-stroke where the blade runs fastest, with a faint rubber judder.
        b[i] *= std::pow(std::sin(kPi * x), 2.0) * (1.0 + 0.15 * std::sin(2 * kPi * 38.0 * Time(i)));
    }
    Normalize(b, 0.35);
    return b;
}

// Three quick high beeps: the fuel is nearly gone.
Buffer LowFuel() {
    Buffer b(Samples(1.0), 0.0);
    for (int k = 0; k < 3; ++k) {
        // Two tones a fifth apart so the alarm cuts through the engine.
        Tone(b, 0.22 * k, 0.14, 1760.0, 1.0);
        Tone(b, 0.22 * k, 0.14, 2637.0, 0.35);
    }
    Normalize(b, 0.7);
    return b;
}

// A struck bell: inharmonic partials, each dying at its own rate, added at `at` seconds and
// wrapped around the end of the buffer when `wrap` is set.
void Strike(Buffer& b, double at, double hz, double tail, bool wrap) {
    constexpr std::array<std::array<double, 3>, 5> kPartials{{
        // frequency ratio, level, decay (s)
        {1.0, 1.0, 0.7}, {2.0, 0.55, 0.45}, {2.76, 0.4, 0.3}, {4.07, 0.25, 0.18}, {5.43, 0.15, 0.1},
    }};
    const std::size_t from = Samples(at), n = Samples(tail);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = Time(k);
        double v = 0;
        for (const auto& p : kPartials) v += p[1] * std::exp(-t / p[2]) * std::sin(2 * kPi * hz * p[0] * t);
        v *= std::min(1.0, t / 0.001);
        const std::size_t i = from + k;
        if (wrap) b[i % b.size()] += v;
        else if (i < b.size()) b[i] += v;
    }
}

// The level crossing: ding … ding, twice a second. A one-second loop whose strikes ring on
// across its end into its start, as they do when the bell keeps going.
Buffer CrossingBell() {
    Buffer b(Samples(1.0), 0.0);
    Strike(b, 0.0, 880.0, 3.0, true);
    Strike(b, 0.5, 880.0, 3.0, true);
    Normalize(b, 0.8);
    return b;
}

// Money well spent: a rising arpeggio of bells, C E G C.
Buffer Buy() {
    Buffer b(Samples(0.9), 0.0);
    constexpr std::array<double, 4> kNotes{1046.5, 1318.5, 1568.0, 2093.0};
    for (std::size_t k = 0; k < kNotes.size(); ++k) Strike(b, 0.07 * static_cast<double>(k), kNotes[k] / 2.0, 0.9, false);
    Fade(b, 0.0005, 0.15);
    Normalize(b, 0.7);
    return b;
}

// Not allowed: a low, rough buzz of two detuned tones.
Buffer Error() {
    Buffer b(Samples(0.45), 0.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(i);
        b[i] = Buzz(110.0 * t, 110.0, 1.0) + 0.7 * Buzz(116.5 * t, 116.5, 1.0);
    }
    Filter(b, Biquad::LowPass(1400.0, 0.7));
    Fade(b, 0.008, 0.04);
    Normalize(b, 0.7);
    return b;
}

Buffer Make(std::string_view name) {
    if (name == "EngineInterior") return EngineLoop(true);
    if (name == "EngineExterior") return EngineLoop(false);
    if (name == "EngineStart") return EngineStart();
    if (name == "Horn") return Horn();
    if (name == "SpecialHorn") return SpecialHorn();
    if (name == "BrakeLoop") return BrakeLoop();
    if (name == "BrakeRelease") return BrakeRelease();
    if (name == "Click") return Click();
    if (name == "Beep") return Beep();
    if (name == "Wiper") return Wiper();
    if (name == "LowFuel") return LowFuel();
    if (name == "CrossingBell") return CrossingBell();
    if (name == "Buy") return Buy();
    if (name == "Error") return Error();
    return {};
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFFu));
}
void PutId(std::vector<std::uint8_t>& out, const char (&id)[5]) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(id[k]));
}

}  // namespace

std::span<const std::string_view> SoundNames() { return kNames; }

std::vector<std::int16_t> MakeSound(std::string_view name) {
    const Buffer b = Make(name);
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
    }
    return out;
}

std::vector<std::uint8_t> WavBytes(std::span<const std::int16_t> samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    Put32(out, 36 + dataBytes);   // everything after this field
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate) * 2);   // bytes per second
    Put16(out, 2);                                      // bytes per sample frame
    Put16(out, 16);                                     // bits per sample
    PutId(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WriteSounds(const fs::path& dataFolder) {
    const fs::path folder = dataFolder / "resources" / "Sounds";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("{}: cannot create the folder: {}", folder.string(), ec.message());
        return false;
    }
    bool ok = true;
    for (std::string_view name : kNames) {
        const fs::path file = folder / (std::string(name) + ".wav");
        const std::vector<std::uint8_t> bytes = WavBytes(MakeSound(name), kSoundRate);
        std::string reason;
        if (!engine::ReplaceFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), reason)) {
            engine::Log::Error("{}: cannot write the sound{}", file.string(), reason.empty() ? "" : ": " + reason);
            ok = false;
        }
    }
    return ok;
}
