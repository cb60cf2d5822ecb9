/*
 * Appends events to an SQLite table through one prepared insert and reads them back in seq order.
 * open() sets the store up, with a second openFile() once a damaged file is out of the way. From
 * then on m_db decides the path: non-null means the file, null means m_memory. That switch goes
 * one way, as nothing reopens the database after record() has closed it, and m_lastSeq carries the
 * numbering across. readFile() needs no store and uses a connection of its own.
 */
#include "platform/analytics/AnalyticsEventStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/SqliteFile.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 1000;

// AUTOINCREMENT keeps SQLite from reusing the number of a deleted row, so seq only grows.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS events("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, "
    "time TEXT NOT NULL, "
    "source TEXT NOT NULL, "
    "name TEXT NOT NULL, "
    "params TEXT NOT NULL)";
// The numbers ?1 to ?4 are the bind indexes in record(); seq is left out so that SQLite assigns
// it.
constexpr const char* kInsert = "INSERT INTO events(time, source, name, params) VALUES (?1, ?2, ?3, ?4)";
// selectAll() reads these columns by position, so the two must change together.
constexpr const char* kSelect = "SELECT seq, time, source, name, params FROM events ORDER BY seq";

std::string utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    // The part below a second, which strftime cannot print: 1777629600123 ms since the epoch
    // leaves 123.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t secs = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char text[40];
    // Writes 19 characters and returns that count, so the fraction continues right there; %03d
    // turns 7 ms into ".007Z".
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", int(ms));
    return text;
}

// Pairs in an array, unlike keys of an object, keep their order and repeated names: level=1 and
// score=20 give [["level",1],["score",20]], no parameters give [].
std::string paramsJson(const std::vector<AnalyticsParameter>& params) {
    auto arr = nlohmann::json::array();
    for (auto& p : params) arr.push_back(nlohmann::json::array({p.name, p.value}));
    return arr.dump();
}

// Parameters from the stored text; a text that is not what this store
// writes is shown as it is rather than dropped.
void readParams(const std::string& text, AnalyticsEvent& e) {
    // With exceptions off, malformed text gives a discarded value, which is not an array and so
    // takes the raw text branch.
    auto j = nlohmann::json::parse(text, nullptr, false);
    bool ok = j.is_array();
    if (ok)
        for (auto& pair : j) {
            // The size is tested before the elements are touched. A fraction such as 2.5 fails the
            // integer test, and one bad pair rejects the whole text.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_number_integer()) {
                ok = false;
                break;
            }
            e.params.push_back({pair[0].get<std::string>(), pair[1].get<std::int64_t>()});
        }
    if (ok) {
        e.paramsText = formatParameters(e.params);
    } else {
        // Drops pairs taken before the bad one: [["level",1],["x"]] ends with no params and the
        // full text in paramsText.
        e.params.clear();
        e.paramsText = text;
    }
}

// SQL NULL becomes an empty string. The byte count is asked for after the text, when it is the
// length of the UTF-8 form.
std::string columnText(sqlite3_stmt* stmt, int col) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, sqlite3_column_bytes(stmt, col)) : std::string();
}

// Reads every row of `events`; false with `error` on a failure.
bool selectAll(sqlite3* db, std::vector<AnalyticsEvent>& out, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    // The loop ends on SQLITE_DONE or on an error, and rc keeps which; rows read before an error
    // stay in `out`.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        AnalyticsEvent e;
        e.seq = sqlite3_column_int64(stmt, 0);
        e.time = columnText(stmt, 1);
        e.source = columnText(stmt, 2);
        e.name = columnText(stmt, 3);
        readParams(columnText(stmt, 4), e);
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

std::unique_ptr<AnalyticsEventStore> AnalyticsEventStore::open(const fs::path& dataDir) {
    // The constructor is private, out of make_unique's reach.
    std::unique_ptr<AnalyticsEventStore> store(new AnalyticsEventStore());
    std::string error;
    bool opened = store->openFile(dataDir, error);
    // A damaged file is kept aside, as the store's is, and the sink starts
    // afresh: left in place, every later run would fail on it again.
    if (!opened && store->m_damaged) {
        // The second openFile() overwrites both handles, so they must be released first, and the
        // file should not be moved under a live connection.
        store->closeDb();
        fs::path aside;
        std::string why;
        const fs::path file = dataDir / kFileName;
        if (SqliteFile::moveAside(file, aside, why)) {
            Log::error("analytics: damaged database " + file.string() + " (" + error + ") moved aside to " +
                       aside.string() + "; events start afresh");
            opened = store->openFile(dataDir, error);
        } else {
            error += "; it could not be moved aside (" + why + ")";
        }
    }
    if (!opened) {
        Log::error("analytics: cannot open " + (dataDir / kFileName).string() + ": " + error +
                   "; events of this run are kept in memory");
        // A failed openFile() can leave m_db set; clearing it is what sends record() down the
        // memory path.
        store->closeDb();
    }
    return store;
}

// Stops at the first failing step and leaves any open handles to the caller. The table must exist
// before the insert can be prepared.
bool AnalyticsEventStore::openFile(const fs::path& dataDir, std::string& error) {
    if (dataDir.empty()) {
        error = "no data folder";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    m_file = dataDir / kFileName;
    // Each attempt is judged on its own, not on the damage found by the one before.
    m_damaged = false;
    auto failed = [&](int rc) {
        // SQLite hands back a handle even for most failed opens; without one, only the code itself
        // can be put into words.
        error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        m_damaged = SqliteFile::isDamageCode(rc);
        return false;
    };
    int rc = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // WAL with synchronous=NORMAL: an event is in the operating system's
    // hands when record() returns, without an fsync per event.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", kCreate}) {
        if ((rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
    }
    if ((rc = sqlite3_prepare_v2(m_db, kInsert, -1, &m_insert, nullptr)) != SQLITE_OK) return failed(rc);
    // Reading the last event's number also reads the table's pages, so
    // damage inside it shows here rather than at the first event.
    sqlite3_stmt* last = nullptr;
    // An aggregate gives one row even for an empty table, so SQLITE_ROW is the only success;
    // COALESCE then yields 0 and the first event becomes 1.
    rc = sqlite3_prepare_v2(m_db, "SELECT COALESCE(MAX(seq), 0), count(*) FROM events", -1, &last, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(last);
    if (rc == SQLITE_ROW) m_lastSeq = sqlite3_column_int64(last, 0);
    sqlite3_finalize(last);
    if (rc != SQLITE_ROW) return failed(rc);
    return true;
}

// The statement goes first, since sqlite3_close refuses while one is outstanding. Nulling both
// makes repeated calls harmless, as when the destructor follows an earlier close.
void AnalyticsEventStore::closeDb() {
    if (m_insert) sqlite3_finalize(m_insert);
    m_insert = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

AnalyticsEventStore::~AnalyticsEventStore() { closeDb(); }

std::int64_t AnalyticsEventStore::record(std::string_view source, std::string_view name,
                                         const std::vector<AnalyticsParameter>& params) {
    AnalyticsEvent e;
    e.time = utcNow();
    e.source = std::string(source);
    e.name = std::string(name);
    e.params = params;
    e.paramsText = formatParameters(params);
    if (m_db) {
        std::string json = paramsJson(params);
        // A statement that has been stepped takes no new bindings until it is reset.
        sqlite3_reset(m_insert);
        sqlite3_bind_text(m_insert, 1, e.time.c_str(), int(e.time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insert, 2, e.source.c_str(), int(e.source.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insert, 3, e.name.c_str(), int(e.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insert, 4, json.c_str(), int(json.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(m_insert) == SQLITE_DONE) {
            // seq is an INTEGER PRIMARY KEY and therefore the rowid itself.
            m_lastSeq = sqlite3_last_insert_rowid(m_db);
            return m_lastSeq;
        }
        Log::error("analytics: cannot write to " + m_file.string() + ": " + sqlite3_errmsg(m_db) +
                   "; this and later events of this run are kept in memory");
        // Keep what the file holds in the list, so events() stays one
        // unbroken sequence for its readers.
        std::string error;
        // Must be read before closeDb(), after which events() looks at m_memory alone.
        std::vector<AnalyticsEvent> stored;
        selectAll(m_db, stored, error);
        m_memory.insert(m_memory.begin(), stored.begin(), stored.end());
        closeDb();
    }
    // A failed insert has not moved m_lastSeq: with 7 as the last stored event, the one that
    // failed becomes 8 here.
    e.seq = ++m_lastSeq;
    m_memory.push_back(std::move(e));
    return m_lastSeq;
}

// No event appears twice: m_memory stays empty while the file is in use, and takes over the file's
// rows when writing fails.
std::vector<AnalyticsEvent> AnalyticsEventStore::events() const {
    std::vector<AnalyticsEvent> out;
    if (m_db) {
        std::string error;
        if (!selectAll(m_db, out, error))
            Log::error("analytics: cannot read " + m_file.string() + ": " + error);
    }
    out.insert(out.end(), m_memory.begin(), m_memory.end());
    return out;
}

std::optional<std::vector<AnalyticsEvent>> AnalyticsEventStore::readFile(const fs::path& dataDir,
                                                                         std::string& error) {
    fs::path file = dataDir / kFileName;
    std::error_code ec;
    // Tested first because a read-only open of a missing file would count as a failure.
    if (!fs::exists(file, ec)) return std::vector<AnalyticsEvent>{};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::optional<std::vector<AnalyticsEvent>> result;
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        std::vector<AnalyticsEvent> events;
        // A file without the table (nothing recorded yet) has no events.
        sqlite3_stmt* probe = nullptr;
        bool hasTable = false;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'events'", -1,
                               &probe, nullptr) == SQLITE_OK) {
            rc = sqlite3_step(probe);
            hasTable = rc == SQLITE_ROW;
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) error = sqlite3_errmsg(db);
        } else {
            error = sqlite3_errmsg(db);
        }
        sqlite3_finalize(probe);
        // The probe reports failure through `error` alone, so the caller must pass it in empty;
        // `result` stays nullopt unless everything succeeded.
        if (error.empty() && (!hasTable || selectAll(db, events, error))) result = std::move(events);
    }
    // Also needed after a failed open, which can still have allocated a handle; null is accepted.
    sqlite3_close(db);
    return result;
}

}  // namespace hv
