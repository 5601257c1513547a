/*
 * Builds the film settings as a fresh value and on start assigns them whole over the shared
 * current ones, so nothing of an earlier configuration is left.
 */
#include "media/BrowserVideo.h"

#include "engine/app/Paths.h"

ENGINE_REGISTER_TYPE(BrowserVideo)

BrowserSettings BrowserVideo::VideoSettings() {
    BrowserSettings s;
    s.title = "Pilih video";
    s.filters = {{"Video", {".avi", ".mp4", ".mpg", ".mpeg", ".wmv"}}};
    s.defaultFilter = 0;
    s.excluded = {".lnk", ".tmp", ".zip", ".rar", ".exe"};
    s.quickLinks = {{"Movies", engine::Paths::UserFolder("XDG_VIDEOS_DIR", "Videos")}, {"Rumah", engine::Paths::HomeDir()}};
    return s;
}

void BrowserVideo::OnStart() { BrowserSettings::current = VideoSettings(); }
