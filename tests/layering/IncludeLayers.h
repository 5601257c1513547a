// The include order of the code: each file belongs to a layer, and a file includes only from
// its own layer or below. Lowest first:
//
//   0  src/engine                       the platform layer
//   1  the game's shared words          store keys, city words, lane side, wallet (src/core)
//   2  the subsystems                   vehicle, cameras, traffic, navigation, trips, media,
//                                       ambience, ads, tools, sample
//   3  the drive and menu controllers   the rest of src/core, src/menu
//   4  content/                         the world's builders
//   5  app/                             the executables
//
// A lower layer that must read a higher one finds the object or component at run time; the
// few reads by include the game keeps are allowed by name in the checker (IncludeLayers.cpp).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct Violation {
    std::string file;       // relative to the root, with '/' separators
    int line = 0;
    std::string included;   // as written in the #include
    std::string message;    // one line: file:line, what it includes and the two layers
};

// The layer of a file or of an include path written the way the code writes them
// ("engine/app/Log.h", "core/GameManager.h", "content/tiles/Tiles.h"); -1 when unknown.
int LayerOfInclude(const std::string& includePath);
int LayerOfFile(const std::string& relativeFile);   // "src/core/cockpit.cpp", "app/lintas/main.cpp"

// Every quoted #include under root/src, root/content and root/app that reaches above its
// file's layer and is not allowed by name.
std::vector<Violation> UpwardIncludes(const std::filesystem::path& root);

}  // namespace layering
