/*
 * Checks how best times are shown, stored and replaced, and which stored selection counts as a
 * timed level. Formatting and naming are tested as plain functions, while the tests that touch
 * stored times create a TestEngine first. Those tests also go to the preferences directly, so the
 * stored key and value are pinned along with what BestTimes answers.
 */
#include "play/BestTimes.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/store/Prefs.h"

using Kind = BestTimes::Kind;

TEST(BestTimes, FormatsMinutesSecondsAndHundredths) {
    struct Case {
        int ms;
        const char* shown;
        const char* why;
    };
    // Rounding has to come before the split into minutes and seconds: 59995 ms is 5999.5
    // hundredths, which rounds to 6000 and so shows as 1:00.00. Splitting first would give
    // 0:60.00.
    const Case cases[] = {
        {0, "0:00.00", "nothing yet"},
        {19867, "0:19.87", "rounds to the nearest hundredth"},
        {19864, "0:19.86", "rounds down below the half"},
        {59995, "1:00.00", "rounding carries into the minute"},
        {83450, "1:23.45", "minutes and seconds"},
        {3725000, "62:05.00", "minutes are not wrapped into hours"},
        {-40, "0:00.00", "a negative time shows as nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(BestTimes::format(c.ms), c.shown) << c.why;
}

// The stored key takes the plain number and the file name pads it to two digits. Changing the key
// format would leave times already stored unreachable.
TEST(BestTimes, KeysAndFileNamesPerModeAndLevel) {
    EXPECT_EQ(BestTimes::key({Kind::Career, 3}), "BestTimeCareer3");
    EXPECT_EQ(BestTimes::key({Kind::TimeTrial, 15}), "BestTimeTimeTrial15");
    EXPECT_EQ(BestTimes::name({Kind::Career, 3}), "career_03");
    EXPECT_EQ(BestTimes::name({Kind::TimeTrial, 12}), "timetrial_12");
}

TEST(BestTimes, OnlyAFasterTimeReplacesTheStoredBest) {
    hvtest::TestEngine t;
    const BestTimes::Level level{Kind::Career, 2};
    EXPECT_FALSE(BestTimes::read(level));
    EXPECT_TRUE(BestTimes::offer(level, 30000));
    EXPECT_EQ(BestTimes::read(level), 30000);
    EXPECT_FALSE(BestTimes::offer(level, 30000)) << "a tie is not a new best";
    EXPECT_FALSE(BestTimes::offer(level, 45000));
    EXPECT_TRUE(BestTimes::offer(level, 29990));
    EXPECT_EQ(hv::Prefs::instance()->GetInt("BestTimeCareer2"), 29990);
    EXPECT_FALSE(BestTimes::read({Kind::TimeTrial, 2})) << "time trial keeps its own times";
    EXPECT_FALSE(BestTimes::offer(level, 0)) << "no run takes no time";
    // A stored value that is no time counts as none.
    hv::Prefs::instance()->SetInt("BestTimeCareer5", -3);
    EXPECT_FALSE(BestTimes::read({Kind::Career, 5}));
    // Compared as a plain number, the stored -3 would beat any real run and the level could never
    // get a best time again.
    EXPECT_TRUE(BestTimes::offer({Kind::Career, 5}, 50000));
}

TEST(BestTimes, TheSelectionNamesACareerOrTimeTrialLevelOnly) {
    hvtest::TestEngine t;
    auto& prefs = *hv::Prefs::instance();
    struct Case {
        int mode, level;
        std::optional<BestTimes::Level> want;
    };
    const Case cases[] = {
        {3, 4, BestTimes::Level{Kind::Career, 4}},
        {2, 15, BestTimes::Level{Kind::TimeTrial, 15}},
        {4, 4, std::nullopt},
        {1, 4, std::nullopt},
        {3, 16, std::nullopt},
        {3, 0, std::nullopt},
    };
    // Both entries are written anew for each case, so no case leans on the one before. Level 15 is
    // accepted and 16 is not, which fixes the upper end of the range.
    for (const Case& c : cases) {
        prefs.SetInt("mode", c.mode);
        prefs.SetInt("StartTruckLevel", c.level);
        EXPECT_EQ(BestTimes::ofSelection(), c.want) << "mode " << c.mode << " level " << c.level;
    }
}
