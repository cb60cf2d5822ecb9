// The house ad server: load timing, fill as scripts set it, the ad on screen
// and the queue that carries notifications to the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/ads/AdUnit.h"
#include "platform/ads/AdUnitListener.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/core/Time.h"

namespace {

using hv::AdFill;
using hv::AdFinish;
using hv::AdUnitRegistry;

// Records what a unit tells its listeners, one word per notification.
class Recorder : public hv::AdUnitListener {
public:
    // Subscribes for as long as the recorder lives. The destructor uses the unit again to
    // unsubscribe, so the unit has to outlive the recorder.
    explicit Recorder(hv::AdUnit& unit) : m_unit(unit) { unit.subscribe(this); }
    ~Recorder() override { m_unit.unsubscribe(this); }
    std::vector<std::string> heard;

    void adLoaded(hv::AdUnit&) override { heard.push_back("loaded"); }
    void adFailedToLoad(hv::AdUnit&, const std::string& m) override { heard.push_back("failed:" + m); }
    void adOpened(hv::AdUnit&) override { heard.push_back("opened"); }
    void adStarted(hv::AdUnit&) override { heard.push_back("started"); }
    void adFinished(hv::AdUnit&, AdFinish r) override {
        heard.push_back(std::string("finished:") + toString(r));
    }

private:
    hv::AdUnit& m_unit;
};

// The engine is declared first, so it exists before the reference to the current server is taken.
// Tests reach units by name through this server.
struct ServerFixture : ::testing::Test {
    hvtest::TestEngine t;
    hv::HouseAdServer& server = hv::HouseAdServer::current();
    // Dereferences the result of find directly, so the name has to be one that the registry holds.
    hv::AdUnit& unit(const char* name) { return *server.units().find(name); }
};

using HouseAdServer = ServerFixture;

TEST_F(HouseAdServer, LoadsTakeTheirDelayOfUnscaledTimeAndReportOnALaterFrame) {
    auto& u = unit(AdUnitRegistry::kFirstInterstitial);
    u.setLoadDelay(0.5f);
    Recorder rec(u);
    hv::Time::setTimeScale(0);  // a paused game still loads ads
    server.requestLoad(u);
    EXPECT_TRUE(u.isLoading());
    EXPECT_TRUE(rec.heard.empty()) << "nothing is heard inside the request";
    // The delay is 0.5 s: after 0.4 s the unit is still empty, and the further 0.1 s completes the
    // load.
    t.seconds(0.4f);
    EXPECT_FALSE(u.hasAd());
    t.seconds(0.1f);
    EXPECT_TRUE(u.hasAd());
    EXPECT_EQ(rec.heard, std::vector<std::string>{"loaded"});
    // The scale is set through a static call and not through the fixture, so it is put back to 1
    // for whatever runs next.
    hv::Time::setTimeScale(1);
}

TEST_F(HouseAdServer, ALoadToAUnitThatHoldsAnAdKeepsIt) {
    auto& u = unit(AdUnitRegistry::kFirstRewarded);
    Recorder rec(u);
    server.requestLoad(u);
    t.seconds(1);
    ASSERT_TRUE(u.hasAd());
    // The unit itself declines the load and does not enter the loading state. The "loaded" heard
    // above therefore stays the only one after another second.
    EXPECT_FALSE(u.requestLoad());
    EXPECT_FALSE(u.isLoading());
    t.seconds(1);
    EXPECT_EQ(rec.heard, std::vector<std::string>{"loaded"}) << "no second load took place";
    // A full-screen ad is used up by showing it; a banner keeps its ad.
    EXPECT_TRUE(server.show(u));
    EXPECT_FALSE(u.hasAd());
    auto& banner = unit(AdUnitRegistry::kFirstBanner);
    banner.setFill(AdFill::Ready);
    // takeAd succeeds on a banner without emptying it, while the interstitials and videos lose
    // their ad to a show.
    EXPECT_TRUE(banner.takeAd());
    EXPECT_TRUE(banner.hasAd());
}

TEST(HouseAdServerFill, FollowsScriptModeAndTheReadyAndEmptyCommands) {
    // In the fourth row Ready queues "loaded" and Empty then removes the ad, so the load that
    // follows fails and both words are heard. In the third row the unit still holds its ad, the
    // load is declined, and "loaded" is heard once.
    struct Case {
        const char* why;
        bool scriptMode;
        std::vector<AdFill> commands;
        bool adAtOnce;
        std::vector<std::string> heardAfterALoad;  // notifications once the next load has run
    } cases[] = {
        {"outside scripts a load fills", false, {}, false, {"loaded"}},
        {"in a script a unit starts empty", true, {}, false, {"failed:No fill."}},
        {"ready gives an ad at once", true, {AdFill::Ready}, true, {"loaded"}},
        {"empty takes it away, later loads fail",
         true,
         {AdFill::Ready, AdFill::Empty},
         false,
         {"loaded", "failed:No fill."}},
        {"empty outside scripts stops filling", false, {AdFill::Empty}, false, {"failed:No fill."}},
    };
    for (const auto& c : cases) {
        // A new engine for each row keeps the fill commands of one row from reaching the next.
        hvtest::TestEngine fresh;
        auto& s = hv::HouseAdServer::current();
        s.setScriptMode(c.scriptMode);
        auto& u = *s.units().find(AdUnitRegistry::kSecondDefault);
        Recorder rec(u);
        for (AdFill f : c.commands) EXPECT_TRUE(s.setFill(u.name(), f));
        EXPECT_EQ(u.hasAd(), c.adAtOnce) << c.why;
        s.requestLoad(u);  // kept when the unit holds an ad
        fresh.seconds(1);
        EXPECT_EQ(rec.heard, c.heardAfterALoad) << c.why;
    }
}

TEST_F(HouseAdServer, ReadyCompletesALoadInFlightAndLaterLoadsFill) {
    server.setScriptMode(true);
    auto& u = unit(AdUnitRegistry::kFirstInterstitialVideo);
    Recorder rec(u);
    server.requestLoad(u);
    // The load requested above is still running. Ready finishes it on the spot, and the sequence
    // below has one "loaded" before "opened", so the old load does not report a second time.
    EXPECT_TRUE(server.setFill(u.name(), AdFill::Ready));
    EXPECT_FALSE(u.isLoading());
    ASSERT_TRUE(server.show(u));
    ASSERT_TRUE(server.finishShownAd(AdFinish::Completed));
    // Ready lasts beyond the ad it supplied: although script mode is on, this load fills without
    // another command.
    server.requestLoad(u);
    t.seconds(1);
    EXPECT_EQ(rec.heard,
              (std::vector<std::string>{"loaded", "opened", "started", "finished:completed", "loaded"}));
    // A name that no unit has is reported by the return value.
    EXPECT_FALSE(server.setFill("first.nothing", AdFill::Ready));
    EXPECT_EQ(server.units().names(),
              (std::vector<std::string>{"first.banner", "first.interstitial", "first.interstitialvideo",
                                        "first.rewarded", "second.default", "second.rewarded"}));
}

TEST_F(HouseAdServer, ARewardedVideoCountsDownAndCanBeSkippedOnlyWhileItRuns) {
    auto& u = unit(AdUnitRegistry::kFirstRewarded);
    u.setVideoSeconds(15);
    Recorder rec(u);
    server.setFill(u.name(), AdFill::Ready);
    ASSERT_TRUE(server.show(u));
    ASSERT_TRUE(server.panel());
    EXPECT_EQ(server.panel()->kind, hv::AdPanelKind::RewardedVideo);
    EXPECT_EQ(server.panel()->unit, "first.rewarded");
    EXPECT_FLOAT_EQ(server.panel()->secondsLeft, 15);
    // The two buttons take turns: skip is offered while the video runs, close once it has reached
    // 0.
    EXPECT_TRUE(server.panel()->canSkip);
    EXPECT_FALSE(server.panel()->canClose);
    EXPECT_FALSE(server.pressClose()) << "no finish before the video has run";

    hv::Time::setTimeScale(0);  // the countdown is unscaled
    t.seconds(5);
    // 15 - 5 = 10. The tolerance allows for rounding as the time of many frames is added up.
    EXPECT_NEAR(server.panel()->secondsLeft, 10, 1e-3);
    t.seconds(10);
    // The remaining 10 seconds bring the count to exactly 0, with no remainder and nothing below
    // it. Only then does pressClose succeed, and it counts as a completed view.
    EXPECT_FLOAT_EQ(server.panel()->secondsLeft, 0);
    EXPECT_FALSE(server.panel()->canSkip);
    EXPECT_TRUE(server.panel()->canClose);
    EXPECT_FALSE(server.pressSkip());
    EXPECT_TRUE(server.pressClose());
    EXPECT_FALSE(server.panel());
    t.frames(1);
    hv::Time::setTimeScale(1);
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"loaded", "opened", "started", "finished:completed"}));
}

TEST_F(HouseAdServer, OneAdIsOnScreenAtATimeAndFinishNeedsOne) {
    EXPECT_FALSE(server.finishShownAd(AdFinish::Completed));
    auto& a = unit(AdUnitRegistry::kFirstInterstitial);
    auto& b = unit(AdUnitRegistry::kSecondDefault);
    // Filling through the unit gives it an ad but queues no "loaded", which is why the recorder
    // below does not hear one. Filling by name through the server does queue it.
    a.setFill(AdFill::Ready);
    b.setFill(AdFill::Ready);
    ASSERT_TRUE(server.show(a));
    EXPECT_EQ(server.panel()->kind, hv::AdPanelKind::Interstitial);
    EXPECT_TRUE(server.panel()->canClose);
    EXPECT_FALSE(server.pressSkip()) << "an interstitial has only its close button";
    EXPECT_FALSE(server.show(b));
    EXPECT_TRUE(b.hasAd()) << "a refused show keeps the ad";
    // Subscribed after the show but before any frame has run, so "opened" and "started" are still
    // waiting in the queue.
    Recorder rec(a);
    EXPECT_TRUE(server.finishShownAd(AdFinish::Skipped));
    // The first finish has already taken the ad off the screen, so there is nothing left to
    // finish.
    EXPECT_FALSE(server.finishShownAd(AdFinish::Skipped));
    t.frames(1);
    // Listeners are those of the unit when the queue is delivered.
    EXPECT_EQ(rec.heard, (std::vector<std::string>{"opened", "started", "finished:skipped"}));
}

TEST_F(HouseAdServer, TheKeysPressTheOneShownButtonAndReachNothingUnderTheAd) {
    auto& video = unit(AdUnitRegistry::kFirstRewarded);
    video.setVideoSeconds(15);
    Recorder rec(video);
    server.setFill(video.name(), AdFill::Ready);
    ASSERT_TRUE(server.show(video));
    hv::Input& in = t.engine().input();
    // Neither key is a press or a back key. The ad ignores them but still swallows them, so after
    // the frame the game sees no P either.
    in.tapKey(hv::Key::P);
    in.tapKey(hv::Key::Left);
    t.frames(1);
    EXPECT_TRUE(server.panel()) << "keys other than press and back do nothing to the ad";
    EXPECT_FALSE(in.keyDown(hv::Key::P)) << "nor to the game under it";
    // The pad's B button counts as back. It works the skip button here because 15 seconds of video
    // are still to run.
    in.tapPad(hv::PadButton::B);
    t.frames(1);
    EXPECT_FALSE(server.panel()) << "the back key skips a running video";
    // The panel closed during the frame before; one more frame is given for the notification to be
    // delivered.
    t.frames(1);
    EXPECT_EQ(rec.heard.back(), "finished:skipped");

    auto& inter = unit(AdUnitRegistry::kFirstInterstitial);
    server.setFill(inter.name(), AdFill::Ready);
    ASSERT_TRUE(server.show(inter));
    in.tapKey(hv::Key::Enter);
    t.frames(1);
    EXPECT_FALSE(server.panel()) << "Enter closes an interstitial";
    // The ad keeps the press even in the frame in which it closes. Otherwise the same Enter could
    // also activate a button in the menu beneath it.
    EXPECT_FALSE(in.submitPressed()) << "and the press stays with the ad";
}

}  // namespace
