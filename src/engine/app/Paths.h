// Where the game reads its data (scenes, templates, textures, sounds) and where it keeps the
// player's own files (the settings store). Every file path of the game starts at one of these.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    // The data folder: set by the app (--data, or beside the executable), else $LINTAS_DATA_DIR,
    // else "data" in the working folder.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(std::filesystem::path dir);

    // The user folder: $LINTAS_USER_DIR, else $XDG_DATA_HOME/lintas, else ~/.local/share/lintas.
    // Created on first use.
    static const std::filesystem::path& UserDir();
    static void SetUserDir(std::filesystem::path dir);

    // True when `relative` is a plain relative path that stays inside the folder it is joined
    // to: no root, no "..", no empty name. Scene names, resource paths and script arguments
    // pass this check before they become file names.
    static bool IsSafeRelative(std::string_view relative);

    // True when the file or folder is there. A path the system refuses to look at (a part
    // longer than a name may be, a name from an outside file) is one that is not there, never
    // an exception.
    static bool Exists(const std::filesystem::path& p);
    static bool IsFile(const std::filesystem::path& p);
    static bool IsFolder(const std::filesystem::path& p);
};

}  // namespace engine
