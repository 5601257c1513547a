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

    // The player's home: $HOME, else the system's temporary folder.
    static std::filesystem::path HomeDir();
    // The player's own pictures and music folders, where the file dialog starts: the
    // $XDG_PICTURES_DIR / $XDG_MUSIC_DIR variable, else that line of the XDG user-dirs file
    // ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else ~/Pictures or
    // ~/Music, else the home itself. A candidate counts only when it is an existing folder;
    // the result is resolved (no symlinks, no "..").
    static std::filesystem::path UserPicturesDir();
    static std::filesystem::path UserMusicDir();
    // The same for any XDG user-dirs name ("XDG_DOWNLOAD_DIR") and its fallback under home.
    static std::filesystem::path UserFolder(std::string_view xdgName, std::string_view homeFallback);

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
