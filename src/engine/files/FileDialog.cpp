/*
 * Builds a modal file picker out of UI objects and turns pointer, wheel, keyboard and pad input
 * into moves through a folder browser. Open fills in the browser and the links before it builds
 * the widgets, because building asks the browser about each link. The handlers change the
 * selection, scroll, status and question state, and Refresh copies that state to the widgets.
 * Picking a file raises a question; a yes, like a cancel, ends in Finish, which requests the
 * object's removal and then runs the callback. A count shared by the dialogs tells other code
 * whether one is open.
 */
#include "engine/files/FileDialog.h"

#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const Color kPanel = Color::Bytes(28, 32, 40, 245);
const Color kRow = Color::Bytes(40, 46, 58);
const Color kRowAlt = Color::Bytes(46, 52, 66);
const Color kRowSelected = Color::Bytes(0, 110, 190);
const Color kButton = Color::Bytes(64, 72, 90);
const Color kAccent = Color::Bytes(0, 140, 80);
constexpr float kListWidth = 800.0f;
constexpr float kTapSlop = 12.0f;   // screen pixels a tap may wander before it is a drag

// A rectangle in reference pixels from the top-left corner of `parent`.
GameObject& Box(const char* name, GameObject& parent, Vec2 topLeft, Vec2 size) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    UiRect& r = EnsureUiRect(o);
    // With anchor and pivot both at the parent's top-left and y pointing up, a distance down
    // becomes a negative y: topLeft {24, 14} is stored as {24, -14}.
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    r.anchoredPosition = {topLeft.x, -topLeft.y};
    r.sizeDelta = size;
    return o;
}

GameObject& Fill(const char* name, GameObject& parent) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    EnsureUiRect(o).Stretch();
    return o;
}

Text& Label(GameObject& o, std::string text, float size, TextAlignment alignment, bool bold = false) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = alignment;
    t.bold = bold;
    t.wrap = false;
    return t;
}

Button& MakeButton(const char* name, GameObject& parent, Vec2 topLeft, Vec2 size, std::string label, Color face,
                   std::function<void()> click) {
    GameObject& o = Box(name, parent, topLeft, size);
    o.AddComponent<Image>().color = face;
    Button& b = o.AddComponent<Button>();
    b.onClick.push_back(std::move(click));
    // The label fills the button but takes no pointer events, so a press reaches the button's own
    // face.
    Label(Fill("Label", o), std::move(label), 26, TextAlignment::MiddleCenter, true).raycastTarget = false;
    return b;
}

// At most `max` code points of UTF-8 `s`, with an ellipsis when cut.
std::string Shorten(const std::string& s, std::size_t max) {
    std::size_t points = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a cut falls on the first byte of
        // a code point and never inside one.
        if ((static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) continue;
        // Cuts only when a code point beyond `max` turns up: with max 3, "abcd" gives "abc" and
        // the ellipsis, while "abc" comes back whole.
        if (points++ == max) return s.substr(0, i) + "\u2026";
    }
    return s;
}

// A count rather than a flag: with two dialogs open, closing one still leaves AnyOpen true.
int& OpenCount() {
    static int count = 0;
    return count;
}

// The slash is added after the cut, so a folder with a long name still shows as a folder.
std::string ShownName(const FolderEntry& e) { return Shorten(e.name, 52) + (e.folder ? "/" : ""); }

}  // namespace

FileDialog& FileDialog::Open(FileDialogOptions options, FileDialogDone done) {
    GameObject& root = GameObject::Create("FileDialog");
    root.AddComponent<Canvas>().sortOrder = options.sortOrder;
    FileDialog& d = root.AddComponent<FileDialog>();
    // Taken back once, either by Finish or by OnDestroy; finished_ tells which of them has done
    // it.
    ++OpenCount();
    if (options.root.empty()) options.root = Paths::HomeDir();
    d.browser_.emplace(options.root, options.start, options.extensions);
    d.done_ = std::move(done);
    // This empties options.quickLinks, so Build reads links_ instead of the options it is given.
    d.links_ = std::move(options.quickLinks);
    d.question_ = options.question;
    d.Build(options);
    d.status_ = d.browser_->error();
    d.Refresh();
    return d;
}

void FileDialog::Build(const FileDialogOptions& options) {
    GameObject& root = gameObject();
    // The backdrop takes every touch outside the panel: the dialog is modal.
    Fill("Backdrop", root).AddComponent<Image>().color = Color{0, 0, 0, 0.55f};
    GameObject& panel = GameObject::Create("Panel", &root.transform());
    UiRect& pr = EnsureUiRect(panel);
    pr.sizeDelta = {1160, 680};
    panel.AddComponent<Image>().color = kPanel;

    Label(Box("Title", panel, {24, 14}, {1112, 44}), options.title, 34, TextAlignment::MiddleLeft, true);
    folderText_ = &Label(Box("Folder", panel, {24, 60}, {1112, 32}), "", 22, TextAlignment::MiddleLeft);
    folderText_->color = Color::Bytes(190, 200, 215);

    // Quick links down the left.
    for (std::size_t i = 0; i < links_.size(); ++i) {
        // Captured by value, so each button keeps its own index after the loop has ended. Eight
        // links fit above the Up button: the eighth ends at 104 + 448 + 54 = 606 and Up starts at
        // 608.
        const int index = static_cast<int>(i);
        Button& b = MakeButton("QuickLink", panel, {24, 104 + 64 * static_cast<float>(i)}, {260, 54}, links_[i].label,
                               kButton, [this, index] { OpenQuickLink(index); });
        b.interactable = browser_->Inside(links_[i].folder);
        linkButtons_.push_back(&b);
    }

    // The list: one touch area over a fixed set of rows.
    list_ = &Box("List", panel, {304, 104}, {kListWidth, kRowHeight * kVisibleRows});
    list_->AddComponent<Image>().color = kRow;
    auto& trigger = list_->AddComponent<EventTrigger>();
    trigger.onPointerDown.push_back([this](PointerEvent& e) { OnListDown(e); });
    trigger.onDrag.push_back([this](PointerEvent& e) { OnListDrag(e); });
    trigger.onPointerUp.push_back([this](PointerEvent& e) { OnListUp(e); });
    for (int i = 0; i < kVisibleRows; ++i) {
        GameObject& row = Box("Row", *list_, {0, kRowHeight * static_cast<float>(i)}, {kListWidth - 14, kRowHeight});
        auto& back = row.AddComponent<Image>();
        // The row backs leave the pointer to the list, whose trigger works out the row from the
        // release position.
        back.raycastTarget = false;
        rowBacks_.push_back(&back);
        GameObject& label = Box("Name", row, {16, 0}, {kListWidth - 46, kRowHeight});
        Text& t = Label(label, "", 24, TextAlignment::MiddleLeft);
        rowTexts_.push_back(&t);
    }
    GameObject& thumb = Box("ScrollThumb", *list_, {kListWidth - 10, 0}, {8, kRowHeight * kVisibleRows});
    thumb_ = &thumb.AddComponent<Image>();
    thumb_->raycastTarget = false;
    thumb_->color = Color::Bytes(150, 160, 180);

    statusText_ = &Label(Box("Status", panel, {304, 570}, {800, 30}), "", 22, TextAlignment::MiddleLeft);
    statusText_->color = Color::Bytes(255, 190, 90);

    upButton_ = &MakeButton("Up", panel, {24, 608}, {260, 56}, "Ke atas", kButton, [this] { GoUp(); });
    MakeButton("Cancel", panel, {664, 608}, {210, 56}, "Batal", kButton, [this] { Cancel(); });
    chooseButton_ = &MakeButton("Choose", panel, {894, 608}, {210, 56}, "Pilih", kAccent, [this] { Activate(); });

    // The question, over the whole panel so nothing else can be pressed meanwhile.
    questionPanel_ = &Fill("Question", panel);
    questionPanel_->AddComponent<Image>().color = Color{0.05f, 0.06f, 0.08f, 0.92f};
    questionText_ = &Label(Box("QuestionText", *questionPanel_, {80, 200}, {1000, 120}), "", 32,
                           TextAlignment::MiddleCenter, true);
    questionText_->wrap = true;
    MakeButton("Yes", *questionPanel_, {340, 380}, {220, 64}, "Ya", kAccent, [this] { Answer(true); });
    MakeButton("No", *questionPanel_, {600, 380}, {220, 64}, "Tidak", kButton, [this] { Answer(false); });
    questionPanel_->SetActive(false);
}

std::vector<std::string> FileDialog::rowLabels() const {
    std::vector<std::string> out;
    for (const Text* t : rowTexts_) out.push_back(t->text);
    return out;
}

// scroll_ keeps fractions so that slow drags add up; first_ is the nearest whole row. With 25
// entries scroll_ stops at 15, and 3.6 shows entry 4 on top. Ten entries or fewer give a limit of
// 0.
void FileDialog::ClampScroll() {
    const int count = static_cast<int>(browser_->entries().size());
    const float most = static_cast<float>(std::max(0, count - kVisibleRows));
    scroll_ = std::clamp(scroll_, 0.0f, most);
    first_ = static_cast<int>(std::lround(scroll_));
}

// Scrolls just far enough to show the selection. It compares with first_, so first_ must already
// belong to the current folder. Example: first_ 0 and selection 12 give scroll 3, which shows
// entries 3 to 12.
void FileDialog::KeepSelectionVisible() {
    const int s = browser_->selected();
    if (s < 0) return;
    if (s < first_) scroll_ = static_cast<float>(s);
    if (s >= first_ + kVisibleRows) scroll_ = static_cast<float>(s - kVisibleRows + 1);
    ClampScroll();
}

// Handlers call this after changing state. It clamps the scroll first, since the folder may have
// become shorter, and the row indices below depend on first_.
void FileDialog::Refresh() {
    ClampScroll();
    const auto& entries = browser_->entries();
    folderText_->text = browser_->folder().string();
    for (int i = 0; i < kVisibleRows; ++i) {
        const int index = first_ + i;
        const bool shown = index < static_cast<int>(entries.size());
        rowTexts_[static_cast<std::size_t>(i)]->text =
            shown ? ShownName(entries[static_cast<std::size_t>(index)]) : (i == 0 && entries.empty() ? "(kosong)" : "");
        rowBacks_[static_cast<std::size_t>(i)]->color =
            shown && index == browser_->selected() ? kRowSelected : (i % 2 ? kRowAlt : kRow);
    }
    // The thumb's length is the share of the folder that shows, its place the scroll.
    const float total = static_cast<float>(std::max<std::size_t>(entries.size(), kVisibleRows));
    const float track = kRowHeight * kVisibleRows;
    UiRect* tr = thumb_->rect();
    tr->sizeDelta.y = track * kVisibleRows / total;
    tr->anchoredPosition.y = -track * static_cast<float>(first_) / total;
    thumb_->gameObject().SetActive(entries.size() > static_cast<std::size_t>(kVisibleRows));
    upButton_->interactable = !browser_->atRoot();
    const FolderEntry* sel = browser_->selectedEntry();
    chooseButton_->interactable = sel != nullptr;
    statusText_->text = status_;
    questionPanel_->SetActive(asking_);
}

void FileDialog::TapRow(int row) {
    if (asking_ || finished_ || row < 0 || row >= kVisibleRows) return;
    const int index = first_ + row;
    if (index >= static_cast<int>(browser_->entries().size())) return;
    // Has to be read before Select, which would otherwise make every tap look like a second one.
    const bool again = browser_->selected() == index;
    browser_->Select(index);
    if (browser_->selectedEntry()->folder || again) {
        Activate();
        return;
    }
    Refresh();
}

void FileDialog::ScrollRows(float rows) {
    // A NaN would pass through std::clamp and stay in scroll_ for good, and lround has no
    // meaningful result for it.
    if (asking_ || finished_ || !std::isfinite(rows)) return;
    scroll_ += rows;
    Refresh();
}

void FileDialog::Activate() {
    if (finished_) return;
    // The same key or button serves both stages: while the question is up it means yes.
    if (asking_) {
        Answer(true);
        return;
    }
    const FolderEntry* e = browser_->selectedEntry();
    if (!e) return;
    if (e->folder) {
        // Opened or not, the browser says what went wrong (also a folder read only in part).
        if (browser_->OpenSelectedFolder()) scroll_ = 0;
        status_ = browser_->error();
    } else {
        AskAbout();
    }
    Refresh();
}

void FileDialog::AskAbout() {
    const FolderEntry* e = browser_->selectedEntry();
    if (!e || e->folder) return;
    if (!browser_->SelectedFile()) {
        // The name is copied before the browser reads the folder again, as that may replace the
        // entry `e` points to.
        status_ = e->name + " is no longer there";
        browser_->Refresh();
        return;
    }
    // Only sets the state; the panel appears when Activate goes on to Refresh.
    asking_ = true;
    questionText_->text = question_ + "\n" + Shorten(e->name, 60);
}

void FileDialog::GoUp() {
    if (finished_) return;
    if (asking_) {
        Answer(false);
        return;
    }
    if (!browser_->Up()) return;
    status_ = browser_->error();
    scroll_ = 0;
    // Brings first_ back to 0 before the visibility check. With an old first_ of 40, a selection
    // at 45 would pass as visible and then end up below the rows.
    ClampScroll();
    KeepSelectionVisible();
    Refresh();
}

void FileDialog::OpenQuickLink(int index) {
    if (asking_ || finished_ || index < 0 || index >= static_cast<int>(links_.size())) return;
    if (browser_->Open(links_[static_cast<std::size_t>(index)].folder)) {
        status_ = browser_->error();
        scroll_ = 0;
    } else {
        status_ = browser_->error();
    }
    Refresh();
}

void FileDialog::Answer(bool yes) {
    if (!asking_ || finished_) return;
    // Cleared before either outcome, so a file that has vanished also returns the player to the
    // list, with the reason in the status line.
    asking_ = false;
    if (yes) {
        // Looked up again, because the file can disappear while the question is waiting.
        if (auto file = browser_->SelectedFile()) {
            Finish(std::move(file));
            return;
        }
        const FolderEntry* e = browser_->selectedEntry();
        status_ = (e ? e->name : std::string("the file")) + " is no longer there";
        browser_->Refresh();
    }
    Refresh();
}

void FileDialog::Cancel() {
    if (finished_) return;
    // Backs out one step at a time: the first cancel closes the question, the next one the dialog.
    if (asking_) {
        Answer(false);
        return;
    }
    Finish(std::nullopt);
}

bool FileDialog::AnyOpen() { return OpenCount() > 0; }

// Gone without an answer (its scene was unloaded): no callback, whose owner may be going too.
void FileDialog::OnDestroy() {
    // After Finish the count is already lowered, so the destruction that follows must not lower it
    // again.
    if (!finished_ && OpenCount() > 0) --OpenCount();
    finished_ = true;
}

void FileDialog::Finish(std::optional<std::filesystem::path> file) {
    // Set before the callback runs, together with the count, so the callback sees this dialog as
    // closed and may open another; the public actions do nothing from here on.
    finished_ = true;
    if (OpenCount() > 0) --OpenCount();
    questionPanel_->SetActive(false);
    Log::Info("file dialog: {}", file ? file->string() : std::string("cancelled"));
    // Moved to a local and called last, so the callback does not depend on the dialog's members
    // and nothing here touches them after it returns.
    FileDialogDone done = std::move(done_);
    done_ = nullptr;
    Destroy(&gameObject());
    if (done) done(std::move(file));
}

void FileDialog::OnListDown(PointerEvent& e) {
    e.used = true;
    dragTravel_ = 0;
    dragging_ = false;
}

void FileDialog::OnListDrag(PointerEvent& e) {
    e.used = true;
    // Adds up the path, not the net distance: 7 pixels up and 6 back make 13, which is past the
    // slop and counts as a drag.
    dragTravel_ += std::abs(e.delta.y);
    if (dragTravel_ > kTapSlop) dragging_ = true;
    if (!dragging_) return;
    const Canvas* canvas = Canvas::RootOf(gameObject());
    // Pointer deltas are screen pixels and kRowHeight is reference pixels. At scale 1.5 a row is
    // 69 screen pixels, so dragging up by 138 scrolls two rows.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Dragging up brings later entries up, as a finger pushes a page.
    ScrollRows(e.delta.y / (kRowHeight * scale));
}

void FileDialog::OnListUp(PointerEvent& e) {
    e.used = true;
    if (dragging_) {
        // Drops the leftover fraction: released at 3.6 with entry 4 on top, scroll_ becomes 4, so
        // the next drag starts from what is shown.
        scroll_ = static_cast<float>(first_);   // settle on a whole row
        Refresh();
        return;
    }
    const Rect r = list_->GetComponent<UiRect>()->WorldRect();
    if (!r.Contains(e.position)) return;
    const float rowPixels = r.size().y / kVisibleRows;
    // Screen y grows upwards, so rows are counted from max.y. In a list 460 pixels high, a release
    // 100 below the top gives 100 / 46, row 2. A release right on the bottom edge gives 10, which
    // TapRow rejects.
    TapRow(static_cast<int>((r.max.y - e.position.y) / rowPixels));
}

void FileDialog::OnFrame() {
    if (finished_) return;
    const float wheel = Input::scrollDelta();
    // Three rows per wheel unit, negated because a positive ScrollRows brings up later entries.
    if (wheel != 0) ScrollRows(-3.0f * wheel);
    auto pressed = [](std::string_view key, int padButton) {
        return Input::GetKeyDown(key) || Input::GetKeyDown("joystick 1 button " + std::to_string(padButton));
    };
    // Each of these keys returns at once, so a frame performs at most one of them, with cancel
    // taking precedence over confirm and confirm over going up.
    if (pressed("escape", 6)) {
        Cancel();
        return;
    }
    if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter") || Input::GetKeyDown("joystick 1 button 0")) {
        Activate();
        return;
    }
    if (pressed("backspace", 1)) {
        GoUp();
        return;
    }
    // While the question is up only the keys above work; the selection must stay on the file being
    // asked about.
    if (asking_) return;
    int step = 0;
    // Later checks override earlier ones, so with several keys pressed in one frame the paging
    // keys win over single steps.
    if (pressed("up", 11)) step = -1;
    if (pressed("down", 12)) step = 1;
    if (pressed("pageup", 4)) step = -kVisibleRows;
    if (pressed("pagedown", 5)) step = kVisibleRows;
    if (step != 0) {
        // With nothing selected the first key picks the row in view where the hand starts.
        if (browser_->selected() < 0) {
            browser_->Select(step > 0 ? first_ : first_ + kVisibleRows - 1);
        } else {
            browser_->Move(step);
        }
        KeepSelectionVisible();
        Refresh();
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::FileDialog, "FileDialog")
