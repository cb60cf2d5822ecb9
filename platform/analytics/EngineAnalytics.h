#pragma once
// The engine's own analytics: its standard events, stored in the same local
// table as the analytics service's, with "engine" as their source.
namespace hv {

class EngineAnalytics {
public:
    static constexpr const char* kLevelComplete = "level_complete";
    static constexpr const char* kLevelIndex = "level_index";

    // The standard level-complete event with the level's index. Main thread.
    static void levelComplete(int levelIndex);
};

}  // namespace hv
