// The menu tells the player once per run that progress cannot be saved.
#include "menu/SaveWarning.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TestEngine.h"
#include "platform/core/Notice.h"
#include "platform/store/Prefs.h"
#include "scenes/MainMenuScene.h"

namespace {

// Counts the log lines from sequence number seq onwards whose text is exactly the notice prefix
// followed by the warning text. Other log lines, including other notices, add nothing.
int noticesSince(std::uint64_t seq) {
    int n = 0;
    for (const auto& l : hv::Log::since(seq))
        n += l.text == std::string("notice: ") + SaveWarning::kText ? 1 : 0;
    return n;
}

// Another program's trigger that makes every write of the store fail, as a
// full disk would.
void refuseWrites(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // CREATE TRIGGER needs the prefs table to exist, so the engine has to be built before this
    // runs. Inserts and updates each get a trigger, because a key may be new or already stored.
    // The triggers live in the file, so they still apply after this connection is closed.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'full'); END;"
                     "CREATE TRIGGER refuse2 BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'full'); END;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

TEST(SaveWarning, SaysOncePerRunThatProgressCannotBeSaved) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "a store that refuses writes" : "a healthy store");
        hvtest::TestEngine t({}, true);
        t.engine().scenes().registerScene("MainMenu", buildMainMenuScene);
        if (refused) {
            refuseWrites(t.dataDir() / "prefs.db");
            hv::Prefs::instance()->SetInt("Coins", 10);  // refused: kept in memory
        }
        // Taken after the refused write, so only what the menu visits log is counted.
        const auto from = hv::Log::nextSeq();
        // A warning tied to each menu load would be counted twice here; once per run gives 1.
        for (int visit = 0; visit < 2; ++visit) {
            t.engine().scenes().load("MainMenu");
            t.frames(3);
        }
        EXPECT_EQ(noticesSince(from), refused ? 1 : 0);
        if (refused) {
            EXPECT_EQ(hv::Prefs::instance()->GetInt("Coins"), 10) << "what was earned is still there";
        }
    }
}

}  // namespace
