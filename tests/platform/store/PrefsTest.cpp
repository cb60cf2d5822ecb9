// Prefs against real SQLite files: value semantics, persistence, survival of
// a killed process, damaged files kept aside, and unusable data folders.
#include "platform/store/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/core/Log.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // `systemTemp`: under the system's temporary folder, which every user
    // can reach, instead of the build's test folder.
    explicit TempDir(bool systemTemp = false) {
        const char* base = systemTemp ? nullptr : std::getenv("HAULVARN_TEST_TMP");
        static std::atomic<int> counter{0};
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                           (info ? info->name() : "x");
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_path = (base && *base ? fs::path(base) : fs::temp_directory_path()) / name;
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::vector<std::string> linesSince(std::uint64_t seq, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : Log::since(seq)) {
        if (line.level == level) out.push_back(line.text);
    }
    return out;
}

// Files in dir whose name starts with prefix.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void rawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// ---------------------------------------------------------------- semantics

struct Write {
    bool text;
    std::string key;
    int number;
    std::string value;
};
Write setInt(std::string key, int v) { return {false, std::move(key), v, {}}; }
Write setText(std::string key, std::string v) { return {true, std::move(key), 0, std::move(v)}; }

struct SemanticsCase {
    const char* reason;
    std::vector<Write> writes;
    std::string key;  // the key read afterwards
    PrefType type;
    int intOrSeven;    // GetInt(key, 7)
    int intPlain;      // GetInt(key) with the default argument
    std::string text;  // GetString(key)
};

const SemanticsCase kSemantics[] = {
    {"absent int reads the caller's default, absent text reads empty", {}, "Coins", PrefType::None, 7, 0, ""},
    {"stored int", {setInt("Coins", 250)}, "Coins", PrefType::Int, 250, 250, ""},
    {"lowest 32-bit int", {setInt("k", INT_MIN)}, "k", PrefType::Int, INT_MIN, INT_MIN, ""},
    {"highest 32-bit int", {setInt("k", INT_MAX)}, "k", PrefType::Int, INT_MAX, INT_MAX, ""},
    {"zero is a stored value, not absence", {setInt("k", 0)}, "k", PrefType::Int, 0, 0, ""},
    {"stored text; GetInt of a text key gives the default",
     {setText("TruckLevelsPanel", "On")},
     "TruckLevelsPanel",
     PrefType::Text,
     7,
     0,
     "On"},
    {"empty text is still a key", {setText("k", "")}, "k", PrefType::Text, 7, 0, ""},
    {"text of digits stays text", {setText("k", "42")}, "k", PrefType::Text, 7, 0, "42"},
    {"keys are case-sensitive (lower written, upper read)",
     {setInt("coins", 5)},
     "Coins",
     PrefType::None,
     7,
     0,
     ""},
    {"keys are case-sensitive (both written)",
     {setInt("Coins", 5), setInt("coins", 6)},
     "Coins",
     PrefType::Int,
     5,
     5,
     ""},
    {"text replaces int", {setInt("k", 3), setText("k", "On")}, "k", PrefType::Text, 7, 0, "On"},
    {"int replaces text", {setText("k", "On"), setInt("k", 3)}, "k", PrefType::Int, 3, 3, ""},
    {"last write wins", {setInt("k", 1), setInt("k", 2)}, "k", PrefType::Int, 2, 2, ""},
    {"writing back an earlier value",
     {setInt("k", 1), setInt("k", 2), setInt("k", 1)},
     "k",
     PrefType::Int,
     1,
     1,
     ""},
    {"keys with spaces and non-ASCII text",
     {setText(" UD TRUCK ", "gr\xC3\xBC\xC3\x9F")},
     " UD TRUCK ",
     PrefType::Text,
     7,
     0,
     "gr\xC3\xBC\xC3\x9F"},
    {"text with a quote and a NUL byte is kept whole",
     {setText("k", std::string("a'b\0c", 5))},
     "k",
     PrefType::Text,
     7,
     0,
     std::string("a'b\0c", 5)},
};

void expectCase(const Prefs& prefs, const SemanticsCase& c, const char* when) {
    SCOPED_TRACE(std::string(c.reason) + " (" + when + ")");
    EXPECT_EQ(prefs.HasKey(c.key), c.type != PrefType::None);
    EXPECT_EQ(prefs.typeOf(c.key), c.type);
    EXPECT_EQ(prefs.GetInt(c.key, 7), c.intOrSeven);
    EXPECT_EQ(prefs.GetInt(c.key), c.intPlain);
    EXPECT_EQ(prefs.GetString(c.key), c.text);
}

// Each case is read back from the live store, from a reopened file and from
// a memory-only store, which must all behave alike.
TEST(Prefs, SemanticsHoldLiveAfterReopenAndInMemory) {
    for (const auto& c : kSemantics) {
        TempDir dir;
        auto memory = Prefs::inMemory();
        {
            auto prefs = Prefs::open(dir.path());
            ASSERT_TRUE(prefs->isPersistent());
            for (const auto& w : c.writes) {
                for (Prefs* p : {prefs.get(), memory.get()}) {
                    if (w.text)
                        p->SetString(w.key, w.value);
                    else
                        p->SetInt(w.key, w.number);
                }
            }
            expectCase(*prefs, c, "live");
            expectCase(*memory, c, "memory");
        }
        auto reopened = Prefs::open(dir.path());
        expectCase(*reopened, c, "reopened");
    }
}

// --------------------------------------------------------------- durability

std::string numberedKey(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// A child process writes and reports each write as soon as the call returns;
// the parent kills it with SIGKILL in the middle of its writes. Every write
// the child reported must be in the file.
TEST(Prefs, EveryReturnedWriteSurvivesSigkill) {
    TempDir dir;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    constexpr int kMaxWrites = 200000;
    constexpr int kAcksBeforeKill = 500;

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        Log::setEcho(false);
        auto prefs = Prefs::open(dir.path());
        if (!prefs->isPersistent()) ::_exit(2);
        for (int i = 0; i < kMaxWrites; ++i) {
            prefs->SetInt(numberedKey(i), i);
            prefs->SetString("last", std::to_string(i));
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
        }
        ::pause();  // wait for the kill
        ::_exit(4);
    }
    ::close(pipeFds[1]);
    int lastAck = -1;
    int acks = 0;
    int value;
    while (::read(pipeFds[0], &value, sizeof value) == sizeof value) {
        lastAck = value;
        if (++acks == kAcksBeforeKill) ::kill(child, SIGKILL);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(lastAck, kAcksBeforeKill - 1);

    auto prefs = Prefs::open(dir.path());
    ASSERT_TRUE(prefs->isPersistent());
    int missing = 0;
    for (int i = 0; i <= lastAck; ++i) {
        if (prefs->GetInt(numberedKey(i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << lastAck + 1 << " reported writes";
    // The child may have finished one more write after its last report.
    EXPECT_GE(std::atoi(prefs->GetString("last").c_str()), lastAck);
}

// A group of writes reaches the file whole or not at all. A child process
// stops dead (as a kill would stop it) inside a group, after the group's
// first write has returned; a finished group before it must be there whole,
// the broken one not at all. Nested groups commit with the outermost.
TEST(Prefs, AGroupOfWritesSurvivesWholeOrNotAtAll) {
    TempDir dir;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::setEcho(false);
        auto prefs = Prefs::open(dir.path());
        if (!prefs->isPersistent()) ::_exit(2);
        prefs->SetInt("Coins", 3000);
        prefs->together([&] {
            prefs->SetInt("Coins", 2000);
            prefs->together([&] { prefs->SetInt("buytruck1", 1); });
        });
        prefs->together([&] {
            prefs->SetInt("Coins", 0);
            if (prefs->GetInt("Coins", -1) != 0) ::_exit(3);  // visible at once, as any write
            ::_exit(0);                                       // before the flag: the group never finishes
        });
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    auto prefs = Prefs::open(dir.path());
    ASSERT_TRUE(prefs->isPersistent());
    EXPECT_EQ(prefs->GetInt("Coins", -1), 2000) << "the broken group's coins must not be stored";
    EXPECT_EQ(prefs->GetInt("buytruck1", -1), 1) << "a nested group commits with its outer one";

    // A memory-only store runs the group as plain writes.
    auto memory = Prefs::inMemory();
    memory->together([&] { memory->SetInt("Coins", 5); });
    EXPECT_EQ(memory->GetInt("Coins"), 5);
}

// ---------------------------------------------------------- damaged files

// Each maker leaves a damaged prefs.db (and perhaps side files) in dir.
struct DamageCase {
    const char* reason;
    std::function<void(const fs::path& dir)> make;
};

void makeStoreWithKeys(const fs::path& dir) {
    auto prefs = Prefs::open(dir);
    ASSERT_TRUE(prefs->isPersistent());
    for (int i = 0; i < 400; ++i) prefs->SetString("key" + std::to_string(i), std::string(40, 'x'));
    prefs->SetInt("k", 1);
}

const DamageCase kDamage[] = {
    {"not a SQLite file, with a -wal beside it",
     [](const fs::path& dir) {
         std::string junk;
         for (int i = 0; i < 300; ++i) junk += "this is not a database " + std::to_string(i) + "\n";
         testfiles::put(dir / "prefs.db", junk);
         testfiles::put(dir / "prefs.db-wal", "not a write-ahead log either");
     }},
    {"pages of a real store overwritten",
     [](const fs::path& dir) {
         makeStoreWithKeys(dir);
         std::string bytes = testfiles::slurp(dir / "prefs.db");
         ASSERT_GT(bytes.size(), 3u * 4096u);
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i * 7));
         testfiles::put(dir / "prefs.db", bytes);
     }},
    {"another application's database",
     [](const fs::path& dir) {
         rawExec(dir / "prefs.db", "PRAGMA application_id = 42; CREATE TABLE scores(name TEXT, points INT);");
     }},
    {"another application's database without an application id",
     [](const fs::path& dir) { rawExec(dir / "prefs.db", "CREATE TABLE scores(name TEXT, points INT);"); }},
    {"a table like ours among another application's, without an application id",
     [](const fs::path& dir) {
         rawExec(dir / "prefs.db",
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES('k', 3); CREATE TABLE scores(name TEXT);");
     }},
    {"a prefs table of another layout",
     [](const fs::path& dir) {
         rawExec(dir / "prefs.db",
                 "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('k', 1.5);");
     }},
};

TEST(Prefs, DamagedDatabaseIsKeptAsideAndTheStoreStartsEmpty) {
    for (const auto& c : kDamage) {
        SCOPED_TRACE(c.reason);
        TempDir dir;
        c.make(dir.path());
        const fs::path file = dir.path() / "prefs.db";
        const std::string original = testfiles::slurp(file);
        const bool hadWal = fs::exists(dir.path() / "prefs.db-wal");
        const std::string originalWal = hadWal ? testfiles::slurp(dir.path() / "prefs.db-wal") : "";
        ASSERT_FALSE(original.empty());

        auto seq = Log::nextSeq();
        {
            auto prefs = Prefs::open(dir.path());
            EXPECT_TRUE(prefs->isPersistent());
            EXPECT_FALSE(prefs->HasKey("k"));
            EXPECT_FALSE(prefs->HasKey("key1"));
            prefs->SetInt("fresh", 9);
        }
        auto moved = filesStartingWith(dir.path(), "prefs.db.damaged-");
        ASSERT_GE(moved.size(), 1u);
        const fs::path& aside = moved.front();  // sorted: the main file comes before its -wal
        EXPECT_EQ(testfiles::slurp(aside), original);
        if (hadWal) {
            fs::path asideWal = aside;
            asideWal += "-wal";
            EXPECT_EQ(testfiles::slurp(asideWal), originalWal);
        }
        auto errors = linesSince(seq, LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string() + " "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];

        // The fresh file is healthy: the new value is there and no error follows.
        seq = Log::nextSeq();
        auto reopened = Prefs::open(dir.path());
        EXPECT_EQ(reopened->GetInt("fresh"), 9);
        EXPECT_EQ(reopened->HasKey("k"), false);
        EXPECT_TRUE(linesSince(seq, LogLevel::Error).empty());
    }
}

TEST(Prefs, DamageTwiceInOneSecondKeepsBothFiles) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    testfiles::put(file, std::string(8192, 'a'));
    Prefs::open(dir.path());
    testfiles::put(file, std::string(8192, 'b'));
    Prefs::open(dir.path());
    auto moved = filesStartingWith(dir.path(), "prefs.db.damaged-");
    std::vector<std::string> contents;
    for (const auto& m : moved) {
        std::string name = m.filename().string();
        bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (!side) contents.push_back(testfiles::slurp(m));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(8192, 'a'), std::string(8192, 'b')}));
}

// A database that is merely locked by someone else is healthy: it must not
// be moved aside, and this run falls back to memory.
TEST(Prefs, LockedDatabaseIsLeftInPlace) {
    TempDir dir;
    Prefs::open(dir.path())->SetInt("k", 5);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);

    auto seq = Log::nextSeq();
    auto prefs = Prefs::open(dir.path());
    EXPECT_FALSE(prefs->isPersistent());
    EXPECT_EQ(linesSince(seq, LogLevel::Error).size(), 1u);
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.damaged-").empty());
    prefs.reset();

    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(Prefs::open(dir.path())->GetInt("k"), 5);
}

TEST(Prefs, RowsOfForeignTypesAreIgnoredWithAWarning) {
    TempDir dir;
    Prefs::open(dir.path())->SetInt("good", 1);
    rawExec(dir.path() / "prefs.db",
            "INSERT INTO prefs VALUES('real', 1.5), ('blob', x'00ff'), ('big', 4294967296), ('null', NULL);");
    auto seq = Log::nextSeq();
    auto prefs = Prefs::open(dir.path());
    EXPECT_TRUE(prefs->isPersistent());
    EXPECT_EQ(prefs->GetInt("good"), 1);
    for (const char* key : {"real", "blob", "big", "null"}) EXPECT_FALSE(prefs->HasKey(key)) << key;
    EXPECT_EQ(linesSince(seq, LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(linesSince(seq, LogLevel::Error).empty());
    // A write replaces the foreign value for good.
    prefs->SetInt("big", 3);
    prefs.reset();
    EXPECT_EQ(Prefs::open(dir.path())->GetInt("big"), 3);
}

// ------------------------------------------------------- unusable folders

struct FolderCase {
    const char* reason;
    std::function<fs::path(const fs::path& tmp)> make;  // returns the data folder to open
};

const FolderCase kUnusable[] = {
    {"data folder cannot be created (a file is in the way)",
     [](const fs::path& tmp) {
         testfiles::put(tmp / "plain-file", "x");
         return tmp / "plain-file" / "data";
     }},
    {"prefs.db is a folder",
     [](const fs::path& tmp) {
         fs::create_directories(tmp / "data" / "prefs.db");
         return tmp / "data";
     }},
};

void expectMemoryOnly(const fs::path& dataDir, std::uint64_t seq) {
    auto errors = linesSince(seq, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dataDir.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
}

TEST(Prefs, UnusableDataFolderFallsBackToMemory) {
    for (const auto& c : kUnusable) {
        SCOPED_TRACE(c.reason);
        TempDir tmp;
        fs::path dataDir = c.make(tmp.path());
        auto seq = Log::nextSeq();
        auto prefs = Prefs::open(dataDir);
        EXPECT_FALSE(prefs->isPersistent());
        expectMemoryOnly(dataDir, seq);
        prefs->SetInt("Coins", 250);
        prefs->SetString("TruckLevelsPanel", "On");
        EXPECT_EQ(prefs->GetInt("Coins"), 250);
        EXPECT_EQ(prefs->GetString("TruckLevelsPanel"), "On");
    }
}

// A store that cannot be written: the player's progress in it is read, the
// run's changes are kept in memory (the file untouched), and once the file
// can be written again they are saved.
struct ReadOnlyCase {
    const char* what;
    bool withStore;
    bool folderReadOnly;     // else the file is
    bool emptyFile = false;  // a 0-byte prefs.db instead of a store
};

const ReadOnlyCase kReadOnly[] = {
    {"an empty read-only folder", false, true},
    {"a read-only folder holding a store", true, true},
    {"a read-only store in a writable folder", true, false},
    {"a read-only empty prefs.db", false, false, true},
};

TEST(Prefs, AReadOnlyStoreShowsItsProgressAndSavesOnceWritable) {
    constexpr uid_t kNobody = 65534;
    for (const ReadOnlyCase& c : kReadOnly) {
        SCOPED_TRACE(c.what);
        // Under root the store is opened by another user, who must be able
        // to reach the folder.
        TempDir tmp(::geteuid() == 0);
        fs::path dataDir = tmp.path() / "data";
        fs::create_directories(dataDir);
        if (c.withStore) Prefs::open(dataDir)->SetInt("k", 1);
        const fs::path file = dataDir / "prefs.db";
        if (c.emptyFile) testfiles::put(file, "");
        const std::string before = c.withStore ? testfiles::slurp(file) : "";
        const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
        fs::permissions(c.folderReadOnly ? dataDir : file,
                        c.folderReadOnly ? readOnly : fs::perms::owner_read);

        auto check = [&] {
            auto seq = Log::nextSeq();
            auto prefs = Prefs::open(dataDir);
            EXPECT_FALSE(prefs->canSave());
            expectMemoryOnly(dataDir, seq);
            EXPECT_EQ(prefs->GetInt("k", -1), c.withStore ? 1 : -1) << "the progress in the file is shown";
            prefs->SetInt("k", 4);
            EXPECT_EQ(prefs->GetInt("k"), 4);
            prefs->retrySavingIfDue();
            if (c.withStore) {
                EXPECT_EQ(testfiles::slurp(file), before) << "the file is untouched";
                EXPECT_TRUE(filesStartingWith(dataDir, "prefs.db.damaged-").empty());
            }
            // Writable again (the player fixed the folder): the next try
            // saves what was kept.
            fs::permissions(dataDir, fs::perms::owner_all);
            if (fs::exists(file)) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            prefs->trySavingNow();
            EXPECT_TRUE(prefs->canSave());
            prefs.reset();
            EXPECT_EQ(Prefs::open(dataDir)->GetInt("k"), 4);
        };
        if (::geteuid() != 0) {
            check();
            continue;
        }
        // Permissions do not bind root: the folder goes to an unprivileged
        // user, who opens the store in a child process; its failures are
        // printed there and its exit status reports them.
        ASSERT_EQ(::chown(dataDir.c_str(), kNobody, kNobody), 0);
        if (fs::exists(file)) {
            ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
            check();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
            GTEST_SKIP() << "this root cannot become another user";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
}

// A file refusing writes while the game runs (a full disk) is retried every
// couple of seconds of the engine's frames, not only when the game writes.
TEST(Prefs, ChangesKeptWhileWritingFailsAreSavedByTheNextTry) {
    TempDir dir;
    auto prefs = Prefs::open(dir.path());
    prefs->SetInt("Coins", 100);
    rawExec(dir.path() / "prefs.db",
            "CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    prefs->SetInt("Coins", 350);
    EXPECT_FALSE(prefs->canSave());
    EXPECT_FALSE(prefs->isSaved("Coins"));
    rawExec(dir.path() / "prefs.db", "DROP TRIGGER refuse;");
    prefs->trySavingNow();
    EXPECT_TRUE(prefs->canSave());
    EXPECT_TRUE(prefs->isSaved("Coins"));
    prefs.reset();
    EXPECT_EQ(Prefs::open(dir.path())->GetInt("Coins"), 350);
}

// An empty prefs.db (a disk that lost it, a tool that truncated it) is said
// to be one; the game never leaves one itself, as a new store is put in
// place whole.
TEST(Prefs, AnEmptyStoreFileIsSaidToBeEmpty) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        auto seq = Log::nextSeq();
        auto prefs = Prefs::open(dir.path());
        EXPECT_TRUE(linesSince(seq, LogLevel::Warning).empty()) << "a first start is not an empty file";
        EXPECT_GT(fs::file_size(file), 0u) << "a new store is whole from the start";
    }
    testfiles::put(file, "");
    auto seq = Log::nextSeq();
    auto prefs = Prefs::open(dir.path());
    auto warnings = linesSince(seq, LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string() + " is empty (0 bytes)"), std::string::npos) << warnings[0];
    EXPECT_TRUE(prefs->isPersistent());
    prefs->SetInt("k", 2);
    prefs.reset();
    EXPECT_EQ(Prefs::open(dir.path())->GetInt("k"), 2);
}

// ---------------------------------------------------------------- instance

TEST(Prefs, InstanceIsThePublishedStoreAndNeverDangles) {
    auto prefs = Prefs::inMemory();
    Prefs::setInstance(prefs.get());
    EXPECT_EQ(Prefs::instance(), prefs.get());
    Prefs::instance()->SetInt("k", 1);
    EXPECT_EQ(prefs->GetInt("k"), 1);

    prefs.reset();  // the owner forgot to unpublish
    Prefs* fallback = Prefs::instance();
    ASSERT_NE(fallback, nullptr);
    fallback->SetInt("other", 2);
    EXPECT_EQ(Prefs::instance()->GetInt("other"), 2);
    EXPECT_FALSE(fallback->isPersistent());
}

}  // namespace
}  // namespace hv
