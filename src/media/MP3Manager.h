// The cab's music player: the MP3 files of one of the player's folders as a playlist, played
// one after the other through the sound source `audioSource` (the music group of the mix).
//
// What it shows: the title (the file name without its extension), the song's full path and
// its folder, and a status line when something could not be played. The folder and the song
// whose playback last started are kept in the settings store ("FolderMP3", "LastMP3"), so a
// later drive shows the same song ready to play; nothing plays until the player presses a key.
//
// The playlist: every regular file directly inside the folder whose extension, lower-cased,
// is ".mp3" ("A.MP3" yes, "c.mp3.txt" no), sorted by name with ASCII letters case-folded
// (ties by the bytes), as the file dialog lists them. It is read on start, when a file of the
// dialog is confirmed (from its folder) and when a step finds it empty.
//
// The next song starts when the one playing has run out (the sound source says so), never on
// a timer: a paused song waits however long it is paused, and a song restarted by Play plays
// to its own end. A file that will not play (not an MP3 inside, damaged, gone) is passed over
// with a message and stores nothing; a step through a folder of such files stops after trying
// each of them once.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Mp3Opening;
class SoundClip;
class SoundSource;
class Text;
}  // namespace engine

class MP3Manager : public engine::Behaviour {
public:
    // Loading: the song's file is being opened (off the main thread); it plays when it is.
    enum class State { Stopped, Loading, Playing, Paused };

    engine::SoundSource* audioSource = nullptr;   // plays the song (not spatial, music group)
    engine::Text* FileName = nullptr;             // the title shown
    engine::Text* FilePath = nullptr;             // the current song's full path
    engine::Text* FileDir = nullptr;              // the folder of the playlist
    engine::Text* Status = nullptr;               // why a song was passed over; "" when all is well
    engine::Text* PlayLabel = nullptr;            // the play / pause key's caption
    engine::GameObject* PanelMusik = nullptr;     // the music panel the top bar's key shows and hides

    MP3Manager();
    ~MP3Manager() override;

    std::string targetFile;   // the song last handed to playback
    std::vector<std::filesystem::path> songs;   // the playlist
    int currentSong_index = 0;

    static void Reflect(engine::Reflector<MP3Manager>& r);

    // ---- the panel's keys --------------------------------------------------------------
    // Plays the song shown: a paused one carries on where it stopped, any other starts
    // from its beginning.
    void Play();
    void Pause();
    // One key for both: pauses a playing (or loading) song, plays otherwise.
    void PlayPause();
    void Stop();
    void PreSong();    // the previous song, round to the last from the first
    void NextSong();   // the next song, round to the first from the last
    // The top bar's "Musik" key: shows or hides the panel.
    void TombolMusik();

    // The dialog's confirm step hands over an existing regular .mp3 file (resolved): the
    // texts show it and its folder becomes the playlist, with the index on it. Nothing plays
    // until Play.
    void SongChosen(const std::filesystem::path& file);
    // A message on the status line (and the log), for the dialog's refusals too.
    void Say(const std::string& message);

    // ---- the playlist ------------------------------------------------------------------
    // Reads the playlist from the shown folder and shows the song at the index.
    void LoadSongs();
    void LoadSongList(const std::filesystem::path& dirIN);
    // The shown folder when it is an existing folder; empty otherwise.
    std::filesystem::path getTargetDir() const;
    // Songs at the index, one after it and one before it (round the ends); empty paths when
    // the playlist is empty.
    std::filesystem::path getCurrentSong() const;
    std::filesystem::path getNextSong() const;
    std::filesystem::path getPreSong() const;
    // Shows `PathIN` as the current song: its path, and its name without extension as title.
    void setSongPath_Change(const std::string& PathIN);
    // Starts opening `url` (a file path); it plays from its beginning once open (a frame or
    // two later). False, with a message, when there is no such file. A file that opens but
    // does not play says so then. Only a song that plays stores the folder and itself.
    bool PlayMP3(const std::string& url);

    State state() const { return state_; }
    const std::string& title() const { return title_; }
    const std::string& path() const { return path_; }
    const std::string& folder() const { return dir_; }
    const std::string& status() const { return status_; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    // A step of `direction` (+1 next, -1 previous) along the playlist, passing over songs
    // that do not play, at most once round.
    void Step(int direction);
    // Tries the song at the index and, while they do not play, up to `tries` - 1 more in the
    // step's direction.
    void TrySongs(int tries);
    // The opening finished: play the clip, or pass it over and go on with the step.
    void Opened(std::unique_ptr<engine::SoundClip> clip);
    void GiveUp();
    void Show(engine::Text* text, const std::string& value);
    void ShowPlayLabel();

    std::string title_, path_, dir_, status_;
    State state_ = State::Stopped;
    std::unique_ptr<engine::SoundClip> clip_;
    std::unique_ptr<engine::Mp3Opening> opening_;
    int seenEnds_ = 0;       // audioSource's endCount() when the current song started
    int stepDirection_ = 0;  // of the step under way: +1, -1, or 0 for Play (no passing over)
    int stepLeft_ = 0;       // songs the step may still try after the one opening
};
