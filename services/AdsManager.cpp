/*
 * Shows banners, interstitials and rewarded videos from two ad networks and pays out the reward
 * for a finished video. start runs the network set-up once per engine, on the component that
 * Instance() picks, and creates the ad objects the show methods need. The public show and hide
 * requests first move to that component through target(). The reward kind is stored with the
 * request; the networks' later notifications lead to GrantReward, which finds the receiving
 * component by type name in the scene loaded at that moment and calls its operation through
 * reflection.
 */
#include "services/AdsManager.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "platform/ads/BannerView.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/OpCalls.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "services/AdsConfig.h"

bool AdsManager::initializeOnce = true;
AdsManager* AdsManager::_instance = nullptr;
std::uint64_t AdsManager::s_engineId = 0;

namespace {

struct Receiver {
    const char* type;
    const char* operation;
};

// Indexed by RewardType.
constexpr std::array<Receiver, 9> kReceivers{{
    {"GameManager", "Got_Double_Coins"},
    {"RewardVideoManager", "Got_Reward_Truck1"},
    {"RewardVideoManager", "Got_Reward_Truck2"},
    {"RewardVideoManager", "Got_Reward_Time_Trial"},
    {"RewardVideoManager", "Got_Reward_Free_Mode"},
    {"RewardVideoManager", "Got_Reward_Parking"},
    {"RewardVideoManager", "Got_Reward_50Coins"},
    {"RewardVideoManager", "Got_Reward_Night_Mode"},
    {"GameManager", "Got_Reward_NightMode"},
}};

// Also indexed by RewardType, and used both ways: toString reads by index, parseRewardType
// searches and returns the index. A new enumerator needs its entry at the same position here and
// in kReceivers, with both array sizes raised.
constexpr std::array<const char*, 9> kRewardNames{
    "reward_DoubleCoin",
    "reward_Truck1",
    "reward_Truck2",
    "reward_TimeTrial",
    "reward_FreeMode",
    "reward_Parking",
    "reward_50_Coins",
    "reward_Night_Mode_MainMenu",
    "reward_Night_Mode_GamePlay",
};

// A double in the general numeric format: up to 15 significant digits,
// exponent form only for very large or small values.
std::string generalNumber(double v) {
    // The longest result is 22 characters, such as -1.23456789012345E-300: sign, digit, point, 14
    // digits and a five-character exponent. 32 bytes therefore hold it with the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.15G", v);
    return text;
}

}  // namespace

const char* AdsManager::toString(RewardType type) {
    int v = int(type);
    return v >= 0 && v < int(kRewardNames.size()) ? kRewardNames[v] : "";
}

std::optional<AdsManager::RewardType> AdsManager::parseRewardType(std::string_view text) {
    for (std::size_t i = 0; i < kRewardNames.size(); ++i)
        if (text == kRewardNames[i]) return RewardType(int(i));
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepted only if the whole text was consumed: "4" gives reward_FreeMode and "42" gives a
    // value without a name, while "4x" stops early, "" has no digits and a number too large for
    // int sets ec, so these three give nullopt.
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return RewardType(value);
    return std::nullopt;
}

AdsManager::AdsManager() {
    // The banner and interstitial identifiers and BannerPosition are used at set-up, so changing
    // them after start() does nothing to the ads already created. RewardedVideoID and
    // myPlacementId are read again at later requests and notifications.
    const AdsConfig& c = AdsConfig::shipped();
    BannerPosition = hv::parseAdPosition(c.BannerPosition).value_or(hv::AdPosition::Top);
    AppID = c.AppID;
    BannerID = c.BannerID;
    InterstitialID = c.InterstitialID;
    InterstitialVideoID = c.InterstitialVideoID;
    RewardedVideoID = c.RewardedVideoID;
    SecondNetworkID = c.SecondNetworkID;
    SecondNetworkTestMode = c.SecondNetworkTestMode;
    myPlacementId = c.myPlacementId;
}

AdsManager::~AdsManager() {
    if (_instance == this) _instance = nullptr;
    // The shared service and the second network outlive this component (they
    // belong to the engine); handlers pointing here must go with it.
    if (rewardBasedVideo && m_rewardedTokens.size() == 6) {
        // The indexes follow the order of the attach calls in RequestRewardBasedVideo, from 0 for
        // onAdLoaded to 5 for onAdRewarded. A handler added or moved there must be changed here
        // and in the size test as well, or a token goes to the wrong event.
        rewardBasedVideo->onAdLoaded.detach(m_rewardedTokens[0]);
        rewardBasedVideo->onAdFailedToLoad.detach(m_rewardedTokens[1]);
        rewardBasedVideo->onAdOpening.detach(m_rewardedTokens[2]);
        rewardBasedVideo->onAdStarted.detach(m_rewardedTokens[3]);
        rewardBasedVideo->onAdClosed.detach(m_rewardedTokens[4]);
        rewardBasedVideo->onAdRewarded.detach(m_rewardedTokens[5]);
    }
    // m_secondNetwork is null on a component that ran no set-up. The interstitials need no
    // detaching, as this component owns them and their handlers go with them.
    if (m_secondNetwork) m_secondNetwork->removeListener(&m_secondHandlers);
}

void AdsManager::followEngine() {
    hv::Engine* engine = hv::Engine::currentOrNull();
    // Without an engine the old state is kept until a new one appears. A new id resets the
    // statics: with s_engineId 1 and a current engine of id 2, the pointer is dropped without
    // being read, since its component may have gone with engine 1.
    if (!engine || engine->id() == s_engineId) return;
    s_engineId = engine->id();
    _instance = nullptr;
    initializeOnce = true;
}

AdsManager* AdsManager::Instance() {
    followEngine();
    // The object may be marked destroyed while the pointer is still set, so a null test is not
    // enough; in that case the search below picks a new instance.
    if (_instance && !_instance->gameObject().isDestroyed()) return _instance;
    _instance = nullptr;
    hv::Engine* engine = hv::Engine::currentOrNull();
    hv::Scene* scene = engine ? engine->scene() : nullptr;
    if (!scene) return nullptr;
    for (AdsManager* found : scene->findObjectsOfType<AdsManager>())
        if (!found->gameObject().isDestroyed()) {
            _instance = found;
            found->gameObject().dontDestroyOnLoad();
            break;
        }
    return _instance;
}

// Never null, so callers need no check. A forwarded request moves one step only, because on the
// instance target() gives back the same object and the comparison with this ends the forwarding.
AdsManager* AdsManager::target() {
    AdsManager* instance = Instance();
    return instance ? instance : this;
}

// --- Set-up ------------------------------------------------------------------

void AdsManager::start() {
    // Runs before the early returns, so each AdsManager that starts, also one in a later scene,
    // sets the time scale back to 1.
    hv::Time::setTimeScale(1);
    followEngine();
    if (!initializeOnce) return;
    // The set-up belongs to the component that requests reach; if the
    // instance is another one, its own first frame runs it.
    if (Instance() != this) return;
    initializeOnce = false;
    m_setUp = true;
    intializeFirstNetworkSdk(AppID);
    initFirstNetworkBanner(BannerID);
    initFirstNetworkInterstitial(InterstitialID);
    initFirstNetworkVideoInterstitial(InterstitialVideoID);
    RequestRewardBasedVideo(RewardedVideoID);
    SecondNetworkInitialize(SecondNetworkID);
}

void AdsManager::intializeFirstNetworkSdk(const std::string& appId) {
    hv::FirstAdNetwork::current().initialize(appId);
}

void AdsManager::initFirstNetworkBanner(const std::string& adUnitId) {
    bannerView3 = std::make_unique<hv::BannerView>(adUnitId, hv::AdSize::mediumRectangle(), BannerPosition);
    bannerView3->loadAd(createAdRequest());
    bannerView3->hide();
}

void AdsManager::initFirstNetworkInterstitial(const std::string& adUnitId) {
    interstitial = std::make_unique<hv::InterstitialAd>(adUnitId);
    interstitial->loadAd(createAdRequest());
    // Attached after the load request: this relies on the loaded notification arriving later
    // through the per-frame queue, not from inside loadAd.
    interstitial->onAdClosed.attach([this] { firstNetworkClosed(); });
    interstitial->onAdLoaded.attach([this] { HandleInterstitialLoaded(); });
}

void AdsManager::initFirstNetworkVideoInterstitial(const std::string& adUnitId) {
    interstitialVideo = std::make_unique<hv::InterstitialAd>(adUnitId);
    interstitialVideo->loadAd(createAdRequest());
    interstitialVideo->onAdClosed.attach([this] { firstNetworkClosedVideo(); });
    interstitialVideo->onAdLoaded.attach([this] { HandleInterstitialVideoLoaded(); });
}

void AdsManager::RequestRewardBasedVideo(const std::string& rewardedID) {
    // Kept for reloads. rewardedID may refer to rewardedVideoID itself, as when a closed video is
    // reloaded; assigning a string to itself leaves it unchanged.
    rewardedVideoID = rewardedID;
    rewardBasedVideo = &hv::FirstAdNetwork::current().rewardBasedVideo();
    // Once: every further attachment would run each handler once more per
    // notification, and pay a reward several times.
    if (m_rewardedTokens.empty()) {
        auto& v = *rewardBasedVideo;
        m_rewardedTokens = {
            v.onAdLoaded.attach([this] { HandleRewardBasedVideoLoaded(); }),
            v.onAdFailedToLoad.attach(
                [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); }),
            v.onAdOpening.attach([this] { HandleRewardBasedVideoOpened(); }),
            v.onAdStarted.attach([this] { HandleRewardBasedVideoStarted(); }),
            v.onAdClosed.attach([this] { HandleRewardBasedVideoClosed(); }),
            v.onAdRewarded.attach([this](const hv::Reward& r) { HandleRewardBasedVideoRewarded(r); }),
        };
    }
    rewardBasedVideo->loadAd(createAdRequest(), rewardedID);
}

hv::AdRequest AdsManager::createAdRequest() { return hv::AdRequest{}; }

void AdsManager::SecondNetworkInitialize(const std::string& gameId) {
    m_secondNetwork = &hv::SecondAdNetwork::current();
    // Registered before initialize, so that a notification caused by the initialisation already
    // finds its listener.
    m_secondNetwork->addListener(&m_secondHandlers);
    m_secondNetwork->initialize(gameId, SecondNetworkTestMode);
}

// --- Every frame ----------------------------------------------------------------

void AdsManager::update() {
    // This line can only raise the flag. It stays true until a show step clears it, so it may be
    // out of date, and the methods that show the second network's ads ask isReady() again.
    if (hv::SecondAdNetwork::current().isReady()) videoready = true;
}

// --- Banner ----------------------------------------------------------------------

void AdsManager::ShowRectBanner() {
    if (AdsManager* t = target(); t != this) return t->ShowRectBanner();
    if (bannerView3) bannerView3->show();
}

void AdsManager::HideRectBanner() {
    if (AdsManager* t = target(); t != this) return t->HideRectBanner();
    if (bannerView3) bannerView3->hide();
}

// --- Interstitials -------------------------------------------------------------

void AdsManager::requestInterstitial() { interstitial->loadAd(createAdRequest()); }

// Neither request method tests its pointer: the show methods check first, and the close handlers
// are attached to an ad that exists.
void AdsManager::requestInterstitialVideo() { interstitialVideo->loadAd(createAdRequest()); }

void AdsManager::ShowAnyInterstitial() {
    if (AdsManager* t = target(); t != this) return t->ShowAnyInterstitial();
    if (!interstitial || !interstitialVideo) {
        hv::Log::info("AdsManager: the ad networks are not set up yet; no interstitial");
        return;
    }
    requestInterstitial();
    requestInterstitialVideo();
    if (interstitialVideo->isLoaded()) {
        interstitialVideo->show();
    } else if (interstitial->isLoaded()) {
        interstitial->show();
    } else if (videoready) {
        videoready = false;
        ShowSecondNetworkInter();
    }
}

void AdsManager::ShowSecondNetworkInter() {
    auto& second = hv::SecondAdNetwork::current();
    if (second.isReady()) second.show();
}

void AdsManager::ShowInterstitail() {
    if (AdsManager* t = target(); t != this) return t->ShowInterstitail();
    if (!interstitial) return;
    if (interstitial->isLoaded()) {
        interstitial->show();
    } else {
        // Remembers that a show is pending: HandleInterstitialLoaded shows the ad when the load
        // arrives. The flag is set before the request so that the handler finds it however soon
        // the load completes.
        showFirstNetworkInterstitial = true;
        requestInterstitial();
    }
}

void AdsManager::ShowInterstitailVideo() {
    if (AdsManager* t = target(); t != this) return t->ShowInterstitailVideo();
    if (!interstitialVideo) return;
    if (interstitialVideo->isLoaded()) {
        interstitialVideo->show();
    } else {
        showFirstNetworkInterstitialVideo = true;
        requestInterstitialVideo();
    }
}

void AdsManager::HandleInterstitialLoaded() {
    // Loads are also requested after a close and by ShowAnyInterstitial; without a pending
    // ShowInterstitail they must not put an ad on screen by themselves.
    if (!showFirstNetworkInterstitial) return;
    showFirstNetworkInterstitial = false;
    interstitial->show();
}

void AdsManager::HandleInterstitialVideoLoaded() {
    if (!showFirstNetworkInterstitialVideo) return;
    showFirstNetworkInterstitialVideo = false;
    interstitialVideo->show();
}

void AdsManager::firstNetworkClosed() {
    hv::Log::info("interstitial closed.");
    requestInterstitial();
}

void AdsManager::firstNetworkClosedVideo() {
    hv::Log::info("interstitial closed.");
    requestInterstitialVideo();
}

// --- Rewarded videos -------------------------------------------------------------

void AdsManager::ShowAnyRewardVideo(RewardType reward_Type) {
    if (AdsManager* t = target(); t != this) return t->ShowAnyRewardVideo(reward_Type);
    // Stored before any ad is shown, because the notifications carry no RewardType; GrantReward
    // reads it when the video has been watched.
    rewardType = reward_Type;
    // Also sets rewardBasedVideo, so the isLoaded() call below has a valid pointer even if the
    // set-up has not run.
    RequestRewardBasedVideo(RewardedVideoID);
    if (videoready) {
        videoready = false;
        ShowRewardedVideoSecondNetwork();
        return;
    }
    if (rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return;
    }
    RequestRewardBasedVideo(rewardedVideoID);
    hv::Log::info("Reward based video ad is not ready yet.");
}

void AdsManager::ShowRewardedVideoSecondNetwork() {
    auto& second = hv::SecondAdNetwork::current();
    if (second.isReady()) second.show(myPlacementId);
}

void AdsManager::ShowRewardBasedVideo() {
    if (AdsManager* t = target(); t != this) return t->ShowRewardBasedVideo();
    // The pointer is null until the first RequestRewardBasedVideo; the request below then fetches
    // the service. This path leaves rewardType as it was, so a reward goes to the kind last
    // requested, or to reward_DoubleCoin if there was no request.
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return;
    }
    RequestRewardBasedVideo(rewardedVideoID);
    hv::Log::info("Reward based video ad is not ready yet.");
}

void AdsManager::ShowSecondNetworkRewardedAds() {
    if (AdsManager* t = target(); t != this) return t->ShowSecondNetworkRewardedAds();
    ShowRewardedVideoSecondNetwork();
}

void AdsManager::HandleRewardBasedVideoLoaded() {
    hv::Log::info("HandleRewardBasedVideoLoaded event received.");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    hv::Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() {
    hv::Log::info("HandleRewardBasedVideoOpened event received");
}

void AdsManager::HandleRewardBasedVideoStarted() {
    hv::Log::info("HandleRewardBasedVideoStarted event received");
}

void AdsManager::HandleRewardBasedVideoClosed() {
    hv::Log::info("HandleRewardBasedVideoClosed event received");
    RequestRewardBasedVideo(rewardedVideoID);
}

void AdsManager::HandleRewardBasedVideoRewarded(const hv::Reward& reward) {
    hv::Log::info("HandleRewardBasedVideoRewarded event received for " + generalNumber(reward.amount) + " " +
                  reward.type);
    // The amount and type named by the network are only logged; what is paid depends on
    // rewardType.
    GrantReward();
}

// Readiness is polled in update() through isReady(), so this notification needs no action.
void AdsManager::OnSecondNetworkReady(const std::string&) {}

void AdsManager::OnSecondNetworkDidError(const std::string&) {}

void AdsManager::OnSecondNetworkDidStart(const std::string&) {}

void AdsManager::OnSecondNetworkDidFinish(const std::string& placementId, hv::ShowResult showResult) {
    switch (showResult) {
        case hv::ShowResult::Failed: hv::Log::warning("The ad did not finish due to an error."); return;
        case hv::ShowResult::Skipped: return;
        case hv::ShowResult::Finished:
            // The default placement is the interstitial: watching it pays nothing.
            if (placementId == myPlacementId) GrantReward();
            return;
    }
}

void AdsManager::GrantReward() {
    // Written before the checks below, so the preference is set even if no receiver is loaded or
    // the reward kind is outside the table, as with 42.
    hv::Prefs::instance()->SetInt(keys::kGiveReward, 1);
    int kind = int(rewardType);
    if (kind < 0 || kind >= int(kReceivers.size())) return;
    const Receiver& receiver = kReceivers[kind];
    // Looked up now, not at the request: the player may have changed scenes.
    hv::Scene* scene = hv::Engine::current().scene();
    hv::Component* found = scene ? scene->findComponentByTypeName(receiver.type) : nullptr;
    if (!found) {
        hv::Log::info(std::string("AdsManager: ") + toString(rewardType) + " dropped: no " + receiver.type +
                      " is loaded");
        return;
    }
    hv::ReflectLookup lookup(receiver.operation);
    found->reflect(lookup);
    if (!lookup.m_call) {
        hv::Log::error(std::string("AdsManager: ") + receiver.type + " has no operation " +
                       receiver.operation + "; " + toString(rewardType) + " dropped");
        return;
    }
    try {
        hv::OpCalls::run(*found, receiver.operation, hv::OpArg{}, lookup.m_call);
    } catch (const std::invalid_argument& e) {
        hv::Log::error(std::string("AdsManager: ") + receiver.type + "." + receiver.operation + ": " +
                       e.what());
    }
}

// --- Reflection ----------------------------------------------------------------

void AdsManager::reflect(hv::Reflector& r) {
    r.field("BannerPosition", [this] { return hv::FieldValue{std::string(hv::toString(BannerPosition))}; });
    r.field("AppID", AppID);
    r.field("BannerID", BannerID);
    r.field("InterstitialID", InterstitialID);
    r.field("InterstitialVideoID", InterstitialVideoID);
    r.field("RewardedVideoID", RewardedVideoID);
    r.field("SecondNetworkID", SecondNetworkID);
    r.field("SecondNetworkTestMode", SecondNetworkTestMode);
    r.field("myPlacementId", myPlacementId);
    r.field("rewardedVideoID", rewardedVideoID);
    r.field("showFirstNetworkInterstitial", showFirstNetworkInterstitial);
    r.field("showFirstNetworkInterstitialVideo", showFirstNetworkInterstitialVideo);
    // A value without a name is shown as its number, in the form parseRewardType accepts: 42
    // becomes "42" and reads back as 42.
    r.field("rewardType", [this] {
        const char* name = toString(rewardType);
        return hv::FieldValue{*name ? std::string(name) : std::to_string(int(rewardType))};
    });
    r.field("videoready", videoready);
    r.field("initializeOnce", initializeOnce);
    // Asks the target, since ShowRectBanner and HideRectBanner act there; a component that ran no
    // set-up has no banner of its own.
    r.field("bannerVisible", [this] {
        AdsManager* t = target();
        return hv::FieldValue{t->bannerView3 && t->bannerView3->isVisible()};
    });

    auto op = r.ops(*this);

    op("ShowRectBanner", &AdsManager::ShowRectBanner);
    op("HideRectBanner", &AdsManager::HideRectBanner);
    op("ShowAnyInterstitial", &AdsManager::ShowAnyInterstitial);
    op("ShowAnyRewardVideo", &AdsManager::ShowAnyRewardVideo, &AdsManager::parseRewardType, "a RewardType");
    op("ShowInterstitail", &AdsManager::ShowInterstitail);
    op("ShowInterstitailVideo", &AdsManager::ShowInterstitailVideo);
    op("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo);
    op("ShowSecondNetworkRewardedAds", &AdsManager::ShowSecondNetworkRewardedAds);
    op("intializeFirstNetworkSdk", &AdsManager::intializeFirstNetworkSdk);
}
