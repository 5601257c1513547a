#include "engine/store/SettingsStore.h"

#include "engine/app/Log.h"
#include "engine/app/Paths.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// File layout. `kind` holds the StoreKind as 0/1/2. `value` has no declared type on purpose:
// SQLite then keeps every value in the storage class it was bound with (INTEGER, REAL, TEXT)
// instead of converting, so a string "007" stays a string.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID;"
    "PRAGMA application_id = 1282307155;"  // 0x4C6E7453, "LntS": the file is ours
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr long long kApplicationId = 0x4C6E7453;
constexpr long long kSchemaVersion = 1;

// Writes come only from this game, so a lock held by someone else (a tool reading the file
// in another process) is short; waiting longer would stall the frame. Milliseconds.
constexpr int kBusyTimeoutMs = 100;

std::unique_ptr<SettingsStore> gInstance;

int QueryInt(sqlite3* db, const char* sql, long long& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// The first column of every row, joined by "; " (PRAGMA quick_check answers "ok" or a list
// of problems).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    out.clear();
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (!out.empty()) out += "; ";
        out += text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
    sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

using StoredValue = std::variant<int, float, std::string>;  // as SettingsStore::Value

// One row of the settings table into `key` and `value`; false when the row is not one this
// store could have written. Storage classes are read before any column is fetched: fetching
// may convert them.
bool ReadRow(sqlite3_stmt* row, std::string& key, StoredValue& value) {
    const int keyType = sqlite3_column_type(row, 0);
    const int kindType = sqlite3_column_type(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    key.assign(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    if (keyType != SQLITE_TEXT || kindType != SQLITE_INTEGER) return false;

    switch (sqlite3_column_int64(row, 1)) {
        case static_cast<int>(StoreKind::Int): {
            if (valueType != SQLITE_INTEGER) return false;
            const long long v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            value.emplace<int>(static_cast<int>(v));
            return true;
        }
        case static_cast<int>(StoreKind::Float): {
            if (valueType != SQLITE_FLOAT) return false;
            // Converting a finite double beyond the float range is undefined behaviour.
            const double v = sqlite3_column_double(row, 2);
            if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) return false;
            value.emplace<float>(static_cast<float>(v));
            return true;
        }
        case static_cast<int>(StoreKind::String): {
            if (valueType != SQLITE_TEXT) return false;
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            value.emplace<std::string>(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
            return true;
        }
        default:
            return false;
    }
}

// SQLite would act on the companions of a file that is not a database at all (it empties a
// -wal next to it), so such a file never reaches SQLite. Absent and empty files are new stores.
bool LooksLikeSqlite(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) == 0) return true;
    static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating NUL
    char header[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    return in.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

// The file as a read-only snapshot: SQLite takes no locks and needs no -shm file. A -wal file
// is not read, so commits not yet copied into the main file are missed.
std::string SnapshotUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char ch : file.string()) {
        const auto c = static_cast<unsigned char>(ch);  // the byte, as isalnum and %XX want it
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri + "?immutable=1";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Renames `file` and its -wal/-shm companions to <file>.corrupt-<UTC time>[-wal|-shm], so the
// damaged data stays on disk for whoever wants it. The companions must go too: a stale WAL
// next to a fresh file would be replayed into it.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, aside.string() + suffix, ec);
        if (ec) fs::remove(companion, ec);
        if (ec) {
            error = "cannot move or remove " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

SettingsStore& SettingsStore::Instance() {
    if (!gInstance) gInstance = std::make_unique<SettingsStore>(Paths::UserDir() / "settings.db");
    return *gInstance;
}

void SettingsStore::ResetInstance() { gInstance.reset(); }

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string reason;
    // A file this user cannot write is read as a snapshot. Opened the normal way, SQLite would
    // create -wal and -shm companions with the file's own read-only permissions, and a read-only
    // -shm keeps every later run from writing even once the file is writable again. (The
    // snapshot misses commits still in a -wal beside the file: only a killed run leaves those.)
    const bool writable = !std::filesystem::is_regular_file(file_, ec) || access(file_.c_str(), W_OK) == 0;
    if (writable) RepairCompanions();
    const OpenResult result = TryOpen(reason, writable ? Access::Write : Access::Snapshot);
    switch (result) {
        case OpenResult::Ready:
            return;
        case OpenResult::ReadOnly:
        case OpenResult::Newer:
            ReportReadOnly(result, reason);
            return;
        case OpenResult::Unavailable: {
            if (!writable) {
                Log::Error("settings: cannot use {} ({}); the file is left as it is, and changes made in this run "
                           "will not be kept", file_.string(), reason);
                return;
            }
            // Still read what the file holds when it can be read (a read-only folder keeps SQLite
            // from creating its -shm file), so the run starts with the player's settings.
            std::string ignored;
            const OpenResult read = std::filesystem::exists(file_, ec) ? TryOpen(ignored, Access::Snapshot)
                                                                      : OpenResult::Unavailable;
            if (read == OpenResult::Newer) {
                ReportReadOnly(read, ignored);
                return;
            }
            Log::Error("settings: cannot use {} ({}); {}, and changes made in this run will not be kept",
                       file_.string(), reason,
                       read == OpenResult::ReadOnly ? "its settings were read" : "the file is left as it is");
            return;
        }
        case OpenResult::Unusable:
            break;
    }

    if (!std::filesystem::exists(file_, ec)) {
        Log::Error("settings: cannot create {} ({}); changes made in this run will not be kept",
                   file_.string(), reason);
        return;
    }
    std::filesystem::path aside;
    std::string moveError;
    if (!MoveAside(file_, aside, moveError)) {
        Log::Error("settings: {} is unusable ({}) and cannot be moved aside ({}); changes made in "
                   "this run will not be kept", file_.string(), reason, moveError);
        return;
    }
    values_.clear();
    std::string freshReason;
    if (TryOpen(freshReason) == OpenResult::Ready) {
        Log::Error("settings: {} was unusable ({}); moved it to {} and started a fresh store",
                   file_.string(), reason, aside.string());
    } else {
        values_.clear();
        Log::Error("settings: {} was unusable ({}) and was moved to {}, but a fresh store cannot be "
                   "created ({}); changes made in this run will not be kept",
                   file_.string(), reason, aside.string(), freshReason);
    }
}

bool SettingsStore::ReportReadOnly(OpenResult result, const std::string& reason) {
    if (result == OpenResult::ReadOnly) {
        Log::Error("settings: {} cannot be written ({}); changes made in this run will not be kept", file_.string(),
                   reason);
        return true;
    }
    if (result == OpenResult::Newer) {
        // Moving it aside would lose the player's progress on a downgrade; the newer game finds
        // it again as it left it.
        Log::Error("settings: {} was written by a newer version of the game (settings version {}, this version "
                   "knows {}); it is read and left as it is, and changes made in this run will not be kept",
                   file_.string(), fileVersion_, kSchemaVersion);
        return true;
    }
    return false;
}

// A -wal or -shm companion this user cannot write (left by a run that opened the file while it
// was read-only: SQLite gives the companions the file's permissions) makes every commit fail with
// "readonly database", although the file itself opens. Write permission is given back; a -shm
// that stays read-only is removed: it is only an index of the -wal, rebuilt at the next open. A
// -wal holds commits and is never removed; the write check at open catches one that stays
// read-only.
void SettingsStore::RepairCompanions() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file_.string() + suffix;
        if (!fs::is_regular_file(companion, ec) || access(companion.c_str(), W_OK) == 0) continue;
        fs::permissions(companion, fs::perms::owner_write | fs::perms::group_write, fs::perm_options::add, ec);
        if (!ec && access(companion.c_str(), W_OK) == 0) {
            Log::Warning("settings: {} was read-only (left by a run that could not write); made it writable again",
                         companion.string());
            continue;
        }
        if (std::string_view(suffix) == "-shm" && fs::remove(companion, ec)) {
            Log::Warning("settings: removed the read-only {} (left by a run that could not write)", companion.string());
        }
    }
}

SettingsStore::OpenResult SettingsStore::TryOpen(std::string& reason, Access access) {
    if (!LooksLikeSqlite(file_)) {
        reason = "not a SQLite file";
        return OpenResult::Unusable;
    }
    const int flags = access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                                              : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const std::string name = access == Access::Write ? file_.string() : SnapshotUri(file_);
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        Close();
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Only reads until the file is known to be ours: a foreign or damaged file is moved aside
    // exactly as it was found.
    std::string check;
    if ((rc = QueryText(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (check != "ok") return fail(SQLITE_CORRUPT, "damaged: " + check);
    long long applicationId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db_));
    }
    const bool fresh = objects == 0 && applicationId == 0;
    // A later version of the game may have changed the layout: its file is only read, and only
    // as far as this version understands it.
    const bool newer = !fresh && applicationId == kApplicationId && version > kSchemaVersion;
    if (!fresh && !newer && (applicationId != kApplicationId || version != kSchemaVersion)) {
        return fail(SQLITE_NOTADB, fmt::format("not a settings file of this game: application id {:#x}, "
                                               "version {}", applicationId, version));
    }

    // A file that is ours but cannot be written (read-only file or medium) is still read, so the
    // run starts with the player's settings.
    const bool readOnly = newer || sqlite3_db_readonly(db_, "main") == 1;
    if (readOnly && fresh) return fail(SQLITE_READONLY, "read-only");
    if (!readOnly) {
        // WAL: a commit appends to the -wal file instead of rewriting pages, and readers never
        // block the writer. synchronous=NORMAL is enough for a write to survive the game being
        // killed: at every level the commit's frames reach the OS with write() before the call
        // returns, and a killed process loses nothing the OS already holds. What NORMAL skips is
        // the fsync per commit, so a power loss or OS crash may undo the last few writes; the
        // file stays consistent even then (WAL fsyncs at checkpoints). FULL would fsync every
        // write: about 0.24 ms against 0.02 ms per write on the dev machine, worse on phone flash.
        std::string mode;
        if ((rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) {
            return fail(rc, sqlite3_errmsg(db_));
        }
        if (mode != "wal") {
            Log::Warning("settings: {} runs in journal mode '{}' (no WAL on this file system)",
                         file_.string(), mode);
        }
        char* error = nullptr;
        rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, &error);
        if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, &error);
        // A writable file may still refuse commits (a read-only -wal or -shm beside it): one empty
        // write transaction finds that now rather than at every save. A lock held by another
        // program says nothing about it and is let pass.
        if (rc == SQLITE_OK && !fresh) {
            rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, &error);
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
                sqlite3_free(error);
                error = nullptr;
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) {
            std::string why = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, why);
        }
    }

    // Every row is checked as it enters: a row of an unknown kind, a value of the wrong storage
    // class or outside 32-bit range is skipped (its key reads as absent, the row stays in the
    // file until the key is written again).
    Map loaded;
    std::size_t skipped = 0;
    std::string firstSkipped;
    sqlite3_stmt* select = nullptr;
    if (!fresh) {
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &select, nullptr);
        if (rc != SQLITE_OK && !newer) return fail(SQLITE_NOTADB, std::string("wrong layout: ") + sqlite3_errmsg(db_));
        if (rc != SQLITE_OK) rc = SQLITE_DONE;  // a newer layout this version cannot read: nothing is loaded
        while (select && (rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::string key;
            StoredValue value;
            if (ReadRow(select, key, value)) {
                loaded.insert_or_assign(std::move(key), std::move(value));
            } else if (skipped++ == 0) {
                firstSkipped = std::move(key);
            }
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE && !newer) return fail(rc, sqlite3_errmsg(db_));
    }
    if (skipped > 0) {
        Log::Warning("settings: skipped {} unreadable entr{} in {} (the first is '{}'); they read as absent",
                     skipped, skipped == 1 ? "y" : "ies", file_.string(), firstSkipped);
    }
    values_ = std::move(loaded);

    if (readOnly) {
        reason = newer ? fmt::format("settings version {}", version) : "read-only file";
        fileVersion_ = version;
        Close();
        return newer ? OpenResult::Newer : OpenResult::ReadOnly;
    }

    if ((rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &delete_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM settings", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_,
                                 nullptr)) != SQLITE_OK) {
        values_.clear();
        return fail(SQLITE_NOTADB, std::string("wrong layout: ") + sqlite3_errmsg(db_));
    }
    return OpenResult::Ready;
}

// Damage or a foreign file: the file is moved aside. Anything else (busy, I/O, out of memory
// or disk) says nothing about the file itself, which is then left alone.
SettingsStore::OpenResult SettingsStore::Classify(int sqliteCode) {
    switch (sqliteCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
            return OpenResult::Unavailable;
        default:
            return OpenResult::Unusable;
    }
}

void SettingsStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    upsert_ = delete_ = deleteAll_ = nullptr;
    // The last connection to close checkpoints the WAL into the main file and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SettingsStore::Run(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key) {
    const int rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("settings: cannot {}{} in {} ({}); the change holds for this run only", action,
               key ? fmt::format(" '{}'", *key) : std::string(), file_.string(), error);
    return false;
}

void SettingsStore::WarnKind(std::string_view key, const Value& held, StoreKind read) const {
    if (kindWarned_.find(key) != kindWarned_.end()) return;
    kindWarned_.emplace(std::string(key), true);
    static constexpr const char* kKinds[] = {"an int", "a float", "a string"};
    Log::Warning("settings: '{}' holds {} but is read as {}; it reads as the reader's default", key,
                 kKinds[held.index()], kKinds[static_cast<int>(read)]);
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    WarnKind(key, it->second, StoreKind::Int);
    return fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* value = std::get_if<float>(&it->second)) return *value;
    WarnKind(key, it->second, StoreKind::Float);
    return fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    WarnKind(key, it->second, StoreKind::String);
    return std::string(fallback);
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning("settings: refused to store NaN under '{}'; it keeps its previous value", key);
        return;
    }
    Put(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void SettingsStore::Put(std::string_view key, Value value) {
    if (!kindWarned_.empty()) {
        auto warned = kindWarned_.find(key);
        if (warned != kindWarned_.end()) kindWarned_.erase(warned);  // a new kind, a new warning if misread
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);  // no allocation when an int or float key is rewritten
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    Persist(key, it->second);
}

void SettingsStore::Persist(std::string_view key, const Value& value) {
    if (!db_) return;
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        BindText(upsert_, 3, std::get<std::string>(value));
    }
    Run(upsert_, "save", key);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (!db_) return;
    // Runs even when the key is not in memory: a row skipped as unreadable at load goes too.
    BindText(delete_, 1, key);
    Run(delete_, "delete", key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    if (db_) Run(deleteAll_, "delete every key", std::nullopt);
}

std::optional<StoreKind> SettingsStore::KindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<StoreKind>(it->second.index());
}

}  // namespace engine
