#pragma once
// The rules of the player's progress, as data (assets/progression.json),
// shared by the gameplay scene, the menu, its level buttons and the
// rewarded offers:
//   - per career / time-trial level (the two modes drive the same fifteen):
//     which trucks may drive it, which cargo set it loads and whether its
//     spawn point is switched on when driving starts, the fuel rate it sets,
//     and where the level-complete panel's "next" leads after it;
//   - the cargo of the first levels that is made light to carry;
//   - how far the progress of one mode must come to open the next mode,
//     and career progress that earns truck 4;
//   - how many rewarded videos each unlock takes.
//
// A missing or unusable file gives one error line naming it and what was
// wrong, and the built-in rules (the same as the shipped file) are used.
#include <filesystem>
#include <string>
#include <vector>

#include "play/RunSelection.h"

namespace hv {
class Prefs;
}

class Progression {
public:
    static constexpr int kCareerLevels = 15;   // career and time trial
    static constexpr int kParkingLevels = 12;  // parking

    // Where "next" on the level-complete panel leads after a level.
    enum class Afterwards {
        NextLevel,        // the day/night choice for the level after it
        Garage,           // back to the menu's showroom and decoration shop
        UpgradeOffer,     // the panel that offers the bigger truck
        NextLevelAndGrid  // the next level, and the menu opens the level grid when next shown
    };

    struct Level {
        std::vector<int> trucks{1, 2, 3};  // the trucks that may drive it
        int cargoSet = -1;                 // loaded half a second after driving starts; -1 none
        bool showsSpawnPoint = false;      // its spawn point is switched on too when driving starts
        float fuelRate = 0;                // gauge fractions per second; 0 keeps the gauge's own
        std::string afterwards = "nextLevelAndGrid";  // nextLevel, garage, upgradeOffer, nextLevelAndGrid
        template <class V>
        void visitFields(V& v) {
            v("trucks", trucks);
            v("cargoSet", cargoSet);
            v("showsSpawnPoint", showsSpawnPoint);
            v("fuelRate", fuelRate);
            v("afterwards", afterwards);
        }
    };

    struct LightCargo {
        int upToLevel = 3;  // levels up to this one (by "StartTruckLevel") carry light cargo
        float mass = 10;    // the mass each piece of it is given
        template <class V>
        void visitFields(V& v) {
            v("upToLevel", upToLevel);
            v("mass", mass);
        }
    };

    // A mode opens when its purchase flag is set or the progress of the mode
    // before it has come this far (the stored progress key, 1-based levels).
    struct Unlocks {
        int parkingAtCareer = 15;      // "TruckLevelCompleted" at least
        int timeTrialAtParking = 12;   // "parkingunlock" at least
        int freeModeAtTimeTrial = 15;  // "TimeModeLevelCompleted" at least
        int truck4AtCareer = 8;        // "TruckLevelCompleted" at least
        template <class V>
        void visitFields(V& v) {
            v("parkingAtCareer", parkingAtCareer);
            v("timeTrialAtParking", timeTrialAtParking);
            v("freeModeAtTimeTrial", freeModeAtTimeTrial);
            v("truck4AtCareer", truck4AtCareer);
        }
    };

    // Videos to watch for each unlock (the counters' start values).
    struct Videos {
        int truck2 = 3;
        int truck3 = 4;
        int parking = 3;
        int timeTrial = 3;
        int freeMode = 3;
        int night = 1;
        template <class V>
        void visitFields(V& v) {
            v("truck2", truck2);
            v("truck3", truck3);
            v("parking", parking);
            v("timeTrial", timeTrial);
            v("freeMode", freeMode);
            v("night", night);
        }
    };

    std::vector<Level> careerLevels;  // kCareerLevels entries, level 1 first
    LightCargo lightCargo;
    Unlocks unlocks;
    Videos videosToUnlock;

    template <class V>
    void visitFields(V& v) {
        v("careerLevels", careerLevels);
        v("lightCargo", lightCargo);
        v("unlocks", unlocks);
        v("videosToUnlock", videosToUnlock);
    }

    // The rules of the shipped file, read once per process.
    static const Progression& shipped();
    static std::filesystem::path shippedPath();
    // The rules in `file`; the built-in ones (with one error line) when it
    // cannot be used, `error` then saying why.
    static Progression load(const std::filesystem::path& file, std::string* error = nullptr);
    static Progression builtIn();

    // Career / time-trial level `n`, or nullptr outside 1 to kCareerLevels.
    const Level* level(int n) const;
    // Where "next" leads after level `n`; a number outside the levels leads
    // on to the next level and the grid.
    Afterwards afterwards(int n) const;
    // The truck a run of `mode` level `n` is made for: the first of the
    // level's trucks in career and time trial, else truck 1.
    int truckFor(RunMode mode, int n) const;
    // A run of `mode`'s level `n` (its own numbering: the parking level in
    // parking) with the truck it is made for; the light is left unchosen.
    RunSelection run(RunMode mode, int n) const;
    // Whether truck `truck` may drive career level `n` (a level in the table).
    bool mayDrive(int n, int truck) const;
    // Whether pieces of cargo on level `n` are made light.
    bool lightCargoOn(int n) const { return n <= lightCargo.upToLevel; }

    // Whether the mode's button opens its level choice now (career always).
    bool opens(RunMode mode, const hv::Prefs& prefs) const;
    // Whether career progress has earned truck 4.
    bool earnsTruck4(const hv::Prefs& prefs) const;
    // The highest level of `mode` its progress key opens (absent: 1); 0 for
    // a mode without a level grid.
    static int levelsOpen(RunMode mode, const hv::Prefs& prefs);
    // The progress key that opens `mode`'s levels, nullptr without a grid.
    static const char* progressKey(RunMode mode);
    // The last level of `mode`: the most its progress can reach.
    static int lastLevel(RunMode mode);

    // The fault that makes the rules unusable, empty when they are fine.
    static std::string check(const Progression& p);
};
