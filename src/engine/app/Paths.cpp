#include "engine/app/Paths.h"

#include "engine/app/Log.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

std::optional<std::filesystem::path>& DataOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
std::optional<std::filesystem::path>& UserOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

const std::filesystem::path& Paths::DataDir() {
    auto& dir = DataOverride();
    if (!dir) {
        std::filesystem::path env = FromEnv("LINTAS_DATA_DIR");
        dir = env.empty() ? std::filesystem::path("data") : env;
    }
    return *dir;
}

void Paths::SetDataDir(std::filesystem::path dir) { DataOverride() = std::move(dir); }

const std::filesystem::path& Paths::UserDir() {
    auto& dir = UserOverride();
    if (!dir) {
        std::filesystem::path path = FromEnv("LINTAS_USER_DIR");
        if (path.empty()) {
            std::filesystem::path xdg = FromEnv("XDG_DATA_HOME");
            if (!xdg.empty()) {
                path = xdg / "lintas";
            } else {
                std::filesystem::path home = FromEnv("HOME");
                path = (home.empty() ? std::filesystem::temp_directory_path() : home) / ".local/share/lintas";
            }
        }
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) Log::Error("cannot create the user folder {}: {}", path.string(), ec.message());
        dir = path;
    }
    return *dir;
}

void Paths::SetUserDir(std::filesystem::path dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    UserOverride() = std::move(dir);
}

bool Paths::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(relative)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

bool Paths::Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

bool Paths::IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

bool Paths::IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace engine
