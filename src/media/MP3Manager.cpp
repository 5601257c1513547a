/*
 * Plays the songs of one folder through one sound source, every new start going through the same
 * two stages. PlayMP3 stops what sounds and begins an opening, leaving the state at Loading;
 * OnFrame polls it and hands the finished clip to Opened, which plays it or passes on to another
 * song. Play works with a step direction of 0, so a failure ends there; Step sets +1 or -1, and
 * TrySongs walks the list with a budget that stepLeft_ carries from frame to frame. OnFrame also
 * steps on when the source's end count changes.
 */
#include "media/MP3Manager.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <system_error>

ENGINE_REGISTER_TYPE(MP3Manager)

namespace fs = std::filesystem;

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Bytes compared unsigned, so UTF-8 names sort after the ASCII ones.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The file dialog's order: ASCII letters case-folded, ties by the bytes.
bool NameBefore(const std::string& a, const std::string& b) {
    // Comparing both ways tells a tie from an order. "b.mp3" against "A.mp3" gives false, then
    // true, so the folded order decides; "a.mp3" against "A.mp3" gives false twice and falls
    // through to the bytes, where 'A' (65) comes before 'a' (97). Without that last stage the sort
    // could leave the two either way round.
    const auto folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                     [](char x, char y) { return Fold(x) < Fold(y); });
    const auto foldedAfter = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                          [](char x, char y) { return Fold(x) < Fold(y); });
    if (folded || foldedAfter) return folded;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

bool IsMp3Name(const fs::path& file) {
    // The extension runs from the last dot, and a name that is nothing but ".mp3" has none in
    // std::filesystem, so such a file is no song.
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(Fold(c));
    return ext == ".mp3";
}

std::string Title(const std::string& path) { return fs::path(path).stem().string(); }

}  // namespace

// Constructor and destructor are defined here because the header only declares SoundClip and
// Mp3Opening, and a unique_ptr needs the complete type to delete its object.
MP3Manager::MP3Manager() = default;
MP3Manager::~MP3Manager() = default;

void MP3Manager::Reflect(engine::Reflector<MP3Manager>& r) {
    r.field("audioSource", &MP3Manager::audioSource);
    r.field("FileName", &MP3Manager::FileName);
    r.field("FilePath", &MP3Manager::FilePath);
    r.field("FileDir", &MP3Manager::FileDir);
    r.field("Status", &MP3Manager::Status);
    r.field("PlayLabel", &MP3Manager::PlayLabel);
    r.field("PanelMusik", &MP3Manager::PanelMusik);
    r.field("targetFile", &MP3Manager::targetFile);
    r.field("currentSong_index", &MP3Manager::currentSong_index);
    r.operation("Play", &MP3Manager::Play);
    r.operation("Pause", &MP3Manager::Pause);
    r.operation("PlayPause", &MP3Manager::PlayPause);
    r.operation("Stop", &MP3Manager::Stop);
    r.operation("PreSong", &MP3Manager::PreSong);
    r.operation("NextSong", &MP3Manager::NextSong);
    r.operation("TombolMusik", &MP3Manager::TombolMusik);
}

// ---- start and frame ---------------------------------------------------------------------

void MP3Manager::OnStart() {
    engine::SettingsStore& store = Store();
    if (store.HasKey(StoreKeys::FolderMP3)) Show(FileDir, dir_ = store.GetString(StoreKeys::FolderMP3));
    if (store.HasKey(StoreKeys::LastMP3)) setSongPath_Change(store.GetString(StoreKeys::LastMP3));
    // A remembered song without its folder (a store written by hand): the song's own folder.
    if (dir_.empty() && !path_.empty()) Show(FileDir, dir_ = fs::path(path_).parent_path().string());
    targetFile = path_;
    if (!dir_.empty()) LoadSongs();
    ShowPlayLabel();
}

void MP3Manager::OnFrame() {
    if (state_ == State::Loading && opening_ && opening_->ready()) {
        // The opening leaves the member before its clip is handled: when that clip does not play,
        // Opened may go on to the next song, and PlayMP3 then puts a new opening into opening_.
        std::unique_ptr<engine::Mp3Opening> done = std::move(opening_);
        Opened(done->Take());
        ShowPlayLabel();
        return;
    }
    if (state_ != State::Playing || !audioSource || !engine::Object::IsAlive(audioSource)) return;
    // The song ran out by itself: on to the next one.
    if (audioSource->endCount() != seenEnds_) {
        // The new count is noted and the state left before the step, so one end causes one step,
        // even when no other song can be started.
        seenEnds_ = audioSource->endCount();
        state_ = State::Stopped;
        Step(+1);
        ShowPlayLabel();
    }
}

void MP3Manager::OnDestroy() {
    opening_.reset();
    if (audioSource && engine::Object::IsAlive(audioSource)) {
        audioSource->Stop();
        // The source holds a plain pointer to the sound that clip_ owns and may live on after this
        // component, so it must let go before clip_ is freed below.
        if (audioSource->clip == clip_.get()) audioSource->clip = nullptr;
    }
    clip_.reset();
}

// ---- the panel's keys --------------------------------------------------------------------

void MP3Manager::Play() {
    // A pause is resumed only while the song shown is the one paused. After SongChosen has put
    // another on show, path_ differs from targetFile and the new song starts instead.
    if (state_ == State::Paused && path_ == targetFile && audioSource && engine::Object::IsAlive(audioSource)) {
        audioSource->UnPause();
        state_ = State::Playing;
    } else {
        // Nothing shown yet (a first drive with a folder of songs): the song at the index.
        if (path_.empty() && !getCurrentSong().empty()) setSongPath_Change(getCurrentSong().string());
        targetFile = path_;
        Say("");
        // Direction 0 marks a start that is no step: if the file turns out not to play, Opened
        // leaves its message and tries no other.
        stepDirection_ = 0;
        stepLeft_ = 0;
        if (targetFile.empty()) {
            Say("Belum ada lagu: pilih satu dengan Folder.");
        } else {
            PlayMP3(targetFile);
        }
    }
    ShowPlayLabel();
    SndPlayer::playClick();
}

void MP3Manager::Pause() {
    if (state_ == State::Playing && audioSource && engine::Object::IsAlive(audioSource)) {
        audioSource->Pause();
        state_ = State::Paused;
    } else if (state_ == State::Loading) {
        Stop();   // nothing has sounded yet: Play starts it from its beginning
    }
    ShowPlayLabel();
    SndPlayer::playClick();
}

void MP3Manager::PlayPause() {
    if (state_ == State::Playing || state_ == State::Loading) {
        Pause();
    } else {
        Play();
    }
}

void MP3Manager::Stop() {
    // Dropping the opening keeps OnFrame from starting a song after the stop, and the zero budget
    // ends a step under way. clip_ is kept, as the source still points to it.
    opening_.reset();
    stepLeft_ = 0;
    if (audioSource && engine::Object::IsAlive(audioSource)) audioSource->Stop();
    state_ = State::Stopped;
    ShowPlayLabel();
}

void MP3Manager::NextSong() {
    Step(+1);
    ShowPlayLabel();
    SndPlayer::playClick();
}

void MP3Manager::PreSong() {
    Step(-1);
    ShowPlayLabel();
    SndPlayer::playClick();
}

void MP3Manager::TombolMusik() {
    if (PanelMusik && engine::Object::IsAlive(PanelMusik)) engine::Show(PanelMusik, !PanelMusik->activeSelf());
    SndPlayer::playClick();
}

void MP3Manager::Step(int direction) {
    Stop();
    // The messages of this step stay: a song passed over says so while the next one plays.
    Say("");
    if (songs.empty()) {
        // An empty list is read again from the folder, and this step then tries song 0 first,
        // whichever its direction.
        LoadSongList(getTargetDir());
        currentSong_index = 0;
        if (songs.empty()) return;
    } else {
        currentSong_index += direction;
    }
    stepDirection_ = direction;
    // One pass at most: every song is tried once, then the player gives up.
    TrySongs(static_cast<int>(songs.size()));
}

void MP3Manager::TrySongs(int tries) {
    const int count = static_cast<int>(songs.size());
    for (int tried = 0; tried < tries && count > 0; ++tried) {
        // Brings an index that stepped over either end back into the list. The remainder keeps the
        // sign in C++, hence the added count: of 5 songs, -1 gives -1, then 4, and 5 gives 0.
        currentSong_index = ((currentSong_index % count) + count) % count;
        setSongPath_Change(getCurrentSong().string());
        targetFile = path_;
        if (PlayMP3(targetFile)) {
            // What is left of the pass if this file opens but does not play. With 5 songs, when
            // two are missing and the third begins to open, tried is 2 and 5 - 2 - 1 = 2 remain,
            // which Opened hands back to TrySongs.
            stepLeft_ = tries - tried - 1;
            return;
        }
        currentSong_index += stepDirection_;
    }
    GiveUp();
}

void MP3Manager::Opened(std::unique_ptr<engine::SoundClip> clip) {
    state_ = State::Stopped;
    if (!clip || clip->isEmpty() || !audioSource || !engine::Object::IsAlive(audioSource)) {
        Say(fs::path(targetFile).filename().string() + " bukan MP3 yang bisa diputar; dilewati.");
        if (stepDirection_ == 0) return;
        if (stepLeft_ <= 0) {
            GiveUp();
            return;
        }
        currentSong_index += stepDirection_;
        TrySongs(stepLeft_);
        return;
    }
    stepLeft_ = 0;
    audioSource->loop = false;
    audioSource->clip = clip.get();
    audioSource->Play();
    clip_ = std::move(clip);   // the clip it replaces goes only now, with nothing playing it
    // Read after Play, so ends counted for earlier songs are not taken for the end of this one.
    seenEnds_ = audioSource->endCount();
    state_ = State::Playing;
    Store().SetString(StoreKeys::FolderMP3, dir_);
    Store().SetString(StoreKeys::LastMP3, path_);
}

void MP3Manager::GiveUp() {
    state_ = State::Stopped;
    stepLeft_ = 0;
    const std::size_t count = songs.size();
    if (stepDirection_ == 0 || count == 0) return;
    Say(count == 1 ? "Lagu di folder ini tidak bisa diputar."
                   : "Tidak ada lagu yang bisa diputar di folder ini (" + std::to_string(count) + " file dicoba).");
}

// ---- the dialog's file ---------------------------------------------------------------------

void MP3Manager::SongChosen(const fs::path& file) {
    const fs::path folder = file.parent_path();
    Show(FileDir, dir_ = folder.string());
    setSongPath_Change(file.string());
    LoadSongList(folder);
    currentSong_index = 0;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        // The entries are built from the same folder this path was split from, so comparing paths
        // finds the file. If it is not listed, the index stays at 0 while the chosen path remains
        // shown.
        if (songs[i] == file) currentSong_index = static_cast<int>(i);
    }
    Say("");
}

void MP3Manager::Say(const std::string& message) {
    // The message goes in as an argument, not as the format, so braces in a file name stay plain
    // text.
    if (!message.empty()) engine::Log::Warning("music player: {}", message);
    Show(Status, status_ = message);
}

// ---- the playlist --------------------------------------------------------------------------

void MP3Manager::LoadSongs() {
    LoadSongList(getTargetDir());
    // With no songs to list, a remembered title and path stay on show, even when their folder is
    // gone.
    if (songs.empty()) return;
    // The song of the last drive, when it is still in the folder, stays the one shown.
    currentSong_index = 0;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (songs[i].string() == path_) currentSong_index = static_cast<int>(i);
    }
    setSongPath_Change(getCurrentSong().string());
    targetFile = path_;
}

void MP3Manager::LoadSongList(const fs::path& dirIN) {
    songs.clear();
    if (dirIN.empty()) return;
    std::error_code ec;
    fs::directory_iterator it(dirIN, ec), end;
    if (ec) return;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // A separate error code, so a file whose type cannot be read is left out without ending
        // the walk through the folder.
        std::error_code typeError;
        // Symlinks are followed: one to a regular .mp3 file is a song.
        if (IsMp3Name(it->path()) && fs::is_regular_file(it->path(), typeError)) songs.push_back(it->path());
    }
    std::sort(songs.begin(), songs.end(),
              [](const fs::path& a, const fs::path& b) { return NameBefore(a.filename().string(), b.filename().string()); });
    if (songs.empty()) engine::Log::Info("no songs found in dir: " + dirIN.string());
}

fs::path MP3Manager::getTargetDir() const { return engine::Paths::IsFolder(dir_) ? fs::path(dir_) : fs::path(); }

fs::path MP3Manager::getCurrentSong() const {
    if (songs.empty()) return {};
    const int count = static_cast<int>(songs.size());
    return songs[static_cast<std::size_t>(((currentSong_index % count) + count) % count)];
}

fs::path MP3Manager::getNextSong() const {
    if (songs.empty()) return {};
    const int count = static_cast<int>(songs.size());
    return songs[static_cast<std::size_t>((((currentSong_index + 1) % count) + count) % count)];
}

fs::path MP3Manager::getPreSong() const {
    if (songs.empty()) return {};
    const int count = static_cast<int>(songs.size());
    return songs[static_cast<std::size_t>((((currentSong_index - 1) % count) + count) % count)];
}

void MP3Manager::setSongPath_Change(const std::string& PathIN) {
    Show(FilePath, path_ = PathIN);
    Show(FileName, title_ = Title(PathIN));
}

bool MP3Manager::PlayMP3(const std::string& url) {
    if (!audioSource || !engine::Object::IsAlive(audioSource)) return false;
    // Whatever played before stops, whether this one plays or not.
    const int direction = stepDirection_, left = stepLeft_;
    // Stop sets the budget to 0, so the step's two fields are carried across it and the step goes
    // on.
    Stop();
    stepDirection_ = direction;
    stepLeft_ = left;
    const fs::path file(url);
    // A missing file is found here at once, so TrySongs moves on within the same frame; a damaged
    // one shows only later, in Opened.
    if (!engine::Paths::IsFile(file)) {
        Say(file.filename().string() + " tidak ada lagi; dilewati.");
        return false;
    }
    // The file is opened by its path, never through an address, so names with spaces, '#',
    // '%' or any UTF-8 play as they are; its scan runs off the main thread.
    opening_ = engine::Mp3Opening::Start(file);
    state_ = State::Loading;
    return true;
}

// ---- the texts -----------------------------------------------------------------------------

void MP3Manager::Show(engine::Text* text, const std::string& value) {
    // Callers assign the member inside the argument (dir_ = ..., status_ = ...), so the player's
    // own state is kept even when no text is bound.
    if (text && engine::Object::IsAlive(text) && text->text != value) text->text = value;
}

// The key says what a press does: "Jeda" (pause) while a song plays or opens, "Putar" (play)
// otherwise.
void MP3Manager::ShowPlayLabel() {
    Show(PlayLabel, state_ == State::Playing || state_ == State::Loading ? "Jeda" : "Putar");
}
