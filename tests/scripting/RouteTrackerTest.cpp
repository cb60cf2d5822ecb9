// The autopilot's route geometry: progress along the polyline, the aim
// point, projection, corner radii and the speed the corners allow, checked
// against closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "scripting/RouteTracker.h"

namespace {

using hv::Vec3;

// An L: 100 m north, then 50 m east.
RouteTracker ell() { return RouteTracker({{0, 0, 0}, {0, 0, 100}, {50, 0, 100}}); }

void expectNear(Vec3 got, Vec3 want, const char* why) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << why;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << why;
}

TEST(RouteTracker, MeasuresAndWalksThePolyline) {
    RouteTracker r = ell();
    EXPECT_FLOAT_EQ(r.length(), 150);
    struct Case {
        float s;
        Vec3 point;
        const char* why;
    };
    for (const Case& c :
         {Case{-5, {0, 0, 0}, "before the start: the start"}, Case{40, {0, 0, 40}, "on the first leg"},
          Case{100, {0, 0, 100}, "the corner"}, Case{120, {20, 0, 100}, "on the second leg"},
          Case{160, {60, 0, 100}, "past the end: on along the last leg"}})
        expectNear(r.pointAt(c.s), c.point, c.why);
    expectNear(r.directionAt(50), {0, 0, 1}, "north on the first leg");
    expectNear(r.directionAt(130), {1, 0, 0}, "east on the second");
    // Heights are ignored, and a repeated waypoint is dropped.
    RouteTracker hilly({{0, 0, 0}, {0, 0, 0}, {0, 10, 30}});
    EXPECT_FLOAT_EQ(hilly.length(), 30);
    EXPECT_EQ(hilly.count(), 2u);
    EXPECT_TRUE(RouteTracker({{1, 0, 1}}).empty());
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Waypoints so far out that a leg to them has no float length (a point at
// 1e30 squares past the largest float), or that are not numbers, are left
// out: what is left is an ordinary route, and every answer about it is a
// finite number, for any progress or position asked about.
TEST(RouteTracker, DegenerateWaypointsLeaveAnOrdinaryRoute) {
    const float inf = INFINITY, nan = NAN;
    const struct {
        const char* why;
        std::vector<Vec3> points;
        float length;
        std::size_t kept;
    } cases[] = {
        {"a point far beyond float lengths", {{0, 0, 0}, {1e30f, 0, 0}, {0, 0, 100}}, 100, 2},
        {"an infinite point", {{0, 0, 0}, {0, 0, inf}, {0, 0, 100}}, 100, 2},
        {"a point that is not a number", {{0, 0, 0}, {nan, 0, 5}, {0, 0, 100}}, 100, 2},
        {"every leg of zero length", {{3, 0, 3}, {3, 0, 3}, {3, 0, 3}}, 0, 1},
        {"the first point far beyond float lengths", {{-3e38f, 0, 0}, {0, 0, 0}, {0, 0, 100}}, 100, 2},
    };
    for (const auto& c : cases) {
        RouteTracker r(c.points);
        EXPECT_FLOAT_EQ(r.length(), c.length) << c.why;
        EXPECT_EQ(r.count(), c.kept) << c.why;
        for (float s : {-inf, -1.f, 0.f, 50.f, 1e30f, inf, nan}) {
            EXPECT_TRUE(finite(r.pointAt(s))) << c.why << " at " << s;
            EXPECT_TRUE(finite(r.directionAt(s))) << c.why << " at " << s;
        }
        for (Vec3 p : {Vec3{0, 0, 50}, Vec3{1e30f, 0, 0}, Vec3{nan, 0, 0}}) {
            r.update(p);
            EXPECT_TRUE(std::isfinite(r.progress())) << c.why;
            EXPECT_TRUE(std::isfinite(r.project({0, 0, 50}))) << c.why;
            EXPECT_TRUE(std::isfinite(r.distanceFrom({0, 0, 50}))) << c.why;
        }
        EXPECT_TRUE(std::isfinite(r.cornerLimit(1.6f, 1.4f, 10, 11))) << c.why;
    }
}

TEST(RouteTracker, ProgressFollowsTheDriverForwardOnly) {
    RouteTracker r = ell();
    r.update({1.5f, 0, 20});  // beside the road
    EXPECT_NEAR(r.progress(), 20, 1e-3f);
    EXPECT_NEAR(r.distanceFrom({1.5f, 0, 20}), 1.5f, 1e-3f);
    r.update({0, 0, 10});  // backing up does not undo the progress
    EXPECT_NEAR(r.progress(), 20, 1e-3f);
    r.update({30, 0, 101});
    EXPECT_NEAR(r.progress(), 50, 1e-3f) << "one step moves at most the window (30 m) ahead";
    for (float z = 55; z <= 105; z += 10) r.update({0, 0, z});
    r.update({30, 0, 101});
    EXPECT_NEAR(r.progress(), 130, 1e-3f);
    EXPECT_NEAR(r.remaining(), 20, 1e-3f);
}

TEST(RouteTracker, AHairpinDoesNotLetTheDriverSkipAhead) {
    // Out 60 m and back 8 m to the side: the way back passes near the way out.
    RouteTracker r({{0, 0, 0}, {0, 0, 60}, {8, 0, 60}, {8, 0, 0}});
    r.update({5, 0, 10});  // nearer the return leg, but early on the way out
    EXPECT_NEAR(r.progress(), 10, 1e-3f);
    EXPECT_NEAR(r.project({8, 0, 10}), 118, 1e-3f) << "the whole-route projection does see the return leg";
}

TEST(RouteTracker, CornerRadiusAndSpeedFollowTheArcTangentToBothLegs) {
    RouteTracker r = ell();
    // A right angle cut by a driver aiming 10 m ahead: tangent 10 m either
    // side of the corner, radius 10 / tan(45 deg) = 10 m.
    EXPECT_NEAR(r.cornerRadius(1, 10), 10, 1e-3f);
    // Short legs bound the cut: a 10 m second leg allows only 5 m.
    RouteTracker shortLeg({{0, 0, 0}, {0, 0, 100}, {10, 0, 100}});
    EXPECT_NEAR(shortLeg.cornerRadius(1, 10), 5, 1e-3f);
    // A straight joint is no corner.
    RouteTracker straight({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    EXPECT_GT(straight.cornerRadius(1, 10), 1e5f);
    EXPECT_FLOAT_EQ(straight.cornerLimit(2, 1.5f, 10, 12), 12) << "nothing ahead asks for less than the cap";

    // Corner speed sqrt(a R) = sqrt(2.5 * 10) = 5 m/s, to be reached 10 m
    // before the corner: from 60 m away, sqrt(25 + 2 * 1.5 * 50) = sqrt(175).
    r.update({0, 0, 30});
    r.update({0, 0, 40});
    EXPECT_NEAR(r.cornerLimit(2.5f, 1.5f, 10, 30), std::sqrt(175.f), 1e-3f);
    EXPECT_NEAR(r.cornerLimit(2.5f, 1.5f, 10, 8), 8, 1e-3f) << "the cap holds when it is lower";
    // Within the turn the corner speed itself.
    for (float z = 50; z <= 95; z += 5) r.update({0, 0, z});
    EXPECT_NEAR(r.cornerLimit(2.5f, 1.5f, 10, 30), 5, 1e-3f);
    // A corner beyond the horizon is not looked at.
    RouteTracker far({{0, 0, 0}, {0, 0, 300}, {50, 0, 300}});
    EXPECT_FLOAT_EQ(far.cornerLimit(2.5f, 1.5f, 10, 30, 120), 30);
}

TEST(RouteTracker, StoppingSpeedIsTheSquareRootOfTwiceDecelerationTimesDistance) {
    EXPECT_FLOAT_EQ(RouteTracker::stoppingSpeed(12, 1.5f), 6);
    EXPECT_FLOAT_EQ(RouteTracker::stoppingSpeed(0, 1.5f), 0);
    EXPECT_FLOAT_EQ(RouteTracker::stoppingSpeed(-3, 1.5f), 0);
}

}  // namespace
