// The world builder: writes the game's scenes and templates into a data folder.
//   lintas-world build --out DIR
// The folder is written beside DIR first and renamed at the end, so a failed build never
// leaves half a world behind.
#include "sample_scene.h"

#include "content/liveries/Liveries.h"
#include "content/sounds/Sounds.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

int Build(const fs::path& out) {
    fs::path staging = out;
    staging += ".building";
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::create_directories(staging / "scenes", ec);
    fs::create_directories(staging / "resources", ec);
    if (ec) {
        std::fprintf(stderr, "lintas-world: cannot create %s: %s\n", staging.c_str(), ec.message().c_str());
        return 1;
    }
    if (!WriteSampleScene(staging) || !WriteLiveries(staging) || !WriteSounds(staging)) {
        fs::remove_all(staging, ec);
        return 1;
    }
    fs::path old = out;
    old += ".old";
    fs::remove_all(old, ec);
    if (fs::exists(out)) fs::rename(out, old, ec);
    fs::rename(staging, out, ec);
    if (ec) {
        std::fprintf(stderr, "lintas-world: cannot move the world into %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    fs::remove_all(old, ec);
    std::printf("lintas-world: world written to %s\n", out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "build" && std::string_view(argv[2]) == "--out") {
        return Build(argv[3]);
    }
    std::fprintf(stderr, "usage: lintas-world build --out DIR\n");
    return 1;
}
