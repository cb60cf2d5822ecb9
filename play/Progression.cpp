/*
 * Holds the rules of progress and answers questions about them for the different run modes.
 * Loading starts from the built-in table, lays the JSON file over it and has the result checked;
 * one shared copy is kept for the process. Questions about a level go through a lookup that turns
 * 1-based numbers into table entries, while questions about unlocking compare progress stored in
 * the preferences with the loaded thresholds.
 */
#include "play/Progression.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "play/RunSelection.h"

namespace {

// Pairs the spelling used in the rules file with its enum value.
struct AfterwardsName {
    const char* name;
    Progression::Afterwards value;
};
// One table serves both checking and lookup, so a spelling accepted by check() also resolves in
// afterwards(). Matching is exact, including case.
constexpr AfterwardsName kAfterwards[] = {
    {"nextLevel", Progression::Afterwards::NextLevel},
    {"garage", Progression::Afterwards::Garage},
    {"upgradeOffer", Progression::Afterwards::UpgradeOffer},
    {"nextLevelAndGrid", Progression::Afterwards::NextLevelAndGrid},
};

// The result points into the constant table, so it stays valid; nullptr means the spelling is
// unknown.
const AfterwardsName* afterwardsNamed(const std::string& name) {
    for (const auto& a : kAfterwards)
        if (name == a.name) return &a;
    return nullptr;
}

// Only the stored value 1 counts as set; an absent key reads 0.
bool flag(const hv::Prefs& prefs, const char* key) { return prefs.GetInt(key, 0) == 1; }

}  // namespace

Progression Progression::builtIn() {
    Progression p;
    using L = Level;
    // Truck 4 is alone in its list, so levels using it refuse trucks 1 to 3.
    const std::vector<int> small{1, 2, 3}, big{4};
    // Values are positional, in the order Level declares its fields, so reordering those fields
    // changes this table. Index 0 is level 1: level 7 leads to the upgrade offer, and levels 8 to
    // 14 then take truck 4 only. The other rules keep their defaults from the header.
    p.careerLevels = {
        L{small, 0, false, 0, "nextLevel"},
        L{small, 1, true, 0, "nextLevel"},
        L{small, 2, true, 0, "garage"},
        L{small, 3, true, 0, "nextLevel"},
        L{small, 2, false, 0, "nextLevel"},
        L{small, 4, false, 0.005f, "garage"},
        L{small, 1, false, 0.005f, "upgradeOffer"},
        L{big, -1, false, 0, "nextLevelAndGrid"},
        L{big, -1, false, 0, "nextLevelAndGrid"},
        L{big, -1, false, 0, "nextLevelAndGrid"},
        L{big, -1, false, 0, "nextLevelAndGrid"},
        L{big, 0, false, 0, "nextLevelAndGrid"},
        L{big, -1, false, 0, "nextLevelAndGrid"},
        L{big, -1, false, 0, "nextLevelAndGrid"},
        L{small, -1, false, 0, "nextLevelAndGrid"},
    };
    return p;
}

// Stops at the first fault and returns its text; an empty string means the rules can be used.
std::string Progression::check(const Progression& p) {
    if (p.careerLevels.size() != std::size_t(kCareerLevels))
        return "careerLevels must list " + std::to_string(kCareerLevels) + " levels, not " +
               std::to_string(p.careerLevels.size());
    for (std::size_t i = 0; i < p.careerLevels.size(); ++i) {
        const Level& l = p.careerLevels[i];
        std::string where = "careerLevels[" + std::to_string(i) + "]";
        // truckFor() takes the first entry of this list, so it must not be empty.
        if (l.trucks.empty()) return where + ".trucks is empty";
        for (int t : l.trucks)
            if (t < 1 || t > 4) return where + ".trucks: trucks are 1 to 4, not " + std::to_string(t);
        if (l.cargoSet < -1) return where + ".cargoSet must be -1 (none) or a set number";
        // NaN fails both range comparisons and would pass them unnoticed, hence the separate
        // finite test.
        if (!std::isfinite(l.fuelRate) || l.fuelRate < 0 || l.fuelRate > 1)
            return where + ".fuelRate must be 0 to 1 gauge per second";
        if (!afterwardsNamed(l.afterwards))
            return where + ".afterwards \"" + l.afterwards +
                   "\" is not nextLevel, garage, upgradeOffer or nextLevelAndGrid";
    }
    if (!std::isfinite(p.lightCargo.mass) || p.lightCargo.mass <= 0) return "lightCargo.mass must be above 0";
    const Unlocks& u = p.unlocks;
    // Absent progress reads 0 in opens() and earnsTruck4(), so a threshold of 0 would be met on a
    // first start.
    for (int at : {u.parkingAtCareer, u.timeTrialAtParking, u.freeModeAtTimeTrial, u.truck4AtCareer})
        if (at < 1) return "unlocks must be levels of 1 or more";
    const Videos& v = p.videosToUnlock;
    for (int n : {v.truck2, v.truck3, v.parking, v.timeTrial, v.freeMode, v.night})
        if (n < 1) return "videosToUnlock must be 1 or more";
    return {};
}

// The same object is returned with or without a fault, so the fallback depends on
// overwriteFromFile leaving it as built when it reports one.
Progression Progression::load(const std::filesystem::path& file, std::string* error) {
    Progression p = builtIn();
    std::string fault = hv::JsonUtility::overwriteFromFile(file, p, check);
    if (!fault.empty())
        hv::Log::error("progression " + file.string() + ": " + fault + "; the built-in rules are used");
    // Also written on success, so a caller's old text is cleared.
    if (error) *error = fault;
    return p;
}

std::filesystem::path Progression::shippedPath() { return hv::Assets::file("progression.json"); }

// Loaded on the first call and kept until the process ends, so later edits to the file are not
// picked up.
const Progression& Progression::shipped() {
    static const Progression p = load(shippedPath());
    return p;
}

// Level 1 is index 0 and level 15 is index 14; 0 and 16 give nullptr. The pointer is into
// careerLevels and lasts only while that vector is unchanged.
const Progression::Level* Progression::level(int n) const {
    if (n < 1 || n > int(careerLevels.size())) return nullptr;
    return &careerLevels[std::size_t(n - 1)];
}

Progression::Afterwards Progression::afterwards(int n) const {
    const Level* l = level(n);
    const AfterwardsName* a = l ? afterwardsNamed(l->afterwards) : nullptr;
    // Covers a number outside the table as well as an unknown spelling in rules that never went
    // through check().
    return a ? a->value : Afterwards::NextLevelAndGrid;
}

// With the built-in table, career level 8 gives truck 4 and level 15 gives truck 1.
int Progression::truckFor(RunMode mode, int n) const {
    const Level* l = drivesCareerLevels(mode) ? level(n) : nullptr;
    return l ? l->trucks.front() : 1;
}

RunSelection Progression::run(RunMode mode, int n) const {
    RunSelection s;
    s.mode = mode;
    // Parking numbers its levels separately, so they go in their own field; a free run leaves both
    // level fields at their defaults.
    if (mode == RunMode::Parking)
        s.parkingLevel = n;
    else if (mode != RunMode::Free)
        s.level = n;
    s.truck = truckFor(mode, n);
    return s;
}

// A level outside the table refuses every truck.
bool Progression::mayDrive(int n, int truck) const {
    const Level* l = level(n);
    return l && std::find(l->trucks.begin(), l->trucks.end(), truck) != l->trucks.end();
}

// Either a purchase or enough progress opens a mode. The progress forms a chain: career opens
// parking, parking opens time trial, and time trial opens free mode.
bool Progression::opens(RunMode mode, const hv::Prefs& prefs) const {
    // The purchase flags and the progress keys read 0 when absent here, which
    // opens nothing that a first start should not.
    switch (mode) {
        case RunMode::Career: return true;
        case RunMode::Parking:
            return flag(prefs, keys::kParkingModeBuy) ||
                   prefs.GetInt(keys::kTruckLevelCompleted, 0) >= unlocks.parkingAtCareer;
        case RunMode::TimeTrial:
            return flag(prefs, keys::kTimeModeBuy) ||
                   prefs.GetInt(keys::kParkingUnlock, 0) >= unlocks.timeTrialAtParking;
        case RunMode::Free:
            return flag(prefs, keys::kFreeModeBuy) ||
                   prefs.GetInt(keys::kTimeModeLevelCompleted, 0) >= unlocks.freeModeAtTimeTrial;
        case RunMode::None: return false;
    }
    return false;
}

bool Progression::earnsTruck4(const hv::Prefs& prefs) const {
    return prefs.GetInt(keys::kTruckLevelCompleted, 0) >= unlocks.truck4AtCareer;
}

const char* Progression::progressKey(RunMode mode) {
    switch (mode) {
        case RunMode::Career: return keys::kTruckLevelCompleted;
        case RunMode::TimeTrial: return keys::kTimeModeLevelCompleted;
        case RunMode::Parking: return keys::kParkingUnlock;
        case RunMode::Free:
        case RunMode::None: return nullptr;
    }
    return nullptr;
}

// The default here is 1, not the 0 used in opens(), so level 1 is open before anything is stored.
// The stored number is returned without a cap at lastLevel().
int Progression::levelsOpen(RunMode mode, const hv::Prefs& prefs) {
    const char* key = progressKey(mode);
    return key ? prefs.GetInt(key, 1) : 0;
}

int Progression::lastLevel(RunMode mode) {
    if (mode == RunMode::Parking) return kParkingLevels;
    return drivesCareerLevels(mode) ? kCareerLevels : 0;
}
