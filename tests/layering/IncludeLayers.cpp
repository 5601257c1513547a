#include "layering/IncludeLayers.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace layering {

namespace fs = std::filesystem;

namespace {

// The shared words live in src/core beside the drive controller but sit below every
// subsystem: any part of the game may read the store's keys, the city words, the lane side
// and the wallet.
constexpr std::array kSharedWords{
    std::string_view("core/StoreKeys."), std::string_view("core/CityWords."),
    std::string_view("core/LajurTraffic."), std::string_view("core/Keuangan."),
};

constexpr std::array kSubsystems{
    std::string_view("vehicle/"), std::string_view("cameras/"), std::string_view("traffic/"),
    std::string_view("navigation/"), std::string_view("trips/"), std::string_view("media/"),
    std::string_view("ambience/"), std::string_view("ads/"), std::string_view("tools/"),
    std::string_view("sample/"),
};

// The drive controller's features that belong to a subsystem live in its folder
// (trips/fuel_buttons.cpp): they are the controller's own code, a layer above the folder's
// components.
constexpr std::array kControllerFeatures{
    std::string_view("trips/job_buttons.cpp"),   std::string_view("trips/ferry_buttons.cpp"),
    std::string_view("trips/fuel_buttons.cpp"),  std::string_view("trips/finish_buttons.cpp"),
    std::string_view("ads/drive_ads.cpp"),       std::string_view("ads/menu_ads.cpp"),
};

// Reads of a higher layer kept by include, each with its reason. Keep this short: a new
// entry needs the same kind of reason.
struct Allowed {
    std::string_view file;
    std::string_view included;
};
constexpr std::array kAllowed{
    // The cinematic camera flies the current tile's camera points, which the drive controller
    // holds for the tile that is loaded (CinematicParent).
    Allowed{"src/cameras/camera_cinematic.cpp", "core/GameManager.h"},
    // A signalled junction shows the layout for the drive's lane side, which the drive
    // controller holds (lajurTraffic).
    Allowed{"src/traffic/TrafficLightManager.cpp", "core/GameManager.h"},
    // The spawner reads the drive's lane side (lajurTraffic), which the drive controller holds,
    // to tell the lanes that run forward.
    Allowed{"src/traffic/traffic_spawner.cpp", "core/GameManager.h"},
    // A one-way navigation connection turns round under keep-right traffic: the lane side
    // (lajurTraffic) is the drive controller's.
    Allowed{"src/navigation/GraphwayConnection.cpp", "core/GameManager.h"},
    // The GPS line leads to the destination city's spawn point (Spawn1..Spawn8) and ends at
    // the tile edge when that city lies in another tile (kTileWidth): both the controller's.
    Allowed{"src/navigation/GraphwayGPS.cpp", "core/GameManager.h"},
    // The finish card shows the trip pay, which the drive controller holds (TotalGaji).
    Allowed{"src/trips/FinishManager.cpp", "core/GameManager.h"},
    // The graph generator fills the tile's teleport record and clears the traffic around its
    // entry points, records that belong to the tile streaming.
    // The fuel-limit countdown ends by asking the drive controller for the rewarded
    // interstitial (ShowRewardedInterstitialAd), which the controller's ads feature holds.
    Allowed{"src/trips/FuelLimit.cpp", "core/GameManager.h"},
    Allowed{"src/navigation/GPSGenerator.cpp", "core/TeleportData.h"},
    Allowed{"src/navigation/GPSGenerator.cpp", "core/TeleportPoint.h"},
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The path of a quoted include on this line (`#include "a/b.h"`, spaces allowed around the
// '#'), empty for any other line.
std::string QuotedInclude(std::string_view line) {
    const auto skipSpaces = [&](std::size_t i) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        return i;
    };
    std::size_t i = skipSpaces(0);
    if (i >= line.size() || line[i] != '#') return {};
    i = skipSpaces(i + 1);
    if (line.substr(i, 7) != "include") return {};
    i = skipSpaces(i + 7);
    if (i >= line.size() || line[i] != '"') return {};
    const std::size_t end = line.find('"', i + 1);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(i + 1, end - i - 1));
}

// The layer of a path below src/ ("core/cockpit.cpp", "engine/app/Log.h").
int LayerBelowSrc(std::string_view path) {
    if (StartsWith(path, "engine/")) return 0;
    for (std::string_view f : kControllerFeatures) {
        if (path == f) return 3;
    }
    for (std::string_view w : kSharedWords) {
        if (StartsWith(path, w)) return 1;
    }
    for (std::string_view s : kSubsystems) {
        if (StartsWith(path, s)) return 2;
    }
    if (StartsWith(path, "core/") || StartsWith(path, "menu/")) return 3;
    return -1;
}

}  // namespace

int LayerOfInclude(const std::string& includePath) {
    if (StartsWith(includePath, "content/")) return 4;
    return LayerBelowSrc(includePath);
}

int LayerOfFile(const std::string& relativeFile) {
    if (StartsWith(relativeFile, "src/")) return LayerBelowSrc(std::string_view(relativeFile).substr(4));
    if (StartsWith(relativeFile, "content/")) return 4;
    if (StartsWith(relativeFile, "app/")) return 5;
    return -1;
}

std::vector<Violation> UpwardIncludes(const fs::path& root) {
    std::vector<Violation> out;
    for (const char* top : {"src", "content", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const int layer = LayerOfFile(file);
            if (layer < 0) continue;
            std::ifstream in(entry.path());
            std::string text;
            int lineNo = 0;
            while (std::getline(in, text)) {
                ++lineNo;
                const std::string included = QuotedInclude(text);
                if (included.empty()) continue;
                const int target = LayerOfInclude(included);
                if (target <= layer) continue;   // own layer, below, or a file beside it
                const bool allowed = std::any_of(kAllowed.begin(), kAllowed.end(), [&](const Allowed& a) {
                    return a.file == file && a.included == included;
                });
                if (allowed) continue;
                out.push_back({file, lineNo, included,
                               file + ":" + std::to_string(lineNo) + ": includes \"" + included + "\" (layer " +
                                   std::to_string(target) + ") from layer " + std::to_string(layer)});
            }
        }
    }
    return out;
}

}  // namespace layering
