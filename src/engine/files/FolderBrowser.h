// What the file dialog shows, without the drawing: one folder's entries under a root the
// caller gives, the selected entry, and the steps into and out of folders.
//
// Listing rules, read once each time the folder changes:
//   - folders first, then files, each group sorted by name (case folded for ASCII letters,
//     ties by the bytes), so "b.png" sits between "A.png" and "C.png";
//   - hidden entries (a name starting with '.') are left out;
//   - a file is listed when its extension, lower-cased, is one of `extensions` ("photo.PNG"
//     passes ".png"; "a.png.txt" does not); no extensions: every regular file;
//   - symlinks are followed: one to a folder is a folder, one to a regular file a file,
//     anything else (a broken link, a device, a pipe) is not listed;
//   - names are the file system's bytes (UTF-8, spaces, '#', '%' as they are).
//
// The root is a fence: the browser never shows a folder outside it, by "up", by a quick
// link, or by a symlinked folder whose target lies elsewhere (those are still listed but
// refuse to open). Paths are compared resolved, so ".." and symlinks cannot climb out.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FolderEntry {
    std::string name;              // as shown
    std::filesystem::path path;    // folder / name (not resolved)
    bool folder = false;
};

struct QuickLink {
    std::string label;             // "Pictures", "Music", "Home"
    std::filesystem::path folder;
};

class FolderBrowser {
public:
    // `root` empty: the file system's root; a root that is not an existing folder shows as an
    // empty folder with the reason in error(). The browser starts at `start`, or at the root
    // when `start` is not an existing folder inside it.
    FolderBrowser(std::filesystem::path root, std::filesystem::path start, std::vector<std::string> extensions);

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<FolderEntry>& entries() const { return entries_; }
    // Why the last folder could not be shown or listed in full; empty when it could.
    const std::string& error() const { return error_; }

    // Opens an existing folder inside the root; false (and nothing changes but error())
    // otherwise.
    bool Open(const std::filesystem::path& folder);
    // One folder up; false at the root.
    bool Up();
    bool atRoot() const { return folder_ == root_; }
    // Lists the current folder again (files may have come or gone).
    void Refresh();

    // -1: nothing selected. Select clamps to the list; Move steps from the selection (from
    // the top when there is none).
    int selected() const { return selected_; }
    void Select(int index);
    void Move(int delta);
    const FolderEntry* selectedEntry() const;

    // The selected entry's action: a folder opens (true), a file is returned for the confirm
    // step, resolved, when it is still an existing regular file.
    bool OpenSelectedFolder();
    std::optional<std::filesystem::path> SelectedFile() const;

    // True when `folder` resolves to the root or below it.
    bool Inside(const std::filesystem::path& folder) const;
    // Whether a file name passes the extension filter.
    bool Matches(const std::string& fileName) const;

private:
    void List();

    std::filesystem::path root_;
    std::filesystem::path folder_;
    std::vector<std::string> extensions_;   // lower case, with the dot
    std::vector<FolderEntry> entries_;
    std::string error_;
    int selected_ = -1;
};

}  // namespace engine
