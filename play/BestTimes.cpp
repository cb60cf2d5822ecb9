/*
 * Maps the stored run selection to a level and keeps that level's shortest time in Prefs. offer
 * goes through read, so a stored value that is no time never blocks a new best, and both build the
 * Prefs key with key.
 */
#include "play/BestTimes.h"

#include <cstdio>

#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "play/RunSelection.h"

std::optional<BestTimes::Level> BestTimes::ofSelection() {
    const RunSelection run = RunSelection::read();
    // The gameplay scene plays level 1 when none is stored.
    int level = run.level.value_or(1);
    // A stored number outside the range has no best time, rather than borrowing the nearest
    // level's.
    if (level < 1 || level > kLevels) return std::nullopt;
    switch (run.mode) {
        case RunMode::Career: return Level{Kind::Career, level};
        case RunMode::TimeTrial: return Level{Kind::TimeTrial, level};
        default: return std::nullopt;
    }
}

std::string BestTimes::name(Level level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d", level.kind == Kind::Career ? "career" : "timetrial",
                  level.number);
    return buf;
}

std::string BestTimes::key(Level level) {
    return (level.kind == Kind::Career ? keys::kBestTimeCareer : keys::kBestTimeTimeTrial) +
           std::to_string(level.number);
}

std::optional<int> BestTimes::read(Level level) {
    int ms = hv::Prefs::instance()->GetInt(key(level), 0);
    if (ms <= 0) return std::nullopt;
    return ms;
}

bool BestTimes::offer(Level level, int ms) {
    if (ms <= 0) return false;
    auto best = read(level);
    // An equal time is not a new best and writes nothing.
    if (best && *best <= ms) return false;
    hv::Prefs::instance()->SetInt(key(level), ms);
    return true;
}

std::string BestTimes::format(int ms) {
    if (ms < 0) ms = 0;
    // Rounding comes before the split so that a carry reaches the minutes: 59995 ms becomes 6000
    // hundredths and reads "1:00.00".
    int hundredths = (ms + 5) / 10;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return buf;
}
