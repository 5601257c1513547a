// The player's persistent settings: 32-bit int, 32-bit float and string values by string key,
// kept in one SQLite file (WAL journal, one row per key) in the user folder.
//
// Every value is also held in memory, loaded when the store opens, so reads never touch the
// file: the frame loop may read keys every frame. Every write is committed before it returns
// and survives the game being killed right after. A damaged or foreign file is moved aside and
// the game starts with a fresh store; a file of a newer version of the game, or one that cannot
// be written, is read and left exactly as it is, and the store works from memory for the run,
// as it does when no file can be written at all. None of these is fatal: each gets one error
// line in the log.
//
// Frame thread only: the store takes no locks.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreKind { Int, Float, String };

class SettingsStore {
public:
    // The game's store, Paths::UserDir()/"settings.db", opened on first use.
    static SettingsStore& Instance();
    // Closes the game's store; the next Instance() opens it again (tests, a changed user
    // folder). References taken from Instance() before the reset dangle.
    static void ResetInstance();

    // Opens (or creates) the store in `file`; its folder is created when missing.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key that is absent, or was written with another kind, reads as `fallback`. Reading a
    // key as another kind than it holds is a fault of the reader or of an edited file: the
    // first such read of a key logs a warning naming it.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // A write replaces the key whatever kind it held. When the file cannot take the write the
    // value still holds in memory for this run, and an error line says so.
    void SetInt(std::string_view key, int value);
    // NaN is refused with a warning (SQLite cannot hold it, and a NaN setting would poison
    // every transform it reaches); the key keeps its previous value. Infinities are kept.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The kind a key was written with; empty when absent.
    std::optional<StoreKind> KindOf(std::string_view key) const;
    // Number of keys held.
    std::size_t size() const { return values_.size(); }

    const std::filesystem::path& file() const { return file_; }
    // False when the store works from memory only (no usable file): nothing is kept after
    // the run.
    bool persistent() const { return db_ != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;  // index order matches StoreKind

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ready, ReadOnly, Newer, Unusable, Unavailable };
    enum class Access { Write, Snapshot };

    void Open();
    OpenResult TryOpen(std::string& reason, Access access = Access::Write);
    static OpenResult Classify(int sqliteCode);
    void Close();
    bool ReportReadOnly(OpenResult result, const std::string& reason);
    void RepairCompanions();
    void WarnKind(std::string_view key, const Value& held, StoreKind read) const;
    void Put(std::string_view key, Value value);
    void Persist(std::string_view key, const Value& value);
    bool Run(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key);

    std::filesystem::path file_;
    Map values_;
    // Keys already warned about being read as another kind (one warning per key and run).
    mutable std::unordered_map<std::string, bool, KeyHash, std::equal_to<>> kindWarned_;
    long long fileVersion_ = 0;  // settings version of a file from a newer game
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
