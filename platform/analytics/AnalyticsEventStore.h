#pragma once
// The local sink of analytics events: table `events` of DATA_DIR/analytics.db
// (SQLite, write-ahead log), one row per event with its order, UTC time,
// source, name and parameters (a JSON array of [name, value] pairs). Values
// are bound, never spliced into SQL.
//
// Failures lose nothing of this run: a file that cannot be opened or written
// gives one error line, and from then on events are kept in memory, where
// events() still finds them. A damaged file is moved aside as
// analytics.db.damaged-YYYYMMDD-HHMMSS, with one error line, and a fresh one
// is started; one that cannot be moved aside is left as it is.
//
// Thread: main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsTypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hv {

class AnalyticsEventStore {
public:
    static constexpr const char* kFileName = "analytics.db";
    static constexpr const char* kSourceGame = "game";
    static constexpr const char* kSourceEngine = "engine";

    // Opens (creating if needed) DATA_DIR/analytics.db. Never fails.
    static std::unique_ptr<AnalyticsEventStore> open(const std::filesystem::path& dataDir);
    // Reads the events of DATA_DIR/analytics.db without creating or changing
    // it: a missing file has no events; nullopt with `error` when the file
    // cannot be read.
    static std::optional<std::vector<AnalyticsEvent>> readFile(const std::filesystem::path& dataDir,
                                                               std::string& error);

    ~AnalyticsEventStore();
    AnalyticsEventStore(const AnalyticsEventStore&) = delete;
    AnalyticsEventStore& operator=(const AnalyticsEventStore&) = delete;

    // Appends one event with the current time; returns its seq.
    std::int64_t record(std::string_view source, std::string_view name,
                        const std::vector<AnalyticsParameter>& params = {});
    // Every event, oldest first: those in the file (earlier runs with the
    // same data folder included), then those kept in memory.
    std::vector<AnalyticsEvent> events() const;

    // True while events reach the file.
    bool isPersistent() const { return m_db != nullptr; }
    const std::filesystem::path& file() const { return m_file; }

private:
    AnalyticsEventStore() = default;
    bool openFile(const std::filesystem::path& dataDir, std::string& error);
    void closeDb();

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    std::vector<AnalyticsEvent> m_memory;
    std::int64_t m_lastSeq = 0;
    bool m_damaged = false;  // the last open failed on the file's bytes
};

}  // namespace hv
