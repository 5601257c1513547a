/*
 * Finds the game's data and user folders and the player's own folders by trying candidates in
 * order, from environment variables down to a fixed fallback. The data and user folders are worked
 * out once, on first use, and kept in function-local statics that the setters overwrite; the
 * player's own folders are looked up anew on each call. The file checks use the error-code forms
 * of std::filesystem, so a path that cannot be examined counts as absent and the search moves on.
 */
#include "engine/app/Paths.h"

#include "engine/app/Log.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// An empty optional means the folder has not been chosen yet, which differs from a folder set to
// an empty path.
std::optional<std::filesystem::path>& DataOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
std::optional<std::filesystem::path>& UserOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

// A variable that is set but empty counts as unset, so callers test only for an empty path.
std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// The value of `name` in a user-dirs file: lines NAME="$HOME/Pictures" or NAME="/abs/path";
// '#' starts a comment. Empty when the file has no usable line for it.
std::filesystem::path FromUserDirsFile(const std::filesystem::path& file, std::string_view name,
                                       const std::filesystem::path& home) {
    // A file that does not open leaves the stream failed, the loop is never entered and the result
    // is empty.
    std::ifstream in(file);
    std::string line;
    std::filesystem::path found;
    while (in && std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::string_view rest = std::string_view(line).substr(start);
        // The '=' must follow the name directly, so a longer name that begins with this one does
        // not match, nor does a line with a space before the '='.
        if (!rest.starts_with(name) || rest.size() <= name.size() || rest[name.size()] != '=') continue;
        rest.remove_prefix(name.size() + 1);
        if (rest.size() < 2 || rest.front() != '"') continue;
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos) continue;
        std::string_view value = rest.substr(1, close - 1);
        if (value.starts_with("$HOME")) {
            // The slashes after $HOME must go too: joining a path to "/Pictures" would discard the
            // home and give "/Pictures". With home "/home/u", "$HOME/Pictures" becomes
            // "/home/u/Pictures", and "$HOME" alone is the home itself.
            value.remove_prefix(5);
            while (value.starts_with('/')) value.remove_prefix(1);
            found = value.empty() ? home : home / std::string(value);
        } else if (value.starts_with('/')) {
            found = std::string(value);
        }
        // The last line for a name wins, as in the tools that write the file.
    }
    return found;
}

std::filesystem::path Resolved(const std::filesystem::path& p) {
    std::error_code ec;
    // canonical needs every part of the path to exist. When it fails, the path is only tidied as
    // text and its symlinks stay.
    std::filesystem::path r = std::filesystem::canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

}  // namespace

std::filesystem::path Paths::HomeDir() {
    std::filesystem::path home = FromEnv("HOME");
    return home.empty() ? std::filesystem::temp_directory_path() : home;
}

std::filesystem::path Paths::UserFolder(std::string_view xdgName, std::string_view homeFallback) {
    const std::filesystem::path home = HomeDir();
    const std::filesystem::path env = FromEnv(std::string(xdgName).c_str());
    // A relative value is passed over, since its meaning would change with the working folder.
    if (env.is_absolute() && IsFolder(env)) return Resolved(env);
    std::filesystem::path config = FromEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = home / ".config";
    const std::filesystem::path listed = FromUserDirsFile(config / "user-dirs.dirs", xdgName, home);
    if (!listed.empty() && IsFolder(listed)) return Resolved(listed);
    const std::filesystem::path fallback = home / std::string(homeFallback);
    if (IsFolder(fallback)) return Resolved(fallback);
    return Resolved(home);
}

std::filesystem::path Paths::UserPicturesDir() { return UserFolder("XDG_PICTURES_DIR", "Pictures"); }
std::filesystem::path Paths::UserMusicDir() { return UserFolder("XDG_MUSIC_DIR", "Music"); }

const std::filesystem::path& Paths::DataDir() {
    auto& dir = DataOverride();
    // Later changes of the environment have no effect once this has run. The returned reference is
    // to the stored path, so it shows a new folder after SetDataDir.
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
        // The path is kept even when the folder could not be created, so the error is logged once
        // and later calls return the same path.
        if (ec) Log::Error("cannot create the user folder {}: {}", path.string(), ec.message());
        dir = path;
    }
    return *dir;
}

void Paths::SetUserDir(std::filesystem::path dir) {
    // The error code keeps a failed creation from throwing; the folder is adopted either way.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    UserOverride() = std::move(dir);
}

bool Paths::IsSafeRelative(std::string_view relative) {
    // A NUL inside the name would end it early once it reaches the system as a C string.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(relative)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Parts are compared whole, so "a/../b" is refused although it stays inside, while a file
    // named "..x" passes.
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
