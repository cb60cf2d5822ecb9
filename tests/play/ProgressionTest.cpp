// The rules of progress as data: the shipped file holds the rules the game
// is designed with (the built-in ones), a file that cannot be used falls
// back to them with one error line, and the queries the scenes ask.
#include "play/Progression.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "TestFiles.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "play/RunSelection.h"

namespace {

using After = Progression::Afterwards;

// Comparing the JSON text compares every field that toJson writes in one go, and a failure prints
// both rule sets in full.
std::string json(const Progression& p) { return hv::JsonUtility::toJson(p); }

TEST(Progression, TheShippedFileHoldsTheBuiltInRules) {
    std::string error;
    Progression shipped = Progression::load(Progression::shippedPath(), &error);
    // The error is checked apart from the rules because load() answers a file it cannot use with
    // the built-in rules. Without this line a broken shipped file would still pass the comparison
    // below.
    EXPECT_EQ(error, "");
    EXPECT_EQ(json(shipped), json(Progression::builtIn()));
    // shipped() is what most of the later tests query, so this ties their tables to the contents
    // of the file.
    EXPECT_EQ(json(Progression::shipped()), json(shipped));
}

// The levels as the game is designed: the truck each needs, the cargo and
// spawn point of the start of driving, the fuel rate and where "next" leads.
TEST(Progression, EachLevelAsDesigned) {
    struct Case {
        int level;
        std::vector<int> trucks;
        int cargoSet;
        bool spawnPoint;
        float fuelRate;
        After after;
    };
    // The trucks do not simply grow with the level: 8 to 14 need truck 4, and level 15 goes back
    // to trucks 1 to 3.
    const std::vector<int> small{1, 2, 3}, big{4};
    const Case cases[] = {
        {1, small, 0, false, 0, After::NextLevel},
        {2, small, 1, true, 0, After::NextLevel},
        {3, small, 2, true, 0, After::Garage},
        {4, small, 3, true, 0, After::NextLevel},
        {5, small, 2, false, 0, After::NextLevel},
        {6, small, 4, false, 0.005f, After::Garage},
        {7, small, 1, false, 0.005f, After::UpgradeOffer},
        {8, big, -1, false, 0, After::NextLevelAndGrid},
        {9, big, -1, false, 0, After::NextLevelAndGrid},
        {10, big, -1, false, 0, After::NextLevelAndGrid},
        {11, big, -1, false, 0, After::NextLevelAndGrid},
        {12, big, 0, false, 0, After::NextLevelAndGrid},
        {13, big, -1, false, 0, After::NextLevelAndGrid},
        {14, big, -1, false, 0, After::NextLevelAndGrid},
        {15, small, -1, false, 0, After::NextLevelAndGrid},
    };
    const Progression& p = Progression::shipped();
    for (const Case& c : cases) {
        const Progression::Level* l = p.level(c.level);
        // This has to be an ASSERT, since the lines after it read through the pointer. A level
        // missing from the table ends the test here.
        ASSERT_NE(l, nullptr) << c.level;
        EXPECT_EQ(l->trucks, c.trucks) << c.level;
        EXPECT_EQ(l->cargoSet, c.cargoSet) << c.level;
        EXPECT_EQ(l->showsSpawnPoint, c.spawnPoint) << c.level;
        // A rate such as 0.005 has no exact binary form, so the comparison allows the few units of
        // rounding that EXPECT_FLOAT_EQ grants.
        EXPECT_FLOAT_EQ(l->fuelRate, c.fuelRate) << c.level;
        EXPECT_EQ(p.afterwards(c.level), c.after) << c.level;
    }
    EXPECT_EQ(p.lightCargo.upToLevel, 3);
    EXPECT_FLOAT_EQ(p.lightCargo.mass, 10);
    const auto& v = p.videosToUnlock;
    // The six counts are compared as one list, so the order of the fields here must match the
    // order of the numbers. Only night costs a single video.
    EXPECT_EQ((std::vector<int>{v.truck2, v.truck3, v.parking, v.timeTrial, v.freeMode, v.night}),
              (std::vector<int>{3, 4, 3, 3, 3, 1}));
}

// The cases go from coarse faults to fine ones: no file, text that does not parse, a wrong type, a
// wrong count, then a single value out of range. Each must end in the same complete fallback.
TEST(Progression, AFileThatCannotBeUsedGivesTheBuiltInRulesAndOneErrorLine) {
    struct Case {
        const char* why;
        const char* text;  // nullptr: no file
        // A fragment that the error must contain, so the words around it may change without
        // breaking the test.
        const char* fault;
    };
    // The two cases with a bad first level still list 15 entries, fourteen of them empty. With
    // fewer, the count check could answer first and the value itself would go untested.
    const Case cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"not JSON", "{ careerLevels: ", "not valid JSON"},
        {"wrong shape", R"({"careerLevels": 3})", "is not an array"},
        {"too few levels", R"({"careerLevels": [{}, {}]})", "must list 15 levels"},
        {"unknown afterwards",
         R"({"careerLevels": [)"
         R"({"afterwards": "credits"},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]})",
         "is not nextLevel"},
        {"truck 5", R"({"careerLevels": [{"trucks": [5]},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]})",
         "trucks are 1 to 4"},
        {"no videos", R"({"videosToUnlock": {"night": 0}})", "videosToUnlock must be 1 or more"},
        {"an unlock at 0", R"({"unlocks": {"parkingAtCareer": 0}})", "unlocks must be levels"},
    };
    auto dir = hvtest::freshDir("progression");
    // The faults are provoked on purpose, so their lines are kept off the console. They are still
    // recorded, which is what since() reads below.
    hv::Log::setEcho(false);
    for (const Case& c : cases) {
        auto file = dir / "progression.json";
        // All cases share one path. Removing the file first keeps the "missing" case honest and
        // lets no text carry over from the case before.
        std::filesystem::remove(file);
        if (c.text) testfiles::put(file, c.text);
        // Taken before the load, so that since() returns the lines of this load alone. The exact
        // count of one depends on it.
        auto from = hv::Log::nextSeq();
        std::string error;
        Progression p = Progression::load(file, &error);
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.why << ": " << error;
        // The fallback is whole: one bad value leaves no half-read mixture of the file's rules and
        // the built-in ones.
        EXPECT_EQ(json(p), json(Progression::builtIn())) << c.why;
        auto lines = hv::Log::since(from);
        // An ASSERT, because lines[0] is read next and an empty list has no such element.
        ASSERT_EQ(lines.size(), 1u) << c.why;
        EXPECT_EQ(lines[0].level, hv::LogLevel::Error) << c.why;
        EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << c.why;
        EXPECT_NE(lines[0].text.find("built-in rules"), std::string::npos) << c.why;
    }
    std::filesystem::remove_all(dir);
}

// Both numbers differ from the built-in ones (truck 4 at career level 8, one video for night), so
// the test can tell a value taken from the file from a default.
TEST(Progression, AFileMayChangeTheRules) {
    auto dir = hvtest::freshDir("progression");
    auto file = dir / "progression.json";
    testfiles::put(file, R"({"unlocks": {"truck4AtCareer": 3}, "videosToUnlock": {"night": 2}})");
    std::string error;
    Progression p = Progression::load(file, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(p.unlocks.truck4AtCareer, 3);
    EXPECT_EQ(p.unlocks.parkingAtCareer, 15) << "what the file leaves out keeps its built-in value";
    EXPECT_EQ(p.videosToUnlock.night, 2);
    // Leaving careerLevels out keeps the whole built-in table of 15, whereas a file that lists
    // only some of the levels is refused.
    EXPECT_EQ(p.careerLevels.size(), 15u);
    std::filesystem::remove_all(dir);
}

TEST(Progression, LevelsOutsideTheTableHaveNoRulesAndLeadOnToTheGrid) {
    const Progression& p = Progression::shipped();
    // 0 and 16 are the nearest numbers outside the table of 1 to 15; -1 and 99 lie further out.
    for (int n : {-1, 0, 16, 99}) {
        EXPECT_EQ(p.level(n), nullptr) << n;
        EXPECT_EQ(p.afterwards(n), After::NextLevelAndGrid) << n;
        EXPECT_FALSE(p.mayDrive(n, 1)) << n;
        // The two queries part ways here: mayDrive() refuses even truck 1 where there is no level,
        // while truckFor() still names truck 1, so its caller gets a usable number.
        EXPECT_EQ(p.truckFor(RunMode::Career, n), 1) << n;
    }
    EXPECT_TRUE(p.lightCargoOn(0)) << "an absent level reads 0, and 0 is up to 3";
    EXPECT_TRUE(p.lightCargoOn(3));
    // The limit is inclusive: with upToLevel at 3, level 3 still has light cargo and level 4 is
    // the first without it.
    EXPECT_FALSE(p.lightCargoOn(4));
}

TEST(Progression, TheTruckARunIsMadeFor) {
    const Progression& p = Progression::shipped();
    // The career rows sit on both sides of each change of truck: 7 and 8, then 14 and 15. Level 9
    // gives truck 4 in a time trial but truck 1 in parking, so the level table does not decide for
    // parking.
    struct Case {
        RunMode mode;
        int level, truck;
    } cases[] = {{RunMode::Career, 1, 1},  {RunMode::Career, 7, 1},  {RunMode::Career, 8, 4},
                 {RunMode::Career, 14, 4}, {RunMode::Career, 15, 1}, {RunMode::TimeTrial, 9, 4},
                 {RunMode::Parking, 9, 1}, {RunMode::Free, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(p.truckFor(c.mode, c.level), c.truck) << c.level;
    EXPECT_TRUE(p.mayDrive(8, 4));
    // A bigger or smaller truck is no substitute: level 8 lists only truck 4, and level 15 lists
    // 1, 2 and 3 but not 4.
    EXPECT_FALSE(p.mayDrive(8, 1));
    EXPECT_TRUE(p.mayDrive(15, 3));
    EXPECT_FALSE(p.mayDrive(15, 4));
}

TEST(Progression, ModesOpenByPurchaseOrByTheProgressOfTheModeBefore) {
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, int>> stored;
        bool parking, timeTrial, freeMode, truck4;
    };
    // Most thresholds are tried one step below and at the limit: career 14 and 15 for parking,
    // parking 11 and 12 for the time trial, career 7 and 8 for truck 4. In "career done" the time
    // trial stays shut, so progress opens the next mode only and does not run on down the chain.
    const Case cases[] = {
        {"empty store", {}, false, false, false, false},
        {"career level 14 open", {{keys::kTruckLevelCompleted, 14}}, false, false, false, true},
        {"career done", {{keys::kTruckLevelCompleted, 15}}, true, false, false, true},
        {"truck 4 at 8, not 7", {{keys::kTruckLevelCompleted, 7}}, false, false, false, false},
        {"truck 4 at 8", {{keys::kTruckLevelCompleted, 8}}, false, false, false, true},
        {"parking 11", {{keys::kParkingUnlock, 11}}, false, false, false, false},
        {"parking done", {{keys::kParkingUnlock, 12}}, false, true, false, false},
        {"time trial done", {{keys::kTimeModeLevelCompleted, 15}}, false, false, true, false},
        {"bought",
         {{keys::kParkingModeBuy, 1}, {keys::kTimeModeBuy, 1}, {keys::kFreeModeBuy, 1}},
         true,
         true,
         true,
         false},
        {"a flag is only 1", {{keys::kParkingModeBuy, 2}}, false, false, false, false},
    };
    const Progression& p = Progression::shipped();
    for (const Case& c : cases) {
        // A new store for each case, since a key left from an earlier one could open a mode that
        // this case expects to be shut.
        auto prefs = hv::Prefs::inMemory();
        for (auto [key, value] : c.stored) prefs->SetInt(key, value);
        // Career needs neither progress nor purchase, so it is expected open in every case, the
        // empty store included.
        EXPECT_TRUE(p.opens(RunMode::Career, *prefs)) << c.why;
        EXPECT_EQ(p.opens(RunMode::Parking, *prefs), c.parking) << c.why;
        EXPECT_EQ(p.opens(RunMode::TimeTrial, *prefs), c.timeTrial) << c.why;
        EXPECT_EQ(p.opens(RunMode::Free, *prefs), c.freeMode) << c.why;
        // Truck 4 follows career progress alone; the "bought" case, with all three modes paid for,
        // does not earn it.
        EXPECT_EQ(p.earnsTruck4(*prefs), c.truck4) << c.why;
    }
}

TEST(Progression, EachGridOpensByItsOwnProgressKey) {
    auto prefs = hv::Prefs::inMemory();
    for (RunMode m : {RunMode::Career, RunMode::TimeTrial, RunMode::Parking})
        EXPECT_EQ(Progression::levelsOpen(m, *prefs), 1) << "absent: level 1 is open";
    // Three different numbers, so a grid that read another mode's key would give a wrong answer
    // instead of passing by chance.
    prefs->SetInt(keys::kTruckLevelCompleted, 6);
    prefs->SetInt(keys::kTimeModeLevelCompleted, 4);
    prefs->SetInt(keys::kParkingUnlock, 9);
    EXPECT_EQ(Progression::levelsOpen(RunMode::Career, *prefs), 6);
    EXPECT_EQ(Progression::levelsOpen(RunMode::TimeTrial, *prefs), 4);
    EXPECT_EQ(Progression::levelsOpen(RunMode::Parking, *prefs), 9);
    // Free mode has no grid, so it reports 0 levels even with the other modes' progress stored.
    // Its key is null, and a caller has to check for that before using it with a store.
    EXPECT_EQ(Progression::levelsOpen(RunMode::Free, *prefs), 0);
    EXPECT_EQ(Progression::progressKey(RunMode::Free), nullptr);
    EXPECT_EQ(Progression::lastLevel(RunMode::Career), 15);
    EXPECT_EQ(Progression::lastLevel(RunMode::TimeTrial), 15);
    EXPECT_EQ(Progression::lastLevel(RunMode::Parking), 12);
}

}  // namespace
