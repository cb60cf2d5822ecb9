/*
 * Checks that a write through AtomicFile either puts the whole new content in place or leaves what
 * was there, and that an error comes back as text, with an empty string for success. The tests
 * prepare a state on disk, write, then look at the target's bytes and mostly at the folder listing
 * too, so a stray temporary file fails them as surely as wrong content.
 */
#include "decor/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "TestEngine.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testfiles::put;
using testfiles::slurp;

// Sorted because directory_iterator gives entries in no fixed order.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The hook is static and may hold references to a finished test's locals, so it must not
    // survive into the next test.
    void TearDown() override { AtomicFile::setBeforeRenameHook(nullptr); }
    fs::path dir = hvtest::freshDir("atomic");
    fs::path file = dir / "a.pso";
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    put(file, "old bytes");
    // The explicit length keeps the embedded NUL: 3 + 1 + 5 = 9 bytes, where a plain literal would
    // end at "new".
    EXPECT_EQ(AtomicFile::write(file, std::string("new\0bytes", 9)), "");
    EXPECT_EQ(slurp(file), std::string("new\0bytes", 9));
    EXPECT_EQ(listing(dir), std::vector<std::string>{"a.pso"});
}

TEST_F(AtomicFileTest, AFailureBeforeTheRenameKeepsTheOldBytes) {
    put(file, "old bytes");
    std::string seenInTemp;
    AtomicFile::setBeforeRenameHook([&](const fs::path& temp) {
        EXPECT_EQ(temp.parent_path(), dir);  // same folder, so the rename cannot cross devices
        seenInTemp = slurp(temp);
        return false;  // the process dies here, or the rename is refused
    });
    EXPECT_NE(AtomicFile::write(file, "new bytes"), "");
    EXPECT_EQ(seenInTemp, "new bytes");  // the whole new text was on disk first
    EXPECT_EQ(slurp(file), "old bytes");
    EXPECT_EQ(listing(dir), std::vector<std::string>{"a.pso"});
}

TEST_F(AtomicFileTest, ATemporaryFileLeftByACrashIsWrittenOver) {
    put(AtomicFile::tempPathFor(file), "half a file from a crash, longer than the new one");
    EXPECT_EQ(AtomicFile::write(file, "new"), "");
    EXPECT_EQ(slurp(file), "new");
    EXPECT_EQ(listing(dir), std::vector<std::string>{"a.pso"});
}

TEST_F(AtomicFileTest, ARefusedRenameReportsAndCleansUp) {
    // A rename cannot replace a folder with a file, which makes the last step fail after the
    // temporary file was written.
    fs::create_directories(file / "inside");  // a folder where the file should go
    std::string error = AtomicFile::write(file, "new");
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(listing(dir), std::vector<std::string>{"a.pso"});
}

TEST_F(AtomicFileTest, AMissingFolderIsReported) {
    // With no parent folder the write already fails at making the temporary file, hence "cannot
    // create" and not "cannot rename".
    std::string error = AtomicFile::write(dir / "nope" / "a.pso", "new");
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
