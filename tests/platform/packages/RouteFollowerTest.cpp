// The route follower: along the waypoints at its speed, facing its way,
// stopping at the end.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/packages/Route.h"
#include "platform/packages/RouteFollower.h"

namespace {

using hv::Vec3;

// Walks objects along waypoints in simulated time and compares where they are with speed times
// time. Most tests call square from the scene callback, which builds a 30 m route and a walker at
// the origin and returns pointers into the scene; others pass bare points with setPoints. The
// engine is then run for some seconds or frames before the position, the heading and the finished
// flag are read. Movement happens in fixed steps of a sixtieth of a second, so distances read
// midway are compared with a tolerance.
struct Walk {
    hv::GameObject* walker = nullptr;
    hv::RouteFollower* follower = nullptr;
    hv::Route* route = nullptr;
};

// A route of waypoint children: (0,0,10), (10,0,10), (10,0,0); 30 m long
// from the start at the origin.
Walk square(hv::Scene& s, float speed) {
    Walk w;
    auto& holder = s.createObject("routeHolder");
    w.route = &holder.addComponent<hv::Route>();
    // The waypoints are created in walking order under a holder that stays at the origin.
    for (Vec3 p : {Vec3{0, 0, 10}, Vec3{10, 0, 10}, Vec3{10, 0, 0}}) {
        auto& wp = s.createObject("waypoint", &holder);
        wp.transform().setPosition(p);
    }
    w.walker = &s.createObject("walker");
    w.follower = &w.walker->addComponent<hv::RouteFollower>();
    w.follower->speed = speed;
    w.follower->setRoute(w.route);
    return w;
}

TEST(RouteFollowerTest, ReachesTheEndInLengthOverSpeedAndStops) {
    Walk w;
    int finishedCalls = 0;
    hvtest::TestEngine t([&](hv::Scene& s) {
        w = square(s, 5);
        w.follower->onFinished = [&] { ++finishedCalls; };
    });
    // Of the 15 m, the first leg takes 10 and the second 5, which gives x = 5 and z = 10.
    t.seconds(3);  // 15 m: half way along the second leg
    EXPECT_NEAR(w.walker->transform().position().x, 5.f, 0.1f);
    EXPECT_NEAR(w.walker->transform().position().z, 10.f, 1e-4f);
    EXPECT_NEAR(w.walker->transform().eulerAngles().y, 90.f, 0.01f);  // facing +X
    EXPECT_FALSE(w.follower->finished());
    // This makes 6.2 s in all, enough for 31 m at 5 m/s. The walker must still end exactly on the
    // last waypoint with 30 m travelled, so the rest of the step is dropped.
    t.seconds(3.2f);
    EXPECT_TRUE(w.follower->finished());
    EXPECT_EQ(w.walker->transform().position(), (Vec3{10, 0, 0}));
    EXPECT_NEAR(w.walker->transform().eulerAngles().y, 180.f, 0.01f);  // the last leg ran towards -Z
    EXPECT_NEAR(w.follower->distanceTravelled(), 30.f, 1e-3f);
    // Further time must neither move the walker nor call onFinished again.
    t.seconds(2);
    EXPECT_EQ(w.walker->transform().position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(finishedCalls, 1);
}

TEST(RouteFollowerTest, DisabledItWaitsEnabledItGoesOn) {
    Walk w;
    hvtest::TestEngine t([&](hv::Scene& s) { w = square(s, 10); });
    t.seconds(0.5f);
    w.follower->setEnabled(false);
    Vec3 at = w.walker->transform().position();
    t.seconds(1);
    EXPECT_EQ(w.walker->transform().position(), at);
    w.follower->setEnabled(true);
    t.seconds(0.5f);
    // Two half seconds at 10 m/s make 10 m; the disabled second adds nothing and is not caught up
    // later. The tolerance leaves room for one step of about 0.17 m.
    EXPECT_NEAR(w.follower->distanceTravelled(), 10.f, 0.2f);
}

TEST(RouteFollowerTest, LoopsBackToTheFirstWaypoint) {
    Walk w;
    hvtest::TestEngine t([&](hv::Scene& s) {
        w = square(s, 10);
        w.follower->loop = true;
    });
    t.seconds(4.5f);  // 30 m round the route, then 14.1 m back to the first waypoint and on
    EXPECT_FALSE(w.follower->finished());
    EXPECT_GT(w.follower->distanceTravelled(), 44.f);
    // The first waypoint is reached again after about 44.1 m and 4.5 s allow 45, so the walker is
    // already heading for index 1, the second waypoint.
    EXPECT_EQ(w.follower->nextWaypoint(), 1);
}

TEST(RouteFollowerTest, FastFollowerPassesSeveralWaypointsInOneStep) {
    hv::GameObject* walker = nullptr;
    hv::RouteFollower* f = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        walker = &s.createObject("dart");
        f = &walker->addComponent<hv::RouteFollower>();
        f->speed = 600;  // 10 m per step
        // These legs add up to 7 m, less than one 10 m step. What is left of the step at each
        // waypoint has to carry over to the next leg, and the walker stops at the last point.
        f->setPoints({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 4}});
    });
    t.frames(1);  // its first frame: fixed steps come from the next frame on
    EXPECT_EQ(walker->transform().position(), Vec3{});
    t.frames(1);
    EXPECT_TRUE(f->finished());
    EXPECT_EQ(walker->transform().position(), (Vec3{3, 0, 4}));
}

TEST(RouteFollowerTest, TurnSpeedLimitsHowFastItFacesTheNewWay) {
    hv::GameObject* walker = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        walker = &s.createObject("truck");
        auto& f = walker->addComponent<hv::RouteFollower>();
        // At 1 m/s the truck stays well short of its point 10 m away, so the turn is watched while
        // it is still driving.
        f.speed = 1;
        f.turnSpeed = 90;           // degrees per second
        f.setPoints({{10, 0, 0}});  // off to the right: a 90 degree turn from +Z
    });
    // No fixed step runs in the first frame, so the turning time is counted from after it.
    t.frames(1);
    t.seconds(0.5f);
    EXPECT_NEAR(walker->transform().eulerAngles().y, 45.f, 1.f);
    // At 90 degrees per second, 1.5 s would allow 135 degrees, but the turn has to stop at the
    // wanted 90.
    t.seconds(1);
    EXPECT_NEAR(walker->transform().eulerAngles().y, 90.f, 0.01f);
}

TEST(RouteFollowerTest, NewRouteStartsFromItsFirstWaypoint) {
    Walk w;
    hvtest::TestEngine t([&](hv::Scene& s) { w = square(s, 10); });
    t.seconds(4);
    ASSERT_TRUE(w.follower->finished());
    // New points clear the finished state and the walker sets out from where it stands, at (10, 0,
    // 0). The 10 m leg takes 1 s, and 1.1 s leaves a margin.
    w.follower->setPoints({{10, 0, -10}});
    t.seconds(1.1f);
    EXPECT_TRUE(w.follower->finished());
    EXPECT_EQ(w.walker->transform().position(), (Vec3{10, 0, -10}));
}

TEST(RouteFollowerTest, StandsStillWithoutARouteOrWithTimeStopped) {
    Walk w;
    hvtest::TestEngine t([&](hv::Scene& s) {
        w = square(s, 10);
        s.createObject("idle").addComponent<hv::RouteFollower>();
    });
    hv::Time::setTimeScale(0);
    t.seconds(1);
    EXPECT_EQ(w.walker->transform().position(), Vec3{});
    // The second half needs time running again: half a second then covers 5 m of the first leg,
    // while the follower without a route stays put.
    hv::Time::setTimeScale(1);
    t.seconds(0.5f);
    EXPECT_NEAR(w.walker->transform().position().z, 5.f, 0.2f);
    EXPECT_EQ(t.scene().find("idle")->transform().position(), Vec3{});
}

TEST(RouteFollowerTest, SpawnedCopyKeepsTheRouteOfTheLevel) {
    Walk w;
    hvtest::TestEngine t([&](hv::Scene& s) {
        w = square(s, 10);
        w.walker->setActive(false);  // a template
    });
    auto& copy = t.scene().instantiate(*w.walker, {0, 0, 0}, {});
    // The template is inactive, so the copy is switched on before it is expected to walk.
    copy.setActive(true);
    t.seconds(4);
    auto* f = copy.getComponent<hv::RouteFollower>();
    // The copy has to refer to the very same Route object, not to a duplicate or to nothing.
    EXPECT_EQ(f->route(), w.route);
    EXPECT_TRUE(f->finished());
    EXPECT_EQ(copy.transform().position(), (Vec3{10, 0, 0}));
}

}  // namespace
