// The ad layer over the two offline networks, driven as the scenario runner
// drives it: every unit starts empty and is set ready by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "platform/ads/AdUnit.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "services/AdsConfig.h"
#include "services/AdsManager.h"

namespace {

using hv::AdFill;
using hv::AdFinish;
using RT = AdsManager::RewardType;

// Makes chosen ad units ready, asks an AdsManager for an ad, and checks which unit is on screen
// and, after it ends, which receiver operation ran, whether the reward flag is stored and what was
// logged. Game builds the scene with fake receivers, switches the server to script mode and runs
// the first frame, in which the manager sets itself up. For the second network a test needs a
// frame between filling its units and the request, because readiness is noted once per frame in
// videoready. The server, the networks and the preferences are reached through static accessors,
// so table cases build a new Game each.
constexpr const char* kVideoInter = "first.interstitialvideo";
constexpr const char* kStaticInter = "first.interstitial";
constexpr const char* kFirstRewarded = "first.rewarded";
constexpr const char* kSecondDefault = "second.default";
constexpr const char* kSecondRewarded = "second.rewarded";

// Receivers by type name, as the ad layer finds them; they count the calls
// of each receiver operation.
class FakeRewardVideoManager : public hv::ComponentOf<FakeRewardVideoManager> {
public:
    // This string, not the C++ class name, is what the ad layer searches for. If it differed, the
    // reward would be dropped with a log line saying that no such receiver is loaded.
    static constexpr const char* kTypeName = "RewardVideoManager";
    std::map<std::string, int> calls;
    void reflect(hv::Reflector& r) override {
        // The lambda copies the pointer, not the text. That is sound because the names are string
        // literals, which outlive the loop and the component.
        for (const char* op :
             {"Got_Reward_Truck1", "Got_Reward_Truck2", "Got_Reward_Time_Trial", "Got_Reward_Free_Mode",
              "Got_Reward_Parking", "Got_Reward_50Coins", "Got_Reward_Night_Mode"})
            r.op(op, [this, op] { ++calls[op]; });
    }
};

class FakeGameManager : public hv::ComponentOf<FakeGameManager> {
public:
    static constexpr const char* kTypeName = "GameManager";
    std::map<std::string, int> calls;
    void reflect(hv::Reflector& r) override {
        // The night mode operation is spelled without an underscore before Mode here and with one
        // in the other receiver. They are two separate operations, and a test expects each from
        // its own reward kind.
        for (const char* op : {"Got_Double_Coins", "Got_Reward_NightMode"})
            r.op(op, [this, op] { ++calls[op]; });
    }
};

// Used beside a check of one operation: that one at 1 and the total at 1 together show that no
// other operation ran. Reading a missing entry with [] adds a zero, which leaves the sum alone.
int total(const std::map<std::string, int>& calls) {
    int n = 0;
    for (auto& [op, count] : calls) n += count;
    return n;
}

// Counts matches that do not overlap, so "aa" occurs twice in "aaaa". The text sought must not be
// empty, since the search would then stay at the same position and not end.
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A loaded scene with the ad layer (and, unless told otherwise, both
// receivers), in script mode, after the first frame has run the set-up.
struct Game {
    // Built in the constructor body and not in an initialiser. The callback fills the pointers
    // below while the engine is being constructed, and as they are declared after this member,
    // their own "= nullptr" would then wipe what it wrote.
    std::unique_ptr<hvtest::TestEngine> t;
    AdsManager* ads = nullptr;
    // Null when the scene is built without receivers. The scene owns these components, so the
    // pointers are only good while their objects exist.
    FakeRewardVideoManager* menu = nullptr;
    FakeGameManager* gameplay = nullptr;

    explicit Game(bool receivers = true) {
        t = std::make_unique<hvtest::TestEngine>([this, receivers](hv::Scene& s) {
            ads = &s.createObject("AdsManager").addComponent<AdsManager>();
            if (receivers) {
                menu = &s.createObject("menu").addComponent<FakeRewardVideoManager>();
                gameplay = &s.createObject("gameplay").addComponent<FakeGameManager>();
            }
        });
        // Comes before the first frame because the set-up in that frame already starts loads, and
        // these have to be answered by the script.
        server().setScriptMode(true);
        t->frames(1);
    }
    hv::HouseAdServer& server() { return hv::HouseAdServer::current(); }
    // The result of find is dereferenced unchecked, so the name must be that of an existing unit.
    hv::AdUnit& unit(const char* name) { return *server().units().find(name); }
    void ready(const char* name) { EXPECT_TRUE(server().setFill(name, AdFill::Ready)); }
    std::string shown() { return server().panel() ? server().panel()->unit : "nothing"; }
    // Needs an ad on screen, otherwise the expectation fails. The frame that follows runs before
    // the caller looks at receivers, flag or log.
    void finish(AdFinish result) {
        EXPECT_TRUE(server().finishShownAd(result));
        t->frames(1);
    }
    // Asks only whether the key exists; a stored 0 would count as set too.
    bool rewardFlag() { return hv::Prefs::instance()->HasKey(keys::kGiveReward); }
    // Reaches an operation by its reflected name, the way a script or a bound control does,
    // instead of through the C++ method. The ASSERT leaves only this helper: after an unknown name
    // the calling test goes on.
    void call(AdsManager& on, const char* op, hv::OpArg arg = {}) {
        hv::ReflectLookup lookup(op);
        on.reflect(lookup);
        ASSERT_TRUE(lookup.m_call) << op;
        lookup.m_call(arg);
    }
};

TEST(AdsManager, SetUpRunsOnTheFirstFrameAndLeavesTheBannerHidden) {
    // Set to 0 beforehand so that the 1 read after the first frame can only come from the code run
    // in between.
    hv::Time::setTimeScale(0);
    Game g;
    EXPECT_EQ(hv::Time::timeScale(), 1);
    EXPECT_TRUE(g.ads->isSetUp());
    EXPECT_FALSE(AdsManager::initializeOnce);
    EXPECT_EQ(AdsManager::Instance(), g.ads);
    EXPECT_TRUE(g.ads->gameObject().survivesLoad());
    EXPECT_EQ(hv::FirstAdNetwork::current().appId(), g.ads->AppID);
    EXPECT_EQ(hv::SecondAdNetwork::current().gameId(), g.ads->SecondNetworkID);
    EXPECT_EQ(g.ads->rewardedVideoID, g.ads->RewardedVideoID);

    // An ASSERT because the view is dereferenced right after.
    ASSERT_TRUE(g.ads->bannerView3);
    EXPECT_FALSE(g.ads->bannerView3->isVisible());
    // Being visible and being filled are separate conditions. The banner is asked for while empty
    // and appears once the unit is ready, with no second call to show it.
    g.ads->ShowRectBanner();
    EXPECT_FALSE(g.server().bannerOnScreen()) << "shown, but the script has not filled it";
    g.ready("first.banner");
    auto banner = g.server().bannerOnScreen();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->size, (hv::AdSize{300, 250}));
    EXPECT_EQ(banner->position, g.ads->BannerPosition);
    g.ads->HideRectBanner();
    EXPECT_FALSE(g.server().bannerOnScreen());
}

// Requests that come before the layer's first frame (from a component whose
// own first frame runs earlier) find no ads set up: nothing is shown, nothing
// breaks, and the set-up still runs on the layer's first frame.
TEST(AdsManager, RequestsBeforeTheSetUpShowNothing) {
    AdsManager* ads = nullptr;
    // Game cannot be used here, since its constructor already runs the frame that does the set-up.
    hvtest::TestEngine t(
        [&](hv::Scene& s) { ads = &s.createObject("AdsManager").addComponent<AdsManager>(); });
    hv::HouseAdServer::current().setScriptMode(true);
    ads->ShowRectBanner();
    ads->HideRectBanner();
    ads->ShowAnyInterstitial();
    ads->ShowInterstitail();
    ads->ShowInterstitailVideo();
    ads->ShowAnyRewardVideo(RT::reward_DoubleCoin);
    EXPECT_FALSE(hv::HouseAdServer::current().panel());
    EXPECT_FALSE(ads->isSetUp());
    t.frames(1);
    EXPECT_TRUE(ads->isSetUp());
    // A count of 1 shows that none of the early requests started the network on its own.
    EXPECT_EQ(hv::FirstAdNetwork::current().initializeCount(), 1);
}

TEST(AdsManager, InterstitialsPreferTheVideoThenTheStaticThenTheSecondNetwork) {
    struct Case {
        std::vector<const char*> ready;
        const char* shown;
        // The value of videoready after the request. It is raised by the frame when second.default
        // is ready and lowered when the second network is asked to show. In the first two cases
        // the first network serves the request, so it stays true; in the fourth the second network
        // serves and it drops to false; in the third and fifth it was not raised at all.
        bool videoreadyAfter;
    } cases[] = {
        {{kVideoInter, kStaticInter, kSecondDefault}, kVideoInter, true},
        {{kStaticInter, kSecondDefault}, kStaticInter, true},
        {{kVideoInter}, kVideoInter, false},
        {{kSecondDefault}, kSecondDefault, false},
        {{}, "nothing", false},
    };
    for (const auto& c : cases) {
        Game g;
        for (const char* u : c.ready) g.ready(u);
        g.t->frames(1);  // the per-frame readiness check
        g.ads->ShowAnyInterstitial();
        EXPECT_EQ(g.shown(), c.shown);
        EXPECT_EQ(g.ads->videoready, c.videoreadyAfter) << c.shown;
    }
}

TEST(AdsManager, EveryInterstitialRequestStartsFreshLoadsAndLeavesNoFlagBehind) {
    Game g;
    g.t->seconds(1);  // the set-up's loads have failed: the script gave nothing
    auto& video = g.unit(kVideoInter);
    auto& still = g.unit(kStaticInter);
    // These must have ended, otherwise the loading seen after the request could still be the
    // set-up's own and would prove nothing.
    ASSERT_FALSE(video.isLoading());
    ASSERT_FALSE(still.isLoading());
    // Unlike ready(), this makes nothing available yet; it lets the next load succeed. That is why
    // the first request below shows nothing and the second one does.
    video.setFills(true);
    still.setFills(true);

    g.ads->ShowAnyInterstitial();
    EXPECT_EQ(g.shown(), "nothing");
    EXPECT_TRUE(video.isLoading());
    EXPECT_TRUE(still.isLoading());
    g.t->seconds(1);
    EXPECT_EQ(g.shown(), "nothing") << "a completed load shows nothing by itself";
    // A flag left standing here would make a later completed load open an ad that nobody had just
    // asked for.
    EXPECT_FALSE(g.ads->showFirstNetworkInterstitial);
    EXPECT_FALSE(g.ads->showFirstNetworkInterstitialVideo);
    g.ads->ShowAnyInterstitial();
    EXPECT_EQ(g.shown(), kVideoInter);
}

TEST(AdsManager, RewardedVideosPreferTheSecondNetwork) {
    struct Case {
        const char* why;
        std::vector<const char*> ready;    // before the readiness check
        // Emptied after the frame, so videoready is still true while the second network has
        // nothing to give. The request follows the flag, shows nothing and does not turn to the
        // first network, although first.rewarded is ready.
        std::vector<const char*> emptied;  // after it, before the request
        const char* shown;
        bool notReadyLine;
    } cases[] = {
        {"both networks ready",
         {kSecondDefault, kSecondRewarded, kFirstRewarded},
         {},
         kSecondRewarded,
         false},
        {"only the first network", {kFirstRewarded}, {}, kFirstRewarded, false},
        {"nothing anywhere", {}, {}, "nothing", true},
        {"the second network stopped being ready: no fall-back",
         {kSecondDefault, kSecondRewarded, kFirstRewarded},
         {kSecondDefault},
         "nothing",
         false},
    };
    for (const auto& c : cases) {
        Game g;
        for (const char* u : c.ready) g.ready(u);
        g.t->frames(1);
        for (const char* u : c.emptied) g.server().setFill(u, AdFill::Empty);
        g.ads->ShowAnyRewardVideo(RT::reward_Truck2);
        EXPECT_EQ(g.shown(), c.shown) << c.why;
        // False in all four cases: it was either not raised or lowered by the attempt on the
        // second network, even when that attempt showed nothing.
        EXPECT_FALSE(g.ads->videoready) << c.why;
        EXPECT_EQ(g.ads->rewardType, RT::reward_Truck2);
        // The line belongs to the first network's path, so it appears only when that network is
        // asked and has no video. The last case does not get that far and logs nothing.
        EXPECT_EQ(occurrences(g.t->logText(), "Reward based video ad is not ready yet."),
                  c.notReadyLine ? 1u : 0u)
            << c.why;
    }
}

TEST(AdsManager, VideoreadyIsSetEachFrameAndClearedOnlyByShowSteps) {
    Game g;
    EXPECT_FALSE(g.ads->videoready);
    g.ready(kSecondDefault);
    g.t->frames(1);
    EXPECT_TRUE(g.ads->videoready);
    // The unit is emptied while the flag is up, and ten more frames leave it up. Until a show step
    // runs, the flag tells that the unit was ready at some time, not that it is now.
    g.server().setFill(kSecondDefault, AdFill::Empty);
    g.t->frames(10);
    EXPECT_TRUE(g.ads->videoready) << "the per-frame check never clears it";
    g.ready(kVideoInter);
    g.ads->ShowAnyInterstitial();
    EXPECT_EQ(g.shown(), kVideoInter);
    EXPECT_TRUE(g.ads->videoready) << "the first network's video interstitial did not use it";
    g.finish(AdFinish::Completed);
    // The video interstitial has been used up, so this request gets as far as the second network.
    // That one is empty, yet trying it is enough to lower the flag.
    g.ads->ShowAnyInterstitial();
    EXPECT_EQ(g.shown(), "nothing") << "the second network is no longer ready";
    EXPECT_FALSE(g.ads->videoready);
}

TEST(AdsManager, OneCompletedVideoGrantsOneRewardHoweverManyRequestsCameFirst) {
    Game g;
    // Nothing is ready yet, so these three requests show nothing. If each left a pending reward
    // behind, the one video completed below would pay out more than once.
    for (int i = 0; i < 3; ++i) g.ads->ShowAnyRewardVideo(RT::reward_Truck1);
    g.t->seconds(1);
    g.ready(kFirstRewarded);
    g.ads->ShowAnyRewardVideo(RT::reward_Truck1);
    ASSERT_EQ(g.shown(), kFirstRewarded);
    g.t->frames(1);
    g.finish(AdFinish::Completed);
    EXPECT_EQ(g.menu->calls["Got_Reward_Truck1"], 1);
    // Rules out a second kind of reward next to the expected one.
    EXPECT_EQ(total(g.menu->calls), 1);
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kGiveReward, 0), 1);

    // Read after the ad has ended, so it covers the video's whole course. The single Loaded line
    // comes from ready(), as the set-up's load had already failed by then.
    std::string log = g.t->logText();
    EXPECT_EQ(occurrences(log, "HandleRewardBasedVideoLoaded event received."), 1u);
    EXPECT_EQ(occurrences(log, "HandleRewardBasedVideoOpened event received"), 1u);
    EXPECT_EQ(occurrences(log, "HandleRewardBasedVideoStarted event received"), 1u);
    EXPECT_EQ(occurrences(log, "HandleRewardBasedVideoRewarded event received for 1 coins"), 1u);
    EXPECT_EQ(occurrences(log, "HandleRewardBasedVideoClosed event received"), 1u);
    // The requests found the set-up's load in flight and started none.
    EXPECT_EQ(occurrences(log, "HandleRewardBasedVideoFailedToLoad event received with message: No fill."),
              1u);
    // The closed handler preloads the next video.
    EXPECT_TRUE(g.unit(kFirstRewarded).isLoading());
}

TEST(AdsManager, SkippedAndFailedVideosGrantNothing) {
    struct Case {
        bool secondNetwork;
        AdFinish result;
        // Only the second network's failure writes the error line; a failure on the first network
        // and a skip on either leave the log without it.
        bool warning;
    } cases[] = {
        {false, AdFinish::Skipped, false},
        {false, AdFinish::Failed, false},
        {true, AdFinish::Skipped, false},
        {true, AdFinish::Failed, true},
    };
    for (const auto& c : cases) {
        Game g;
        if (c.secondNetwork) {
            // The second network needs both units: second.default raises videoready in the frame
            // below, and second.rewarded is the video then shown. With only one of them the ad
            // under test would not appear.
            g.ready(kSecondDefault);
            g.ready(kSecondRewarded);
        } else {
            g.ready(kFirstRewarded);
        }
        g.t->frames(1);
        g.ads->ShowAnyRewardVideo(RT::reward_50_Coins);
        ASSERT_EQ(g.shown(), c.secondNetwork ? kSecondRewarded : kFirstRewarded);
        g.finish(c.result);
        std::string what = std::string(c.secondNetwork ? "second " : "first ") + toString(c.result);
        EXPECT_EQ(total(g.menu->calls), 0) << what;
        EXPECT_FALSE(g.rewardFlag()) << what;
        EXPECT_EQ(occurrences(g.t->logText(), "The ad did not finish due to an error."), c.warning ? 1u : 0u)
            << what;
    }
}

TEST(AdsManager, EachRewardKindReachesItsReceiverFromEitherNetwork) {
    struct Case {
        const char* kind;
        const char* receiver;
        const char* operation;
    } cases[] = {
        {"reward_DoubleCoin", "GameManager", "Got_Double_Coins"},
        {"reward_Truck1", "RewardVideoManager", "Got_Reward_Truck1"},
        {"reward_Truck2", "RewardVideoManager", "Got_Reward_Truck2"},
        {"reward_TimeTrial", "RewardVideoManager", "Got_Reward_Time_Trial"},
        {"reward_FreeMode", "RewardVideoManager", "Got_Reward_Free_Mode"},
        {"reward_Parking", "RewardVideoManager", "Got_Reward_Parking"},
        {"reward_50_Coins", "RewardVideoManager", "Got_Reward_50Coins"},
        {"reward_Night_Mode_MainMenu", "RewardVideoManager", "Got_Reward_Night_Mode"},
        {"reward_Night_Mode_GamePlay", "GameManager", "Got_Reward_NightMode"},
    };
    // Nine kinds on two networks make eighteen runs, each with a new Game so that the counters and
    // the stored flag start out unset.
    for (bool second : {false, true})
        for (const auto& c : cases) {
            Game g;
            g.ready(second ? kSecondDefault : kFirstRewarded);
            if (second) g.ready(kSecondRewarded);
            g.t->frames(1);
            g.call(*g.ads, "ShowAnyRewardVideo",
                   std::string(c.kind));  // as `call AdsManager.ShowAnyRewardVideo KIND`
            g.finish(AdFinish::Completed);
            // A reference into the fake, not a copy. An operation that did not run reads as 0 and
            // fails the check below.
            auto& calls = std::string(c.receiver) == "GameManager" ? g.gameplay->calls : g.menu->calls;
            EXPECT_EQ(calls[c.operation], 1) << c.kind << (second ? " second" : " first");
            // Sums over both receivers, so a reward that also reached the wrong one is caught.
            EXPECT_EQ(total(g.menu->calls) + total(g.gameplay->calls), 1) << c.kind;
            EXPECT_TRUE(g.rewardFlag());
        }
}

TEST(AdsManager, AKindOutsideTheTableWritesTheFlagOnlyAndAnUnknownNameIsRefused) {
    Game g;
    g.ready(kFirstRewarded);
    // A number given as text is accepted as a kind even when it names none of the known ones. No
    // frame is needed after ready(), because the first network does not depend on videoready.
    g.call(*g.ads, "ShowAnyRewardVideo", std::string("12"));
    EXPECT_EQ(int(g.ads->rewardType), 12);
    g.finish(AdFinish::Completed);
    EXPECT_TRUE(g.rewardFlag());
    EXPECT_EQ(total(g.menu->calls) + total(g.gameplay->calls), 0);

    // Looked up by hand and not through call(), so that EXPECT_THROW encloses just the invocation.
    // The kind staying at 12 below shows that a refused name changes nothing.
    hv::ReflectLookup lookup("ShowAnyRewardVideo");
    g.ads->reflect(lookup);
    EXPECT_THROW(lookup.m_call(hv::OpArg{std::string("reward_Truck9")}), std::invalid_argument);
    EXPECT_EQ(int(g.ads->rewardType), 12);
}

TEST(AdsManager, TheReceiverIsLookedUpWhenTheNotificationArrives) {
    // Requested with no receiver loaded; the receiver appears before the end.
    {
        // No receivers, so g.menu and g.gameplay are null here and only the late one may be read.
        Game g(false);
        g.ready(kFirstRewarded);
        g.ads->ShowAnyRewardVideo(RT::reward_Parking);
        auto& late = g.t->scene().createObject("menu").addComponent<FakeRewardVideoManager>();
        g.finish(AdFinish::Completed);
        EXPECT_EQ(late.calls["Got_Reward_Parking"], 1);
    }
    // Requested with the receiver loaded; it is gone when the video ends.
    {
        Game g;
        g.ready(kFirstRewarded);
        g.ads->ShowAnyRewardVideo(RT::reward_DoubleCoin);
        // From here on g.gameplay must not be used. The frame gives the scene time to drop the
        // object before the video ends, and the closing check reads only g.menu.
        g.t->scene().destroy(&g.gameplay->gameObject());
        g.t->frames(1);
        g.finish(AdFinish::Completed);
        EXPECT_TRUE(g.rewardFlag()) << "the flag is written before the lookup";
        EXPECT_NE(g.t->logText().find("reward_DoubleCoin dropped: no GameManager is loaded"),
                  std::string::npos);
        EXPECT_EQ(total(g.menu->calls), 0);
    }
}

// The second network serves interstitials as well as rewarded videos, so a completed ad is not
// proof of a reward. If the unit were not told apart, the initial kind would pay double coins to
// the GameManager, which is loaded here.
TEST(AdsManager, AFinishedSecondNetworkInterstitialGrantsNoReward) {
    Game g;
    g.ready(kSecondDefault);
    g.t->frames(1);
    g.ads->ShowAnyInterstitial();
    ASSERT_EQ(g.shown(), kSecondDefault);
    g.finish(AdFinish::Completed);
    EXPECT_FALSE(g.rewardFlag());
    EXPECT_EQ(total(g.gameplay->calls), 0) << "rewardType still holds reward_DoubleCoin";
}

TEST(AdsManager, ClosingAnAdStartsTheNextLoadOfThatAdOnly) {
    struct Case {
        const char* shownUnit;
        const char* otherUnit;
        // A pointer to the request method, so that one loop covers interstitials and rewarded
        // videos alike.
        void (AdsManager::*show)();
    } cases[] = {
        {kVideoInter, kStaticInter, &AdsManager::ShowAnyInterstitial},
        {kStaticInter, kVideoInter, &AdsManager::ShowAnyInterstitial},
        {kFirstRewarded, kVideoInter, &AdsManager::ShowRewardBasedVideo},
    };
    for (const auto& c : cases) {
        Game g;
        g.ready(c.shownUnit);
        (g.ads->*c.show)();
        ASSERT_EQ(g.shown(), c.shownUnit);
        g.t->seconds(1);  // the loads the request itself started have ended
        // Both units must be idle at this point; only then does the loading seen after finish()
        // come from closing the ad.
        ASSERT_FALSE(g.unit(c.shownUnit).isLoading());
        ASSERT_FALSE(g.unit(c.otherUnit).isLoading());
        g.finish(AdFinish::Completed);
        EXPECT_TRUE(g.unit(c.shownUnit).isLoading()) << c.shownUnit;
        EXPECT_FALSE(g.unit(c.otherUnit).isLoading()) << c.shownUnit;
    }
    Game g;
    g.ready(kStaticInter);
    g.ads->ShowAnyInterstitial();
    // A skipped ad counts as closed as well, and the closing is logged once, not once per
    // interstitial unit.
    g.finish(AdFinish::Skipped);
    EXPECT_EQ(occurrences(g.t->logText(), "interstitial closed."), 1u);
}

TEST(AdsManager, TheBindingOnlyInterstitialShowsWhenItsLoadCompletes) {
    Game g;
    // Lets the set-up's load fail first, so that the request starts a load of its own, which the
    // next line allows to succeed.
    g.t->seconds(1);
    g.unit(kStaticInter).setFills(true);
    g.ads->ShowInterstitail();
    // The flag marks a request waiting for its load. It is lowered when the ad opens, so the load
    // started later for the next ad does not open one too. ShowAnyInterstitial leaves no such
    // flag.
    EXPECT_TRUE(g.ads->showFirstNetworkInterstitial);
    EXPECT_EQ(g.shown(), "nothing");
    g.t->seconds(1);
    EXPECT_EQ(g.shown(), kStaticInter);
    EXPECT_FALSE(g.ads->showFirstNetworkInterstitial);
}

TEST(AdsManager, ASecondAdsManagerInALaterSceneDoesNoSetUpAndTakesNoRequests) {
    Game g;
    AdsManager* later = nullptr;
    // The callback runs when the scene is loaded, so "later" is still null until then and is
    // checked before use.
    g.t->engine().scenes().registerScene("Later", [&](hv::Scene& s) {
        later = &s.createObject("AdsManager").addComponent<AdsManager>();
    });
    hv::Time::setTimeScale(0);
    ASSERT_TRUE(g.t->engine().scenes().load("Later"));
    g.t->frames(2);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(g.t->scene().name(), "Later");
    EXPECT_EQ(hv::Time::timeScale(), 1) << "its first frame sets the time scale";
    EXPECT_EQ(AdsManager::Instance(), g.ads);
    // The instance's object survives loading, so both managers now live in the same scene. The
    // counts of 1 below show that the newcomer did not start the networks again.
    EXPECT_EQ(&g.ads->scene(), &g.t->scene()) << "the instance came along";
    EXPECT_FALSE(later->isSetUp());
    EXPECT_FALSE(later->bannerView3);
    EXPECT_EQ(hv::FirstAdNetwork::current().initializeCount(), 1);
    EXPECT_EQ(hv::SecondAdNetwork::current().initializeCount(), 1);

    // A control bound to the later one reaches the instance.
    g.ready(kVideoInter);
    // Called on the later one, which has no banner view and did no set-up, so an ad on screen can
    // only come from passing the request on to the instance.
    g.call(*later, "ShowAnyInterstitial");
    EXPECT_EQ(g.shown(), kVideoInter);
    g.call(*later, "ShowRectBanner");
    EXPECT_TRUE(g.ads->bannerView3->isVisible());
}

TEST(AdsConfig, MissingOrUnfitFilesGiveTheTestValues) {
    auto dir = hvtest::freshDir("adsconfig");
    // One unfit value rejects the whole file: in the third case the AppID is fine, but the bad
    // BannerPosition brings back the test id. A missing key is no fault, as the last case gives
    // only the AppID and loads without an error.
    struct Case {
        const char* text;  // nullptr: no file
        bool fault;
        const char* appId;
    } cases[] = {
        {nullptr, true, hv::FirstAdNetwork::kTestAppId},
        {"{ not json", true, hv::FirstAdNetwork::kTestAppId},
        {R"({"AppID": "mine", "BannerPosition": "middle"})", true, hv::FirstAdNetwork::kTestAppId},
        {R"({"AppID": ""})", true, hv::FirstAdNetwork::kTestAppId},
        {R"({"AppID": "mine"})", false, "mine"},
    };
    for (const auto& c : cases) {
        auto path = dir / "ads.json";
        // Removes the file of the previous case, so that a case without text finds none wherever
        // it stands in the table.
        std::filesystem::remove(path);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before load reads it.
        if (c.text) std::ofstream(path) << c.text;
        std::string error;
        AdsConfig config = AdsConfig::load(path.string(), &error);
        EXPECT_EQ(!error.empty(), c.fault) << (c.text ? c.text : "no file");
        EXPECT_EQ(config.AppID, c.appId);
        EXPECT_EQ(config.myPlacementId, "rewardedVideo");
        EXPECT_TRUE(config.SecondNetworkTestMode);
    }
    std::string error;
    // Only the error matters here; the values of the shipped file are left open so that they can
    // change without touching this test.
    AdsConfig::load(AdsConfig::shippedPath(), &error);
    EXPECT_EQ(error, "") << "assets/ads.json must load";
    std::filesystem::remove_all(dir);
}

}  // namespace
