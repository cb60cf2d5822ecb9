#pragma once
// Reads how a run of the gameplay scene stands, as the player sees it: the
// result panels, the fuel gauge, the time-trial clock, and which failure
// ended the run. Only reads; used by the autopilot and the autoplay report.
#include <optional>
#include <string>

namespace hv {
class Scene;
}

class RunWatch {
public:
    enum class Result { Running, Completed, Failed };

    // Completed once the level-complete panel (or the coins-doubled panel
    // that replaces it) is shown; failed once the game-over panel is.
    static Result result(hv::Scene& scene);
    // What ended a failed run: "cargo lost", "fell into the water", "hit a
    // parking barrier", "time ran out", "ran out of fuel", or "game over"
    // when none of those tells.
    static std::string failureReason(hv::Scene& scene);
    // The fuel gauge's fill, 0..1; nullopt when the scene has none.
    static std::optional<float> fuel();
    // Seconds left on the running time-trial countdown, if one is running.
    static std::optional<float> timeLeft(hv::Scene& scene);
    // A piece of cargo has touched the ground.
    static bool cargoLost(hv::Scene& scene);
    // The coins in the store.
    static int coins();
};
