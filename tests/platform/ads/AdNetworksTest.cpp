// The two offline ad networks as the game sees them: their objects, their
// notifications and what they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdUnit.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/ads/SecondAdNetworkListener.h"

namespace {

using hv::AdFill;
using hv::AdFinish;
using hv::FirstAdNetwork;
using hv::SecondAdNetwork;

// Turns each notification of the rewarded video into one string, in order of arrival, so a test
// can compare a whole sequence at once. The handlers capture this and are not detached here, so a
// recorder must not move, and the video must not notify it once it is gone.
struct VideoRecorder {
    std::vector<std::string> heard;
    explicit VideoRecorder(hv::RewardBasedVideoAd& v) {
        v.onAdLoaded.attach([this] { heard.push_back("loaded"); });
        v.onAdFailedToLoad.attach([this](const std::string& m) { heard.push_back("failed:" + m); });
        v.onAdOpening.attach([this] { heard.push_back("opening"); });
        v.onAdStarted.attach([this] { heard.push_back("started"); });
        v.onAdClosed.attach([this] { heard.push_back("closed"); });
        v.onAdRewarded.attach([this](const hv::Reward& r) {
            // The amount is cut to a whole number, so a reward of 1 coin reads "rewarded:coins:1".
            heard.push_back("rewarded:" + r.type + ":" + std::to_string(int(r.amount)));
        });
    }
};

// Does the same for the second network, whose notifications arrive through a listener interface.
// Each entry carries the placement id or the error text, so notifications of different placements
// can be told apart. It does not register itself; the fixture does that.
struct SecondRecorder : hv::SecondAdNetworkListener {
    std::vector<std::string> heard;
    void onReady(const std::string& id) override { heard.push_back("ready:" + id); }
    void onError(const std::string& m) override { heard.push_back("error:" + m); }
    void onStarted(const std::string& id) override { heard.push_back("started:" + id); }
    void onFinished(const std::string& id, hv::ShowResult r) override {
        heard.push_back("finished:" + id + ":" + toString(r));
    }
};

TEST(AdEvent, EveryAttachedHandlerRunsOncePerNotification) {
    hv::AdEvent<int> e;
    int sum = 0;
    auto a = e.attach([&](int v) { sum += v; });
    e.attach([&](int v) { sum += 10 * v; });
    e.attach([&](int v) { sum += 100 * v; });  // a second handler doing the same counts again
    e.emit(1);
    // 1 + 10 + 100: all three handlers ran, each once.
    EXPECT_EQ(sum, 111);
    e.detach(a);
    e.emit(1);
    // With the first handler detached the second emit adds only 10 + 100, and 111 + 110 = 221.
    EXPECT_EQ(sum, 221);
    // A handler that detaches a later one stops it for this notification too.
    hv::AdEvent<> f;
    int ran = 0;
    // The token has to exist before the first handler is attached, because that handler captures
    // it by reference and its value is known only after the second attach. Handlers run in the
    // order they were attached, so the detach comes before the second one's turn.
    hv::AdEvent<>::Token second = 0;
    f.attach([&] { f.detach(second); });
    second = f.attach([&] { ++ran; });
    f.emit();
    EXPECT_EQ(ran, 0);
}

TEST(FirstAdNetwork, LoadsThatCannotBeServedFailWithAReason) {
    // The rows are a network that was not initialised, an id the offline network does not know,
    // and a known id of the wrong ad kind. Each has its own message.
    struct Case {
        bool initialise;
        std::string adUnitId;
        std::string message;
    } cases[] = {
        {false, FirstAdNetwork::kTestRewardedVideoId, "The first ad network is not initialised."},
        {true, "ca-app-unknown", "Ad unit id 'ca-app-unknown' is not served offline."},
        {true, FirstAdNetwork::kTestInterstitialId,
         "Ad unit id 'house-interstitial-test' is for interstitial ads, not rewarded video ads."},
    };
    for (const auto& c : cases) {
        hvtest::TestEngine t;
        auto& net = FirstAdNetwork::current();
        if (c.initialise) net.initialize(FirstAdNetwork::kTestAppId);
        VideoRecorder rec(net.rewardBasedVideo());
        net.rewardBasedVideo().loadAd({}, c.adUnitId);
        // The failure is not reported from inside loadAd. It is queued and reaches the handlers on
        // the next frame, so a caller never gets its own notification in the middle of the
        // request.
        EXPECT_TRUE(rec.heard.empty());
        t.frames(1);
        EXPECT_EQ(rec.heard, std::vector<std::string>{"failed:" + c.message});
        EXPECT_FALSE(net.rewardBasedVideo().isLoaded());
    }
    hvtest::TestEngine t;
    // An empty application id is refused with a log line, and the network stays uninitialised.
    FirstAdNetwork::current().initialize("");
    EXPECT_FALSE(FirstAdNetwork::current().isInitialized());
    EXPECT_NE(t.logText().find("no application id"), std::string::npos);
}

TEST(FirstAdNetwork, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    // Only the completed row contains the reward, and it comes before "closed". Skipped and failed
    // videos give the same sequence as each other, so a handler of these events cannot tell them
    // apart.
    struct Case {
        AdFinish result;
        std::vector<std::string> heard;
    } cases[] = {
        {AdFinish::Completed, {"loaded", "opening", "started", "rewarded:coins:1", "closed"}},
        {AdFinish::Skipped, {"loaded", "opening", "started", "closed"}},
        {AdFinish::Failed, {"loaded", "opening", "started", "closed"}},
    };
    for (const auto& c : cases) {
        hvtest::TestEngine t;
        auto& net = FirstAdNetwork::current();
        net.initialize(FirstAdNetwork::kTestAppId);
        auto& video = net.rewardBasedVideo();
        VideoRecorder rec(video);
        video.loadAd({}, FirstAdNetwork::kTestRewardedVideoId);
        // Long enough for the load to finish and for "loaded" to be delivered.
        t.seconds(1);
        ASSERT_TRUE(video.isLoaded());
        video.show();
        // Showing uses up the ad immediately, before the video has finished.
        EXPECT_FALSE(video.isLoaded());
        // This frame delivers "opening" and "started"; the frame after finishShownAd delivers the
        // reward, if there is one, and "closed".
        t.frames(1);
        ASSERT_TRUE(hv::HouseAdServer::current().finishShownAd(c.result));
        t.frames(1);
        EXPECT_EQ(rec.heard, c.heard) << toString(c.result);
    }
}

TEST(FirstAdNetwork, InterstitialsLoadShowAndClose) {
    hvtest::TestEngine t;
    auto& server = hv::HouseAdServer::current();
    FirstAdNetwork::current().initialize(FirstAdNetwork::kTestAppId);
    hv::InterstitialAd ad(FirstAdNetwork::kTestInterstitialVideoId);
    int loaded = 0, closed = 0;
    ad.onAdLoaded.attach([&] { ++loaded; });
    ad.onAdClosed.attach([&] { ++closed; });
    // A show without a loaded ad is ignored: no panel opens, and it is not remembered for when the
    // load completes.
    ad.show();
    EXPECT_FALSE(server.panel()) << "nothing loaded, nothing shown";
    ad.loadAd({});
    t.seconds(1);
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_EQ(loaded, 1);
    ad.show();
    ASSERT_TRUE(server.panel());
    // The ad unit id given to the constructor leads to a unit of the house server, which is known
    // there by this name.
    EXPECT_EQ(server.panel()->unit, "first.interstitialvideo");
    EXPECT_TRUE(server.pressClose());
    // pressClose takes effect on the server at once, but the handler hears of it only when the
    // next frame delivers the queue.
    EXPECT_EQ(closed, 0);
    t.frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad.isLoaded()) << "the next ad needs a new load";
}

TEST(FirstAdNetwork, TheBannerIsCreatedHiddenAndStaysLoaded) {
    hvtest::TestEngine t;
    auto& server = hv::HouseAdServer::current();
    FirstAdNetwork::current().initialize(FirstAdNetwork::kTestAppId);
    hv::BannerView banner(FirstAdNetwork::kTestBannerId, hv::AdSize::mediumRectangle(),
                          hv::AdPosition::BottomLeft);
    // Loading and visibility are separate for a banner: after the load it holds an ad, yet the
    // server has nothing on screen until show is called.
    banner.loadAd({});
    t.seconds(1);
    EXPECT_TRUE(banner.isLoaded());
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(server.bannerOnScreen());
    banner.show();
    auto onScreen = server.bannerOnScreen();
    ASSERT_TRUE(onScreen);
    // The medium rectangle is 300 by 250, and the server reports the size and position given to
    // the constructor.
    EXPECT_EQ(onScreen->size, (hv::AdSize{300, 250}));
    EXPECT_EQ(onScreen->position, hv::AdPosition::BottomLeft);
    banner.hide();
    // Hiding and showing again needs no new load, unlike an interstitial, whose ad is gone after
    // one show.
    banner.show();
    EXPECT_TRUE(banner.isLoaded());
    banner.hide();
    EXPECT_FALSE(server.bannerOnScreen());
}

// The engine is declared first so that it exists before the references to the current server and
// network are taken. The network is given the recorder's address, so the destructor removes it
// while the recorder is still alive; members are destroyed only after the destructor body.
struct SecondNetwork : ::testing::Test {
    hvtest::TestEngine t;
    hv::HouseAdServer& server = hv::HouseAdServer::current();
    SecondAdNetwork& net = SecondAdNetwork::current();
    SecondRecorder rec;
    SecondNetwork() { net.addListener(&rec); }
    ~SecondNetwork() override { net.removeListener(&rec); }
};

TEST_F(SecondNetwork, NothingIsReadyBeforeInitialiseAndAShowFails) {
    EXPECT_FALSE(net.isReady());
    // A show that cannot happen is still answered, with a failed finish and no "started", so a
    // game waiting for the result is not left hanging.
    net.show(SecondAdNetwork::kRewardedPlacement);
    t.frames(1);
    EXPECT_EQ(rec.heard, std::vector<std::string>{"finished:rewardedVideo:failed"});
    // An empty game id leaves the network uninitialised, whatever the test mode flag says.
    net.initialize("", true);
    EXPECT_FALSE(net.isInitialized());
}

TEST_F(SecondNetwork, PlacementsLoadAfterInitialiseAndReloadAfterEachShow) {
    net.initialize(SecondAdNetwork::kTestGameId, true);
    EXPECT_TRUE(net.testMode());
    // Initialising starts the loads of both placements by itself; the test asks for none.
    t.seconds(1);
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"ready:video", "ready:rewardedVideo"}));
    EXPECT_TRUE(net.isReady());
    EXPECT_TRUE(net.isReady(SecondAdNetwork::kRewardedPlacement));

    struct Case {
        AdFinish end;
        const char* result;
    } cases[] = {{AdFinish::Completed, "finished"},
                 {AdFinish::Skipped, "skipped"},
                 {AdFinish::Failed, "failed"}};
    for (const auto& c : cases) {
        rec.heard.clear();
        // Each round uses up the rewarded ad, and the network loads the next one unasked, which is
        // why "ready:rewardedVideo" ends every sequence. The other placement keeps its ad and so
        // does not report ready again.
        net.show(SecondAdNetwork::kRewardedPlacement);
        EXPECT_FALSE(net.isReady(SecondAdNetwork::kRewardedPlacement));
        t.frames(1);
        server.finishShownAd(c.end);
        t.seconds(1);
        EXPECT_EQ(rec.heard, (std::vector<std::string>{"started:rewardedVideo",
                                                       std::string("finished:rewardedVideo:") + c.result,
                                                       "ready:rewardedVideo"}));
    }
    rec.heard.clear();
    // An unknown placement fails in the same way as an empty one, with its own name in the
    // notification.
    net.show("noSuchPlacement");
    t.frames(1);
    EXPECT_EQ(rec.heard, std::vector<std::string>{"finished:noSuchPlacement:failed"});
}

TEST_F(SecondNetwork, InAScriptPlacementsStayEmptyUntilSetReady) {
    // Script mode has to be on before initialize, because that call starts the loads and outside a
    // script they would fill.
    server.setScriptMode(true);
    net.initialize(SecondAdNetwork::kTestGameId, false);
    t.seconds(1);
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"error:placement video: No fill.",
                                                   "error:placement rewardedVideo: No fill."}));
    EXPECT_FALSE(net.isReady());
    rec.heard.clear();
    // The server goes by unit names, and this unit stands behind the placement "video". isReady
    // without an argument turns true although the rewarded placement is still empty. The state
    // changes at once, while the listener hears of it a frame later.
    server.setFill("second.default", AdFill::Ready);
    EXPECT_TRUE(net.isReady());
    t.frames(1);
    EXPECT_EQ(rec.heard, std::vector<std::string>{"ready:video"});
}

}  // namespace
