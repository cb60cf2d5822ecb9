#pragma once
// The best run of a level as its ghost replays it: the player's truck's pose
// 20 times a second of game time from the truck's release to the goal, which
// truck it was and the run's time. encode() and decode() are the layout of
// its small file (Ghosts keeps the files): a magic and version, the level,
// the truck, the time, the poses as little-endian floats, and a CRC-32 of
// everything before it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "play/BestTimes.h"

struct GhostPose {
    hv::Vec3 position;
    hv::Quat rotation;
};

class GhostTrack {
public:
    static constexpr int kSamplesPerSecond = 20;
    // An hour of driving; a file claiming more is not a ghost.
    static constexpr std::size_t kMaxPoses = std::size_t(kSamplesPerSecond) * 3600;

    BestTimes::Level level;
    int truck = 1;   // 1-4, the truck the run was driven with
    int timeMs = 0;  // the run's time
    std::vector<GhostPose> poses;

    // Where the truck was `seconds` after the release: between two samples it
    // moves straight and turns evenly; before the first and after the last it
    // stands at that one. Needs at least one pose.
    GhostPose at(double seconds) const;

    std::string encode() const;
    // The track in `bytes`, or nothing with `error` saying what is wrong
    // (another kind of file, a damaged one, values no run can have).
    static std::optional<GhostTrack> decode(std::string_view bytes, std::string& error);
};
