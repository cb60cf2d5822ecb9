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
// And purchase sessions killed the same way: coins plus the prices of
// everything owned never change across a kill (KilledPurchases).
//
// HAULVARN_CRASH_SEED repeats a run's kill delays and session orders;
// HAULVARN_CRASH_KILLS sets how many kills the purchase test waits for.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "DecorStates.h"
#include "PurchaseSession.h"
#include "SessionChild.h"
#include "TestEngine.h"
#include "WriteReport.h"
#include "decor/DecorContent.h"
#include "decor/PersistableSO.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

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

// How a forked child ended.
struct ChildEnd {
    bool killed = false;  // by the SIGKILL sent after the delay
    int exitCode = -1;    // when it exited by itself
    std::string how;      // said for failure messages
};

// Forks `child` (which writes records of `recordSize` bytes to the file
// descriptor it is given and never returns), kills it with SIGKILL after
// `delay` (counted from its first record with `fromFirstRecord`, so that a
// slow start, as under the sanitizers, does not eat the delay) unless it
// ends first, and hands every record it sent before it died to `onRecord`. A record is far below PIPE_BUF, so it arrives whole or
// not at all even when the child dies in the middle of sending.
ChildEnd forkAndKill(std::chrono::milliseconds delay, const std::function<void(int fd)>& child,
                     std::size_t recordSize, const std::function<void(const char*)>& onRecord,
                     bool fromFirstRecord = false) {
    ChildEnd end;
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return end;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(99);  // not reached: the child never returns
    }
    ::close(fds[1]);
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        ::close(fds[0]);
        return end;
    }

    auto deadline = std::chrono::steady_clock::now() + delay;
    bool counting = !fromFirstRecord, sent = false;
    std::vector<char> record(recordSize);
    for (;;) {
        int timeout = -1;
        if (!sent && counting) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            timeout = int(std::max<long long>(0, left.count()));
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            sent = true;
            continue;
        }
        const ssize_t n = ::read(fds[0], record.data(), recordSize);
        if (n == 0) break;  // the child is gone and everything it sent is read
        if (n < 0 && errno == EINTR) continue;
        if (n != ssize_t(recordSize)) {
            ADD_FAILURE() << "a report arrived cut (" << n << " bytes)";
            break;
        }
        if (!counting) deadline = std::chrono::steady_clock::now() + delay;
        counting = true;
        onRecord(record.data());
    }
    ::close(fds[0]);

    int status = 0;
    ::waitpid(pid, &status, 0);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    end.how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                : "signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return end;
}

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
        const ChildEnd end = forkAndKill(
            delay, [&](int fd) { SessionChild::run(m_dir, fd, seed, decorSaves); }, sizeof(WriteReport),
            [&](const char* bytes) {
                WriteReport r;
                std::memcpy(&r, bytes, sizeof r);
                take(r);
                ++stats.reports;
            });
        EXPECT_TRUE(end.killed) << "the session ended by itself: " << end.how;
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

namespace {

// ---------------------------------------------------------------- purchases

constexpr int kDefaultPurchaseKills = 30;
constexpr int kMaxPurchaseDelayMs = 60;

int purchaseKillsWanted() {
    const char* env = std::getenv("HAULVARN_CRASH_KILLS");
    return env && *env ? std::max(1, std::atoi(env)) : kDefaultPurchaseKills;
}

// The folder read as the game reads it when it starts: the store, then the
// decoration files through the menu's keeper (which finishes any purchase a
// kill cut short).
struct Reopened {
    bool persistent = false;
    long long value = 0;  // coins plus the prices of everything owned
    bool allOwned = false;
    std::string complaints;  // warnings and errors about the files
};

Reopened reopen(const fs::path& dir) {
    Reopened r;
    const auto from = hv::Log::nextSeq();
    hv::Engine::Options options;
    options.dataDir = dir;
    hv::Engine engine(options);
    DecorContent& content = DecorContent::shared();
    engine.scenes().registerScene("Menu", [&](hv::Scene& s) {
        auto& keeper = s.createObject("MainMenuController").addComponent<PersistableSO>();
        keeper.persisterName = DecorContent::kPersisterName;
        keeper.objectsToPersist = content.persisted();
    });
    engine.scenes().load(0);
    engine.scenes().applyPendingLoad();
    r.persistent = engine.prefs().isPersistent();
    r.value = PurchaseSession::value(engine.prefs(), content);
    r.allOwned = true;
    for (const ScriptableInt* c : {&content.banners, &content.poetry})
        for (int i = 0; i < c->count(); ++i) r.allOwned = r.allOwned && !c->IsLocked(i);
    for (const ShopItem& item : PurchaseSession::kShop)
        r.allOwned = r.allOwned && engine.prefs().GetInt(item.flag, 0) == 1;
    for (auto& line : hv::Log::since(from))
        if (line.level != hv::LogLevel::Info) r.complaints += line.text + "\n";
    return r;
}

bool anythingSetAside(const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos || name.find(".bad-") != std::string::npos)
            return true;
    }
    return false;
}

// A fresh folder with nothing owned and just the coins to buy everything;
// returns coins plus what is owned (the free entries) there.
long long startOver(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    hv::Engine::Options options;
    options.dataDir = dir;
    hv::Engine engine(options);
    const DecorContent& content = DecorContent::shared();
    int price = 0;
    for (const ScriptableInt* c : {&content.banners, &content.poetry})
        for (int i = 0; i < c->count(); ++i)
            if (c->IsLocked(i)) price += c->GetPrice(i);
    for (const ShopItem& item : PurchaseSession::kShop) price += item.price;
    engine.prefs().SetInt(keys::kCoins, price);
    return PurchaseSession::value(engine.prefs(), content);
}

// Decorations bought through the shop (coins in the store, the entry in a
// decoration file), trucks and modes bought as the menu buys them, the
// session killed with SIGKILL at random moments and started again on the
// same folder, until HAULVARN_CRASH_KILLS kills have landed (when all is
// bought, a fresh folder). After every kill, read as the game reads it at
// start-up: coins plus the prices of everything owned never change, and
// nothing is damaged.
TEST(KilledPurchases, CoinsPlusThePricesOfEverythingOwnedNeverChange) {
    hv::Log::setEcho(false);
    const std::uint32_t seed = baseSeed();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(1, kMaxPurchaseDelayMs);
    const int wanted = purchaseKillsWanted();
    const fs::path dir = hvtest::freshDir("purchases");

    int kills = 0, midPurchase = 0, finishedFirst = 0, inconsistent = 0, damaged = 0, purchases = 0;
    long long expected = startOver(dir);
    for (int round = 0; kills < wanted && round < wanted * 4; ++round) {
        int begun = 0, done = 0;
        // Most kills land among the purchases; every fourth may land in the
        // start-up, where a purchase a kill cut short is finished.
        const bool amongPurchases = round % 4 != 0;
        const ChildEnd end = forkAndKill(
            std::chrono::milliseconds(delayMs(rng)),
            [&](int fd) { PurchaseSession::run(dir, fd, seed + std::uint32_t(round)); }, 1,
            [&](const char* c) {
                if (*c == 'B') ++begun;
                if (*c == 'D') ++done;
            },
            amongPurchases);
        purchases += done;
        if (!end.killed) {
            ASSERT_EQ(end.exitCode, PurchaseSession::kAllBought)
                << "the session ended by itself: " << end.how;
            ++finishedFirst;
        } else {
            ++kills;
            midPurchase += begun > done;
        }

        SCOPED_TRACE("round " + std::to_string(round) + " (HAULVARN_CRASH_SEED=" + std::to_string(seed) +
                     ")");
        const bool setAside = anythingSetAside(dir);
        const Reopened r = reopen(dir);
        if (setAside || !r.persistent || !r.complaints.empty()) {
            ++damaged;
            ADD_FAILURE() << "damaged after the kill: " << (setAside ? "a file was moved aside; " : "")
                          << (r.persistent ? "" : "the store fell back to memory; ") << r.complaints;
        }
        if (r.value != expected) {
            ++inconsistent;
            ADD_FAILURE() << "coins plus what is owned: " << r.value << ", before the session " << expected;
            expected = r.value;  // the next kill is judged on its own
        }
        if (r.allOwned) expected = startOver(dir);
    }
    EXPECT_EQ(kills, wanted) << "the sessions kept ending before the kill";
    EXPECT_EQ(inconsistent, 0);
    EXPECT_EQ(damaged, 0);
    // Where the kills landed depends on timing; said for whoever reads the
    // log, not checked.
    std::cout << "[ crash    ] seed " << seed << ": " << kills << " kills during purchase sessions ("
              << midPurchase << " inside a purchase), " << purchases << " purchases finished, "
              << finishedFirst << " sessions bought everything first; " << inconsistent
              << " inconsistent balances, " << damaged << " damaged stores\n";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
