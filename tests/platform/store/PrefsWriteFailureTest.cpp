// Prefs when the file refuses writes while the game runs: nothing the player
// earned in the meantime may be lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder() {
    const char* base = std::getenv("HAULVARN_TEST_TMP");
    fs::path dir = (base && *base ? fs::path(base) : fs::temp_directory_path()) /
                   ("prefs-refused-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// SQL run on a second connection of its own, as another program would.
void otherConnection(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<std::string> errorsSince(std::uint64_t seq) {
    std::vector<std::string> out;
    for (const auto& line : Log::since(seq))
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

// A trigger added by another connection makes every insert abort: the
// refused values stay readable, the failure is named once, and they reach
// the file with the first write that works again.
TEST(Prefs, RefusedWritesAreKeptAndSavedOnceWritingWorksAgain) {
    const fs::path dir = freshFolder();
    const fs::path file = dir / "prefs.db";
    {
        auto prefs = Prefs::open(dir);
        ASSERT_TRUE(prefs->isPersistent());
        prefs->SetInt("Coins", 100);

        otherConnection(file,
                        "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
        auto seq = Log::nextSeq();
        prefs->SetInt("Coins", 350);
        prefs->SetString("TruckLevelsPanel", "On");
        EXPECT_EQ(prefs->GetInt("Coins"), 350) << "a refused write is still read back";
        EXPECT_EQ(prefs->GetString("TruckLevelsPanel"), "On");
        auto errors = errorsSince(seq);
        ASSERT_EQ(errors.size(), 1u) << "one line while writing fails, not one per write";
        EXPECT_NE(errors[0].find("Coins"), std::string::npos) << errors[0];
        EXPECT_EQ(Prefs::open(dir)->GetInt("Coins"), 100) << "the file has not taken it yet";

        otherConnection(file, "DROP TRIGGER refuse;");
        prefs->SetInt("sound", 1);
    }
    auto reopened = Prefs::open(dir);
    EXPECT_EQ(reopened->GetInt("Coins"), 350);
    EXPECT_EQ(reopened->GetString("TruckLevelsPanel"), "On");
    EXPECT_EQ(reopened->GetInt("sound"), 1);
    reopened.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hv
