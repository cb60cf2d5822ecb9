// Where the goal arrow points: the goal's bearing from the truck's heading,
// clockwise as seen from above (x right, z forward).
#include <gtest/gtest.h>

#include "play/GoalArrow.h"

namespace {

TEST(GoalArrow, PointsWhereTheGoalLiesFromTheDriversSeat) {
    struct Case {
        hv::Vec2 from, heading, to;
        float degrees;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}, {0, 50}, 0, "dead ahead: up"},
        {{0, 0}, {0, 1}, {30, 0}, 90, "to the right"},
        {{0, 0}, {0, 1}, {-30, 0}, -90, "to the left"},
        {{0, 0}, {0, 1}, {0, -10}, 180, "behind"},
        {{10, 10}, {1, 0}, {10, 0}, 90, "heading along x, the goal on the right of it"},
        {{0, 0}, {0, 1}, {10, 10}, 45, "ahead and right"},
        {{5, 5}, {0, 1}, {5, 5}, 0, "on the goal: no turn"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(std::abs(GoalArrow::bearing(c.from, c.heading, c.to)), std::abs(c.degrees), 1e-3f)
            << c.why;
    EXPECT_GT(GoalArrow::bearing({0, 0}, {0, 1}, {30, 0}), 0) << "right is clockwise";
    EXPECT_LT(GoalArrow::bearing({0, 0}, {0, 1}, {-30, 0}), 0);
}

}  // namespace
