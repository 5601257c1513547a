/*
 * Walks the folders below a fixed root and keeps a filtered, sorted snapshot of the current one
 * with a selected index. Open resolves a path and tests it against root_ before it stores the path
 * and calls List. List rebuilds entries_, error_ and selected_ together, so an index or entry
 * pointer taken earlier no longer holds afterwards. Select and Move work on the snapshot alone,
 * while SelectedFile and OpenSelectedFolder go back to the disk.
 */
#include "engine/files/FolderBrowser.h"

#include "engine/files/PictureFile.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string s) {
    for (char& c : s) c = Lower(c);
    return s;
}

// Bytes are compared as unsigned so that UTF-8 letters outside ASCII sort after 'z' even where
// char is signed. The final raw comparison settles names that differ only in case: "A.png" comes
// before "a.png".
bool NameLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

fs::path Resolve(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::canonical(p, ec);
    return ec ? fs::path() : r;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

FolderBrowser::FolderBrowser(fs::path root, fs::path start, std::vector<std::string> extensions) {
    // A root that is not an existing folder fences in nothing: the browser shows it empty
    // with the reason rather than widening to the whole disk.
    const fs::path given = root.empty() ? fs::path("/") : root;
    root_ = Resolve(given);
    if (root_.empty() || !IsFolder(root_)) {
        std::error_code ec;
        root_ = fs::absolute(given, ec).lexically_normal();
    }
    for (std::string& e : extensions) {
        if (e.empty()) continue;
        if (e.front() != '.') e.insert(e.begin(), '.');
        extensions_.push_back(LowerAscii(std::move(e)));
    }
    folder_ = root_;
    // A start that opens has already been listed by Open. For a refused one, List also clears the
    // reason Open left in error_.
    if (start.empty() || !Open(start)) {
        folder_ = root_;
        List();
    }
}

// Compares whole components, not text: with the root /data/pics, /data/pics2 is outside because
// "pics2" differs from "pics". A path that runs out before the root does is outside too.
bool FolderBrowser::Inside(const fs::path& folder) const {
    const fs::path r = Resolve(folder);
    if (r.empty()) return false;
    auto a = root_.begin();
    auto b = r.begin();
    for (; a != root_.end(); ++a, ++b) {
        if (b == r.end() || *a != *b) return false;
    }
    return true;
}

bool FolderBrowser::Matches(const std::string& fileName) const {
    if (extensions_.empty()) return true;
    // Only the last dot counts. A name without an extension yields an empty string, which is never
    // in the list because the constructor drops empty entries.
    const std::string ext = LowerAscii(fs::path(fileName).extension().string());
    return std::find(extensions_.begin(), extensions_.end(), ext) != extensions_.end();
}

bool FolderBrowser::Open(const fs::path& folder) {
    const fs::path r = Resolve(folder);
    if (r.empty() || !IsFolder(r)) {
        error_ = folder.string() + " is not a folder that can be opened";
        return false;
    }
    if (!Inside(r)) {
        error_ = folder.string() + " lies outside " + root_.string();
        return false;
    }
    folder_ = r;
    // folder may refer to a path inside entries_, as it does from OpenSelectedFolder. List
    // destroys those entries, so folder must not be read after this call.
    List();
    return true;
}

bool FolderBrowser::Up() {
    if (atRoot()) return false;
    // Copied because Open replaces folder_. If the folder just left is hidden, it has no entry to
    // match and the selection stays at -1.
    const fs::path from = folder_;
    if (!Open(folder_.parent_path())) return false;
    // Land on the folder just left, so Up then Enter is a no-op for the hands.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].folder && folder_ / entries_[i].name == from) selected_ = static_cast<int>(i);
    }
    return true;
}

void FolderBrowser::Refresh() { List(); }

void FolderBrowser::List() {
    entries_.clear();
    error_.clear();
    selected_ = -1;
    std::error_code ec;
    fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        error_ = folder_.string() + " cannot be listed: " + ec.message();
        return;
    }
    std::vector<FolderEntry> folders, files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            error_ = folder_.string() + " could not be listed in full: " + ec.message();
            break;
        }
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code sec;
        // The kind the listing itself gave; a stat only for symlinks, to see where they lead.
        fs::file_status st = it->symlink_status(sec);
        if (!sec && st.type() == fs::file_type::symlink) st = it->status(sec);
        if (sec) continue;
        if (st.type() == fs::file_type::directory) {
            folders.push_back({std::move(name), it->path(), true});
        } else if (st.type() == fs::file_type::regular && Matches(name)) {
            files.push_back({std::move(name), it->path(), false});
        }
    }
    auto byName = [](const FolderEntry& a, const FolderEntry& b) { return NameLess(a.name, b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    entries_ = std::move(folders);
    entries_.insert(entries_.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
}

void FolderBrowser::Select(int index) {
    if (entries_.empty()) {
        selected_ = -1;
        return;
    }
    selected_ = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
}

void FolderBrowser::Move(int delta) {
    if (entries_.empty()) return;
    // Without a selection, a step back lands on the last entry and any other step on the first.
    // From a selection there is no wrap: with 3 entries, +1 from index 2 stays at 2.
    Select(selected_ < 0 ? (delta >= 0 ? 0 : static_cast<int>(entries_.size()) - 1) : selected_ + delta);
}

const FolderEntry* FolderBrowser::selectedEntry() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(selected_)];
}

bool FolderBrowser::OpenSelectedFolder() {
    const FolderEntry* e = selectedEntry();
    return e && e->folder && Open(e->path);
}

std::optional<fs::path> FolderBrowser::SelectedFile() const {
    const FolderEntry* e = selectedEntry();
    if (!e || e->folder) return std::nullopt;
    // Checked again because the listing may be old: a file deleted since then gives nullopt.
    ResolvedFile file = PictureFile::ResolveRegularFile(e->path);
    return file.path;
}

}  // namespace engine
