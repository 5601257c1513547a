// Where the file dialog starts: the player's pictures and music folders from the XDG
// variables, the user-dirs file, or the plain names under home.
#include "engine/app/Paths.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::Paths;

namespace {

// Sets an environment variable for the test's length and puts the old value back.
class Env {
public:
    Env(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1); else ::unsetenv(name);
    }
    ~Env() {
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }
private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(UserFoldersTest, VariableThenUserDirsFileThenHomeNameThenHome) {
    const fs::path home = test::MakeTempDir("home");
    const fs::path config = home / "cfg";
    fs::create_directories(config);
    fs::create_directories(home / "Gambar Saya");
    fs::create_directories(home / "Lagu");
    fs::create_directories(home / "elsewhere");
    Env h("HOME", home.string()), c("XDG_CONFIG_HOME", config.string());
    Env p("XDG_PICTURES_DIR", std::nullopt), m("XDG_MUSIC_DIR", std::nullopt);

    // Nothing set up: home itself, then ~/Pictures once it exists.
    EXPECT_EQ(Paths::UserPicturesDir(), fs::canonical(home));
    fs::create_directories(home / "Pictures");
    fs::create_directories(home / "Music");
    EXPECT_EQ(Paths::UserPicturesDir(), fs::canonical(home / "Pictures"));

    // The user-dirs file as the desktop writes it: comments, $HOME paths, absolute paths;
    // a line naming a folder that is not there does not count.
    {
        std::ofstream out(config / "user-dirs.dirs");
        out << "# written by xdg-user-dirs-update\n"
            << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            << "XDG_PICTURES_DIR=\"$HOME/Gambar Saya\"\n"
            << "  XDG_MUSIC_DIR=\"" << (home / "Lagu").string() << "\"\n"
            << "XDG_DOWNLOAD_DIR=\"$HOME/Unduhan\"\n";
    }
    EXPECT_EQ(Paths::UserPicturesDir(), fs::canonical(home / "Gambar Saya"));
    EXPECT_EQ(Paths::UserMusicDir(), fs::canonical(home / "Lagu"));
    EXPECT_EQ(Paths::UserFolder("XDG_DOWNLOAD_DIR", "Downloads"), fs::canonical(home)) << "listed but missing";

    // The variable wins when it names a folder; one that does not falls through.
    {
        Env v("XDG_PICTURES_DIR", (home / "elsewhere").string());
        EXPECT_EQ(Paths::UserPicturesDir(), fs::canonical(home / "elsewhere"));
    }
    for (const std::string& unusable : {(home / "nowhere").string(), fs::relative(home / "elsewhere").string()}) {
        Env v("XDG_PICTURES_DIR", unusable);   // missing, or relative (the variable must be absolute)
        EXPECT_EQ(Paths::UserPicturesDir(), fs::canonical(home / "Gambar Saya")) << unusable;
    }
    fs::remove_all(home);
}
