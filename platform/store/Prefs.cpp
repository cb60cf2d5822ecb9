#include "platform/store/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteFile.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Written into the file header so that another program's database left in
// the data folder is recognised instead of being written into.
constexpr int kApplicationId = 0x48565046;  // "HVPF"
constexpr int kBusyTimeoutMs = 1000;

Prefs* s_instance = nullptr;

enum class Check { Ok, Damaged, Failed };

struct OpenResult {
    Check check = Check::Ok;
    std::string reason;
};

OpenResult fromCode(sqlite3* db, int rc) {
    return {SqliteFile::isDamageCode(rc) ? Check::Damaged : Check::Failed, sqlite3_errmsg(db)};
}

// Runs a parameterless statement and hands its first column of each row to
// onRow. Returns the SQLite result code of the run.
template <typename OnRow>
int query(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, sqlite3_column_bytes(stmt, col)) : std::string();
}

// Health and layout of the file; reads only, so a damaged file keeps its
// bytes for whoever looks at it later.
OpenResult inspect(sqlite3* db) {
    std::string firstProblem;
    int rc = query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (firstProblem.empty()) firstProblem = columnText(s, 0);
    });
    if (rc != SQLITE_OK) return fromCode(db, rc);
    if (firstProblem != "ok") return {Check::Damaged, "integrity check: " + firstProblem};

    int appId = 0;
    rc = query(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return fromCode(db, rc);
    if (appId != 0 && appId != kApplicationId) return {Check::Damaged, "database of another application"};
    if (appId == 0) {
        // Not marked as ours: a store from before the mark holds its one
        // table; anything else in it is another program's, not ours to
        // write into.
        std::string other;
        rc = query(
            db,
            "SELECT name FROM sqlite_schema WHERE name <> 'prefs' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
            [&](sqlite3_stmt* s) {
                if (other.empty()) other = columnText(s, 0);
            });
        if (rc != SQLITE_OK) return fromCode(db, rc);
        if (!other.empty())
            return {Check::Damaged, "database of another application (it holds '" + other + "')"};
    }

    std::string kind;
    rc = query(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'",
               [&](sqlite3_stmt* s) { kind = columnText(s, 0); });
    if (rc != SQLITE_OK) return fromCode(db, rc);
    if (kind.empty()) return {};  // new file: the table is created next
    if (kind != "table") return {Check::Damaged, "'prefs' is a " + kind + ", not a table"};

    std::vector<std::pair<std::string, int>> columns;  // name, primary-key position
    rc = query(db, "SELECT name, pk FROM pragma_table_info('prefs')",
               [&](sqlite3_stmt* s) { columns.emplace_back(columnText(s, 0), sqlite3_column_int(s, 1)); });
    if (rc != SQLITE_OK) return fromCode(db, rc);
    const std::vector<std::pair<std::string, int>> expected{{"key", 1}, {"value", 0}};
    if (columns != expected) return {Check::Damaged, "unexpected layout of table 'prefs'"};
    return {};
}

OpenResult configure(sqlite3* db) {
    std::string mode;
    int rc = query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
    if (rc != SQLITE_OK) return fromCode(db, rc);
    if (mode != "wal") return {Check::Failed, "write-ahead log unavailable (journal mode " + mode + ")"};
    // WAL with synchronous=NORMAL: a commit has been handed to the operating
    // system with write() when it returns, and the kernel writes that page
    // cache out even if this process is killed or crashes the next instant,
    // so every returned write survives the process. FULL would add an fsync
    // per commit, which costs milliseconds on real storage and only protects
    // against power loss or an OS crash; there NORMAL may lose the last
    // commits but never corrupts the file (the WAL is synced at checkpoints).
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fromCode(db, rc);
    // The value column has no declared type, so SQLite keeps each value's own
    // storage class: INTEGER or TEXT tells the type a key holds.
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                      "PRAGMA application_id = 1213616198;",
                      nullptr, nullptr, nullptr);
    static_assert(kApplicationId == 1213616198);
    if (rc != SQLITE_OK) return fromCode(db, rc);
    return {};
}

constexpr double kRetrySeconds = 2;
constexpr const char* kKeptInMemory =
    "this run's changes are kept in memory and saved once the file can be written";

// Opens `file` for reading only, or says why it cannot be read, leaving
// nothing behind: without a -wal beside it the file is read as it stands
// (immutable), which makes no -shm; a WAL reader would make one with the
// file's own permissions, and a read-only one would then keep the store
// from being written after the file is made writable again. With a -wal
// (the game stopped without closing the store) its commits are read too,
// unless the folder has no room for the -shm that needs.
sqlite3* openForReading(const fs::path& file, std::string& why) {
    fs::path wal = file;
    wal += "-wal";
    std::error_code ec;
    const bool hasWal = fs::exists(wal, ec);
    const std::vector<const char*> modes =
        hasWal ? std::vector<const char*>{"mode=ro", "immutable=1"} : std::vector<const char*>{"immutable=1"};
    for (const char* mode : modes) {
        sqlite3* db = nullptr;
        std::string uri = "file:";
        for (char c : file.string()) {
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
                uri += hex;
            } else {
                uri += c;
            }
        }
        uri += std::string("?") + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
            return db;
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
    }
    return nullptr;
}

// A new store is made whole under a temporary name and renamed into place,
// so that the game never leaves an empty prefs.db behind (a kill during the
// very first start): an empty one is somebody else's doing, and said so.
OpenResult createFresh(const fs::path& file) {
    fs::path temp = file;
    temp += ".new";
    std::error_code ec;
    for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(temp.string() + side, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenResult made = rc == SQLITE_OK ? configure(db) : OpenResult{Check::Failed, sqlite3_errstr(rc)};
    sqlite3_close(db);  // checkpoints: the whole store is in `temp` now
    if (made.check == Check::Ok) fs::rename(temp, file, ec);
    if (made.check == Check::Ok && ec)
        made = {Check::Failed, "cannot put a new store in place: " + ec.message()};
    if (made.check != Check::Ok) {
        fs::remove(temp, ec);
        return made;
    }
    AtomicFile::syncFolder(file.parent_path());
    return made;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::open(const fs::path& dataDir) {
    std::unique_ptr<Prefs> prefs(new Prefs());
    prefs->m_file = dataDir / "prefs.db";
    prefs->openFile(dataDir);
    return prefs;
}

std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs()); }

Prefs::~Prefs() {
    closeDb();
    if (s_instance == this) s_instance = nullptr;
}

bool Prefs::openFile(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::error("Prefs: cannot create data folder " + dataDir.string() + " (" + ec.message() +
                   "); progress is kept in memory for this run, and " + kKeptInMemory);
        m_retry = true;
        return false;
    }
    if (fs::is_regular_file(m_file, ec) && fs::file_size(m_file, ec) == 0 && !ec) {
        fs::path wal = m_file;
        wal += "-wal";
        if (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0)
            Log::warning(
                "Prefs: " + m_file.string() +
                " is empty (0 bytes): it holds no saved progress, so the game starts with an empty store");
    }
    // One retry: after a damaged file is moved aside, a fresh one is made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        OpenResult result;
        bool damaged = false;
        if (!openWritable(result.reason, damaged)) result.check = damaged ? Check::Damaged : Check::Failed;
        if (result.check == Check::Ok && !loadRows()) result = fromCode(m_db, sqlite3_errcode(m_db));
        if (result.check == Check::Ok) return true;

        closeDb();
        m_values.clear();
        if (result.check == Check::Failed) {
            readInstead(result.reason);
            return false;
        }
        fs::path target;
        std::string error;
        if (attempt > 0 || !SqliteFile::moveAside(m_file, target, error)) {
            // Not written over, ever: the file stays for someone to look at.
            Log::error("Prefs: damaged database " + m_file.string() + " (" + result.reason +
                       ") could not be " + (attempt > 0 ? "replaced" : "moved aside (" + error + ")") +
                       "; progress is kept in memory for this run only");
            return false;
        }
        Log::error("Prefs: damaged database " + m_file.string() + " (" + result.reason + ") moved aside to " +
                   target.string() + "; starting with an empty store");
    }
    return false;
}

bool Prefs::openWritable(std::string& why, bool& damaged) {
    OpenResult result = fs::exists(fs::symlink_status(m_file)) ? OpenResult{} : createFresh(m_file);
    int rc = SQLITE_OK;
    if (result.check == Check::Ok)
        rc = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        result = {Check::Failed, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)};
    } else if (result.check == Check::Ok) {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        // Closing normally checkpoints and deletes the -wal; a file under
        // inspection must keep every byte, so that waits until it passed.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(m_db, "main") == 1) result = {Check::Failed, "the file is read-only"};
    }
    if (result.check == Check::Ok) result = inspect(m_db);
    if (result.check == Check::Ok) result = configure(m_db);
    if (result.check == Check::Ok) {
        rc = sqlite3_prepare_v3(m_db,
                                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
        if (rc != SQLITE_OK) result = fromCode(m_db, rc);
    }
    if (result.check != Check::Ok) {
        closeDb();
        why = result.reason;
        damaged = result.check == Check::Damaged;
        return false;
    }
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

// The file cannot be written: read what it holds, so that the player sees
// their progress, and keep this run's changes for when it can be written.
void Prefs::readInstead(const std::string& whyNotWritable) {
    m_retry = true;
    std::string why;
    sqlite3* db = fs::exists(m_file) ? openForReading(m_file, why) : nullptr;
    OpenResult health = db ? inspect(db) : OpenResult{Check::Failed, why};
    bool hasTable = false;
    if (health.check == Check::Ok)
        query(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'",
              [&](sqlite3_stmt*) { hasTable = true; });
    if (hasTable) {  // without one (an empty file) there is no progress to read
        std::swap(db, m_db);
        const bool read = loadRows();
        std::swap(db, m_db);
        if (!read) health = fromCode(db, sqlite3_errcode(db));
    }
    sqlite3_close(db);
    if (health.check == Check::Ok) {
        Log::error("Prefs: cannot write " + m_file.string() + " (" + whyNotWritable +
                   "); the progress in it is read, and " + kKeptInMemory);
        return;
    }
    m_values.clear();
    if (health.check == Check::Damaged) m_retry = false;  // never written over while it is damaged
    Log::error("Prefs: cannot use " + m_file.string() + " (" + whyNotWritable +
               (fs::exists(m_file) ? "; it cannot be read either: " + health.reason : std::string()) +
               "); progress is kept in memory for this run" +
               (m_retry ? std::string(", and ") + kKeptInMemory : std::string(" only")));
}

bool Prefs::canSave() const { return m_file.empty() || (m_db && !m_writeFailing); }

void Prefs::retrySavingIfDue() {
    if (canSave() || !(m_retry || m_db)) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastTry < std::chrono::duration<double>(kRetrySeconds)) return;
    m_lastTry = now;
    trySavingNow();
}

void Prefs::trySavingNow() {
    if (canSave()) return;
    if (!m_db) {
        if (!m_retry) return;
        std::error_code ec;
        fs::create_directories(m_file.parent_path(), ec);
        std::string why;
        bool damaged = false;
        if (ec || !openWritable(why, damaged)) {
            m_retry = !damaged;  // a file damaged meanwhile is never written over
            return;
        }
        // The file's rows, but this run's changes win.
        if (!loadRows()) {
            closeDb();
            return;
        }
        m_writeFailing = true;  // so that the next store says it works again
    }
    saveUnsaved();
}

void Prefs::saveUnsaved() {
    bool all = true;
    for (auto& [key, entry] : m_values)
        if (!entry.stored) all = (entry.stored = store(key, entry.value)) && all;
    if (!all) return;
    if (m_writeFailing)
        Log::info("Prefs: saving to " + m_file.string() + " works again; the changes kept are saved");
    m_writeFailing = false;
}

bool Prefs::loadRows() {
    int skipped = 0;
    int rc = query(m_db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
        int valueType = sqlite3_column_type(s, 1);
        sqlite3_int64 number = sqlite3_column_int64(s, 1);
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT ||
            (valueType == SQLITE_INTEGER && (number < INT_MIN || number > INT_MAX)) ||
            (valueType != SQLITE_INTEGER && valueType != SQLITE_TEXT)) {
            ++skipped;
            return;
        }
        Value value = valueType == SQLITE_INTEGER ? Value(int(number)) : Value(columnText(s, 1));
        auto [it, added] = m_values.try_emplace(columnText(s, 0));
        // A change not yet saved is newer than the file's value.
        if (added || it->second.stored) it->second = Entry{std::move(value), true};
    });
    if (skipped > 0) {
        Log::warning("Prefs: " + std::to_string(skipped) + " entries in " + m_file.string() +
                     " hold neither a 32-bit integer nor a text and are ignored");
    }
    return rc == SQLITE_OK;
}

void Prefs::closeDb() {
    if (m_upsert) sqlite3_finalize(m_upsert);
    m_upsert = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const int* value = std::get_if<int>(&it->second.value);
    return value ? *value : def;
}

std::string Prefs::GetString(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return {};
    const std::string* text = std::get_if<std::string>(&it->second.value);
    return text ? *text : std::string();
}

bool Prefs::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

bool Prefs::isSaved(const std::string& key) const {
    if (m_file.empty()) return true;
    auto it = m_values.find(key);
    return it == m_values.end() || it->second.stored;
}

PrefType Prefs::typeOf(const std::string& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return PrefType::None;
    return std::holds_alternative<int>(it->second.value) ? PrefType::Int : PrefType::Text;
}

void Prefs::SetInt(const std::string& key, int value) { write(key, Value(value)); }

void Prefs::SetString(const std::string& key, const std::string& text) { write(key, Value(text)); }

void Prefs::write(const std::string& key, Value value) {
    auto [it, added] = m_values.try_emplace(key);
    Entry& entry = it->second;
    // Some callers write the same value every frame; the file already has it.
    if (!added && entry.stored && entry.value == value) return;
    entry.value = std::move(value);
    entry.stored = false;
    if (!m_db) return;

    entry.stored = store(key, entry.value);
    if (entry.stored && m_groupDepth > 0) m_groupKeys.push_back(key);
    if (!entry.stored) {
        if (!m_writeFailing) {
            Log::error("Prefs: cannot save \"" + key + "\" to " + m_file.string() + " (" +
                       sqlite3_errmsg(m_db) +
                       "); unsaved values are kept in memory and saved once writing works again");
        }
        m_writeFailing = true;
        return;
    }
    if (m_writeFailing) saveUnsaved();
}

bool Prefs::store(const std::string& key, const Value& value) {
    sqlite3_bind_text(m_upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(m_upsert, 2, *number);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(m_upsert, 2, text.data(), int(text.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    return rc == SQLITE_DONE;
}

std::vector<std::string> Prefs::keys() const {
    std::vector<std::string> out;
    out.reserve(m_values.size());
    for (const auto& [key, entry] : m_values) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

void Prefs::together(const std::function<void()>& writes) {
    if (!m_db) {
        writes();
        return;
    }
    const bool outermost = m_groupDepth == 0;
    // A group is what must not be lost even to a power cut (a purchase whose
    // decoration files are synced next, a completed level): its commit is
    // synced to the disk before it returns. Single writes are not.
    if (outermost) sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    struct Unsync {
        sqlite3* db;
        bool on;
        ~Unsync() {
            if (on) sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        }
    } unsync{m_db, outermost};
    if (outermost && sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Without a transaction each write still lands on its own.
        Log::warning(std::string("Prefs: cannot group writes (") + sqlite3_errmsg(m_db) +
                     "); saving them one by one");
        writes();
        return;
    }
    ++m_groupDepth;
    struct Leave {
        Prefs& p;
        ~Leave() { --p.m_groupDepth; }
    };
    {
        Leave leave{*this};
        writes();
    }
    if (!outermost) return;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::error("Prefs: cannot save a group of writes to " + m_file.string() + " (" +
                   sqlite3_errmsg(m_db) + "); they are kept in memory and saved once writing works again");
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        for (const std::string& key : m_groupKeys) m_values[key].stored = false;
        m_writeFailing = true;
    }
    m_groupKeys.clear();
}

Prefs* Prefs::instance() {
    if (s_instance) return s_instance;
    static std::unique_ptr<Prefs> fallback;
    if (!fallback) {
        Log::warning("Prefs: no store was opened; using a memory-only store");
        fallback = inMemory();
    }
    return fallback.get();
}

void Prefs::setInstance(Prefs* prefs) { s_instance = prefs; }

}  // namespace hv
