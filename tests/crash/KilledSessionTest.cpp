// The game killed with SIGKILL at random moments of a session (progress
// writes, purchases, decoration saves) and started again on the same data
// folder, round after round. After every kill:
// - the store opens as it is, nothing moved aside as damaged;
// - every write the session had finished is there, and each key holds either
//   its last finished value or the one being written at the kill (a
//   purchase's coins and flag are one group of writes; that a group lands
//   whole is shown by the store's own test);
// - each decoration file loads as either the last finished save or the one
//   in progress, never damaged and never an older one;
// - a temporary file left by the kill does not stop the next save.
//
// HAULVARN_CRASH_SEED repeats a run's kill delays and session orders.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "DecorStates.h"
#include "SessionChild.h"
#include "TestEngine.h"
#include "WriteReport.h"
#include "decor/DecorContent.h"
#include "decor/PersistableSO.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 16;
constexpr int kMaxDelayMs = 250;

std::uint32_t baseSeed() {
    const char* env = std::getenv("HAULVARN_CRASH_SEED");
    return env && *env ? std::uint32_t(std::strtoul(env, nullptr, 10)) : 20261223u;
}

std::string logText(std::uint64_t from) {
    std::string out;
    for (auto& l : hv::Log::since(from)) out += l.text + "\n";
    return out;
}

std::string show(const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("absent"); }

// A value known to be on disk, and the one being written when the process
// died (if any): after the kill the store holds one of the two.
struct Expected {
    std::optional<int> finished;
    std::optional<int> inFlight;

    bool allows(const std::optional<int>& got) const {
        return got == finished || (inFlight && got == inFlight);
    }
    void settle(std::optional<int> now) {
        finished = now;
        inFlight.reset();
    }
};

struct RoundStats {
    int reports = 0;
    bool prefInFlight = false;
    bool saveInFlight = false;
    bool tempFileLeft = false;
};

class KilledSession : public ::testing::Test {
protected:
    fs::path m_dir = hvtest::freshDir("crash");
    std::map<std::string, Expected> m_keys;
    Expected m_decor;  // both files of one save share its number

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    void take(const WriteReport& r) {
        using P = WriteReport::Phase;
        Expected& e = r.what == WriteReport::What::Pref ? m_keys[r.key] : m_decor;
        if (r.phase == P::Begin) e.inFlight = r.value;
        if (r.phase == P::Done) e.settle(r.value);
        if (r.phase == P::Failed) ADD_FAILURE() << "the session could not save decoration state " << r.value;
    }

    // Forks the session, lets it run for `delay`, kills it and collects
    // every report it sent before it died.
    RoundStats runAndKill(std::uint32_t seed, std::chrono::milliseconds delay, bool decorSaves) {
        RoundStats stats;
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return stats;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            SessionChild::run(m_dir, fds[1], seed, decorSaves);
        }
        ::close(fds[1]);
        if (child < 0) {
            ADD_FAILURE() << "fork: " << std::strerror(errno);
            ::close(fds[0]);
            return stats;
        }

        const auto deadline = std::chrono::steady_clock::now() + delay;
        bool killed = false;
        for (;;) {
            int timeout = -1;
            if (!killed) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                timeout = int(std::max<long long>(0, left.count()));
            }
            pollfd p{fds[0], POLLIN, 0};
            const int ready = ::poll(&p, 1, timeout);
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                ::kill(child, SIGKILL);
                killed = true;
                continue;
            }
            WriteReport r;
            const ssize_t n = ::read(fds[0], &r, sizeof r);
            if (n == 0) break;  // the child is gone and everything it sent is read
            if (n < 0 && errno == EINTR) continue;
            if (n != ssize_t(sizeof r)) {
                ADD_FAILURE() << "a report arrived cut (" << n << " bytes)";
                break;
            }
            take(r);
            ++stats.reports;
        }
        ::close(fds[0]);

        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the session ended by itself: "
            << (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : "signal");
        for (auto& [key, e] : m_keys) stats.prefInFlight = stats.prefInFlight || e.inFlight;
        stats.saveInFlight = m_decor.inFlight.has_value();
        return stats;
    }

    void expectNothingSetAside(const char* when) {
        for (auto& e : fs::directory_iterator(m_dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".damaged-"), std::string::npos) << when << ": store moved aside: " << name;
            EXPECT_EQ(name.find(".bad-"), std::string::npos)
                << when << ": decoration file moved aside: " << name;
        }
    }

    // Starts the game's store and decoration keeper again on the folder and
    // checks what the kill left; then makes one more save and settles the
    // expectations for the next round.
    void reopenAndCheck(int round, RoundStats& stats) {
        SCOPED_TRACE("round " + std::to_string(round));
        expectNothingSetAside("after the kill");
        const auto logFrom = hv::Log::nextSeq();

        hv::Engine::Options options;
        options.dataDir = m_dir;
        hv::Engine engine(options);
        hv::Prefs& prefs = engine.prefs();
        ASSERT_TRUE(prefs.isPersistent()) << logText(logFrom);

        for (auto& [key, e] : m_keys) {
            ASSERT_NE(prefs.typeOf(key), hv::PrefType::Text) << key;
            const std::optional<int> got =
                prefs.HasKey(key) ? std::optional<int>(prefs.GetInt(key)) : std::nullopt;
            EXPECT_TRUE(e.allows(got)) << key << ": stored " << show(got) << ", last finished write "
                                       << show(e.finished) << ", write in flight " << show(e.inFlight);
            e.settle(got);
        }

        auto authored = DecorContent::loadFrom(DecorContent::assetFolder());
        const DecorStates states(authored->banners, authored->poetry);
        ScriptableInt catalogues[DecorStates::kCatalogues] = {authored->banners, authored->poetry};
        PersistableSO keeper;
        keeper.persisterName = DecorContent::kPersisterName;
        keeper.objectsToPersist = {&catalogues[0], &catalogues[1]};
        for (int i = 0; i < DecorStates::kCatalogues; ++i)
            stats.tempFileLeft = stats.tempFileLeft || !hv::AtomicFile::leftovers(keeper.filePath(i)).empty();
        keeper.load();
        expectNothingSetAside("after loading the decoration files");

        for (int i = 0; i < DecorStates::kCatalogues; ++i) {
            if (!fs::exists(keeper.filePath(i))) {
                EXPECT_FALSE(m_decor.finished) << keeper.filePath(i) << " is gone after save "
                                               << show(m_decor.finished) << " had finished";
                continue;
            }
            const auto n = states.stateOf(i, catalogues[i]);
            EXPECT_TRUE(n && m_decor.allows(n))
                << keeper.filePath(i) << " holds "
                << (n ? "save " + std::to_string(*n) : "no save of this session") << ", last finished save "
                << show(m_decor.finished) << ", save in flight " << show(m_decor.inFlight);
        }

        // The next save, over whatever the kill left (a stray temporary
        // file included), works and reads back.
        const int next = std::max(m_decor.finished.value_or(0), m_decor.inFlight.value_or(0)) + 1;
        for (int i = 0; i < DecorStates::kCatalogues; ++i) states.apply(i, next, catalogues[i]);
        EXPECT_TRUE(keeper.save()) << logText(logFrom);
        ScriptableInt reread[DecorStates::kCatalogues];
        PersistableSO again;
        again.persisterName = DecorContent::kPersisterName;
        again.objectsToPersist = {&reread[0], &reread[1]};
        again.load();
        for (int i = 0; i < DecorStates::kCatalogues; ++i) {
            EXPECT_TRUE(hv::AtomicFile::leftovers(keeper.filePath(i)).empty()) << keeper.filePath(i);
            EXPECT_EQ(states.stateOf(i, reread[i]), next) << keeper.filePath(i);
        }
        m_decor.settle(next);

        // The store and the decoration keeper say nothing about their files
        // when those are sound.
        for (auto& line : hv::Log::since(logFrom)) {
            const bool aboutFiles = line.text.find("Prefs") != std::string::npos ||
                                    line.text.find("decoration file") != std::string::npos ||
                                    line.text.find("PersistableSO") != std::string::npos;
            EXPECT_FALSE(line.level != hv::LogLevel::Info && aboutFiles) << line.text;
        }
    }
};

TEST_F(KilledSession, EveryFinishedWriteSurvivesAndNothingIsDamaged) {
    hv::Log::setEcho(false);
    const std::uint32_t seed = baseSeed();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(1, kMaxDelayMs);

    int prefKills = 0, saveKills = 0, tempLeft = 0, reports = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Every third session only writes the store, so that kills also land
        // in the middle of store writes.
        RoundStats stats =
            runAndKill(seed + std::uint32_t(round), std::chrono::milliseconds(delayMs(rng)), round % 3 != 2);
        reopenAndCheck(round, stats);
        if (HasFatalFailure() || HasFailure()) {
            ADD_FAILURE() << "stopped after round " << round << " (HAULVARN_CRASH_SEED=" << seed << ")";
            return;
        }
        prefKills += stats.prefInFlight;
        saveKills += stats.saveInFlight;
        tempLeft += stats.tempFileLeft;
        reports += stats.reports;
    }
    // Where the kills landed depends on timing; said for whoever reads the
    // log, not checked.
    std::cout << "[ crash    ] seed " << seed << ": " << kRounds << " kills, " << reports
              << " reports; killed during a store write " << prefKills << "x, during a decoration save "
              << saveKills << "x; temporary file left " << tempLeft << "x\n";
}

}  // namespace
