/*
 * Lets the player pick a song through the file dialog and hands the result to the MP3 manager.
 * OnStart stores the music settings in the shared BrowserSettings::current, CariLagu turns
 * whatever is current into dialog options, and the dialog's callback sends a chosen path to
 * Confirm. Confirm either forwards the resolved file or reports a reason, and does its checks even
 * without a live player.
 */
#include "media/BrowserMP3.h"

#include "engine/app/Paths.h"
#include "engine/files/FileDialog.h"
#include "engine/scene/Object.h"
#include "media/MP3Manager.h"
#include "vehicle/SndPlayer.h"

#include <system_error>

ENGINE_REGISTER_TYPE(BrowserMP3)

namespace fs = std::filesystem;

void BrowserMP3::Reflect(engine::Reflector<BrowserMP3>& r) {
    r.field("player", &BrowserMP3::player);
    r.operation("CariLagu", &BrowserMP3::CariLagu);
}

BrowserSettings BrowserMP3::MusicSettings() {
    BrowserSettings s;
    s.title = "Pilih lagu MP3";
    s.filters = {{"Music", {".mp3"}}};
    s.defaultFilter = 0;
    s.excluded = {".lnk", ".tmp", ".zip", ".rar", ".exe"};
    s.quickLinks = {{"Music", engine::Paths::UserMusicDir()}, {"Rumah", engine::Paths::HomeDir()}};
    return s;
}

void BrowserMP3::OnStart() { BrowserSettings::current = MusicSettings(); }

void BrowserMP3::CariLagu() {
    // The dialog opens on the playlist's folder, else on the first quick link (the music folder).
    const fs::path start = player && engine::Object::IsAlive(player) ? player->getTargetDir() : fs::path();
    // The callback captures a raw this, so it checks that the object is still alive before using
    // it; an empty optional confirms nothing.
    engine::FileDialog::Open(BrowserSettings::current.Options(start), [this](std::optional<fs::path> file) {
        if (file && engine::Object::IsAlive(this)) Confirm(*file);
    });
    SndPlayer::playClick();
}

bool BrowserMP3::Confirm(const fs::path& chosen) {
    MP3Manager* target = player && engine::Object::IsAlive(player) ? player : nullptr;
    std::error_code ec;
    // Resolving follows symbolic links and fails for a missing path, so the extension tested is
    // the target's: a song.mp3 linking to notes.txt is refused.
    const fs::path file = fs::canonical(chosen, ec);
    std::string ext = ec ? std::string() : file.extension().string();
    for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    std::string why;
    if (ec) {
        why = chosen.filename().string() + " tidak ada.";
    } else if (!fs::is_regular_file(file, ec)) {
        why = chosen.filename().string() + " bukan file biasa.";
    } else if (ext != ".mp3") {
        why = chosen.filename().string() + " bukan file MP3.";
    }
    if (!why.empty()) {
        if (target) target->Say(why);
        return false;
    }
    if (target) target->SongChosen(file);
    return true;
}
