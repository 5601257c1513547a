// The in-game file dialog: a modal panel over the player's own files, built on engine/ui.
// The livery's picture picker and the music player's song picker open it.
//
//   engine::FileDialogOptions o;
//   o.title = "Pilih gambar PNG atau JPEG";
//   o.root = engine::Paths::HomeDir();
//   o.start = engine::Paths::UserPicturesDir();
//   o.extensions = {".png", ".jpg", ".jpeg"};
//   o.quickLinks = {{"Gambar", engine::Paths::UserPicturesDir()}, {"Rumah", engine::Paths::HomeDir()}};
//   engine::FileDialog::Open(o, [](std::optional<std::filesystem::path> file) { ... });
//
// The callback runs once: with the chosen file (resolved, an existing regular file when the
// player said yes) or with nothing (cancelled); the dialog then removes itself at the end of
// the frame. What it lists and where it may go: engine/files/FolderBrowser.h.
//
// Hands: a tap on a folder opens it; a tap on a file selects it and a second tap (or "Pilih")
// asks "Pakai file ini?" with Ya / Tidak. The list scrolls by drag and mouse wheel. Keys: up
// and down move the selection, page up / page down a screenful, Enter opens or chooses,
// Backspace goes one folder up, Escape cancels (in the question: answers no). A pad: d-pad
// up / down, LB / RB a screenful, A as Enter, B as Backspace (no in the question), Back as
// Escape.
//
// Only the rows that show exist (kVisibleRows objects whose labels follow the scroll), and
// the folder is read once when it is opened, so a folder of thousands of files costs a frame
// what a folder of ten does.
#pragma once
#include "engine/files/FolderBrowser.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Button;
class GameObject;
class Image;
class Text;
struct PointerEvent;

struct FileDialogOptions {
    std::string title = "Pilih file";
    std::filesystem::path root;     // never above it; empty: the home folder
    std::filesystem::path start;    // empty or outside the root: the root
    std::vector<std::string> extensions;   // ".png" ...; empty: every file
    std::vector<QuickLink> quickLinks;      // links outside the root are shown greyed out
    std::string question = "Pakai file ini?";
    int sortOrder = 1 << 19;        // above the scenes' canvases, below the ads overlay
};

using FileDialogDone = std::function<void(std::optional<std::filesystem::path>)>;

class FileDialog : public Behaviour {
public:
    static constexpr int kVisibleRows = 10;
    static constexpr float kRowHeight = 46.0f;   // reference pixels

    // Builds the dialog on a canvas of its own and shows it.
    static FileDialog& Open(FileDialogOptions options, FileDialogDone done);

    static void Reflect(Reflector<FileDialog>&) {}

    // True while a dialog waits for the player. Keys reach the scene below as well, so a
    // caller whose own keys would act meanwhile (Escape leaving the menu) asks this first.
    static bool AnyOpen();

    FolderBrowser& browser() { return *browser_; }
    // First entry shown in the top row.
    int firstVisible() const { return first_; }
    bool asking() const { return asking_; }
    bool finished() const { return finished_; }
    // The status line: why a folder or file could not be used, or "" when all is well.
    const std::string& status() const { return status_; }
    // The labels of the rows as they show now (empty for rows past the end).
    std::vector<std::string> rowLabels() const;

    // What the hands do, also for tests and the automation script.
    void TapRow(int row);           // row 0 is the top row on screen
    void ScrollRows(float rows);    // positive: later entries come up
    void Activate();                // Enter: open the folder or ask about the file
    void GoUp();                    // Backspace
    void OpenQuickLink(int index);
    void Answer(bool yes);          // the question's Ya / Tidak
    void Cancel();                  // Escape / Batal: closes with nothing

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Build(const FileDialogOptions& options);
    void Finish(std::optional<std::filesystem::path> file);
    void AskAbout();
    void KeepSelectionVisible();
    void ClampScroll();
    void Refresh();
    void OnListDown(PointerEvent& e);
    void OnListDrag(PointerEvent& e);
    void OnListUp(PointerEvent& e);

    std::optional<FolderBrowser> browser_;
    FileDialogDone done_;
    std::vector<QuickLink> links_;
    std::string question_;
    float scroll_ = 0;     // rows
    int first_ = 0;
    bool asking_ = false;
    bool finished_ = false;
    std::string status_;
    // The touch on the list: where it went down and how far it went, screen pixels.
    float dragTravel_ = 0;
    bool dragging_ = false;

    GameObject* list_ = nullptr;
    std::vector<Image*> rowBacks_;
    std::vector<Text*> rowTexts_;
    std::vector<Button*> linkButtons_;
    Text* folderText_ = nullptr;
    Text* statusText_ = nullptr;
    Image* thumb_ = nullptr;
    Button* upButton_ = nullptr;
    Button* chooseButton_ = nullptr;
    GameObject* questionPanel_ = nullptr;
    Text* questionText_ = nullptr;
};

}  // namespace engine
