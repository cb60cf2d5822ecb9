#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "TestEngine.h"
#include "TestFiles.h"

namespace fs = std::filesystem;
using hv::AtomicFile;

namespace {

using testfiles::put;
using testfiles::slurp;

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        AtomicFile::setBeforeRenameHook(nullptr);
        AtomicFile::setBeforeCreateHook(nullptr);
    }
    fs::path dir = hvtest::freshDir("atomic");
    fs::path file = dir / "a.pso";
    // Outside the folder being written: what a planted link points at.
    fs::path outside = hvtest::freshDir("atomic-outside");
    fs::path victim = outside / "victim";
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    put(file, "old bytes");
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

TEST_F(AtomicFileTest, ARefusedRenameReportsAndCleansUp) {
    fs::create_directories(file / "inside");  // a folder where the file should go
    std::string error = AtomicFile::write(file, "new");
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(listing(dir), std::vector<std::string>{"a.pso"});
}

TEST_F(AtomicFileTest, AMissingFolderIsReported) {
    std::string error = AtomicFile::write(dir / "nope" / "a.pso", "new");
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// Whatever stands at a temporary name, the write goes to a file it created
// itself: nothing outside the folder is written, created or emptied.
struct Planted {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& victim)> plant;
    bool victimGone = false;  // the plant points at a name that does not exist
};

const Planted kPlanted[] = {
    {"a link to a file elsewhere", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
    {"a link to a name elsewhere that does not exist yet",
     [](const fs::path& at, const fs::path& v) {
         fs::remove(v);
         fs::create_symlink(v, at);
     },
     true},
    {"a hard link to a file elsewhere",
     [](const fs::path& at, const fs::path& v) { fs::create_hard_link(v, at); }},
    {"a named pipe (opening it for writing would wait for a reader)",
     [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
};

void expectUntouched(const fs::path& victim, const Planted& c) {
    if (c.victimGone)
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "created through the link";
    else
        EXPECT_EQ(slurp(victim), "precious");
}

// Another process puts something at the very name the write is about to
// create.
TEST_F(AtomicFileTest, SomethingAtTheTemporaryNameIsNeverWrittenThrough) {
    for (const Planted& c : kPlanted) {
        SCOPED_TRACE(c.what);
        put(victim, "precious");
        put(file, "old");
        int planted = 0;
        AtomicFile::setBeforeCreateHook([&](const fs::path& temp) {
            if (planted++ == 0) c.plant(temp, victim);
        });
        EXPECT_EQ(AtomicFile::write(file, "new bytes"), "");
        AtomicFile::setBeforeCreateHook(nullptr);
        EXPECT_EQ(planted, 2) << "a second name was tried";
        EXPECT_EQ(slurp(file), "new bytes");
        expectUntouched(victim, c);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

// Left in the folder before the write: a crashed write's temporary file, or
// something planted at a temporary name or at the name older versions used.
TEST_F(AtomicFileTest, LeftoversAreRemovedWithoutTouchingWhatTheyPointAt) {
    for (const Planted& c : kPlanted) {
        for (const char* name : {"a.pso.tmp-0123456789ab", "a.pso.tmp"}) {
            SCOPED_TRACE(std::string(c.what) + " at " + name);
            put(victim, "precious");
            put(file, "old");
            c.plant(dir / name, victim);
            EXPECT_EQ(AtomicFile::write(file, "new bytes"), "");
            EXPECT_EQ(slurp(file), "new bytes");
            expectUntouched(victim, c);
            // Temporary names of ours are cleared, folders excepted; other
            // names are not ours to remove.
            const bool ours = std::string(name) != "a.pso.tmp" && std::string(c.what) != "a folder";
            EXPECT_EQ(fs::exists(fs::symlink_status(dir / name)), !ours);
            EXPECT_TRUE(AtomicFile::leftovers(file).empty());
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
    }
}

TEST_F(AtomicFileTest, ALinkAtTheFileItselfIsReplacedNotFollowed) {
    put(victim, "precious");
    fs::create_symlink(victim, file);
    EXPECT_EQ(AtomicFile::write(file, "new bytes"), "");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(slurp(file), "new bytes");
    EXPECT_EQ(slurp(victim), "precious");
}

}  // namespace
