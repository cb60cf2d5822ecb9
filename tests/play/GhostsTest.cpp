// The ghost of a best run: its track, its file and what happens to a file
// that is not a ghost of the level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "TestEngine.h"
#include "TestFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Bytes.h"
#include "platform/store/Prefs.h"
#include "play/Ghosts.h"

namespace fs = std::filesystem;
using Kind = BestTimes::Kind;

namespace {

// Over the 21 poses x, z and yaw each grow at a rate of their own (to 10 m, 40 m and 90 degrees),
// so swapped fields or a wrong sample index show up in the numbers.
GhostTrack sampleTrack(BestTimes::Level level = {Kind::TimeTrial, 1}) {
    GhostTrack t;
    t.level = level;
    t.truck = 2;
    t.timeMs = 1000;
    for (int i = 0; i <= 20; ++i)
        t.poses.push_back({{0.5f * float(i), 0.02f, 2.f * float(i)}, hv::Quat::euler(0, 4.5f * float(i), 0)});
    return t;
}

// Files beside `file` that it was moved to.
std::vector<fs::path> setAside(const fs::path& file) {
    std::vector<fs::path> found;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    // The iterator throws if the directory does not exist, so callers create it first.
    for (auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0)
            found.push_back(e.path());
    return found;
}

// Log lines that contain `what`.
int linesWith(const std::string& log, const std::string& what) {
    int n = 0;
    std::istringstream in(log);
    // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
    for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
    return n;
}

}  // namespace

TEST(GhostTrack, EncodesAndDecodesEveryPoseExactly) {
    GhostTrack t = sampleTrack({Kind::Career, 7});
    std::string error;
    auto back = GhostTrack::decode(t.encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, t.level);
    EXPECT_EQ(back->truck, 2);
    EXPECT_EQ(back->timeMs, 1000);
    ASSERT_EQ(back->poses.size(), t.poses.size());
    for (std::size_t i = 0; i < t.poses.size(); ++i) {
        // Exact equality is intended, with no tolerance: each pose takes 28 bytes, which is seven
        // 4-byte floats, and nothing is rounded on the way to the file and back.
        EXPECT_EQ(back->poses[i].position, t.poses[i].position) << i;
        EXPECT_EQ(back->poses[i].rotation, t.poses[i].rotation) << i;
    }
    // 8 bytes of magic and version, three 4-byte header fields, the poses and a 4-byte check sum.
    // For 21 poses that is 8 + 12 + 588 + 4 = 612 bytes.
    EXPECT_EQ(t.encode().size(), 8u + 4 + 4 + 4 + t.poses.size() * 28 + 4) << "the file stays small";
}

TEST(GhostTrack, MovesStraightBetweenSamplesAndWaitsAtTheEnds) {
    GhostTrack t = sampleTrack();
    // Sample k is k / 20 s after the release.
    GhostPose mid = t.at(0.125);  // halfway between samples 2 and 3
    // 0.125 s * 20 = 2.5 samples, so x = 0.5 * 2.5 = 1.25, z = 2 * 2.5 = 5 and yaw = 4.5 * 2.5 =
    // 11.25 degrees.
    EXPECT_NEAR(mid.position.x, 1.25f, 1e-5f);
    EXPECT_NEAR(mid.position.z, 5.f, 1e-5f);
    EXPECT_NEAR(mid.rotation.eulerAngles().y, 11.25f, 1e-3f);
    EXPECT_EQ(t.at(-1).position, t.poses.front().position);
    // 1.0 s is exactly sample 20, the last one. There is no sample 21 to blend with, so the end
    // itself has to be handled like any later time.
    EXPECT_EQ(t.at(1.0).position, t.poses.back().position);
    EXPECT_EQ(t.at(60.0).position, t.poses.back().position) << "after its run the ghost stands at the goal";
}

TEST(GhostTrack, RefusesWhatIsNotAGoodGhost) {
    const std::string good = sampleTrack().encode();
    // A change to the header or the poses, sealed again so that only the
    // value itself is wrong.
    auto resealed = [&](std::size_t at, std::string bytes) {
        std::string b = std::string(hv::ByteReader::unsealed(good));
        // The replacement is as long as what it replaces, so every later field keeps its offset
        // and only the chosen value differs.
        b.replace(at, bytes.size(), bytes);
        hv::ByteWriter w;
        w.raw(b);
        w.seal();
        return w.take();
    };
    std::string flipped = good;
    // Poses start at byte 20, so byte 40 lies in the rotation of the first one. The result is
    // still a file of the right shape and length, and it is the check sum that has to notice.
    flipped[40] = char(flipped[40] ^ 0x10);
    const float nan = std::nanf("");
    std::string nanBytes(4, '\0');
    // The bit pattern is copied as it is, because the decoder reads raw floats.
    std::memcpy(nanBytes.data(), &nan, 4);
    struct Case {
        std::string bytes;
        const char* said;
        const char* why;
    };
    // The expected messages also fix the order of the checks. The file of a later version keeps
    // its old seal, which no longer fits, yet it must be reported as another version and not as a
    // bad check sum. The resealed cases pass the check sum and reach the value checks: bytes 8 to
    // 11 are mode, level, truck and sample rate, byte 17 belongs to the pose count and byte 24
    // starts the y of the first position.
    const Case cases[] = {
        {"", "not a ghost file", "an empty file"},
        {"PNG\x89 not a ghost at all", "not a ghost file", "another kind of file"},
        {"HVGHOST\x02" + good.substr(8), "another version", "a ghost of a later version"},
        {flipped, "check sum", "one byte changed"},
        {good.substr(0, good.size() - 30), "check sum", "cut short"},
        {resealed(8, "\x05"), "values no run has", "no such mode"},
        {resealed(9, "\x10"), "values no run has", "level 16"},
        {resealed(10, "\x07"), "values no run has", "truck 7"},
        {resealed(11, "\x1e"), "values no run has", "30 samples a second"},
        {resealed(17, "\x40"), "poses in", "more poses claimed than held"},
        {resealed(24, nanBytes), "out of range", "a position that is not a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GhostTrack::decode(c.bytes, error)) << c.why;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.why << ": " << error;
    }
}

TEST(Ghosts, ALevelWithoutAFileHasNoGhostAndASavedOneComesBack) {
    hvtest::TestEngine t;
    const BestTimes::Level level{Kind::Career, 3};
    // The first load comes before any save, so the empty log below shows that a missing file is an
    // ordinary answer and not an error.
    EXPECT_FALSE(Ghosts::load(level));
    EXPECT_EQ(t.logText(), "") << "no ghost yet is nothing to warn about";
    ASSERT_TRUE(Ghosts::save(sampleTrack(level)));
    EXPECT_EQ(Ghosts::file(level), t.dataDir() / "ghosts" / "career_03.ghost");
    auto back = Ghosts::load(level);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->poses.size(), 21u);
    EXPECT_FALSE(Ghosts::load({Kind::TimeTrial, 3})) << "time trial has ghosts of its own";
}

TEST(Ghosts, ADamagedOrForeignFileIsMovedAsideWithOneWarning) {
    struct Case {
        std::string bytes;
        const char* why;
    };
    std::string damaged = sampleTrack({Kind::Career, 3}).encode();
    // Byte 30 lies in the position of the first pose. Flipping all its bits is certain to change
    // it, and the old check sum then no longer matches.
    damaged[30] = char(damaged[30] ^ 0xFF);
    // The last two are intact files that decode without error. They are found out only by
    // comparing the level stored inside with the level that was asked for.
    const Case cases[] = {
        {damaged, "a byte changed on disk"},
        {"just some text", "not a ghost"},
        {sampleTrack({Kind::Career, 4}).encode(), "the ghost of another level copied over"},
        {sampleTrack({Kind::TimeTrial, 3}).encode(), "the time-trial ghost of the level"},
    };
    for (const Case& c : cases) {
        // A new engine for each case, because the checks below expect exactly one moved file and
        // one log line.
        hvtest::TestEngine t;
        const BestTimes::Level level{Kind::Career, 3};
        const fs::path file = Ghosts::file(level);
        // Nothing has been saved yet, so the directory has to be made by hand before a file can be
        // put there.
        fs::create_directories(file.parent_path());
        testfiles::put(file, c.bytes);

        EXPECT_FALSE(Ghosts::load(level)) << c.why;
        EXPECT_FALSE(fs::exists(file)) << c.why;
        auto aside = setAside(file);
        ASSERT_EQ(aside.size(), 1u) << c.why;
        EXPECT_EQ(testfiles::slurp(aside[0]), c.bytes) << c.why << ": kept byte for byte";
        EXPECT_EQ(linesWith(t.logText(), "ghost file"), 1) << c.why << "\n" << t.logText();
        EXPECT_NE(t.logText().find(aside[0].string()), std::string::npos)
            << "the warning names where it went";

        // The next load finds nothing, and a new best can be saved.
        EXPECT_FALSE(Ghosts::load(level));
        EXPECT_EQ(linesWith(t.logText(), "ghost file"), 1) << c.why;
        EXPECT_TRUE(Ghosts::save(sampleTrack(level)));
        EXPECT_TRUE(Ghosts::load(level));
    }
}

TEST(Ghosts, ASaveNeverWritesThroughALinkPlantedAtTheFileOrItsTemporaryName) {
    hvtest::TestEngine t;
    const BestTimes::Level level{Kind::TimeTrial, 2};
    const fs::path file = Ghosts::file(level);
    const fs::path outside = t.dataDir() / "outside.txt";
    testfiles::put(outside, "not the game's");
    fs::create_directories(file.parent_path());
    fs::create_symlink(outside, file);
    // Another process puts a link at each temporary name the save tries first.
    int planted = 0;
    // The hook runs before each attempt to create a temporary file. The first two names are
    // already taken by links when the save gets to them, so it has to move on to a third.
    hv::AtomicFile::setBeforeCreateHook([&](const fs::path& temp) {
        if (planted++ < 2) fs::create_symlink(outside, temp);
    });
    bool saved = Ghosts::save(sampleTrack(level));
    // The hook is static and captures locals of this test by reference, so it is removed before an
    // ASSERT can leave the function.
    hv::AtomicFile::setBeforeCreateHook(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_GE(planted, 3);
    EXPECT_EQ(testfiles::slurp(outside), "not the game's");
    // symlink_status looks at the entry itself. A plain status would follow a link to outside.txt
    // and call that a regular file too.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_TRUE(Ghosts::load(level));
}

TEST(Ghosts, TheSettingTurnsThemOffAndOn) {
    hvtest::TestEngine t;
    EXPECT_TRUE(Ghosts::enabled()) << "on for a new player";
    Ghosts::setEnabled(false);
    // The stored value is inverted: 1 means off and 0 means on. A player who has never touched the
    // setting therefore has ghosts.
    EXPECT_EQ(hv::Prefs::instance()->GetInt("GhostToggle"), 1);
    EXPECT_FALSE(Ghosts::enabled());
    Ghosts::setEnabled(true);
    EXPECT_EQ(hv::Prefs::instance()->GetInt("GhostToggle"), 0);
    EXPECT_TRUE(Ghosts::enabled());
}
