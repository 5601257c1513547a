// The file dialog over a big folder: reading and sorting it (once per folder change), a wheel
// notch through it (the work a scroll costs a frame: ten row labels), and a picture read at
// the livery's size. Folders of 100, 1000 and 10000 pictures; a scroll should not grow with
// the folder.
#include "engine/app/MainLoop.h"
#include "engine/files/FileDialog.h"
#include "engine/files/FolderBrowser.h"
#include "engine/files/PictureFile.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of `count` empty .png files and a few folders, made once per size.
const fs::path& Folder(int count) {
    static std::map<int, fs::path> made;
    auto it = made.find(count);
    if (it != made.end()) return it->second;
    fs::path dir = fs::temp_directory_path() / ("lintas-bench-files-" + std::to_string(count));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < 10; ++i) fs::create_directories(dir / ("Album " + std::to_string(i)));
    for (int i = 0; i < count; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "Foto %05d.png", (i * 7919) % count);
        std::ofstream(dir / name) << "x";
    }
    return made.emplace(count, dir).first->second;
}

void BM_FolderList(benchmark::State& state) {
    const fs::path& dir = Folder(static_cast<int>(state.range(0)));
    engine::FolderBrowser browser(dir, dir, {".png", ".jpg"});
    for (auto _ : state) {
        browser.Refresh();
        benchmark::DoNotOptimize(browser.entries().data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FolderList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One wheel notch and the dialog's draw list, as a frame builds it.
void BM_DialogScroll(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    engine::UiSystem::SetScreenSize(1280, 720);
    const fs::path& dir = Folder(static_cast<int>(state.range(0)));
    engine::FileDialogOptions o;
    o.root = dir;
    o.start = dir;
    o.extensions = {".png"};
    engine::FileDialog& dialog = engine::FileDialog::Open(o, [](std::optional<fs::path>) {});
    engine::DrawList2D list;
    float step = 1;
    for (auto _ : state) {
        if (dialog.firstVisible() == 0) step = 1;
        if (dialog.firstVisible() + engine::FileDialog::kVisibleRows >= static_cast<int>(dialog.browser().entries().size()))
            step = -1;
        dialog.ScrollRows(step * 3);
        list.Clear();
        engine::UiSystem::BuildAll(list);
        benchmark::DoNotOptimize(list.indices.data());
    }
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_DialogScroll)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A phone-camera-sized JPEG (4000 x 3000) read and scaled to 1024 x 768.
void BM_PictureRead(benchmark::State& state) {
    const int w = 4000, h = 3000;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>((i * 31) >> 6);
    std::vector<std::uint8_t> jpeg;
    stbi_write_jpg_to_func(AppendBytes, &jpeg, w, h, 3, rgb.data(), 85);
    const fs::path file = fs::temp_directory_path() / "lintas-bench-photo.jpg";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));
    for (auto _ : state) {
        engine::PictureRead read = engine::PictureFile::Read(file);
        if (!read) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.picture);
    }
    fs::remove(file);
}
BENCHMARK(BM_PictureRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
