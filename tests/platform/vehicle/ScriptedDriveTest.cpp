// A scripted drive: the truck frozen for physics and carried along a route
// with its cargo fixed onto it, through a trigger on the way.
#include <gtest/gtest.h>

#include "../physics/PhysicsFixtures.h"
#include "TruckFixtures.h"
#include "platform/packages/RouteFollower.h"

namespace {

using hv::Vec3;
using truckfix::Rig;

TEST(ScriptedDriveTest, FrozenTruckCarriesItsCargoAlongTheRouteThroughAZone) {
    Rig rig;
    physfix::ContactLog* zone = nullptr;
    hvtest::TestEngine t(truckfix::scene(rig, 1, true, 10, [&](hv::Scene& s) {
        zone = &physfix::trigger(s, "cutscene", {0, 2, 40}, {10, 4, 4}).addComponent<physfix::ContactLog>();
    }));
    t.seconds(1);
    auto& follower = rig.truck->addComponent<hv::RouteFollower>();
    follower.setEnabled(false);
    follower.speed = 8;
    follower.setPoints({{0, 0, 30}, {0, 0, 60}, {20, 0, 80}});
    // The zone's steps: freeze the truck, start the route, fix each piece
    // (frozen) onto the truck.
    rig.body->setKinematic(true);
    follower.setEnabled(true);
    std::vector<Vec3> local;
    for (auto* p : rig.cargo) {
        for (auto* b : p->getComponentsInChildren<hv::Rigidbody>()) b->setKinematic(true);
        p->setParent(rig.truck);
        local.push_back(p->transform().localPosition());
    }
    t.seconds(15);
    EXPECT_TRUE(follower.finished());
    EXPECT_LT(Vec3::distance(rig.truck->transform().position(), {20, 0, 80}), 1e-3f);
    for (std::size_t i = 0; i < rig.cargo.size(); ++i)
        EXPECT_LT(Vec3::distance(rig.cargo[i]->transform().localPosition(), local[i]), 1e-4f) << i;
    // The truck's own tagged object went through the zone once.
    EXPECT_EQ(zone->count("enter:truck1"), 1);
    EXPECT_EQ(zone->count("exit:truck1"), 1);
}

}  // namespace
