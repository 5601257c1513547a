/*
 * Builds one scratch folder tree per process and writes each input into it. The first Root() call
 * runs MakeRoot, which also switches the engine's global settings; later calls return the same
 * path. WriteInput goes through Root(), so calling it first is setup enough.
 */
#include "FuzzSupport.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fuzz {

namespace {

std::filesystem::path MakeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lintas-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "data" / "scenes");
    std::filesystem::create_directories(root / "data" / "resources");
    std::filesystem::create_directories(root / "user");
    engine::Paths::SetDataDir(root / "data");
    engine::Paths::SetUserDir(root / "user");
    engine::Application::setHeadless(true);
    // Millions of runs: the readers' error lines are what they should say, not news.
    engine::Log::SetEcho(false);
    // Static because the captureless exit handler can't hold a local, and initialized before
    // atexit registers it, so the path is still alive when the handler runs.
    static std::filesystem::path removeAtExit = root;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(removeAtExit, ec);
    });
    return root;
}

}  // namespace

const std::filesystem::path& Root() {
    static const std::filesystem::path root = MakeRoot();
    return root;
}

std::filesystem::path WriteInput(const std::filesystem::path& relative, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path file = Root() / relative;
    std::filesystem::create_directories(file.parent_path());
    // Truncating keeps the tail of a longer earlier input out of this one; the stream closes on
    // return.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
