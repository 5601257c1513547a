// The cab's music player over folders of real MP3 files (encoded by lame into the test's own
// data folder): the playlist, the steps round its ends, the advance at the end of a song and
// not during a pause, files that will not play, what is remembered, and the song picker.
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundSource.h"
#include "engine/files/FileDialog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "media/BrowserMP3.h"
#include "media/BrowserVideo.h"
#include "media/MP3Manager.h"
#include "support/World.h"

#include "engine/audio/AudioTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using State = MP3Manager::State;

namespace {

constexpr double kSong = 0.5;   // seconds: every test song

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// Drops the folders but keeps the order, so a comparison checks the sorting without the temporary
// path.
std::vector<std::string> Names(const std::vector<fs::path>& songs) {
    std::vector<std::string> out;
    for (const fs::path& s : songs) out.push_back(s.filename().string());
    return out;
}

// Makes a file that has a song's name but no audio in it, for tests where only the name counts or
// where opening must fail. Missing parent folders are made too.
void Junk(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "ID3 not really: a text file named like a song\n";
}

// Every test has its own world and data folder. The usual order is songs first, then Remember,
// then Player, because the player reads the folder and the stored choice when it starts.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp, so the test body does not run, but TearDown still does:
        // Close is then called without OpenSilent before it.
        if (!audiotest::HaveLame()) GTEST_SKIP() << "lame is not installed";
        engine::AudioDevice::OpenSilent();
        // The player keeps resolved paths, so the expected ones are built on a resolved data
        // folder; otherwise a temporary directory behind a link would make equal files compare
        // unequal. canonical needs an existing path, which is why Musik is appended afterwards.
        folder = fs::canonical(world.dataDir()) / "Musik";
    }
    void TearDown() override { engine::AudioDevice::Close(); }

    fs::path Song(const fs::path& dir, const std::string& name) {
        const fs::path file = dir / name;
        EXPECT_TRUE(audiotest::MakeMp3(file, kSong, 1, 44100)) << name;
        // Removes a .wav of the same name beside the song, so that the folder holds just what the
        // test names. Removing a file that is not there is no error.
        fs::remove(fs::path(file).replace_extension(".wav"));
        return file;
    }

    // A player as the driving scene has it, started (a drive's first frame).
    MP3Manager& Player() {
        engine::GameObject& o = world.Object("MusicPlayer");
        auto& source = o.AddComponent<engine::SoundSource>();
        source.playOnEnable = false;
        source.group = engine::SoundGroup::Music;
        auto& player = o.AddComponent<MP3Manager>();
        player.audioSource = &source;
        // The first frame starts the player, and the tests expect the remembered folder and title
        // right after it. A Remember that came later would be missed.
        world.RunFrames(1);
        return player;
    }

    // Frames until `done` holds. A song opens on a worker thread, in real time, while the
    // virtual clock's frames run as fast as they can: each frame waits a millisecond. At most
    // five seconds.
    bool RunUntilDone(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            world.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Looks once more, so a condition met by the very last frame still counts.
        return done();
    }
    // Until the song asked for has opened and plays, or the step gave up.
    void Settle(MP3Manager& player) {
        // Any state but Loading ends the wait, and if the player is not loading no frame runs at
        // all. It does not tell success from failure, so callers check for Playing or Stopped
        // themselves.
        EXPECT_TRUE(RunUntilDone([&] { return player.state() != State::Loading; }));
    }
    // Until `title` plays.
    bool PlaysSoon(MP3Manager& player, const std::string& title) {
        // The title alone is not enough: a remembered song shows its title while the player is
        // still stopped. Returns false when the time runs out, so the result has to be checked.
        return RunUntilDone([&] { return player.title() == title && player.state() == State::Playing; });
    }

    // Without a last song its key is left untouched, not set to an empty text, so a key stored
    // earlier stays unless the test deletes it.
    void Remember(const fs::path& dir, const fs::path& last = {}) {
        Store().SetString(StoreKeys::FolderMP3, dir.string());
        if (!last.empty()) Store().SetString(StoreKeys::LastMP3, last.string());
    }

    // Outlives TearDown, so the audio device is closed while the world and its sound sources still
    // exist.
    test::World world;
    fs::path folder;
};

}  // namespace

// Needs neither lame nor an audio device, because the list is made from names and kinds of files
// without opening them.
TEST(MusicPlaylist, TheFoldersMp3FilesSortedByNameAndNothingElse) {
    test::World world;
    const fs::path dir = world.dataDir() / "Musik";
    // The extension counts in either case and only at the very end: c.mp3.txt is a text file, and
    // Mp3 has no extension. The expected order ignores case too, since by plain bytes the capital
    // L of Lagu would come before b.
    for (const char* name : {"b.mp3", "A.MP3", "c.mp3.txt", "Lagu #1 50%.mp3", "\xC3\x89sok.mp3", "zz.wav", "Mp3"})
        Junk(dir / name);
    // A folder named like a song is neither listed nor searched. A link counts as what it points
    // to, so link.mp3 is a song and broken.mp3 is not.
    fs::create_directories(dir / "folder.mp3");
    Junk(dir / "folder.mp3" / "inside.mp3");
    fs::create_symlink(dir / "b.mp3", dir / "link.mp3");
    fs::create_symlink(dir / "gone.mp3", dir / "broken.mp3");

    auto& player = world.Add<MP3Manager>("Player");
    player.LoadSongList(dir);
    EXPECT_EQ(Names(player.songs),
              (std::vector<std::string>{"A.MP3", "b.mp3", "Lagu #1 50%.mp3", "link.mp3", "\xC3\x89sok.mp3"}));

    // Cleared so that the message looked for below can come only from the loads that follow.
    engine::Log::ClearHistory();
    // The folder does not exist. The five songs of the load before must go, not stay behind as a
    // stale list.
    player.LoadSongList(dir / "folder.mp3" / "nothing here");
    EXPECT_TRUE(player.songs.empty());
    // The data folder holds songs only inside its subfolder Musik, and the search does not go down
    // into it.
    player.LoadSongList(world.dataDir());
    EXPECT_TRUE(player.songs.empty());
    const auto& log = engine::Log::History();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const auto& l) {
        return l.text == "no songs found in dir: " + world.dataDir().string();
    })) << "an empty folder is logged; a missing one is not";
}

TEST_F(MusicPlayer, NextAndPreviousGoRoundBothEnds) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) Song(folder, name);
    Remember(folder);
    MP3Manager& player = Player();
    ASSERT_EQ(player.title(), "a");

    // The player stands on a, so the first Previous wraps to c and the Next after it wraps back to
    // a. That first step is made while nothing plays and must still start its song.
    const struct {
        bool next;
        const char* title;
    } steps[] = {{false, "c"}, {true, "a"}, {true, "b"}, {true, "c"}, {true, "a"}, {false, "c"}, {false, "b"}};
    for (const auto& s : steps) {
        s.next ? player.NextSong() : player.PreSong();
        // Opening is finished on a worker thread, so the state and the stored song are checked
        // only once loading is over.
        Settle(player);
        EXPECT_EQ(player.title(), s.title);
        EXPECT_EQ(player.state(), State::Playing) << s.title;
        EXPECT_EQ(Store().GetString(StoreKeys::LastMP3), (folder / (std::string(s.title) + ".mp3")).string());
    }
}

TEST_F(MusicPlayer, APausedSongWaitsAndPlayCarriesOnWhereItPaused) {
    Song(folder, "a.mp3");
    Song(folder, "b.mp3");
    Remember(folder);
    MP3Manager& player = Player();
    player.Play();
    Settle(player);
    world.RunSeconds(0.2);
    player.PlayPause();
    world.RunSeconds(3 * kSong);   // far past the song's length
    EXPECT_EQ(player.title(), "a");
    EXPECT_EQ(player.state(), State::Paused);

    player.PlayPause();
    // A single frame and no Settle: a player that opened the file again would probably still be
    // loading here.
    world.RunFrames(1);
    EXPECT_EQ(player.state(), State::Playing) << "resumed at once: the song is open";
    EXPECT_NEAR(player.audioSource->time(), 0.2, 0.05) << "resumed, not started again";
    // Runs 0.5 - 0.2 - 0.05 = 0.25 s, from about 0.2 to about 0.45 s into the song. It must still
    // be a, which shows that the time spent paused was not counted.
    world.RunSeconds(kSong - 0.2 - 0.05);
    EXPECT_EQ(player.title(), "a");
    EXPECT_TRUE(PlaysSoon(player, "b")) << "the next song follows the end of the stream";
}

TEST_F(MusicPlayer, PlayDuringASongStartsItAgainAndItPlaysToItsOwnEnd) {
    Song(folder, "a.mp3");
    Song(folder, "b.mp3");
    Remember(folder);
    MP3Manager& player = Player();
    player.Play();
    Settle(player);
    world.RunSeconds(0.35);
    // Starts over at 0.35 s. If the end of the first play were still awaited, it would come 0.15 s
    // into the second one and bring in b too early.
    player.Play();
    Settle(player);
    world.RunSeconds(0.3);   // past where the first play would have ended
    EXPECT_EQ(player.title(), "a");
    EXPECT_NEAR(player.audioSource->time(), 0.3, 0.05);
    EXPECT_TRUE(PlaysSoon(player, "b"));

    player.Stop();
    // Twice the length of a song, time enough for b to end and a next one to begin if Stop had not
    // prevented it.
    world.RunSeconds(2 * kSong);
    EXPECT_EQ(player.title(), "b");
    EXPECT_EQ(player.state(), State::Stopped) << "a stopped song is not followed by the next";
}

TEST_F(MusicPlayer, FilesThatDoNotPlayArePassedOverAndStoreNothing) {
    Song(folder, "a.mp3");
    Junk(folder / "b.mp3");
    Song(folder, "c.mp3");
    Remember(folder);
    MP3Manager& player = Player();
    player.Play();
    Settle(player);
    // One step from a: b does not open, so the same step goes on to c.
    player.NextSong();
    Settle(player);
    EXPECT_EQ(player.title(), "c");
    EXPECT_EQ(player.state(), State::Playing);
    EXPECT_NE(player.status().find("b.mp3"), std::string::npos) << "the song passed over says so while c plays";
    EXPECT_EQ(Store().GetString(StoreKeys::LastMP3), (folder / "c.mp3").string());
    // The end of c wraps round to a: past b again, by itself.
    EXPECT_TRUE(PlaysSoon(player, "a"));

    // A song gone since the folder was read is passed over the same way.
    fs::remove(folder / "c.mp3");
    // The playlist was read before the file was removed and still lists c, so the step meets its
    // absence only when it tries to open it.
    player.NextSong();
    Settle(player);
    EXPECT_EQ(player.title(), "a") << "b and c do not play: round to a";
    EXPECT_EQ(player.state(), State::Playing);

    // A folder of nothing that plays: one pass, then the player stops and says so.
    const fs::path bad = folder.parent_path() / "Rusak";
    Junk(bad / "x.mp3");
    Junk(bad / "y.mp3");
    player.SongChosen(bad / "x.mp3");
    // Deleted after SongChosen, because the songs played above have stored both keys. If they are
    // absent at the end, the failed plays wrote nothing.
    Store().DeleteKey(StoreKeys::LastMP3);
    Store().DeleteKey(StoreKeys::FolderMP3);
    player.Play();
    Settle(player);
    EXPECT_EQ(player.state(), State::Stopped);
    EXPECT_NE(player.status().find("x.mp3"), std::string::npos) << player.status();
    // The step fails on both x and y and has to end after one round instead of circling for ever;
    // the status then gives the number of files, 2.
    player.NextSong();
    Settle(player);
    EXPECT_EQ(player.state(), State::Stopped);
    EXPECT_NE(player.status().find("2 file"), std::string::npos) << player.status();
    EXPECT_FALSE(Store().HasKey(StoreKeys::LastMP3));
    EXPECT_FALSE(Store().HasKey(StoreKeys::FolderMP3));
}

TEST_F(MusicPlayer, ADriveStartsOnTheRememberedFolderAndSong) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) Song(folder, name);
    const fs::path elsewhere = folder.parent_path() / "Lain" / "z.mp3";
    Junk(elsewhere);
    // The remembered song is shown only if it is in the remembered folder and still exists. z.mp3
    // exists but lies elsewhere, so the folder wins and its first song is shown, as it is for a
    // deleted song or none.
    const struct {
        fs::path last;
        const char* shown;
    } cases[] = {{folder / "b.mp3", "b"}, {elsewhere, "a"}, {folder / "deleted.mp3", "a"}, {{}, "a"}};
    for (const auto& c : cases) {
        // Without this the last case, which stores no song, would still find deleted.mp3 from the
        // case before.
        Store().DeleteAll();
        Remember(folder, c.last);
        MP3Manager& player = Player();
        EXPECT_EQ(player.folder(), folder.string());
        EXPECT_EQ(player.title(), c.shown) << c.last;
        EXPECT_EQ(player.state(), State::Stopped) << "nothing plays before a key is pressed";
        // Destroyed at once, not at the end of a frame, so each case starts with no earlier player
        // in the world. The reference is dead from here on.
        engine::DestroyNow(&player.gameObject());
    }

    // A song remembered without its folder brings its own folder in.
    Store().DeleteAll();
    Store().SetString(StoreKeys::LastMP3, (folder / "c.mp3").string());
    MP3Manager& alone = Player();
    EXPECT_EQ(alone.folder(), folder.string());
    EXPECT_EQ(alone.title(), "c");
    EXPECT_EQ(alone.songs.size(), 3u);
    engine::DestroyNow(&alone.gameObject());

    // What the player chose and played is what the next drive shows.
    Store().DeleteAll();
    MP3Manager& first = Player();
    const fs::path other = Song(folder.parent_path() / "Dangdut", "lagu.mp3");
    first.SongChosen(other);
    first.Play();
    Settle(first);
    // With the first player gone, only the store can carry the choice over to the next one.
    engine::DestroyNow(&first.gameObject());
    MP3Manager& next = Player();
    EXPECT_EQ(next.folder(), other.parent_path().string());
    EXPECT_EQ(next.path(), other.string());
}

TEST_F(MusicPlayer, TheConfirmStepTakesOnlyAnExistingMp3AndItsFolderBecomesThePlaylist) {
    for (const char* name : {"a.mp3", "b.mp3"}) Song(folder, name);
    const fs::path other = folder.parent_path() / "Pop";
    for (const char* name : {"p.mp3", "q.mp3", "r.mp3"}) Song(other, name);
    Junk(other / "notes.txt");
    fs::create_directories(other / "sub");
    // The link lies in sub but its target in Pop, so choosing it shows which of the two folders
    // becomes the playlist.
    fs::create_symlink(other / "q.mp3", other / "sub" / "link.mp3");
    Remember(folder);
    MP3Manager& player = Player();
    auto& browser = player.gameObject().AddComponent<BrowserMP3>();
    browser.player = &player;

    // The cases share one player and run in order: a refused choice must leave a showing, and each
    // accepted one replaces the song before it.
    const struct {
        fs::path chosen;
        bool taken;
        const char* title;   // shown after it
    } cases[] = {
        {other / "sub", false, "a"},
        {other / "notes.txt", false, "a"},
        {other / "missing.mp3", false, "a"},
        {other / "sub" / ".." / "r.mp3", true, "r"},
        {other / "sub" / "link.mp3", true, "q"},
    };
    for (const auto& c : cases) {
        // Confirm is called directly, without a dialog, so paths that the picker would not list
        // can be tried as well.
        EXPECT_EQ(browser.Confirm(c.chosen), c.taken) << c.chosen;
        EXPECT_EQ(player.title(), c.title) << c.chosen;
        // A refusal leaves a message and an accepted choice clears it, so the message of the third
        // case must be gone after the fourth.
        EXPECT_EQ(player.status().empty(), c.taken) << player.status();
    }
    EXPECT_EQ(player.path(), (other / "q.mp3").string()) << "the path is resolved";
    EXPECT_EQ(Names(player.songs), (std::vector<std::string>{"p.mp3", "q.mp3", "r.mp3"}));

    player.Play();
    Settle(player);
    EXPECT_EQ(player.title(), "q");
    // The chosen q is the middle one of p, q and r, so reaching r shows that the step counts from
    // the chosen song and not from the start of the list.
    player.NextSong();
    Settle(player);
    EXPECT_EQ(player.title(), "r") << "Next goes on from the chosen file in its own folder";
    EXPECT_EQ(Store().GetString(StoreKeys::FolderMP3), other.string());
}

// In a URL a hash begins a fragment and a percent sign an escape, so these names play only if they
// are handled as plain file paths throughout.
TEST_F(MusicPlayer, NamesWithSpacesHashPercentAndUtf8Play) {
    // In the playlist's order.
    const std::vector<std::string> names = {"#2 hit.mp3", "100% dangdut.mp3", "Kopi \xE2\x80\x94 \xC3\x89sok.mp3",
                                            "Lagu satu.mp3"};
    for (const std::string& n : names) Song(folder, n);
    Remember(folder);
    MP3Manager& player = Player();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The player already stands on the first song, so that one needs Play; NextSong would skip
        // it and put every later name one place off.
        i == 0 ? player.Play() : player.NextSong();
        Settle(player);
        EXPECT_EQ(player.state(), State::Playing) << player.path();
        EXPECT_EQ(player.status(), "") << player.path();
        EXPECT_EQ(Store().GetString(StoreKeys::LastMP3), (folder / names[i]).string());
    }
}

TEST_F(MusicPlayer, TheSongPickerListsTheMp3FilesOfThePlaylistsFolder) {
    Song(folder, "a.mp3");
    Song(folder, "b.MP3");
    Junk(folder / "cover.png");
    Junk(folder / "album.zip");
    fs::create_directories(folder / "Live");
    Remember(folder);
    MP3Manager& player = Player();
    auto& browser = world.Add<BrowserMP3>("Browser");
    browser.player = &player;
    // The browser puts its filters into the shared BrowserSettings::current when it starts, which
    // takes a frame.
    world.RunFrames(1);
    ASSERT_EQ(BrowserSettings::current.filters.size(), 1u);
    EXPECT_EQ(BrowserSettings::current.filters[0].name, "Music");

    browser.CariLagu();
    world.RunFrames(1);
    auto* dialog = engine::FindObjectOfType<engine::FileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->browser().folder(), folder);
    std::vector<std::string> listed;
    for (const auto& e : dialog->browser().entries()) listed.push_back(e.name);
    // The folder comes first, then the songs; the picture and the archive are filtered out, while
    // the capital extension passes.
    EXPECT_EQ(listed, (std::vector<std::string>{"Live", "a.mp3", "b.MP3"}));

    // Entry 2 is b.MP3, because Live takes place 0 in the dialog. The playlist has no folders, so
    // the same song has index 1 there.
    dialog->browser().Select(2);
    dialog->Activate();
    dialog->Answer(true);
    world.RunFrames(1);
    EXPECT_EQ(player.title(), "b");
    EXPECT_EQ(player.currentSong_index, 1);

    // Video settings started later take the dialog over: the settings are one for the program.
    world.Add<BrowserVideo>("Video");
    world.RunFrames(1);
    const engine::FileDialogOptions video = BrowserSettings::current.Options(folder);
    EXPECT_EQ(video.extensions, (std::vector<std::string>{".avi", ".mp4", ".mpg", ".mpeg", ".wmv"}));
    // A copy of the music settings, so the exclusion below does not touch the shared ones. With
    // its extension excluded the filter must refuse a.mp3, not turn into an empty filter that lets
    // every file through.
    BrowserSettings none = BrowserMP3::MusicSettings();
    none.excluded.push_back(".mp3");
    EXPECT_FALSE(engine::FolderBrowser(folder, folder, none.Options(folder).extensions).Matches("a.mp3"))
        << "a filter whose every extension is excluded lists nothing";
}
