// The music player's work when a song starts: opening the MP3 (the scan of the whole file for
// its exact length, which runs on a worker thread) for a four-minute song; and on the main
// thread, reading a folder of 100 or 1000 songs into the playlist (at the drive's start and
// when a song is chosen in another folder).
#include "engine/audio/SoundClip.h"
#include "media/MP3Manager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Four minutes of stereo at 44.1 kHz through lame, made once; empty when lame is missing.
const fs::path& Song() {
    static const fs::path made = [] {
        const fs::path dir = fs::temp_directory_path() / "lintas-bench-music";
        fs::create_directories(dir);
        const fs::path mp3 = dir / "Empat menit.mp3";
        if (fs::exists(mp3)) return mp3;
        const fs::path wav = dir / "song.wav";
        constexpr std::uint32_t rate = 44100, frames = rate * 240;
        std::ofstream out(wav, std::ios::binary);
        out.write("RIFF", 4);
        Put(out, 36 + frames * 4, 4);
        out.write("WAVEfmt ", 8);
        Put(out, 16, 4), Put(out, 1, 2), Put(out, 2, 2), Put(out, rate, 4), Put(out, rate * 4, 4), Put(out, 4, 2),
            Put(out, 16, 2);
        out.write("data", 4);
        Put(out, frames * 4, 4);
        for (std::uint32_t i = 0; i < frames; ++i) {
            const auto v = static_cast<std::uint32_t>(static_cast<std::uint16_t>(
                static_cast<std::int16_t>(9000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate))));
            Put(out, v, 2), Put(out, v, 2);
        }
        out.close();
        const std::string command = "lame --quiet '" + wav.string() + "' '" + mp3.string() + "'";
        const bool ok = std::system(command.c_str()) == 0;
        fs::remove(wav);
        return ok ? mp3 : fs::path();
    }();
    return made;
}

void BM_SongOpen(benchmark::State& state) {
    if (Song().empty()) {
        state.SkipWithError("lame is not installed");
        return;
    }
    for (auto _ : state) {
        auto clip = engine::SoundClip::OpenMp3(Song());
        benchmark::DoNotOptimize(clip->length());
    }
}
BENCHMARK(BM_SongOpen)->Unit(benchmark::kMillisecond);

// A folder of `count` small files named like songs, and a few other files.
const fs::path& Folder(int count) {
    static std::map<int, fs::path> made;
    auto it = made.find(count);
    if (it != made.end()) return it->second;
    const fs::path dir = fs::temp_directory_path() / ("lintas-bench-playlist-" + std::to_string(count));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "Lagu %05d.mp3", (i * 7919) % count);
        std::ofstream(dir / name) << "x";
    }
    for (const char* other : {"cover.jpg", "notes.txt", "album.zip"}) std::ofstream(dir / other) << "x";
    return made.emplace(count, dir).first->second;
}

void BM_PlaylistRead(benchmark::State& state) {
    const fs::path& dir = Folder(static_cast<int>(state.range(0)));
    MP3Manager player;
    for (auto _ : state) {
        player.LoadSongList(dir);
        benchmark::DoNotOptimize(player.songs.data());
    }
}
BENCHMARK(BM_PlaylistRead)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
