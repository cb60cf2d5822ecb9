#pragma once
// The main menu's rewarded offers. Request operations (bound to the menu's
// offer buttons) ask the ad layer for a rewarded video of one kind; the ad
// layer calls the matching receiver (found by type name, called by name)
// when such a video was watched to the end. Trucks 2 and 3, three modes and
// the night unlock after a number of videos counted down in Prefs; a further
// offer pays 50 coins per video. An unlock writes the same key as the coin
// purchase, so the rest of the menu treats both alike.
//
// Sits on the menu's controller object next to MenuManager, whose warning
// dialogs a mode or night unlock closes.
#include <string>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
class Text;
}  // namespace hv
class MenuManager;

class RewardVideoManager : public hv::ComponentOf<RewardVideoManager> {
public:
    static constexpr const char* kTypeName = "RewardVideoManager";
    static constexpr int kCoinsPerVideo = 50;

    // The message when the truck-3 counter reaches 0. Truck 3 of the
    // showroom is " UD TRAILER ", so the message names that truck.
    static constexpr const char* kTruck2UnlockMessage = "YOU HAVE UNLOCKED UD TRAILER";

    // Scene references.
    hv::Text* rewardedTruck1 = nullptr;  // videos still needed for truck 2
    hv::Text* rewardedTruck2 = nullptr;  // ... for truck 3
    hv::Text* rewardParking = nullptr;
    hv::Text* rewardTimeTrial = nullptr;
    hv::Text* rewardFreeMode = nullptr;
    hv::GameObject* achieveRewardedPanel = nullptr;  // result panel
    hv::Text* achievedRewardText = nullptr;          // its message
    MenuManager* menuManager = nullptr;              // taken at creation

    void awake() override;

    // Requests.
    void RewardTruck1();
    void RewardTruck2();
    void RewardTimeTrial();
    void RewardFreeMode();
    void RewardParking();
    void Reward50Coins();
    void RewardNightMode();

    // Receivers, called by the ad layer's reward dispatch.
    void Got_Reward_Truck1();
    void Got_Reward_Truck2();
    void Got_Reward_Time_Trial();
    void Got_Reward_Free_Mode();
    void Got_Reward_Parking();
    void Got_Reward_50Coins();
    void Got_Reward_Night_Mode();

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    struct TruckOffer {
        const char* counterKey;
        const char* unlockKey;
        hv::Text* RewardVideoManager::*label;
        const char* unlockMessage;
    };
    struct ModeOffer {
        const char* counterKey;
        const char* unlockKey;
        hv::Text* RewardVideoManager::*label;
        hv::GameObject* MenuManager::*warningDialog;
        const char* unlockMessage;
    };
    void grantTruck(const TruckOffer& offer);
    void grantMode(const ModeOffer& offer);
    int countDown(const char* counterKey);
    void showResult(const std::string& message);
    void fillLabels();
};
