// The file dialog in the hands: taps, drags, the wheel, keys and a pad over a folder tree,
// the confirm step, and what the callback gets. A picture of it for the docs.
#include "engine/files/FileDialog.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "support/Offscreen.h"
#include "../ui/UiScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::FileDialog;
using engine::Input;
using engine::Vec2;

namespace {

struct Tree {
    Tree() : root(fs::canonical(test::MakeTempDir("dialog"))) {}
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path File(const fs::path& rel) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << "x";
        return root / rel;
    }
    fs::path root;
};

// The dialog's layout on a 1280 x 720 screen (scale 1): the list's top-left corner on screen.
constexpr float kListLeft = 60 + 304;
constexpr float kListTop = 720 - 20 - 104;
Vec2 RowPoint(int row) { return {kListLeft + 300, kListTop - FileDialog::kRowHeight * (static_cast<float>(row) + 0.5f)}; }

struct Fixture {
    explicit Fixture(const fs::path& root, const fs::path& start, std::vector<engine::QuickLink> links = {}) {
        engine::FileDialogOptions o;
        o.title = "Pilih gambar";
        o.root = root;
        o.start = start;
        o.extensions = {".png", ".jpg"};
        o.quickLinks = std::move(links);
        dialog = &FileDialog::Open(o, [this](std::optional<fs::path> file) {
            ++calls;
            answer = std::move(file);
        });
        ui.world.RunFrames(1);
    }
    void Key(const char* name) {
        Input::SetKey(name, true);
        ui.world.RunFrames(1);
        Input::SetKey(name, false);
        ui.world.RunFrames(1);
    }
    bool open() const { return engine::Object::IsAlive(dialog); }

    uitest::UiScene ui;
    FileDialog* dialog = nullptr;
    int calls = 0;
    std::optional<fs::path> answer;
};

}  // namespace

TEST(FileDialogTest, TapsOpenFoldersAndTheConfirmStepChoosesAFile) {
    Tree t;
    t.File("Liburan/pantai.png");
    t.File("Liburan/notes.txt");
    const fs::path chosen = t.File("bus #1 100%.png");
    t.File("zz.jpg");
    Fixture f(t.root, t.root);
    EXPECT_TRUE(FileDialog::AnyOpen());
    EXPECT_EQ(f.dialog->rowLabels()[0], "Liburan/");
    EXPECT_EQ(f.dialog->rowLabels()[1], "bus #1 100%.png");

    // A folder opens with one tap; the text file is not listed; Backspace comes back up.
    f.ui.Tap(0, RowPoint(0));
    EXPECT_EQ(f.dialog->browser().folder(), t.root / "Liburan");
    EXPECT_EQ(f.dialog->rowLabels()[0], "pantai.png");
    EXPECT_EQ(f.dialog->rowLabels()[1], "");
    f.Key("backspace");
    EXPECT_EQ(f.dialog->browser().folder(), t.root);
    f.Key("backspace");
    EXPECT_EQ(f.dialog->browser().folder(), t.root) << "never above the root";

    // A file: the first tap selects, the second asks; "no" goes back to the list.
    f.ui.Tap(0, RowPoint(1));
    EXPECT_EQ(f.dialog->browser().selected(), 1);
    EXPECT_FALSE(f.dialog->asking());
    f.ui.Tap(0, RowPoint(1));
    EXPECT_TRUE(f.dialog->asking());
    f.Key("escape");
    EXPECT_FALSE(f.dialog->asking()) << "Escape in the question answers no";
    EXPECT_TRUE(f.open());
    EXPECT_EQ(f.calls, 0);

    // Enter asks, Enter says yes: the callback gets the resolved file, once, and the dialog goes.
    f.Key("return");
    EXPECT_TRUE(f.dialog->asking());
    f.Key("return");
    EXPECT_EQ(f.calls, 1);
    ASSERT_TRUE(f.answer);
    EXPECT_EQ(*f.answer, chosen);
    EXPECT_FALSE(f.open());
    EXPECT_FALSE(FileDialog::AnyOpen());
}

TEST(FileDialogTest, CancelGivesNothingAndAFileThatWentAwayIsNotChosen) {
    Tree t;
    const fs::path a = t.File("a.png");
    {
        Fixture f(t.root, t.root);
        f.Key("escape");
        EXPECT_EQ(f.calls, 1);
        EXPECT_FALSE(f.answer);
        EXPECT_FALSE(f.open());
    }
    {
        // Taken away with its scene: no answer, and it no longer counts as open.
        Fixture f(t.root, t.root);
        engine::Destroy(&f.dialog->gameObject());
        f.ui.world.RunFrames(1);
        EXPECT_EQ(f.calls, 0);
        EXPECT_FALSE(FileDialog::AnyOpen());
    }
    Fixture f(t.root, t.root);
    f.dialog->TapRow(0);
    f.dialog->Activate();
    ASSERT_TRUE(f.dialog->asking());
    fs::remove(a);
    f.dialog->Answer(true);
    EXPECT_EQ(f.calls, 0);
    EXPECT_FALSE(f.dialog->asking());
    EXPECT_NE(f.dialog->status().find("no longer there"), std::string::npos) << f.dialog->status();
    EXPECT_EQ(f.dialog->rowLabels()[0], "(kosong)") << "listed again";
}

TEST(FileDialogTest, QuickLinksInsideTheRootOpenOthersAreGreyedOut) {
    Tree t;
    t.File("home/Pictures/p.png");
    t.File("elsewhere/q.png");
    const fs::path home = t.root / "home";
    Fixture f(home, home, {{"Gambar", home / "Pictures"}, {"Lain", t.root / "elsewhere"}});
    f.dialog->OpenQuickLink(0);
    EXPECT_EQ(f.dialog->browser().folder(), home / "Pictures");
    f.dialog->OpenQuickLink(1);
    EXPECT_EQ(f.dialog->browser().folder(), home / "Pictures") << "outside the root";
    // The greyed-out button does not answer a tap either (second link, left column).
    f.ui.Tap(0, {60 + 24 + 130, 720 - 20 - (104 + 64 + 27)});
    EXPECT_EQ(f.dialog->browser().folder(), home / "Pictures");
}

// A folder of 3000 pictures: ten rows exist whatever the folder holds; the wheel, a drag and
// the keys move through it and the rows follow.
TEST(FileDialogTest, LongFoldersScrollByWheelDragAndKeys) {
    Tree t;
    for (int i = 0; i < 3000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "foto-%04d.png", i);
        t.File(name);
    }
    Fixture f(t.root, t.root);
    ASSERT_EQ(f.dialog->browser().entries().size(), 3000u);
    EXPECT_EQ(f.dialog->rowLabels().size(), static_cast<std::size_t>(FileDialog::kVisibleRows));
    const std::size_t drawn = f.ui.Draw().indices.size();

    Input::AddScroll(-2);   // two notches towards the player: down the list
    f.ui.world.RunFrames(1);
    EXPECT_EQ(f.dialog->firstVisible(), 6);
    EXPECT_EQ(f.dialog->rowLabels()[0], "foto-0006.png");
    Input::AddScroll(5);
    f.ui.world.RunFrames(1);
    EXPECT_EQ(f.dialog->firstVisible(), 0) << "not above the top";

    // Dragging up by four rows brings four later rows up; the lift is no tap.
    f.ui.Down(0, RowPoint(6));
    for (int step = 1; step <= 4; ++step) f.ui.Move(0, RowPoint(6) + Vec2(0, FileDialog::kRowHeight * static_cast<float>(step)));
    f.ui.Up(0);
    EXPECT_EQ(f.dialog->firstVisible(), 4);
    EXPECT_EQ(f.dialog->browser().selected(), -1);
    EXPECT_FALSE(f.dialog->asking());

    // Keys: the selection moves and the list keeps it on screen; a pad does the same.
    // With nothing selected the first key picks the top row in view.
    f.Key("pagedown");
    EXPECT_EQ(f.dialog->browser().selected(), 4);
    f.Key("pagedown");
    f.Key("down");
    EXPECT_EQ(f.dialog->browser().selected(), 15);
    EXPECT_EQ(f.dialog->firstVisible(), 6);
    f.Key("joystick 1 button 11");   // d-pad up
    EXPECT_EQ(f.dialog->browser().selected(), 14);
    EXPECT_EQ(f.dialog->firstVisible(), 6);
    Input::AddScroll(-10000);
    f.ui.world.RunFrames(1);
    EXPECT_EQ(f.dialog->firstVisible(), 3000 - FileDialog::kVisibleRows) << "not past the end";
    EXPECT_EQ(f.dialog->rowLabels().back(), "foto-2999.png");
    EXPECT_EQ(f.ui.Draw().indices.size(), drawn) << "the same rows drawn wherever the list is";
    f.Key("joystick 1 button 0");   // A: asks about the selected file
    EXPECT_TRUE(f.dialog->asking());
    f.Key("joystick 1 button 1");   // B: no
    EXPECT_FALSE(f.dialog->asking());
    f.Key("joystick 1 button 6");   // Back: cancel
    EXPECT_EQ(f.calls, 1);
    EXPECT_FALSE(f.answer);
}

// The dialog over a pictures folder, drawn offscreen: docs/screenshots/file-dialog.png is
// this picture.
TEST(FileDialogTest, Screenshot) {
    test::OffscreenGl gl(1280, 720);
    if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
    engine::Font::LoadDefaults();
    Tree t;
    fs::create_directories(t.root / "Pictures" / "Liburan Bali");
    fs::create_directories(t.root / "Pictures" / "Screenshots");
    for (const char* name : {"bus malam #2.png", "livery 100% merah.png", "Mudik 2026.jpg", "Pelangi Jawa.png",
                             "Sinar Jaya.jpg", "stiker kaca.png", "truk oleng.jpg", "Ümbrella Trans.png"})
        t.File(fs::path("Pictures") / name);
    t.File("Music/lagu.mp3");
    {
        Fixture f(t.root, t.root / "Pictures",
                  {{"Gambar", t.root / "Pictures"}, {"Musik", t.root / "Music"}, {"Rumah", t.root}});
        auto& cam = f.ui.world.Object("Camera").AddComponent<engine::Camera>();
        cam.clearMode = engine::CameraClear::Color;
        cam.backgroundColor = {0.2f, 0.35f, 0.3f, 1};
        gl.renderer->overlaySource = [](std::vector<engine::DrawList2D>& lists) { engine::UiSystem::BuildAll(lists); };
        f.dialog->TapRow(3);
        f.ui.world.RunFrames(1);
        std::string error;
        const auto file = fs::path(LINTAS_BINARY_DIR) / "screenshots" / "file-dialog.png";
        EXPECT_TRUE(gl.renderer->Screenshot(file, &error)) << error;
        f.dialog->Activate();
        f.ui.world.RunFrames(1);
        EXPECT_TRUE(gl.renderer->Screenshot(fs::path(LINTAS_BINARY_DIR) / "screenshots" / "file-dialog-confirm.png",
                                            &error))
            << error;
        gl.renderer->overlaySource = nullptr;
    }
}
