/*
 * Follows the keeper that stores the banner and poetry catalogues as files: it loads them when
 * enabled, saves them when disabled or asked, and carries a purchase through a crash. The tests
 * put files on disk, let a keeper read them, and compare the catalogues in memory, the files and
 * the log. What must hold throughout is that a bad file never changes a catalogue or gets lost,
 * and that a decoration reaches its file only once its payment is stored.
 */
#include "decor/PersistableSO.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "TestEngine.h"
#include "TestFiles.h"
#include "decor/NrbfString.h"
#include "decor/ScriptableInt.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/store/Prefs.h"

namespace fs = std::filesystem;

namespace {

using testfiles::put;
using testfiles::slurp;

// Dereferences the result unchecked, so the text must be valid UTF-8; broken texts are put
// together by hand below.
std::string file(const std::string& json) { return *NrbfString::encode(json); }

// Entry 0 is owned from the start and the others are locked, so tests can unlock 1 or 2 and
// recognise the change.
ScriptableInt authoredBanners() {
    return ScriptableInt(
        {{"Stripes", false, false, 0}, {"Checker", true, false, 500}, {"Waves", true, false, 900}});
}
ScriptableInt authoredPoetry() {
    return ScriptableInt({{"Road", false, false, 0}, {"Night", true, false, 400}});
}

// The menu's file keeper with the two catalogues, in a fresh data folder.
class PersistableSOTest : public ::testing::Test {
protected:
    // The catalogues outlive the engine: its scene saves them when it is
    // torn down.
    ScriptableInt banners = authoredBanners();
    ScriptableInt poetry = authoredPoetry();
    // Members are destroyed in reverse order, so standing below the catalogues makes the engine go
    // first.
    hvtest::TestEngine t;
    std::uint64_t logFrom = hv::Log::nextSeq();

    // Puts the name together without asking the keeper, so that a wrong filePath cannot confirm
    // itself.
    fs::path path(int i) const { return t.dataDir() / ("P_" + std::to_string(i) + ".pso"); }

    // Attaching to the live scene enables it, which loads.
    PersistableSO& keeper() {
        auto& o = t.scene().createObject("MainMenuController");
        auto& pso = o.addComponent<PersistableSO>();
        pso.persisterName = "P";
        pso.objectsToPersist = {&banners, &poetry};
        pso.load();  // the fields are set after attaching here, so load as enabling would
        return pso;
    }

    // Looks only at messages from `logFrom` on; a test that runs several cases moves it forward
    // for each.
    bool logged(hv::LogLevel level, const std::string& needle) const {
        for (auto& l : hv::Log::since(logFrom))
            if (l.level == level && l.text.find(needle) != std::string::npos) return true;
        return false;
    }

    // Finds the files the keeper moved out of the way. The part after "bad-" varies, so only the
    // prefix is compared.
    std::vector<fs::path> setAside(int i) const {
        std::vector<fs::path> out;
        const std::string prefix = "P_" + std::to_string(i) + ".pso.bad-";
        for (auto& e : fs::directory_iterator(t.dataDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
};

TEST_F(PersistableSOTest, FileNamesFollowPersisterNameAndPosition) {
    auto& pso = keeper();
    EXPECT_EQ(pso.filePath(0).string(), hv::Application::dataPath().string() + "/P_0.pso");
    EXPECT_EQ(pso.filePath(1).string(), hv::Application::dataPath().string() + "/P_1.pso");
}

TEST_F(PersistableSOTest, SaveWritesEveryCatalogueAsOneStringRecord) {
    auto& pso = keeper();
    EXPECT_TRUE(pso.save());
    EXPECT_EQ(slurp(path(0)), file(banners.toJson()));
    EXPECT_EQ(slurp(path(1)), file(poetry.toJson()));
    const std::string b = slurp(path(0));
    // The length 18 is passed because the header contains zero bytes. These are the 17 header
    // bytes and the type byte of the string record.
    EXPECT_EQ(b.substr(0, 18),
              std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06", 18));
    EXPECT_EQ(b.back(), '\x0B');
    EXPECT_TRUE(hv::AtomicFile::leftovers(path(0)).empty());
}

TEST_F(PersistableSOTest, MissingFilesKeepTheAuthoredCatalogues) {
    keeper();
    EXPECT_EQ(banners.bannerData, authoredBanners().bannerData);
    EXPECT_EQ(poetry.bannerData, authoredPoetry().bannerData);
    // A first start has no files, which is normal and must not alarm anyone in the log.
    EXPECT_FALSE(logged(hv::LogLevel::Warning, ".pso"));
}

TEST_F(PersistableSOTest, RoundTripRestoresTheSavedState) {
    auto& pso = keeper();
    banners.SetLockedUnlocked(2);
    banners.Used(2);
    poetry.SetLockedUnlocked(1);
    ASSERT_TRUE(pso.save());
    const auto savedBanners = banners.bannerData, savedPoetry = poetry.bannerData;

    // Back to the authored state first; otherwise the comparison would pass even if load did
    // nothing.
    banners = authoredBanners();
    poetry = authoredPoetry();
    pso.load();
    EXPECT_EQ(banners.bannerData, savedBanners);
    EXPECT_EQ(poetry.bannerData, savedPoetry);
}

TEST_F(PersistableSOTest, StoredEntriesWinOverTheAuthoredOnes) {
    // The file has to be there before the keeper is made, because making it loads. It names two of
    // the three entries and gives Checker another price.
    put(path(0), file(R"({"bannerData":[{"name":"Stripes","isLocked":false,"isUsed":true,"price":0},)"
                      R"({"name":"Checker","isLocked":true,"isUsed":false,"price":650}]})"));
    keeper();
    EXPECT_EQ(banners.GetPrice(1), 650);  // authored 500
    EXPECT_TRUE(banners.isUsed(0));
    // The file says nothing of the third entry: it stays as authored, for
    // sale, rather than read as bought.
    ASSERT_EQ(banners.count(), 3);
    EXPECT_TRUE(banners.IsLocked(2));
    EXPECT_FALSE(banners.isUsed(2));
    EXPECT_EQ(banners.GetPrice(2), 900);
    EXPECT_EQ(poetry.bannerData, authoredPoetry().bannerData);  // no file: as authored
}

TEST_F(PersistableSOTest, EnablingLoadsAndDisablingSaves) {
    put(path(1), file(R"({"bannerData":[{"name":"Road","isLocked":false,"isUsed":true,"price":0}]})"));
    auto& o = t.scene().createObject("MainMenuController");
    // Inactive while the component is added, so the name and catalogues are in place before
    // enabling triggers the load.
    o.setActive(false);
    auto& pso = o.addComponent<PersistableSO>();
    pso.persisterName = "P";
    pso.objectsToPersist = {&banners, &poetry};
    o.setActive(true);
    EXPECT_TRUE(poetry.isUsed(0));

    banners.SetLockedUnlocked(1);
    // No save is asked for here: the file read next can only come from the disabling.
    o.setActive(false);
    auto decoded = NrbfString::decode(slurp(path(0)));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // Starts from the authored state, where entry 1 is locked, so the unlocked flag must come from
    // the file. overwriteFromJson returns an empty string on success.
    ScriptableInt reread = authoredBanners();
    ASSERT_EQ(reread.overwriteFromJson(decoded.text), "");
    EXPECT_FALSE(reread.IsLocked(1));
}

TEST_F(PersistableSOTest, BadFilesKeepTheCatalogueWarnAndAreMovedAside) {
    const std::string good =
        file(R"({"bannerData":[{"name":"X","isLocked":false,"isUsed":false,"price":1}]})");
    // Replaces one byte of the good file. Its text has 71 bytes, so the length is the single byte
    // at offset 22, and 0x7E (126) there points past the end.
    auto patched = [&](std::size_t at, int v) {
        std::string b = good;
        b[at] = char(v);
        return b;
    };
    struct Case {
        std::string bytes;
        const char* why;
    };
    // Goes from the outside in: damaged records first, then text that is no JSON object, then JSON
    // with values of the wrong type or range. The UTF-8 case is joined by hand because encode
    // refuses such text; its length byte 4 counts two quotes and two bad bytes.
    const Case cases[] = {
        {"", "empty file"},
        {good.substr(0, 12), "truncated header"},
        {good.substr(0, good.size() - 10), "truncated text"},
        {good.substr(0, good.size() - 1), "no end record"},
        {patched(0, 0x11), "wrong first record type"},
        {patched(17, 0x0C), "wrong record type after the header"},
        {patched(22, 0x7E), "length past the end"},
        {file("{}").substr(0, 22) + "\x04" + "\"\xC3\x28\"" + "\x0B", "not UTF-8"},
        {file("hello there"), "not JSON"},
        {file("[1,2,3]"), "JSON but not an object"},
        {file(R"({"bannerData":{"name":"X"}})"), "entries not an array"},
        {file(R"({"bannerData":[{"name":"X","isLocked":"no"}]})"), "flag as a text"},
        {file(R"({"bannerData":[{"name":7}]})"), "name as a number"},
        {file(R"({"bannerData":[{"name":"X","price":1.5}]})"), "fractional price"},
        {file(R"({"bannerData":[{"name":"X","price":3000000000}]})"), "price beyond 32 bits"},
        {file(R"({"bannerData":[{"name":"X","isUsed":true},{"name":"Y","isUsed":true}]})"), "two equipped"},
        {file(R"({"bannerData":[{"name":"X","price":-100}]})"), "negative price"},
        {good + "\x0B", "bytes after the end record"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        // Clears what the previous case left, so that exactly one file set aside can be expected
        // below.
        for (auto& p : setAside(0)) fs::remove(p);
        banners = authoredBanners();
        // With entry 1 unlocked, the memory differs both from the authored catalogue and from the
        // file, so a reset to either would be noticed.
        banners.SetLockedUnlocked(1);  // state in memory, as after a purchase this run
        const auto before = banners.bannerData;
        put(path(0), k.bytes);
        put(path(1), file(R"({"bannerData":[{"name":"Road","isLocked":false,"isUsed":true,"price":0}]})"));
        poetry = authoredPoetry();
        logFrom = hv::Log::nextSeq();

        auto& pso = keeper();
        // A half-applied file would show here: cases such as the two equipped entries parse well
        // and fail only when the values are checked.
        EXPECT_EQ(banners.bannerData, before);
        EXPECT_TRUE(poetry.isUsed(0));  // the good file next to it still loads
        EXPECT_TRUE(logged(hv::LogLevel::Warning, path(0).string()));
        // The bad file was moved, not copied, which leaves its name free for the next save.
        EXPECT_FALSE(fs::exists(path(0)));
        auto aside = setAside(0);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), k.bytes);  // nothing lost

        EXPECT_TRUE(pso.save());  // the next save writes a good file again
        EXPECT_EQ(slurp(path(0)), file(banners.toJson()));
        // The keeper goes before the next case makes its own, so that no two keepers work on the
        // same files and catalogues.
        t.scene().destroy(&pso.gameObject());
        t.frames(1);
    }
}

// Both moves happen within moments of each other, so a name made from the time in seconds alone
// would clash and the second file would replace the first.
TEST_F(PersistableSOTest, TwoBadFilesInOneSecondAreBothKept) {
    put(path(0), "first");
    auto& pso = keeper();
    put(path(0), "second");
    pso.load();
    auto aside = setAside(0);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{slurp(aside[0]), slurp(aside[1])};
    // The names do not tell which file came first, so the contents are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PersistableSOTest, AFolderWhereAFileShouldBeIsMovedAside) {
    // The folder is not empty, so it could neither be opened as a file nor simply removed; it has
    // to be moved whole, and then the save can use the name.
    fs::create_directories(path(0) / "junk");
    auto& pso = keeper();
    EXPECT_EQ(banners.bannerData, authoredBanners().bannerData);
    EXPECT_TRUE(logged(hv::LogLevel::Warning, path(0).string()));
    EXPECT_EQ(setAside(0).size(), 1u);
    EXPECT_TRUE(pso.save());
}

TEST_F(PersistableSOTest, AnUnwritableFolderLogsAnErrorAndTheGameGoesOn) {
    auto& pso = keeper();
    put(t.dataDir() / "plain-file", "x");
    hv::Application::setDataPath(t.dataDir() / "plain-file" / "data");  // no folder can be made there
    banners.SetLockedUnlocked(1);
    EXPECT_FALSE(pso.save());
    // Both files are named in the log: failing on the first catalogue does not keep the keeper
    // from trying the second.
    EXPECT_TRUE(logged(hv::LogLevel::Error, "plain-file/data/P_0.pso"));
    EXPECT_TRUE(logged(hv::LogLevel::Error, "plain-file/data/P_1.pso"));
    EXPECT_FALSE(banners.IsLocked(1));  // memory keeps the purchase
    t.frames(2);
    // Put back before the test ends, because tearing down the scene saves once more.
    hv::Application::setDataPath(t.dataDir());
}

TEST_F(PersistableSOTest, AnInterruptedSaveLeavesTheLastGoodFile) {
    auto& pso = keeper();
    ASSERT_TRUE(pso.save());
    const std::string before = slurp(path(0));
    banners.SetLockedUnlocked(2);
    // Returning false makes the write stop after the temporary file is complete but before it
    // takes the real name.
    hv::AtomicFile::setBeforeRenameHook([](const fs::path&) { return false; });
    EXPECT_FALSE(pso.save());
    // Removed at once: the hook is global and would make later saves fail too, including the one
    // at teardown.
    hv::AtomicFile::setBeforeRenameHook(nullptr);
    EXPECT_EQ(slurp(path(0)), before);
    EXPECT_TRUE(hv::AtomicFile::leftovers(path(0)).empty());
    EXPECT_TRUE(logged(hv::LogLevel::Error, path(0).string()));

    // Without this reset, entry 2 would be judged by what is in memory and not by the file.
    banners = authoredBanners();
    pso.load();
    EXPECT_TRUE(banners.IsLocked(2));  // the old, whole catalogue
}

// The game stops (a kill) after a purchase's coins and note reached the
// store but before the files were written, or while they were: the next
// start buys the entry again from the note, writes the files and clears the
// note.
TEST_F(PersistableSOTest, APurchaseCutShortByAKillIsFinishedAtTheNextStart) {
    auto& pso = keeper();
    ASSERT_TRUE(pso.save());
    auto* prefs = hv::Prefs::instance();
    prefs->SetInt("Coins", 1000);
    // The callback makes the payment, and the keeper adds its note to it. Entry 2 costs 900, so
    // 100 of the 1000 coins remain. The note "0:2" means catalogue 0, entry 2, and stays until the
    // files are written.
    pso.buy(banners, 2, [&] { prefs->SetInt("Coins", 1000 - banners.GetPrice(2)); });
    EXPECT_EQ(prefs->GetString(pso.pendingKey()), "0:2");
    // Killed here: what was in memory is gone, the files hold the catalogue
    // as it was, and the next start reads them.
    banners = authoredBanners();
    pso.load();
    EXPECT_FALSE(banners.IsLocked(2)) << "paid for, so bought";
    // Finishing the purchase must not charge again: a second payment would take the balance from
    // 100 to -800.
    EXPECT_EQ(prefs->GetInt("Coins"), 100);
    EXPECT_EQ(prefs->GetString(pso.pendingKey()), "");
    EXPECT_TRUE(logged(hv::LogLevel::Info, "P_0.pso entry 2"));
    ScriptableInt reread = authoredBanners();
    ASSERT_EQ(reread.overwriteFromJson(NrbfString::decode(slurp(path(0))).text), "");
    EXPECT_FALSE(reread.IsLocked(2)) << "the file holds the purchase now";
}

// While the store cannot save a purchase's coins, the decoration files are
// not written: a restart would give the coins back and keep the entry.
// Once the store saves again, so do the files.
TEST(PersistableSOPurchase, TheFilesWaitForTheStoreToSaveThePayment) {
    // Not a fixture test, because the engine is made with other arguments. The catalogues are
    // again declared before it, so they are still alive when its scene saves.
    ScriptableInt banners = authoredBanners(), poetry = authoredPoetry();
    hvtest::TestEngine t({}, true);
    auto& pso = t.scene().createObject("MainMenuController").addComponent<PersistableSO>();
    pso.persisterName = "P";
    pso.objectsToPersist = {&banners, &poetry};
    auto* prefs = hv::Prefs::instance();
    prefs->SetInt("Coins", 1000);
    // With nothing left to pay for, this save goes through and gives the file to compare with
    // later.
    ASSERT_TRUE(pso.save());
    const fs::path file = t.dataDir() / "P_0.pso";
    const std::string before = slurp(file);

    // Opens a second connection to the store's database, so the failure arises inside SQLite and
    // the game's own store code meets it as a real one. A failed ASSERT leaves only this lambda,
    // not the test.
    auto sql = [&](const char* text) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((t.dataDir() / "prefs.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // The triggers abort each update and insert on the prefs table, while reading still works.
    // Both are needed because a value may be written either way, depending on whether its row
    // exists.
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'full'); END;"
        "CREATE TRIGGER refuse2 BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'full'); END;");
    // The purchase now holds in memory, but neither its coins nor its note can reach the database.
    pso.buy(banners, 2, [&] { prefs->SetInt("Coins", 100); });
    EXPECT_FALSE(pso.save());
    // Compared byte for byte: the file must not have been touched, not even rewritten with part of
    // the purchase.
    EXPECT_EQ(slurp(file), before);

    sql("DROP TRIGGER refuse; DROP TRIGGER refuse2;");
    // Comes before the save, because the keeper writes the files only once the store has managed
    // to save the payment.
    prefs->trySavingNow();
    EXPECT_TRUE(pso.save());
    ScriptableInt reread = authoredBanners();
    ASSERT_EQ(reread.overwriteFromJson(NrbfString::decode(slurp(file)).text), "");
    EXPECT_FALSE(reread.IsLocked(2));
    // The note has done its work once the file holds the entry; if it stayed, the next start would
    // take the purchase for an unfinished one.
    EXPECT_EQ(prefs->GetString(pso.pendingKey()), "");
}

}  // namespace
