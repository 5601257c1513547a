// What the file dialog lists and offers, shared by whoever opens it in a scene: its filters,
// the one it starts on, the extensions it never lists and its quick links. The settings are
// one for the whole program, as the dialog is: the configuring component started last
// (BrowserMP3 for songs, BrowserVideo for films) decides them, so a scene keeps only one of
// those active.
//
//   engine::FileDialog::Open(BrowserSettings::current.Options(startFolder), done);
#pragma once
#include "engine/files/FileDialog.h"

#include <filesystem>
#include <string>
#include <vector>

struct BrowserFilter {
    std::string name;                      // "Music"
    std::vector<std::string> extensions;   // ".mp3" ... lower case, with the dot
};

struct BrowserSettings {
    std::string title = "Pilih file";
    std::vector<BrowserFilter> filters;
    int defaultFilter = -1;                // index into `filters`; -1 or out of range: every file
    std::vector<std::string> excluded;     // never listed, whatever the filter says
    std::vector<engine::QuickLink> quickLinks;

    // The dialog's options: the default filter's extensions less the excluded ones, the quick
    // links that lead to an existing folder, opened on `start` (or the first quick link when
    // `start` is not an existing folder). The dialog's fence is the home folder, or the start
    // folder itself when that lies outside the home.
    engine::FileDialogOptions Options(const std::filesystem::path& start) const;

    // The settings in force; every dialog of the game is opened with them.
    static BrowserSettings current;
    // Back to no configuration: every file, no quick links.
    static void Reset();
};
