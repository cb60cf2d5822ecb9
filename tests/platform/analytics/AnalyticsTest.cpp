// The analytics service, its local event store and `haulvarn --events`,
// against real SQLite files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "TestEngine.h"
#include "platform/analytics/AnalyticsEventStore.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/EngineAnalytics.h"
#include "platform/analytics/PrintEvents.h"

namespace {

namespace fs = std::filesystem;
using hv::AnalyticsParameter;
using hv::AnalyticsService;
using hv::DependencyStatus;

// One event as a test expects it. The parameters appear twice, as values and as the text form that
// is used when events are printed, so both are checked.
struct Expected {
    const char* source;
    const char* name;
    std::vector<AnalyticsParameter> params;
    const char* paramsText;
};

// Compares a whole store with the expected list. Sequence numbers have to be 1, 2, 3 and so on
// without gaps, so this suits only a list that begins at a store's first event. The size check
// returns early on a mismatch, which keeps the loop from indexing past the end of got.
void expectEvents(const std::vector<hv::AnalyticsEvent>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].seq, std::int64_t(i + 1));
        EXPECT_EQ(got[i].source, want[i].source) << i;
        EXPECT_EQ(got[i].name, want[i].name) << i;
        EXPECT_EQ(got[i].params, want[i].params) << i;
        EXPECT_EQ(got[i].paramsText, want[i].paramsText) << i;
        // The time differs from run to run, so only its length is checked: 24 characters, with
        // milliseconds and a closing Z.
        EXPECT_EQ(got[i].time.size(), std::string("2026-05-01T10:00:00.123Z").size()) << got[i].time;
    }
}

// What logRun is expected to leave in the store, in the same order; a change to one needs the same
// change in the other. The value 9,000,000,000 does not fit in 32 bits, so a parameter narrowed on
// its way through the store would show up here.
const std::vector<Expected> kRun = {
    {"game", "in_menu", {}, ""},
    {"game", "level_start", {{"level", 1}}, "level=1"},
    {"engine", "level_complete", {{"level_index", 7}}, "level_index=7"},
    {"game", "big", {{"a", -5}, {"b", 9'000'000'000}}, "a=-5 b=9000000000"},
};

void logRun() {
    auto& service = AnalyticsService::current();
    service.logEvent("in_menu");
    service.logEvent(AnalyticsService::kEventLevelStart, {{AnalyticsService::kParameterLevel, 1}});
    // This one goes through EngineAnalytics instead of the service's logEvent, which is why its
    // source is "engine" and its parameter is named level_index.
    hv::EngineAnalytics::levelComplete(7);
    service.logEvent("big", {{"a", -5}, {"b", 9'000'000'000}});
}

TEST(AnalyticsStore, EventsAreStoredInOrderWithNamesAndParametersAndPrintedNewestLast) {
    fs::path dir;
    {
        hvtest::TestEngine t;
        dir = t.dataDir();
        logRun();
        EXPECT_TRUE(AnalyticsService::current().store().isPersistent());
        expectEvents(AnalyticsService::current().store().events(), kRun);
        // The folder outlives the engine for the reading below.
        fs::copy(dir, dir.string() + "-kept", fs::copy_options::recursive);
    }
    fs::path kept = dir.string() + "-kept";
    std::string error;
    // Reads the copied folder without an engine. An empty result means failure, with the reason in
    // error.
    auto read = hv::AnalyticsEventStore::readFile(kept, error);
    ASSERT_TRUE(read) << error;
    expectEvents(*read, kRun);

    std::ostringstream out;
    EXPECT_EQ(hv::printEvents(out, kept), 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    // rfind with position 0 can match only at the start, so this tests that the line begins with
    // sequence number 1.
    EXPECT_EQ(lines[0].rfind("1 ", 0), 0u);
    // The time in the middle of the line varies, so only the ending is compared. An event without
    // parameters ends at its name, with no trailing space.
    EXPECT_TRUE(lines[0].ends_with(" game in_menu")) << lines[0];
    EXPECT_TRUE(lines[2].ends_with(" engine level_complete level_index=7")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(" game big a=-5 b=9000000000")) << lines[3];

    // A later run with the same folder appends after the stored events.
    auto store = hv::AnalyticsEventStore::open(kept);
    // record returns the sequence number it gave. Four events are stored already, so numbering
    // goes on at 5 and does not restart with the new store object.
    EXPECT_EQ(store->record("game", "again"), 5);
    EXPECT_EQ(store->events().back().name, "again");
    fs::remove_all(kept);
}

TEST(AnalyticsStore, AStoreThatCannotBeOpenedKeepsTheEventsOfTheRunInMemory) {
    hvtest::TestEngine t;
    fs::path notAFolder = t.dataDir() / "file";
    // An ordinary file stands where the store expects a folder, so no database can be created
    // inside it.
    std::ofstream(notAFolder) << "x";
    auto seq = hv::Log::nextSeq();
    auto store = hv::AnalyticsEventStore::open(notAFolder);
    auto lines = hv::Log::since(seq);
    // The failure is logged exactly once, when the store is opened; open still returns a store
    // that can be used.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, hv::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("kept in memory"), std::string::npos);
    EXPECT_FALSE(store->isPersistent());
    store->record("game", "in_menu");
    store->record("engine", "level_complete", {{"level_index", 2}});
    auto events = store->events();
    ASSERT_EQ(events.size(), 2u);
    // Numbering in memory also starts at 1, and the parameter text is built just as it is for a
    // stored event.
    EXPECT_EQ(events[1].seq, 2);
    EXPECT_EQ(events[1].paramsText, "level_index=2");
}

// A damaged analytics.db is kept aside byte for byte and a fresh one takes
// its place: the next run starts clean instead of failing on it again.
TEST(AnalyticsStore, ADamagedFileIsKeptAsideAndTheNextRunIsClean) {
    hvtest::TestEngine t;
    const fs::path dir = t.dataDir() / "events";
    fs::create_directories(dir);
    std::string junk;
    for (int i = 0; i < 200; ++i) junk += "not an analytics database " + std::to_string(i) + "\n";
    std::ofstream(dir / hv::AnalyticsEventStore::kFileName) << junk;

    auto seq = hv::Log::nextSeq();
    {
        auto store = hv::AnalyticsEventStore::open(dir);
        // The store is persistent although the file was damaged: a fresh database has already
        // taken its place when open returns.
        EXPECT_TRUE(store->isPersistent());
        store->record("game", "in_menu");
    }
    auto lines = hv::Log::since(seq);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, hv::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("moved aside"), std::string::npos) << lines[0].text;
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("analytics.db.damaged-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);

    seq = hv::Log::nextSeq();
    auto again = hv::AnalyticsEventStore::open(dir);
    // The log stays empty because the file now under the usual name is the fresh database, and it
    // holds the event recorded before the block ended.
    EXPECT_TRUE(hv::Log::since(seq).empty()) << "the next run says nothing";
    ASSERT_EQ(again->events().size(), 1u);
    EXPECT_EQ(again->events()[0].name, "in_menu");
}

TEST(AnalyticsStore, PrintingReadsWithoutChangingTheFolder) {
    fs::path dir = hvtest::freshDir("events");
    std::ostringstream out;
    // A folder that does not exist counts as a store without events: success, no output, and the
    // folder is not created.
    EXPECT_EQ(hv::printEvents(out, dir / "never-made"), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(fs::exists(dir / "never-made"));

    fs::path damaged = dir / hv::AnalyticsEventStore::kFileName;
    std::ofstream(damaged) << "this is not a database, but someone's bytes";
    auto before = fs::file_size(damaged);
    auto seq = hv::Log::nextSeq();
    // Opening a store for writing would move this file aside, but printing only reports the error
    // and returns 1. The message goes to the log, so out, which both calls share, is still empty.
    EXPECT_EQ(hv::printEvents(out, dir), 1);
    auto lines = hv::Log::since(seq);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, hv::LogLevel::Error);
    EXPECT_EQ(out.str(), "");
    // The size is compared with the one taken before printing, to show that the file was left in
    // place.
    EXPECT_EQ(fs::file_size(damaged), before);
    fs::remove_all(dir);
}

TEST(AnalyticsService, AnEventWithoutANameIsRefused) {
    hvtest::TestEngine t;
    // An empty name stores nothing and leaves a line in the log instead.
    AnalyticsService::current().logEvent("");
    EXPECT_TRUE(AnalyticsService::current().store().events().empty());
    EXPECT_NE(t.logText().find("without a name"), std::string::npos);
}

TEST(AnalyticsService, TheDependencyCheckReportsOnTheMainThreadInALaterFrame) {
    struct Case {
        // With no forced value the real check runs and depends on the data folder: a path that can
        // be used gives Available, an ordinary file in its place gives UnavailableMissing. A
        // forced value is reported whatever the folder is like.
        std::optional<DependencyStatus> forced;
        bool dataDirIsAFile;
        DependencyStatus want;
    } cases[] = {
        {std::nullopt, false, DependencyStatus::Available},
        {std::nullopt, true, DependencyStatus::UnavailableMissing},
        {DependencyStatus::UnavailablePermission, false, DependencyStatus::UnavailablePermission},
        {DependencyStatus::UnavailableUpdating, false, DependencyStatus::UnavailableUpdating},
    };
    for (const auto& c : cases) {
        hvtest::TestEngine t;
        fs::path dir = t.dataDir() / "data";
        if (c.dataDirIsAFile) std::ofstream(dir) << "x";
        // A service of the test's own, separate from the current one. Its continuations run only
        // when the test calls pollInput, so the test decides when the later frame comes.
        AnalyticsService service(dir);
        service.setDependencyCheckOutcome(c.forced);
        std::vector<DependencyStatus> got;
        std::thread::id ranOn;
        service.checkAndFixDependenciesAsync([&](DependencyStatus s) {
            got.push_back(s);
            ranOn = std::this_thread::get_id();
        });
        // Waits until the check itself is done. The continuation still must not have run, which
        // shows that finishing the check and reporting it are separate steps.
        service.waitForDependencyChecks();
        EXPECT_TRUE(got.empty()) << "the outcome waits for the main thread";
        hv::Input input;
        // pollInput hands over the finished outcomes, so the continuation runs on the thread that
        // calls it; the thread id recorded there confirms this.
        service.pollInput(input);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.want) << toString(c.want);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        service.pollInput(input);
        EXPECT_EQ(got.size(), 1u) << "a continuation runs once";
    }
}

}  // namespace
