#pragma once
// The outside services a run talks to (the ad layer, analytics, the minimap),
// reached through one place so that a scene without them (unit tests, a scene
// whose ad layer is not loaded yet) passes every request over instead of
// failing. None of them returns a result the game relies on.
#include <string>

namespace hv {
class GameObject;
class Scene;
}  // namespace hv

class RunServices {
public:
    enum class Reward { DoubleCoin, NightModeGamePlay };

    static void showBanner();
    static void hideBanner();
    static void showInterstitial();
    static void showRewardVideo(Reward reward);

    // Logs one of LevelEvents' prefixes followed directly by the stored
    // "StartTruckLevel" ("level_start3").
    static void logLevelEvent(const char* prefix);
    // The engine's own standard level-complete event.
    static void sendLevelComplete(int levelIndex);

    // The minimap on `minimapObject` follows `target`.
    static void followOnMinimap(hv::GameObject* minimapObject, hv::GameObject* target);
    // The minimap on `minimapObject` marks `item` as where the player goes.
    static void showOnMinimap(hv::GameObject* minimapObject, hv::GameObject* item);
    // Hides the minimap's current item marker.
    static void hideMinimapMarker(hv::Scene& scene);
};
