#pragma once
// The player's best time on each career and time-trial level, kept in Prefs
// under "BestTimeCareerN" and "BestTimeTimeTrialN" (N the level, 1-15) as
// milliseconds of game time from the truck's release (the instruction
// panel's Go, when the time-trial countdown starts) to its entry into the
// goal. Parking and free mode keep no best time.
#include <optional>
#include <string>

class BestTimes {
public:
    enum class Kind { Career, TimeTrial };
    struct Level {
        Kind kind = Kind::Career;
        int number = 1;  // 1-15
        bool operator==(const Level&) const = default;
    };
    static constexpr int kLevels = 15;

    // The level the stored selection plays ("mode" 3 or 2 with
    // "StartTruckLevel" 1-15); nothing in any other mode.
    static std::optional<Level> ofSelection();
    // "career_03" and "timetrial_03": names of files that belong to a level.
    static std::string name(Level level);
    static std::string key(Level level);

    // The stored best, nothing when none is stored (or the value is not a
    // time: 0 or less).
    static std::optional<int> read(Level level);
    // Stores `ms` when no best is stored or it beats the stored one; returns
    // whether it did. The caller groups it with the run's other writes.
    static bool offer(Level level, int ms);

    // "m:ss.cc", minutes unbounded: 83450 ms is "1:23.45".
    static std::string format(int ms);
};
