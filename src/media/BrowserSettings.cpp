/*
 * Turns browser settings into the options the file dialog opens with. Options filters the
 * extensions and quick links first, because the start folder may fall back to the first link kept,
 * and the root is then derived from that start folder.
 */
#include "media/BrowserSettings.h"

#include "engine/app/Paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

BrowserSettings BrowserSettings::current;

void BrowserSettings::Reset() { current = BrowserSettings{}; }

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::filesystem::path Resolved(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path r = std::filesystem::weakly_canonical(p, ec);
    return ec ? p : r;
}

// Compares whole path components, so /home/ann2 is not within /home/ann, while a folder is within
// itself. Callers pass resolved paths.
bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto o = outer.begin();
    for (auto i = inner.begin(); o != outer.end(); ++i, ++o)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

}  // namespace

engine::FileDialogOptions BrowserSettings::Options(const std::filesystem::path& start) const {
    engine::FileDialogOptions o;
    o.title = title;
    if (defaultFilter >= 0 && defaultFilter < static_cast<int>(filters.size())) {
        for (const std::string& e : filters[static_cast<std::size_t>(defaultFilter)].extensions) {
            const std::string ext = Lower(e);
            // Only the filter's extension is lowercased, so entries in excluded must be lower case
            // to match.
            if (std::find(excluded.begin(), excluded.end(), ext) == excluded.end()) o.extensions.push_back(ext);
        }
        // A filter whose every extension is excluded lists nothing rather than everything.
        if (o.extensions.empty()) o.extensions.push_back("/");
    }
    for (const engine::QuickLink& link : quickLinks) {
        if (engine::Paths::IsFolder(link.folder)) o.quickLinks.push_back({link.label, Resolved(link.folder)});
    }
    std::filesystem::path from = engine::Paths::IsFolder(start) ? Resolved(start) : std::filesystem::path();
    if (from.empty() && !o.quickLinks.empty()) from = o.quickLinks.front().folder;
    const std::filesystem::path home = Resolved(engine::Paths::HomeDir());
    if (from.empty()) from = home;
    // With home /home/ann, starting in /home/ann/Music gives the root /home/ann, while starting in
    // /mnt/usb makes that folder its own root.
    o.root = Within(from, home) ? home : from;
    o.start = from;
    return o;
}
