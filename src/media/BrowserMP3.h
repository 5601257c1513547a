// The song picker: on start it sets the file dialog up for music (one filter "Music" with
// ".mp3", the archives and programs never listed, a quick link to the player's music folder),
// and its key opens the dialog over the player's current folder. The confirm step is the
// game's own: the chosen path is resolved and must still be an existing regular .mp3 file;
// then the player shows it (its name, path and folder) and takes its folder as the playlist.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "media/BrowserSettings.h"

#include <filesystem>
#include <string>

class MP3Manager;

class BrowserMP3 : public engine::Behaviour {
public:
    MP3Manager* player = nullptr;   // whose texts and playlist a confirmed file goes to

    static void Reflect(engine::Reflector<BrowserMP3>& r);

    // The settings for songs (also what OnStart puts in force).
    static BrowserSettings MusicSettings();

    // "Folder": opens the dialog (cari lagu: look for a song).
    void CariLagu();
    // The confirm step; false (with the reason on the player's status line) when the path is
    // not an existing regular .mp3 file.
    bool Confirm(const std::filesystem::path& chosen);

protected:
    void OnStart() override;
};
