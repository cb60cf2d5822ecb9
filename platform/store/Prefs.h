#pragma once
// Prefs: the persistent key-value store that holds all of the player's
// progress and settings.
//
// Contract:
// - Keys are exact, case-sensitive texts. A key holds either a 32-bit integer
//   or a text; writing the other type replaces the value and its type.
// - GetInt of an absent key (or of a text key) returns the caller's default;
//   GetString of an absent key (or of an integer key) returns "".
// - A write is visible to every later read at once and is durable when the
//   call returns: it survives a crash or kill of the process. An operating-
//   system crash or a power cut may lose the last single writes (never the
//   file), but not a group of writes (together()), which is synced to the
//   disk before it returns. Nothing ever deletes a key.
// - Reads come from an in-memory copy loaded at open and kept in step with
//   every write; the SQLite file DATA_DIR/prefs.db (write-ahead log) stays the
//   durable truth.
// - A damaged database, or one that is not this game's (another application
//   id, other tables), is moved aside as prefs.db.damaged-YYYYMMDD-HHMMSS
//   (with its -wal/-shm), one error line names both paths, and the store
//   starts empty. An empty (0-byte) prefs.db is said to be empty.
// - A file or folder that cannot be written (read-only, full disk, locked by
//   another program) gives one error line; what the file holds is read, so
//   the player's progress shows, and this run's changes are kept in memory
//   and saved as soon as the file can be written again (canSave()).
//
// Thread: main thread only, like the rest of the game.
//
// Ownership: the application owns the one Prefs of the process
// (Prefs::open) and publishes it with Prefs::setInstance; game code calls
// hv::Prefs::instance()->GetInt("Coins") and so on. The game keeps the
// names of its keys in a table of its own.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hv {

enum class PrefType { None, Int, Text };

class Prefs {
public:
    // Opens (creating if needed) DATA_DIR/prefs.db. Never fails: on any
    // problem it logs one error line and returns a memory-only store.
    static std::unique_ptr<Prefs> open(const std::filesystem::path& dataDir);
    // A store that lives in memory only (no file, nothing logged).
    static std::unique_ptr<Prefs> inMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store API used by the game's components (names as documented).
    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& text);
    bool HasKey(const std::string& key) const;
    // Runs `writes` so that the writes it makes reach the file together: a
    // crash or kill keeps all of them or none (a purchase: the coins and
    // what they bought). Groups may nest; the outermost one commits, and
    // that commit is synced to the disk before it returns, so a group also
    // survives an operating-system crash or a power cut.
    void together(const std::function<void()>& writes);

    // Every key the store holds, sorted (a recorded run keeps the store it
    // started from).
    std::vector<std::string> keys() const;
    // Which type the key holds now (None when absent); the scenario runner
    // prints and compares values by it.
    PrefType typeOf(const std::string& key) const;
    // True when writes reach prefs.db; false for a memory-only store.
    bool isPersistent() const { return m_db != nullptr; }
    // False while this run's changes cannot reach the file (it is read-only,
    // on a full disk, refuses writes, or could not be opened); true for a
    // store made by inMemory(), which has no file to reach.
    bool canSave() const;
    // While changes wait: tries to reach the file again (opening it for
    // writing if need be) and to save them, at most every two seconds of
    // real time; the engine calls it every frame. Nothing to do costs a test.
    void retrySavingIfDue();
    // The same, now (the engine, before it closes the store).
    void trySavingNow();
    // Whether the key's value as read now is also the file's (an absent key
    // included): false while a write of it waits for the file to take it.
    // Always true for a store made by inMemory(), which has no file.
    bool isSaved(const std::string& key) const;
    // The database file, empty for a store made by inMemory().
    const std::filesystem::path& file() const { return m_file; }

    // The process-wide store. Non-owning: the owner calls setInstance(p)
    // after open and setInstance(nullptr) before destroying it. If nothing
    // was published, instance() hands out a memory-only store (with one
    // warning line) so that a component never dereferences null.
    static Prefs* instance();
    static void setInstance(Prefs* prefs);

private:
    using Value = std::variant<int, std::string>;
    struct Entry {
        Value value;
        bool stored = false;  // the database holds exactly this value
    };

    Prefs() = default;
    bool openFile(const std::filesystem::path& dataDir);
    // The file for writing, inspected and set up; false with `why` (and
    // `damaged` when the bytes are not a sound store of ours).
    bool openWritable(std::string& why, bool& damaged);
    void readInstead(const std::string& whyNotWritable);
    void saveUnsaved();
    // Rows of the file into memory; values changed and not yet saved stay.
    bool loadRows();
    void closeDb();
    void write(const std::string& key, Value value);
    bool store(const std::string& key, const Value& value);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    std::unordered_map<std::string, Entry> m_values;
    bool m_writeFailing = false;
    bool m_retry = false;  // without a connection: the file may be written later
    std::chrono::steady_clock::time_point m_lastTry{};
    int m_groupDepth = 0;                  // together() calls in progress
    std::vector<std::string> m_groupKeys;  // written since the group began
};

}  // namespace hv
