#pragma once
// The one ad layer of the game. Other components reach it through
// AdsManager::Instance() and ask for the banner, an interstitial or a
// rewarded video; they get no result. A rewarded video watched to the end
// writes "GiveReward" and calls the receiver of the requested RewardType
// that is loaded when the notification arrives (RewardVideoManager in the
// menu, GameManager in the gameplay scene), looked up by type name and
// called by operation name, so the layer depends on neither class.
//
// Lifetime: the first AdsManager that Instance() finds survives scene loads
// and serves every scene from then on. The networks are set up once per run
// of the game, on the first frame of that instance. Another AdsManager in a
// later scene does no set-up, and requests made on it go to the instance.
//
// Threads: every notification arrives on the main thread, through the house
// ad server's queue (once per frame, in the input step).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/SecondAdNetworkListener.h"
#include "platform/core/Component.h"

namespace hv {
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
class SecondAdNetwork;
}  // namespace hv

class AdsManager : public hv::ComponentOf<AdsManager> {
public:
    static constexpr const char* kTypeName = "AdsManager";

    // The reward kind of a rewarded-video request.
    enum class RewardType {
        reward_DoubleCoin = 0,
        reward_Truck1 = 1,
        reward_Truck2 = 2,
        reward_TimeTrial = 3,
        reward_FreeMode = 4,
        reward_Parking = 5,
        reward_50_Coins = 6,
        reward_Night_Mode_MainMenu = 7,
        reward_Night_Mode_GamePlay = 8,
    };
    static const char* toString(RewardType type);  // the enumerator's name; "" outside 0..8
    // An enumerator's name, or a decimal value (kept even outside 0..8).
    static std::optional<RewardType> parseRewardType(std::string_view text);

    // Configuration from assets/ads.json (test values when it is missing).
    AdsManager();
    ~AdsManager() override;

    // --- Configuration ------------------------------------------------------
    hv::AdPosition BannerPosition = hv::AdPosition::Top;
    std::string AppID;
    std::string BannerID;
    std::string InterstitialID;
    std::string InterstitialVideoID;
    std::string RewardedVideoID;
    std::string SecondNetworkID;
    bool SecondNetworkTestMode = true;
    std::string myPlacementId;

    // --- Run-time state -------------------------------------------------------
    std::unique_ptr<hv::BannerView> bannerView3;            // medium rectangle, created hidden at set-up
    std::unique_ptr<hv::InterstitialAd> interstitial;       // static, InterstitialID
    std::unique_ptr<hv::InterstitialAd> interstitialVideo;  // video, InterstitialVideoID
    hv::RewardBasedVideoAd* rewardBasedVideo = nullptr;     // the network's shared service
    std::string rewardedVideoID;  // ad unit of the last rewarded-video load; reloads use it
    bool showFirstNetworkInterstitial = false;
    bool showFirstNetworkInterstitialVideo = false;
    RewardType rewardType = RewardType::reward_DoubleCoin;
    bool videoready = false;  // the second network was ready at a frame's check; cleared by show steps

    // True until the set-up has run in this run of the game.
    static bool initializeOnce;

    // The single ad layer, found (and marked to survive loads) on first use;
    // nullptr when no AdsManager is loaded.
    static AdsManager* Instance();

    void start() override;
    void update() override;
    void reflect(hv::Reflector& r) override;

    // --- Used by the game -------------------------------------------------------
    void ShowRectBanner();
    void HideRectBanner();
    // Video interstitial, else static interstitial, else the second network.
    void ShowAnyInterstitial();
    // Second network first, else the first network's rewarded video.
    void ShowAnyRewardVideo(RewardType reward_Type);

    // --- For binding to controls --------------------------------------------
    void ShowInterstitail();
    void ShowInterstitailVideo();
    void ShowRewardBasedVideo();
    void ShowSecondNetworkRewardedAds();
    void intializeFirstNetworkSdk(const std::string& appId);

    // --- Notification handlers (main thread) ----------------------------------
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const hv::Reward& reward);
    void firstNetworkClosed();
    void firstNetworkClosedVideo();
    void OnSecondNetworkReady(const std::string& placementId);
    void OnSecondNetworkDidError(const std::string& message);
    void OnSecondNetworkDidStart(const std::string& placementId);
    void OnSecondNetworkDidFinish(const std::string& placementId, hv::ShowResult showResult);

    // Whether this component ran the set-up.
    bool isSetUp() const { return m_setUp; }

private:
    // Hands the second network's notifications to the named handlers.
    class SecondNetworkHandlers : public hv::SecondAdNetworkListener {
    public:
        explicit SecondNetworkHandlers(AdsManager& owner) : m_owner(owner) {}
        void onReady(const std::string& id) override { m_owner.OnSecondNetworkReady(id); }
        void onError(const std::string& message) override { m_owner.OnSecondNetworkDidError(message); }
        void onStarted(const std::string& id) override { m_owner.OnSecondNetworkDidStart(id); }
        void onFinished(const std::string& id, hv::ShowResult r) override {
            m_owner.OnSecondNetworkDidFinish(id, r);
        }

    private:
        AdsManager& m_owner;
    };

    // The component requests go to: the instance, or this one when none is found.
    AdsManager* target();
    // The static state belongs to one engine (one run of the game); tests
    // make many engines in one process.
    static void followEngine();

    void initFirstNetworkBanner(const std::string& adUnitId);
    void initFirstNetworkInterstitial(const std::string& adUnitId);
    void initFirstNetworkVideoInterstitial(const std::string& adUnitId);
    void RequestRewardBasedVideo(const std::string& rewardedID);
    static hv::AdRequest createAdRequest();
    void requestInterstitial();
    void requestInterstitialVideo();
    void SecondNetworkInitialize(const std::string& gameId);
    void ShowSecondNetworkInter();
    void ShowRewardedVideoSecondNetwork();
    void HandleInterstitialLoaded();
    void HandleInterstitialVideoLoaded();
    // "GiveReward", then the receiver of rewardType.
    void GrantReward();

    static AdsManager* _instance;
    static std::uint64_t s_engineId;

    bool m_setUp = false;
    std::vector<std::uint64_t> m_rewardedTokens;  // handlers attached to the shared service
    SecondNetworkHandlers m_secondHandlers{*this};
    hv::SecondAdNetwork* m_secondNetwork = nullptr;  // where m_secondHandlers is registered
};
