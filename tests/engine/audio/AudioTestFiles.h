// Sound files made in code for the audio tests: WAV bytes of any format, a sine, and MP3s
// encoded by the `lame` command line tool into a test's own folder.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// `frames` sample frames of a 440 Hz sine at about a third of full scale, every channel alike.
inline std::vector<std::int16_t> Sine(int frames, int channels, int frequency) {
    std::vector<std::int16_t> out;
    out.reserve(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / frequency));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutId(std::vector<std::uint8_t>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// A WAV file: a RIFF header, a fmt chunk and a data chunk holding `pcm` as it is.
inline std::vector<std::uint8_t> Wav(int bits, int channels, int frequency, const std::vector<std::uint8_t>& pcm,
                                     std::uint16_t formatTag = 1) {
    std::vector<std::uint8_t> b;
    PutId(b, "RIFF");
    Put32(b, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + pcm.size()));
    PutId(b, "WAVE");
    PutId(b, "fmt ");
    Put32(b, 16);
    Put16(b, formatTag);
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(frequency));
    Put32(b, static_cast<std::uint32_t>(frequency * channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(bits));
    PutId(b, "data");
    Put32(b, static_cast<std::uint32_t>(pcm.size()));
    b.insert(b.end(), pcm.begin(), pcm.end());
    return b;
}

inline std::vector<std::uint8_t> Wav16(int channels, int frequency, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> pcm;
    for (std::int16_t s : samples) Put16(pcm, static_cast<std::uint16_t>(s));
    return Wav(16, channels, frequency, pcm);
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool HaveLame() { return std::system("command -v lame >/dev/null 2>&1") == 0; }

// Encodes `seconds` of sine into `mp3` through a WAV beside it; false when lame failed.
inline bool MakeMp3(const std::filesystem::path& mp3, double seconds, int channels, int frequency) {
    const auto frames = static_cast<int>(seconds * frequency);
    std::filesystem::path wav = mp3;
    wav.replace_extension(".wav");
    WriteBytes(wav, Wav16(channels, frequency, Sine(frames, channels, frequency)));
    const std::string command = "lame --quiet '" + wav.string() + "' '" + mp3.string() + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(mp3);
}

}  // namespace audiotest
