// What the file dialog lists, and where it may go, over a small folder tree.
#include "engine/files/FolderBrowser.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::FolderBrowser;

namespace {

struct Tree {
    Tree() : root(fs::canonical(test::MakeTempDir("browse"))) {}
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void File(const fs::path& rel) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << "x";
    }
    void Folder(const fs::path& rel) { fs::create_directories(root / rel); }
    fs::path root;
};

std::vector<std::string> Names(const FolderBrowser& b) {
    std::vector<std::string> out;
    for (const auto& e : b.entries()) out.push_back(e.name + (e.folder ? "/" : ""));
    return out;
}

}  // namespace

TEST(FolderBrowserTest, FoldersFirstThenMatchingFilesByNameHiddenLeftOut) {
    Tree t;
    for (const char* f : {"zebra.png", "Apel.PNG", "b.jpg", "foto liburan #1 100%.jpeg", "lagu.mp3", "a.png.txt",
                          ".hidden.png", "Ünïcode gambar.png", "noext"})
        t.File(f);
    for (const char* d : {"Zoo", "album", ".cache", "Álbum"}) t.Folder(d);
    fs::create_symlink(t.root / "b.jpg", t.root / "c-link.jpg");
    fs::create_symlink(t.root / "album", t.root / "d-link");
    fs::create_symlink(t.root / "gone.png", t.root / "dangling.png");

    FolderBrowser pictures(t.root, t.root, {".png", "JPG", ".jpeg"});
    EXPECT_EQ(Names(pictures), (std::vector<std::string>{"album/", "d-link/", "Zoo/", "Álbum/", "Apel.PNG", "b.jpg",
                                                          "c-link.jpg", "foto liburan #1 100%.jpeg", "zebra.png",
                                                          "Ünïcode gambar.png"}));
    EXPECT_EQ(pictures.error(), "");

    FolderBrowser everything(t.root, t.root, {});
    // Four folders and nine files: every regular file but the hidden one; no dangling link.
    EXPECT_EQ(everything.entries().size(), 13u);
}

TEST(FolderBrowserTest, NeverLeavesTheRoot) {
    Tree t;
    t.Folder("home/pics/2024");
    t.Folder("outside");
    t.File("home/pics/2024/a.png");
    fs::create_symlink(t.root / "outside", t.root / "home" / "escape");
    const fs::path home = t.root / "home";

    // A start outside the root (or missing) starts at the root.
    EXPECT_EQ(FolderBrowser(home, t.root / "outside", {".png"}).folder(), home);
    EXPECT_EQ(FolderBrowser(home, home / "nope", {".png"}).folder(), home);

    FolderBrowser b(home, home / "pics" / "2024", {".png"});
    EXPECT_EQ(b.folder(), home / "pics" / "2024");
    EXPECT_TRUE(b.Up());
    EXPECT_EQ(b.folder(), home / "pics");
    ASSERT_NE(b.selectedEntry(), nullptr);
    EXPECT_EQ(b.selectedEntry()->name, "2024") << "up lands on the folder just left";
    EXPECT_TRUE(b.Up());
    EXPECT_TRUE(b.atRoot());
    EXPECT_FALSE(b.Up());
    EXPECT_EQ(b.folder(), home);

    // Ways out that look like ways in: "..", a symlinked folder, an absolute path elsewhere.
    EXPECT_FALSE(b.Open(home / "pics" / ".." / ".."));
    EXPECT_FALSE(b.Open(home / "escape"));
    EXPECT_FALSE(b.Open(t.root / "outside"));
    EXPECT_EQ(b.folder(), home);
    EXPECT_NE(b.error().find("outside"), std::string::npos) << b.error();
    // The symlinked folder is listed but does not open.
    b.Select(0);
    ASSERT_EQ(b.selectedEntry()->name, "escape");
    EXPECT_FALSE(b.OpenSelectedFolder());
    EXPECT_EQ(b.folder(), home);

    // A root that is not there fences in nothing rather than the whole disk.
    FolderBrowser missing(t.root / "nope", t.root, {});
    EXPECT_TRUE(missing.entries().empty());
    EXPECT_NE(missing.error(), "");
    EXPECT_FALSE(missing.Open(t.root));
}

TEST(FolderBrowserTest, SelectionAndTheChosenFile) {
    Tree t;
    t.Folder("sub");
    t.File("a.png");
    t.File("b.png");
    FolderBrowser b(t.root, {}, {".png"});
    EXPECT_EQ(b.selected(), -1);
    EXPECT_FALSE(b.SelectedFile());
    b.Move(1);
    EXPECT_EQ(b.selected(), 0);
    EXPECT_FALSE(b.SelectedFile()) << "a folder is not a file";
    b.Move(5);
    EXPECT_EQ(b.selected(), 2) << "clamped to the last";
    ASSERT_TRUE(b.SelectedFile());
    EXPECT_EQ(*b.SelectedFile(), t.root / "b.png");
    b.Move(-10);
    EXPECT_EQ(b.selected(), 0);
    EXPECT_TRUE(b.OpenSelectedFolder());
    EXPECT_EQ(b.folder(), t.root / "sub");
    EXPECT_TRUE(b.entries().empty());
    b.Move(1);
    EXPECT_EQ(b.selected(), -1) << "nothing to select in an empty folder";

    // A file that went away after the listing is no answer.
    b.Open(t.root);
    b.Select(1);
    fs::remove(t.root / "a.png");
    EXPECT_FALSE(b.SelectedFile());
}
