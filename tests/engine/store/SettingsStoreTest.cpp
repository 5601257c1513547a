/*
 * Runs the settings store against real SQLite files in a temporary folder of its own for each
 * test. Most cases write through one store, let it close, and open a second one on the same file,
 * which separates what reached the disk from what was held in memory. Bad files are prepared with
 * raw bytes or a plain SQLite connection, and the outcome is judged by the log, the files moved
 * aside and the bytes left behind. Cases that need lost permissions or a sudden death fork a
 * child, which reports through a pipe. The log history and the store instance are shared by the
 * whole process, so the fixture resets both, and a test clears the history just before the step
 * whose lines it counts.
 */
#include "engine/store/SettingsStore.h"

#include "engine/app/Log.h"
#include "engine/app/Paths.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
using engine::StoreKind;

namespace {

// Returns the errors since the last ClearHistory, oldest first if the history is in that order.
// Exact counts taken from it depend on the caller having cleared the history at the right moment.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : Log::History()) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

// Replaces whatever the file held. The length is passed explicitly and the mode is binary, so zero
// bytes and line ends arrive unchanged.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that is missing or cannot be opened gives an empty string, so comparing two reads proves
// something only where the file is known to exist.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on a file with a plain connection, as another program would.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // SQLite creates the file if there is none, which is how the foreign databases below come
    // about. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and has to go back through its own free function, which
    // accepts null when there was no error.
    sqlite3_free(error);
    // When the last connection to a database in WAL mode closes, SQLite normally folds the log
    // into the main file. Tests that compare the file's bytes take their copy after such a close.
    sqlite3_close(db);
}

// The files next to `file` whose name starts with "<file name>.corrupt-" (their -wal and -shm
// companions left out).
std::vector<fs::path> MovedAside(const fs::path& file) {
    std::vector<fs::path> found;
    // For "settings.db" the prefix is "settings.db.corrupt-", so neither the live file nor its own
    // companions match.
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Gives each test an empty folder and a store path in it that does not exist yet, and puts the
// shared log and store instance back into a known state.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so it needs a buffer it may
        // change. Afterwards `pattern` holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "lintas-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.db";
        SettingsStore::ResetInstance();
        Log::SetEcho(false);  // several cases provoke error lines on purpose
        Log::ClearHistory();
    }
    void TearDown() override {
        // The shared store may have its file open in this folder, so it is closed before the
        // folder is removed.
        SettingsStore::ResetInstance();
        Log::SetEcho(true);
        // With an error code the calls below report trouble instead of throwing out of TearDown.
        // The owner's rights are added back first, because a folder without write permission
        // cannot be emptied.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
};

// ---- persistence -------------------------------------------------------------------------

using Stored = std::variant<int, float, std::string>;

// One key with its value. The active alternative of the variant also states which kind the store
// should report for it.
struct Entry {
    std::string key;
    Stored value;
};

std::vector<Entry> EveryKindOfEntry() {
    using namespace std::string_literals;
    // The keys are all different, because the test compares the store's size with the number of
    // entries. The `s` suffix matters for text with a zero inside: "a\0b"s has three characters,
    // while a plain C string would end after the first.
    return {
        {"Currency", 5000},
        {"intMin", INT_MIN},
        {"intMax", INT_MAX},
        {"CamberFL12", -2.75f},
        {"tenth", 0.1f},  // not exact in binary: must come back bit for bit
        {"negativeZero", -0.0f},
        {"tiny", FLT_TRUE_MIN},
        {"huge", FLT_MAX},
        {"infinite", std::numeric_limits<float>::infinity()},
        {"Origin", "Satu"s},
        {"empty", ""s},
        {"numberLike", "007"s},  // stays a string, not 7
        {"unicode", "Jalan Raya Pos — Surabaya ñ 雅加达 🚗"s},
        {"embeddedNul", "a\0b"s},
        {"long", std::string(100000, 'x')},
        {"a'; DROP TABLE settings; --", "quoted"s},
        {"\"double\" 'single' ? ?1 :name @x $y %", 42},
        {"", "the empty key"s},
        {"key with\nnewline\0and nul"s, 7},
        {"Kota1 ☀", "Surabaya"s},
    };
}

// The variant holds one alternative at a time, so exactly one of the three setters runs.
void Write(SettingsStore& store, const Entry& entry) {
    if (const int* i = std::get_if<int>(&entry.value)) store.SetInt(entry.key, *i);
    if (const float* f = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *f);
    if (const std::string* s = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *s);
}

void ExpectHolds(const SettingsStore& store, const Entry& entry) {
    SCOPED_TRACE("key '" + entry.key + "'");
    ASSERT_TRUE(store.HasKey(entry.key));
    // The cast works because StoreKind lists its kinds in the order of the variant: int is 0,
    // float 1, string 2. Reordering either one breaks this line.
    ASSERT_EQ(store.KindOf(entry.key), static_cast<StoreKind>(entry.value.index()));
    if (const int* i = std::get_if<int>(&entry.value)) {
        // The fallbacks here differ from the stored values, so a getter that failed to find the
        // key would not pass by accident.
        EXPECT_EQ(store.GetInt(entry.key, -1), *i);
    }
    if (const float* f = std::get_if<float>(&entry.value)) {
        // Compares bits, since == calls -0.0f and 0.0f equal. A lost sign bit or a last digit
        // rounded off in the file shows up here.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(entry.key, -1.0f)),
                  std::bit_cast<std::uint32_t>(*f));
    }
    if (const std::string* s = std::get_if<std::string>(&entry.value)) {
        EXPECT_EQ(store.GetString(entry.key, "?"), *s);
    }
}

TEST_F(SettingsStoreTest, EveryKindOfValueAndKeySurvivesCloseAndReopen) {
    const std::vector<Entry> entries = EveryKindOfEntry();
    {
        SettingsStore store(file_);
        ASSERT_TRUE(store.persistent());
        for (const Entry& entry : entries) Write(store, entry);
        // Checked within the writing store first and again after the reopen, so a failure tells
        // whether the value was lost in memory or on the way to disk.
        for (const Entry& entry : entries) ExpectHolds(store, entry);
    }
    // The first store has been closed by the end of its block, so these values can come from
    // nowhere but the file.
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.size(), entries.size());
    for (const Entry& entry : entries) ExpectHolds(reopened, entry);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SettingsStoreTest, ReadsOfAnotherKindOrAbsentKeysGiveTheFallback) {
    {
        SettingsStore store(file_);
        store.SetInt("int", 7);
        store.SetFloat("float", 2.5f);
        store.SetString("string", "7");
    }
    // One read attempt. Both variants must hold the kind named by `as`, because std::get throws on
    // another alternative.
    struct Read {
        const char* key;
        StoreKind as;
        Stored fallback;  // of the kind read
        Stored expected;
    };
    // Each key is read as each kind. The number 7 read as an int gives 7, while the string "7"
    // read as an int gives the fallback 9: the stored kind decides, not whether the text could be
    // converted.
    const Read reads[] = {
        {"int", StoreKind::Int, 9, 7},
        {"float", StoreKind::Int, 9, 9},
        {"string", StoreKind::Int, 9, 9},  // "7" is not converted
        {"missing", StoreKind::Int, 9, 9},
        {"int", StoreKind::Float, 1.5f, 1.5f},
        {"float", StoreKind::Float, 1.5f, 2.5f},
        {"string", StoreKind::Float, 1.5f, 1.5f},
        {"missing", StoreKind::Float, 1.5f, 1.5f},
        {"int", StoreKind::String, std::string("fb"), std::string("fb")},
        {"float", StoreKind::String, std::string("fb"), std::string("fb")},
        {"string", StoreKind::String, std::string("fb"), std::string("7")},
        {"missing", StoreKind::String, std::string("fb"), std::string("fb")},
    };
    // Once from the values written in this run, once from the file.
    SettingsStore written(dir_ / "written.db");
    written.SetInt("int", 7);
    written.SetFloat("float", 2.5f);
    written.SetString("string", "7");
    const SettingsStore loaded(file_);
    // The cast gives both pointers the same type, without which the element type of the braced
    // list cannot be deduced.
    for (const SettingsStore* store : {static_cast<const SettingsStore*>(&written), &loaded}) {
        for (const Read& read : reads) {
            SCOPED_TRACE(std::string(read.key) + " from " + store->file().filename().string());
            switch (read.as) {
                case StoreKind::Int:
                    EXPECT_EQ(store->GetInt(read.key, std::get<int>(read.fallback)),
                              std::get<int>(read.expected));
                    break;
                case StoreKind::Float:
                    EXPECT_EQ(store->GetFloat(read.key, std::get<float>(read.fallback)),
                              std::get<float>(read.expected));
                    break;
                case StoreKind::String:
                    EXPECT_EQ(store->GetString(read.key, std::get<std::string>(read.fallback)),
                              std::get<std::string>(read.expected));
                    break;
            }
        }
        // Without a fallback an absent key reads as 0, 0.0 and "".
        EXPECT_EQ(store->GetInt("missing"), 0);
        EXPECT_EQ(store->GetFloat("missing"), 0.0f);
        EXPECT_EQ(store->GetString("missing"), "");
        // KindOf answers an absent key with no value at all, which tells it apart from a stored 0
        // or an empty text.
        EXPECT_FALSE(store->KindOf("missing").has_value());
    }
}

TEST_F(SettingsStoreTest, WritingAnotherKindReplacesTheKeyOnDiskToo) {
    {
        SettingsStore store(file_);
        store.SetInt("k", 1);
        store.SetString("k", "now a string");
    }
    {
        SettingsStore store(file_);
        // The key was written as an int and then as a string. Had the two kinds been stored side
        // by side, the count would be 2.
        EXPECT_EQ(store.size(), 1u);
        EXPECT_EQ(store.KindOf("k"), StoreKind::String);
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_EQ(store.GetString("k"), "now a string");
        // The kind changes again, this time for a value that was loaded from the file and not
        // written by this store object.
        store.SetFloat("k", 0.5f);
    }
    SettingsStore store(file_);
    EXPECT_EQ(store.KindOf("k"), StoreKind::Float);
    EXPECT_EQ(store.GetFloat("k"), 0.5f);
    EXPECT_EQ(store.GetString("k", "fb"), "fb");
}

TEST_F(SettingsStoreTest, DeletionsPersistAcrossReopen) {
    {
        SettingsStore store(file_);
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteKey("b");
        // Deleting a key that does not exist does nothing and logs no error, as the empty error
        // list at the end confirms.
        store.DeleteKey("never written");
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        SettingsStore store(file_);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        store.DeleteAll();
        EXPECT_EQ(store.size(), 0u);
        store.SetInt("after", 5);  // the store keeps working after a full reset
    }
    SettingsStore store(file_);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.GetInt("after"), 5);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SettingsStoreTest, NaNIsRefusedAndTheKeyKeepsItsValue) {
    {
        SettingsStore store(file_);
        store.SetFloat("AirSus3", 0.25f);
        // SQLite stores a NaN as NULL, so it could not be read back as a float. The store refuses
        // it up front: an existing key keeps its value, and a new key is not created.
        store.SetFloat("AirSus3", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("fresh", std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(store.GetFloat("AirSus3"), 0.25f);
        EXPECT_FALSE(store.HasKey("fresh"));
    }
    SettingsStore store(file_);
    // The reopen shows that the refused values did not reach the file either.
    EXPECT_EQ(store.GetFloat("AirSus3"), 0.25f);
    EXPECT_FALSE(store.HasKey("fresh"));
}

TEST_F(SettingsStoreTest, InstanceOpensTheUserFolderStoreAndReopensAfterReset) {
    engine::Paths::SetUserDir(dir_);
    EXPECT_EQ(SettingsStore::Instance().file(), dir_ / "settings.db");
    SettingsStore::Instance().SetString("Graphic", "High");
    // Drops the shared store, so the next Instance call has to open the file again and the value
    // can no longer come from memory.
    SettingsStore::ResetInstance();
    EXPECT_EQ(SettingsStore::Instance().GetString("Graphic"), "High");

    // A changed user folder gets its own store after a reset.
    const fs::path other = dir_ / "other";
    engine::Paths::SetUserDir(other);
    // The folder is looked up when the instance is made, so the reset comes after the change; the
    // next Instance call then uses the new folder.
    SettingsStore::ResetInstance();
    EXPECT_EQ(SettingsStore::Instance().file(), other / "settings.db");
    EXPECT_FALSE(SettingsStore::Instance().HasKey("Graphic"));
    SettingsStore::ResetInstance();
}

// ---- bad files -----------------------------------------------------------------------------

TEST_F(SettingsStoreTest, DamagedOrForeignFileIsMovedAsideAndAFreshStoreStarts) {
    // Makes one kind of bad file and optionally checks its remains. The members are plain function
    // pointers, so the lambdas below cannot capture; a null `verify` means that being moved aside
    // is all that is checked.
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        // Checks the moved file still holds what was found.
        void (*verify)(const fs::path& aside);
    };
    // Static so that the lambdas can use it without a capture.
    static const std::string garbage = [] {
        std::string bytes(8192, '\0');
        // A fixed pattern, the same in each run: it starts 7, 138, 18, because 2 * 131 + 7 = 269
        // and 269 % 251 = 18. It does not begin with the header of a SQLite database.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
        return bytes;
    }();
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, garbage); },
         [](const fs::path& aside) { EXPECT_EQ(ReadBytes(aside), garbage); }},
        {"garbage with a WAL file",
         [](const fs::path& f) {
             WriteBytes(f, garbage);
             // A leftover log has to move together with its database. Left in place it would sit
             // beside the fresh store under the name SQLite uses for that store's own log.
             WriteBytes(f.string() + "-wal", "not a wal either");
         },
         [](const fs::path& aside) {
             EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "not a wal either");
         }},
        {"a SQLite file of another program",
         [](const fs::path& f) {
             RawExec(f, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('Budi');");
         },
         [](const fs::path& aside) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(aside.c_str(), &db), SQLITE_OK);
             sqlite3_stmt* s = nullptr;
             ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM people", -1, &s, nullptr), SQLITE_OK);
             ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
             // The text belongs to the statement and is gone after sqlite3_finalize, so it is
             // compared before that.
             EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "Budi");
             sqlite3_finalize(s);
             sqlite3_close(db);
         }},
        {"a foreign table named settings",
         [](const fs::path& f) { RawExec(f, "CREATE TABLE settings(key TEXT, value TEXT);"); }, nullptr},
        {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate file for each case keeps the moved files apart, so that exactly one can be
        // expected per case.
        const fs::path file = dir_ / (std::string(c.name) + ".db");
        c.make(file);
        // Cleared after the bad file is made and before the store opens it, which leaves the log
        // with the messages of that one opening.
        Log::ClearHistory();
        {
            SettingsStore store(file);
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(store.size(), 0u);
            store.SetInt("Currency", 5000);
        }
        const std::vector<fs::path> aside = MovedAside(file);
        // Must stop here on a mismatch, because the lines below use the first element.
        ASSERT_EQ(aside.size(), 1u);
        const std::vector<std::string> errors = ErrorLines();
        // The whole recovery is one error line. It names both the original path and the new one,
        // so that a user can find the old file.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
        if (c.verify) c.verify(aside[0]);

        // The fresh store is a good file: it reopens quietly with what was written.
        Log::ClearHistory();
        SettingsStore reopened(file);
        EXPECT_EQ(reopened.GetInt("Currency"), 5000);
        EXPECT_TRUE(ErrorLines().empty());
        // Still one: opening the fresh store a second time did not mistake it for a damaged file.
        EXPECT_EQ(MovedAside(file).size(), 1u);
    }
}

TEST_F(SettingsStoreTest, EmptyFileIsTakenAsANewStore) {
    // SQLite treats a file of zero bytes as a new database, so nothing is lost by going on with
    // it, and moving it aside or logging an error would be noise.
    WriteBytes(file_, "");
    {
        SettingsStore store(file_);
        store.SetInt("k", 1);
    }
    SettingsStore store(file_);
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_TRUE(MovedAside(file_).empty());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SettingsStoreTest, RowsThisStoreCouldNotHaveWrittenReadAsAbsent) {
    {
        SettingsStore store(file_);
        store.SetInt("good", 1);
        store.SetString("Setir", "Tilt");
    }
    // The columns are key, kind and value, with kind 0 for int, 1 for float and 2 for string. Each
    // row breaks one rule: 4294967296 is 2 to the power of 32 and would be cut to 0 as a 32-bit
    // int, and 1e300 is far above the largest float, about 3.4e38.
    RawExec(file_,
            "INSERT INTO settings VALUES('unknown kind', 7, 1);"
            "INSERT INTO settings VALUES('int as text', 0, 'twelve');"
            "INSERT INTO settings VALUES('beyond 32 bits', 0, 4294967296);"
            "INSERT INTO settings VALUES('beyond float', 1, 1e300);"
            "INSERT INTO settings VALUES('string as int', 2, 5);"
            "INSERT INTO settings VALUES('text kind', 'zero', 5);"
            "INSERT INTO settings VALUES(x'6b6579', 0, 5);");  // a BLOB key
    {
        Log::ClearHistory();
        SettingsStore store(file_);
        EXPECT_TRUE(store.persistent());
        // The bad rows are not counted, so the size agrees with what HasKey reports.
        EXPECT_EQ(store.size(), 2u);
        EXPECT_EQ(store.GetInt("good"), 1);
        EXPECT_EQ(store.GetString("Setir"), "Tilt");
        for (const char* key : {"unknown kind", "int as text", "beyond 32 bits", "beyond float", "string as int",
                                "text kind", "key"}) {
            EXPECT_FALSE(store.HasKey(key)) << key;
        }
        EXPECT_EQ(store.GetInt("beyond 32 bits", -1), -1);
        int warnings = 0;
        for (const engine::LogLine& line : Log::History()) warnings += line.level == LogLevel::Warning;
        // Seven bad rows give a single warning, and the file stays in use: odd rows are no reason
        // to move a whole store aside.
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(MovedAside(file_).empty());
        store.SetInt("beyond 32 bits", 3);  // a write replaces the bad row
    }
    SettingsStore store(file_);
    EXPECT_EQ(store.GetInt("beyond 32 bits"), 3);
}

TEST_F(SettingsStoreTest, UncreatableLocationWorksFromMemory) {
    // A regular file where a folder should be: no one, root included, can create below it.
    WriteBytes(dir_ / "plain", "x");
    // The path runs through a regular file, so neither the folder "sub" nor the database can be
    // created.
    const fs::path file = dir_ / "plain" / "sub" / "settings.db";
    SettingsStore store(file);
    EXPECT_FALSE(store.persistent());
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    store.SetInt("Currency", 5000);
    store.SetFloat("CamberFL0", 1.5f);
    store.SetString("Setir", "Tombol");
    store.DeleteKey("CamberFL0");
    EXPECT_EQ(store.GetInt("Currency"), 5000);
    EXPECT_FALSE(store.HasKey("CamberFL0"));
    EXPECT_EQ(store.GetString("Setir"), "Tombol");
    // Deleting and resetting work in memory just as writes do, without adding a message.
    store.DeleteAll();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(ErrorLines().size(), 1u);  // one line for the run, not one per write
}

// ---- files this user cannot write ------------------------------------------------------------

// What a child process found, as "name=value" lines.
using Report = std::map<std::string, std::string>;

// Runs `body` in a child process whose file permissions hold. The tests run as root here, and
// root writes through read-only modes: as root the child hands `dir` to the user "nobody" and
// becomes it. `body` returns its findings as "name=value" lines (no gtest calls in the child).
// Empty, with `skip` set, when no such user can be had.
std::optional<Report> AsUnprivileged(const fs::path& dir, const std::function<std::string()>& body, std::string& skip) {
    // Looked up before the fork and left null when the tests already run as an ordinary user, in
    // which case the child needs no change of identity.
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (geteuid() == 0) {
        if (!nobody) {
            skip = "running as root and there is no user 'nobody' to drop to";
            return std::nullopt;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            // lchown changes a symbolic link itself, so a link in the folder cannot pass the
            // ownership of its target to another user.
            if (lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return std::nullopt;
        }
        // The folder itself changes hands too, because creating and removing files in it depends
        // on the rights to the folder.
        if (chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return std::nullopt;
    }
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(fds[0]);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Status 77 is set apart to mean that the rights could not be dropped, which the
        // parent turns into a skip.
        if (nobody && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(77);
        // With root's rights still in force the mode bits would not stop anything and the findings
        // would be worthless.
        if (geteuid() == 0) _exit(77);
        const std::string text = body();
        for (std::size_t done = 0; done < text.size();) {
            // A pipe may take less than was offered, so the loop continues from the first byte not
            // yet written.
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) _exit(4);
            done += static_cast<std::size_t>(n);
        }
        // Leaves without running exit handlers or destructors of static objects, which belong to
        // the parent's test run.
        _exit(0);
    }
    // The reader sees the end of the data once every writing end is closed. If the parent kept its
    // copy, the loop below would wait forever.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting for the child. The other way round, a child with more output
    // than the pipe holds would block in write and never exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        skip = "cannot drop from root to the user 'nobody' here";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        skip = "the child failed with status " + std::to_string(status);
        return std::nullopt;
    }
    Report report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so a value may contain more of them but a name may not.
        // "read=4321" becomes the entry "read" with the value "4321".
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return report;
}

// One finding as a line of the report. fmt prints a bool as "true" or "false", the spelling the
// expected maps use, and a value must not contain a line break.
std::string Line(const std::string& name, const auto& value) { return fmt::format("{}={}\n", name, value); }

// access checks against the real user id. That fits the child, since setuid called as root changes
// the real id together with the effective one.
bool Writable(const fs::path& file) { return access(file.c_str(), W_OK) == 0; }

TEST_F(SettingsStoreTest, ReadOnlyFolderWorksFromMemoryWithTheStoredValues) {
    // A folder below the test's own, so that its mode can be changed while the test folder stays
    // usable.
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    std::string skip;
    const std::optional<Report> r = AsUnprivileged(dir_, [&] {
        std::string out;
        {
            SettingsStore store(locked / "settings.db");
            store.SetInt("Currency", 4321);
        }
        // Taken after the first store has closed, so no log is being written beside the file when
        // the copy is made.
        const std::string before = ReadBytes(locked / "settings.db");
        // Read and search rights let files be opened by name but none be created or removed, so a
        // database cannot get the companion files it needs.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        Log::ClearHistory();
        {
            // SQLite cannot create its -shm file here, so the file cannot even be read normally.
            SettingsStore store(locked / "settings.db");
            out += Line("persistent", store.persistent());
            out += Line("errors", ErrorLines().size());
            out += Line("read", store.GetInt("Currency"));
            store.SetInt("Currency", 1);
            out += Line("written", store.GetInt("Currency"));
        }
        {
            SettingsStore store(locked / "new.db");  // nothing to read, nothing can be created
            out += Line("new persistent", store.persistent());
            store.SetInt("k", 1);
            out += Line("new written", store.GetInt("k"));
        }
        // Restored before the child ends, because TearDown gives rights back to the test folder
        // alone and could not empty this one as an ordinary user.
        fs::permissions(locked, fs::perms::owner_all);
        out += Line("unchanged", ReadBytes(locked / "settings.db") == before);
        // Two stores were opened in the locked folder and each logged one error; the writes in
        // between added none.
        out += Line("all errors", ErrorLines().size());
        return out;
    }, skip);
    if (!r) GTEST_SKIP() << skip;
    EXPECT_EQ(*r, (Report{{"persistent", "false"}, {"errors", "1"}, {"read", "4321"}, {"written", "1"},
                          {"new persistent", "false"}, {"new written", "1"}, {"unchanged", "true"}, {"all errors", "2"}}));
}

// A file that could not be written in one run (its mode, a read-only copy) is read as it is and
// touched in no way: no read-only -wal or -shm is left beside it, which would make every save of
// a later run fail with "readonly database" once the file is writable again. A stale read-only
// -shm that another program left is repaired at open.
TEST_F(SettingsStoreTest, AFileThatWasReadOnlyOnceSavesAgainOnceWritable) {
    std::string skip;
    const fs::path file = file_;
    const std::optional<Report> r = AsUnprivileged(dir_, [&] {
        std::string out;
        const fs::path shm = file.string() + "-shm";
        { SettingsStore store(file); store.SetString("Origin", "Tiga"); }
        // Here the file is locked and the folder is not, the reverse of the test above. SQLite
        // could create companions in this folder, which is what the check below rules out.
        fs::permissions(file, fs::perms::owner_read);
        const std::string before = ReadBytes(file);
        Log::ClearHistory();
        {
            SettingsStore store(file);
            out += Line("read-only persistent", store.persistent());
            out += Line("read-only read", store.GetString("Origin"));
            store.SetString("Origin", "Empat");
            out += Line("read-only written", store.GetString("Origin"));
            out += Line("read-only errors", ErrorLines().size());
        }
        out += Line("read-only unchanged", ReadBytes(file) == before);
        // Either file would be enough to turn this into true, so the expected false covers both.
        out += Line("read-only companions", fs::exists(shm) || fs::exists(file.string() + "-wal"));
        out += Line("read-only moved aside", MovedAside(file).size());

        // From here the file is writable again. The next store has to save without an error, and a
        // further one has to find the value.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        Log::ClearHistory();
        { SettingsStore store(file); store.SetString("Origin", "Lima"); }
        out += Line("writable errors", ErrorLines().size());
        { SettingsStore store(file); out += Line("writable saved", store.GetString("Origin")); }

        // Another program (an older version of the game) read the file while it was read-only
        // and left its -shm behind with the file's mode.
        fs::permissions(file, fs::perms::owner_read);
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // Opening alone does not read the database; SQLite does that with the first statement. The
        // query is what brings the -shm file into being.
        sqlite3_exec(db, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Confirms the setup. Without a read-only -shm in place the repair checks after it would
        // pass without testing anything.
        out += Line("stale shm read-only", fs::exists(shm) && !Writable(shm));
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        Log::ClearHistory();
        { SettingsStore store(file); store.SetString("Origin", "Enam"); }
        out += Line("repaired errors", ErrorLines().size());
        { SettingsStore store(file); out += Line("repaired saved", store.GetString("Origin")); }
        return out;
    }, skip);
    if (!r) GTEST_SKIP() << skip;
    EXPECT_EQ(*r, (Report{{"read-only persistent", "false"},
                          {"read-only read", "Tiga"},
                          {"read-only written", "Empat"},
                          {"read-only errors", "1"},
                          {"read-only unchanged", "true"},
                          {"read-only companions", "false"},
                          {"read-only moved aside", "0"},
                          {"writable errors", "0"},
                          {"writable saved", "Lima"},
                          {"stale shm read-only", "true"},
                          {"repaired errors", "0"},
                          {"repaired saved", "Enam"}}));
}

// A later version of the game may keep its settings differently; on a downgrade its file is
// read as far as this version understands it and never moved aside or written.
TEST_F(SettingsStoreTest, FileOfANewerVersionIsReadAndLeftAsItIs) {
    struct Case {
        const char* name;
        const char* change;  // SQL run on a store holding Currency = 9000
        int currency;        // what this version reads
    };
    // Both version numbers lie above the store's own. With the table unchanged the stored 9000 can
    // still be read; with the table renamed there is nothing to read under the known name, and
    // GetInt gives its default of 0.
    const Case cases[] = {
        {"same layout", "PRAGMA user_version = 2;", 9000},
        {"another layout", "ALTER TABLE settings RENAME TO settings2; PRAGMA user_version = 7;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / (std::string(c.name) + ".db");
        { SettingsStore store(file); store.SetInt("Currency", 9000); }
        RawExec(file, c.change);
        // Taken after the changing connection has closed, so later differences can be blamed on
        // the store alone.
        const std::string before = ReadBytes(file);
        Log::ClearHistory();
        {
            SettingsStore store(file);
            EXPECT_FALSE(store.persistent());
            EXPECT_EQ(store.GetInt("Currency"), c.currency);
            store.SetInt("Currency", 1);  // this run only
            // Even a full reset must stay in memory. The byte comparison at the end would catch it
            // if it reached the file.
            store.DeleteAll();
        }
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("newer version"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        // A newer file is not a damaged one, so it stays where it is for the newer version to use
        // again.
        EXPECT_TRUE(MovedAside(file).empty());
        EXPECT_EQ(ReadBytes(file), before);
    }
}

TEST_F(SettingsStoreTest, ReadingAKeyAsAnotherKindWarnsOncePerKeyNamingIt) {
    SettingsStore store(file_);
    store.SetInt("CarID", 2);
    store.SetString("Setir", "Tilt");
    Log::ClearHistory();
    EXPECT_EQ(store.GetString("CarID", "fb"), "fb");
    // The same mistaken read twice. The fallback is returned both times, but the warning is given
    // once for the key, so code that reads a setting in each frame does not flood the log.
    EXPECT_EQ(store.GetString("CarID", "fb"), "fb");
    EXPECT_EQ(store.GetFloat("Setir", 1.5f), 1.5f);
    EXPECT_EQ(store.GetInt("CarID"), 2);      // the right kind: no warning
    EXPECT_EQ(store.GetInt("missing", 4), 4);  // absent is no fault
    std::vector<std::string> warnings;
    for (const engine::LogLine& line : Log::History()) {
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    }
    // One for CarID and one for Setir, in the order of the reads. The messages name the key, the
    // kind stored and the kind asked for.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'CarID' holds an int but is read as a string"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("'Setir' holds a string but is read as a float"), std::string::npos) << warnings[1];
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedAndHoldsInMemoryOnly) {
    SettingsStore store(file_);
    store.SetInt("Currency", 1000);

    // Another connection holds the write lock past the store's busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write and
    // leave the store free to save.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::ClearHistory();
    // Waits for the busy timeout and then fails, so this line takes a while. The new value still
    // holds in memory, as the next check shows.
    store.SetInt("Currency", 2000);
    EXPECT_EQ(store.GetInt("Currency"), 2000);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Currency"), std::string::npos) << errors[0];
    // Frees the lock. Without this the write of "Setir" below would fail the same way.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.SetString("Setir", "Tilt");  // writes go through again once the lock is gone
    // Opened while the first store is still alive, so it sees what was committed: the file says
    // 1000 for Currency where the first store still answers 2000.
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("Currency"), 1000);  // the failed write left no trace
    EXPECT_EQ(reopened.GetString("Setir"), "Tilt");
}

// ---- durability ----------------------------------------------------------------------------

constexpr int kBurst = 100000;

std::string BurstKey(int i) { return fmt::format("k{}", i); }

// The child of the kill test: writes "k<i>" = i and reports i through the pipe once SetInt has
// returned. Never returns; no gtest calls in here.
[[noreturn]] void WriteBurst(const fs::path& file, int report) {
    {
        SettingsStore store(file);
        // A store that works from memory would also report its writes, but none of them could be
        // found after the kill, so the child gives up with a status of its own.
        if (!store.persistent()) _exit(3);
        for (int i = 0; i < kBurst; ++i) {
            // The write has to return before its number is reported. In the other order the parent
            // could count a value that was not yet saved when the kill came.
            store.SetInt(BurstKey(i), i);
            if (write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
    }
    // Reached after the full burst, which means that the kill came too late. The parent sees a
    // normal exit and fails the test.
    _exit(0);
}

TEST_F(SettingsStoreTest, EveryWriteThatReturnedSurvivesAKill) {
    // Kill points: right after the first write, mid-way, and past several WAL checkpoints
    // (one every 1000 pages).
    for (const int killAfter : {1, 700, 6000}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " reports");
        // A database for each kill point, so that the keys found afterwards come from one burst.
        const fs::path file = dir_ / ("kill-" + std::to_string(killAfter) + ".db");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);  // the child must not flush the parent's buffered output again
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Does not return, so the child cannot run on into the parent's part of the test.
            WriteBurst(file, fds[1]);
        }
        // As long as the parent holds a writing end of its own, the pipe has no end of file and
        // the loop below would not notice that the child is gone.
        close(fds[1]);

        std::vector<int> reported;
        std::string pending;
        bool killed = false;
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            // Waits at most 30 seconds for the next report. A stuck writer is killed and recorded
            // as a failure instead of hanging the test run.
            const int ready = poll(&p, 1, 30000);
            if (ready == 0) {
                kill(child, SIGKILL);
                ADD_FAILURE() << "the writer stopped reporting";
                break;
            }
            if (ready < 0 && errno == EINTR) continue;
            char buffer[4096];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // end of file: the child is gone
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t used = 0;
            // A read may end in the middle of a number. With 10 bytes pending, two ints of 4 bytes
            // are taken and the last 2 bytes wait for the next read.
            for (; used + sizeof(int) <= pending.size(); used += sizeof(int)) {
                int index;
                // Copied rather than read through a cast pointer, since the bytes in the string
                // need not be aligned for an int.
                std::memcpy(&index, pending.data() + used, sizeof index);
                reported.push_back(index);
            }
            pending.erase(0, used);
            if (!killed && static_cast<int>(reported.size()) >= killAfter) {
                // SIGKILL cannot be caught, so no destructor closes the store and nothing is
                // flushed on the way out. Reading goes on afterwards, because reports already in
                // the pipe stand for writes that had returned; the count may therefore end above
                // `killAfter`.
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Rules out a child that finished its burst or left with an error status, in which case
        // the checks below would say nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer was not killed mid-burst (status " << status << ")";
        const int count = static_cast<int>(reported.size());
        ASSERT_LT(count, kBurst);
        // The reports must be 0, 1, 2 and so on without a gap. This makes the number of reports
        // stand for the exact set of keys to look for.
        for (int i = 0; i < count; ++i) ASSERT_EQ(reported[static_cast<std::size_t>(i)], i);

        Log::ClearHistory();
        // The first opening after the kill. It has to recover from a log that was never closed,
        // without an error and without taking the file for a damaged one.
        SettingsStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(ErrorLines().empty());
        EXPECT_TRUE(MovedAside(file).empty());
        // Every reported write is there; at most the one in flight at the kill also made it.
        for (int i = 0; i < count; ++i) ASSERT_EQ(store.GetInt(BurstKey(i), -1), i);
        const std::size_t size = store.size();
        const auto committed = static_cast<std::size_t>(count);
        // The child may die after a write was committed and before it was reported. With 700
        // reports, k0 to k699 must be there and k700 may be.
        EXPECT_TRUE(size == committed || size == committed + 1) << size;
        if (size > committed) {
            // If the unreported write is there, it must be complete: the key carries its own
            // number as value.
            EXPECT_EQ(store.GetInt(BurstKey(count), -1), count);
        }
    }
}

}  // namespace
