#pragma once
// The ghosts of best runs: one small file per career and time-trial level in
// the data folder (ghosts/career_03.ghost, ghosts/timetrial_03.ghost), and
// the setting that turns them off ("GhostToggle" 1).
#include <filesystem>
#include <optional>

#include "play/GhostTrack.h"

class Ghosts {
public:
    static constexpr std::size_t kMaxFileBytes = GhostTrack::kMaxPoses * 28 + 64;

    static bool enabled();
    static void setEnabled(bool on);

    static std::filesystem::path file(BestTimes::Level level);
    // The level's ghost; nothing when there is none yet, and nothing after
    // one warning when the file is damaged or not this level's (it is moved
    // aside as FILE.damaged-YYYYMMDD-HHMMSS, so a new best can take its place).
    static std::optional<GhostTrack> load(BestTimes::Level level);
    // Replaces the level's file whole (a crash keeps the old one or the new
    // one); false, after one warning, when it cannot be written.
    static bool save(const GhostTrack& track);
};
