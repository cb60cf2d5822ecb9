// The game's key table and the selection of a run as it is stored: the
// numbers of every version of the game read as the same typed selection,
// absent and text values included, and a written selection reads back.
#include "play/RunSelection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace {

TEST(PrefKeys, EveryKeyOfTheGameIsItsOwn) {
    // One set takes both the integer and the text keys, so a name used once in each table is
    // caught too. insert() reports false in second when the name is already there.
    std::set<std::string> seen;
    for (const char* key : keys::kIntegerKeys)
        EXPECT_TRUE(seen.insert(key).second) << key << " names two keys";
    for (const char* key : keys::kTextKeys) EXPECT_TRUE(seen.insert(key).second) << key << " names two keys";
    // Best times are stored under a prefix followed by the level, as in BestTimeCareer1. A fixed
    // key that began with such a prefix could be taken for one of them. The set must be complete
    // before this loop runs.
    for (const char* prefix : {keys::kBestTimeCareer, keys::kBestTimeTimeTrial})
        for (const std::string& key : seen)
            EXPECT_FALSE(key.starts_with(prefix)) << key << " reads as a best time";
}

struct Stored {
    const char* key;
    int number;
};

TEST(RunSelection, ReadsTheStoredNumbersAsTheirMeanings) {
    struct Case {
        const char* why;
        std::vector<Stored> stored;
        RunMode mode;
        DayNight light;
        ControlScheme control;
    };
    // Numbers without a meaning fall back in the same way as absent ones: no mode and neither
    // light, but arrow buttons for the control, so there is always some way to steer. Mode 5 and
    // mode -3 try both sides of the valid 1 to 4.
    const Case cases[] = {
        {"empty store", {}, RunMode::None, DayNight::Neither, ControlScheme::ArrowButtons},
        {"free, day, arrows",
         {{keys::kMode, 1}, {keys::kDaynight, 1}, {keys::kControl, 1}},
         RunMode::Free,
         DayNight::Day,
         ControlScheme::ArrowButtons},
        {"time trial, night, wheel",
         {{keys::kMode, 2}, {keys::kDaynight, 2}, {keys::kControl, 2}},
         RunMode::TimeTrial,
         DayNight::Night,
         ControlScheme::SteeringWheel},
        {"career, tilt",
         {{keys::kMode, 3}, {keys::kControl, 3}},
         RunMode::Career,
         DayNight::Neither,
         ControlScheme::Tilt},
        {"parking", {{keys::kMode, 4}}, RunMode::Parking, DayNight::Neither, ControlScheme::ArrowButtons},
        {"numbers outside every range",
         {{keys::kMode, 5}, {keys::kDaynight, 3}, {keys::kControl, 9}},
         RunMode::None,
         DayNight::Neither,
         ControlScheme::ArrowButtons},
        {"zeros and negatives",
         {{keys::kMode, -3}, {keys::kDaynight, 0}, {keys::kControl, 0}},
         RunMode::None,
         DayNight::Neither,
         ControlScheme::ArrowButtons},
    };
    for (const auto& c : cases) {
        // A fresh store keeps the keys a case does not mention truly absent; "parking" sets only
        // the mode and expects the other two defaults.
        auto prefs = hv::Prefs::inMemory();
        for (const auto& s : c.stored) prefs->SetInt(s.key, s.number);
        RunSelection got = RunSelection::read(*prefs);
        EXPECT_EQ(got.mode, c.mode) << c.why;
        EXPECT_EQ(got.light, c.light) << c.why;
        EXPECT_EQ(got.control, c.control) << c.why;
    }
}

// Readers give an absent level or truck their own meaning, so absent stays
// apart from a stored 0; a text under the key is absent to a number reader.
TEST(RunSelection, KeepsAbsentLevelAndTruckApartFromStoredNumbers) {
    auto prefs = hv::Prefs::inMemory();
    RunSelection empty = RunSelection::read(*prefs);
    EXPECT_FALSE(empty.level.has_value());
    EXPECT_FALSE(empty.truck.has_value());
    // The parking level is a plain number: absent and a stored 0 read alike, unlike the level and
    // the truck.
    EXPECT_EQ(empty.parkingLevel, 0);

    prefs->SetInt(keys::kStartTruckLevel, 0);
    prefs->SetInt(keys::kTruckNo, 3);
    prefs->SetInt(keys::kParking, 7);
    RunSelection stored = RunSelection::read(*prefs);
    // An empty optional does not equal 0, so this passes only if the stored 0 was read as a value
    // that is present.
    EXPECT_EQ(stored.level, 0);
    EXPECT_EQ(stored.truck, 3);
    EXPECT_EQ(stored.parkingLevel, 7);

    // The texts replace the numbers stored above under the same keys. "-3" looks like a number and
    // still reads as absent, so text is not parsed.
    prefs->SetString(keys::kStartTruckLevel, "-3");
    prefs->SetString(keys::kTruckNo, "nine");
    prefs->SetString(keys::kParking, "zero");
    RunSelection texts = RunSelection::read(*prefs);
    EXPECT_FALSE(texts.level.has_value());
    EXPECT_FALSE(texts.truck.has_value());
    EXPECT_EQ(texts.parkingLevel, 0);
}

TEST(RunSelection, TheLevelWithinItsMode) {
    RunSelection s;
    // With neither level set, the answer is 0 and not an empty value, so callers here cannot tell
    // an absent level from level 0.
    EXPECT_EQ(s.modeLevel(), 0);
    s.level = 9;
    s.parkingLevel = 4;
    // The two levels differ, 9 and 4, so the result shows which was used. Parking alone takes its
    // own; even no mode at all takes the ordinary level.
    for (RunMode m : {RunMode::Career, RunMode::TimeTrial, RunMode::Free, RunMode::None}) {
        s.mode = m;
        EXPECT_EQ(s.modeLevel(), 9) << int(m);
    }
    s.mode = RunMode::Parking;
    EXPECT_EQ(s.modeLevel(), 4);
}

TEST(RunSelection, AStoredSelectionWritesTheKeysItSetsAndReadsBack) {
    auto prefs = hv::Prefs::inMemory();
    // The level is left unset on purpose, to show that store() skips it and does not write a 0
    // that would later read as a chosen level.
    RunSelection s;
    s.mode = RunMode::Parking;
    s.parkingLevel = 12;
    s.truck = 2;
    s.light = DayNight::Night;
    s.store(*prefs);
    // The raw numbers are checked before reading back, since a writer and a reader that shared the
    // same wrong number would still agree with each other.
    EXPECT_EQ(prefs->GetInt(keys::kMode), 4);
    EXPECT_EQ(prefs->GetInt(keys::kParking), 12);
    EXPECT_EQ(prefs->GetInt(keys::kTruckNo), 2);
    EXPECT_EQ(prefs->GetInt(keys::kDaynight), 2);
    EXPECT_FALSE(prefs->HasKey(keys::kStartTruckLevel)) << "a level that is not set is not written";
    EXPECT_FALSE(prefs->HasKey(keys::kControl)) << "the control scheme is a setting";
    // Only the four values written by store() are compared. The control scheme is not among them,
    // so a round trip says nothing about it.
    RunSelection back = RunSelection::read(*prefs);
    EXPECT_EQ(back.mode, s.mode);
    EXPECT_EQ(back.parkingLevel, s.parkingLevel);
    EXPECT_EQ(back.truck, s.truck);
    EXPECT_EQ(back.light, s.light);
}

}  // namespace
