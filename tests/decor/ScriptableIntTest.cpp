/*
 * Pins down the rules of a catalogue of named, priced entries that can be locked or equipped. Each
 * test builds its own catalogue, changes it through calls that take an index, and reads it back
 * through the queries, the entry list or the JSON text. Two rules run through the tests: an index
 * outside the list reads as nothing, and at most one entry is equipped at a time. Loading JSON
 * either applies a document or leaves the entries as they were.
 */
#include "decor/ScriptableInt.h"

#include <gtest/gtest.h>

namespace {

// The initialisers run name, isLocked, isUsed, price, so Red starts bought and equipped while Blue
// and Gold start locked.
ScriptableInt threeEntries() {
    return ScriptableInt({{"Red", false, true, 0}, {"Blue", true, false, 250}, {"Gold", true, false, 900}});
}

// Adds up the flags over the whole list, so a second equipped entry shows as 2; asking isUsed
// about one index would not reveal it.
int usedCount(const ScriptableInt& c) {
    int n = 0;
    for (auto& e : c.bannerData) n += e.isUsed;
    return n;
}

TEST(ScriptableInt, ReadsEntriesAndTreatsOtherIndicesAsNothing) {
    const ScriptableInt c = threeEntries();
    EXPECT_EQ(c.GetPrice(1), 250);
    EXPECT_EQ(c.GetPrice(2), 900);
    EXPECT_TRUE(c.IsLocked(1));
    EXPECT_FALSE(c.IsLocked(0));
    EXPECT_TRUE(c.isUsed(0));
    EXPECT_FALSE(c.isUsed(1));
    // Valid indices are 0 to 2, so -1 and 3 are the nearest ones outside on either side.
    for (int bad : {-1, 3, 1000, INT32_MIN}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(c.GetPrice(bad), 0);
        EXPECT_FALSE(c.IsLocked(bad));
        EXPECT_FALSE(c.isUsed(bad));
    }
}

TEST(ScriptableInt, SetLockedUnlockedBuysOneEntryAndIgnoresOtherIndices) {
    ScriptableInt c = threeEntries();
    c.SetLockedUnlocked(2);
    EXPECT_FALSE(c.IsLocked(2));
    EXPECT_TRUE(c.IsLocked(1));
    // Copied after entry 2 was bought, so the comparison also shows that the ignored calls do not
    // undo that purchase.
    const ScriptableInt before = c;
    c.SetLockedUnlocked(-1);
    c.SetLockedUnlocked(3);
    EXPECT_EQ(c.bannerData, before.bannerData);
}

TEST(ScriptableInt, UsedKeepsAtMostOneEquippedEntry) {
    struct Case {
        int index;
        int expectUsed;  // -1: none
        const char* why;
    };
    const Case cases[] = {
        {1, 1, "moves the equipped mark"},
        {0, 0, "equipping the equipped entry keeps it"},
        {-1, -1, "an index before the list clears every mark"},
        {3, -1, "an index past the list clears every mark"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        // A fresh catalogue for each case puts the equipped mark back on entry 0; otherwise one
        // case would start from the result of the last.
        ScriptableInt c = threeEntries();
        c.Used(k.index);
        EXPECT_EQ(usedCount(c), k.expectUsed < 0 ? 0 : 1);
        if (k.expectUsed >= 0) {
            EXPECT_TRUE(c.isUsed(k.expectUsed));
        }
        EXPECT_FALSE(c.IsLocked(0));  // equipping never changes what is bought
        EXPECT_TRUE(c.IsLocked(1));
    }
}

TEST(ScriptableInt, UnUsedAndBannerLockedResetTheCatalogue) {
    ScriptableInt c = threeEntries();
    c.SetLockedUnlocked(1);
    c.UnUsed();
    EXPECT_EQ(usedCount(c), 0);
    EXPECT_FALSE(c.IsLocked(1));  // still bought

    // Entry 1 is bought and equipped here, so the reset has both a mark to clear and bought
    // entries (0 and 1) to lock again.
    c.Used(1);
    c.BannerLocked();
    EXPECT_EQ(usedCount(c), 0);
    for (int i = 0; i < c.count(); ++i) EXPECT_TRUE(c.IsLocked(i));
    EXPECT_EQ(c.GetPrice(1), 250);  // prices and names stay
    EXPECT_EQ(c.bannerData[2].name, "Gold");
}

TEST(ScriptableInt, EmptyCatalogueAnswersNothingForEveryIndex) {
    ScriptableInt c;
    c.Used(0);
    c.SetLockedUnlocked(0);
    EXPECT_EQ(c.GetPrice(0), 0);
    EXPECT_FALSE(c.IsLocked(0));
    EXPECT_FALSE(c.isUsed(0));
    EXPECT_EQ(c.toJson(), R"({"bannerData":[]})");
}

TEST(ScriptableInt, JsonHasMembersInFileOrder) {
    EXPECT_EQ(threeEntries().toJson(),
              R"({"bannerData":[{"name":"Red","isLocked":false,"isUsed":true,"price":0},)"
              R"({"name":"Blue","isLocked":true,"isUsed":false,"price":250},)"
              R"({"name":"Gold","isLocked":true,"isUsed":false,"price":900}]})");
}

// A stored list replaces the entries it holds; one shorter than the
// catalogue leaves the rest as they were (locked, priced), never bought or
// equipped by its silence.
TEST(ScriptableInt, OverwriteReplacesTheStoredEntriesOrChangesNothing) {
    ScriptableInt c = threeEntries();
    EXPECT_EQ(c.overwriteFromJson(
                  R"({"bannerData":[{"name":"Only","isLocked":false,"isUsed":false,"price":7}]})"),
              "");
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.bannerData[0], (BannerData{"Only", false, false, 7}));
    EXPECT_EQ(c.bannerData[1], threeEntries().bannerData[1]);
    EXPECT_EQ(c.bannerData[2], threeEntries().bannerData[2]);

    // Equipped before, and past the end of a stored list that equips another.
    c.Used(2);
    EXPECT_EQ(c.overwriteFromJson(
                  R"({"bannerData":[{"name":"Only","isLocked":false,"isUsed":true,"price":7}]})"),
              "");
    EXPECT_TRUE(c.isUsed(0));
    EXPECT_FALSE(c.isUsed(2)) << "at most one entry is equipped";

    EXPECT_EQ(c.overwriteFromJson("{}"), "");  // no member: keeps everything
    EXPECT_EQ(c.count(), 3);

    const ScriptableInt before = c;
    // The first text is well formed and fails only because it equips two entries. The second is
    // wrong inside an entry, the third in the list itself, and the last is no JSON at all.
    for (const char* bad : {
             R"({"bannerData":[{"name":"A","isUsed":true},{"name":"B","isUsed":true}]})",
             R"({"bannerData":[{"name":"A","price":"cheap"}]})",
             R"({"bannerData":7})",
             "not json",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_NE(c.overwriteFromJson(bad), "");
        EXPECT_EQ(c.bannerData, before.bannerData);
    }
}

}  // namespace
