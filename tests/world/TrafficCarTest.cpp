// A traffic car's looks and manners: each copy takes a look by its name and
// dresses in it, it slows and waits behind the truck parked in its lane and
// drives on when the way is clear, lighting its brake lamps while it slows,
// and its front wheels steer into the bends it takes.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "ZoneKit.h"
#include "platform/packages/RouteFollower.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/DrawnWheels.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLights.h"
#include "world/TrafficCar.h"

namespace {

using hv::Vec3;

// Two looks told apart by their sizes.
std::vector<TrafficCar::Look> twoLooks() {
    std::vector<TrafficCar::Look> looks(2);
    looks[0].size = {1.7f, 1.4f, 3.9f};
    looks[1].size = {1.8f, 1.9f, 4.2f};
    for (auto& l : looks) {
        l.body = hv::MeshBuilder::box(l.size);
        l.lamps = hv::MeshBuilder::box({1, 0.1f, 0.1f});
        l.wheel = hv::MeshBuilder::cylinder(0.3f, 0.2f, 8);
    }
    return looks;
}

struct Road {
    hv::GameObject* car = nullptr;
    hv::GameObject* truck = nullptr;
    hvtest::TestEngine t;

    // A car named `name` driving along +x at 8 m/s from x = 0; the truck far away.
    explicit Road(const std::string& name = "trafficGeneratorCar1",
                  std::vector<Vec3> route = {{0, 0, 0}, {400, 0, 0}})
        : t([&](hv::Scene& s) {
              car = &zonekit::body(s, name, "Traffic Car", route.front());
              car->transform().setEulerAngles({0, 90, 0});
              auto& f = car->addComponent<hv::RouteFollower>();
              f.speed = 8;
              f.turnSpeed = 120;
              f.setPoints(route);
              car->addComponent<TrafficCar>().looks = twoLooks();
              s.createObject("body", car).addComponent<hv::MeshRenderer>(twoLooks()[0].body, nullptr);
              auto& lamps = s.createObject("lamps", car);
              lamps.addComponent<hv::MeshRenderer>(twoLooks()[0].lamps, nullptr);
              lamps.addComponent<hv::VehicleLights>();
              auto& wheels = s.createObject("wheels", car);
              wheels.addComponent<hv::MeshInstances>(twoLooks()[0].wheel, nullptr);
              wheels.addComponent<hv::DrawnWheels>();
              truck = &zonekit::body(s, "truck", "Player");
              truck->addComponent<hv::VehicleController>();
          }) {}

    TrafficCar& traffic() { return *car->getComponent<TrafficCar>(); }
    hv::VehicleLights& lights() { return *car->find("lamps")->getComponent<hv::VehicleLights>(); }
    hv::DrawnWheels& wheels() { return *car->find("wheels")->getComponent<hv::DrawnWheels>(); }
};

TEST(TrafficCarTest, EachCarTakesTheLookItsNameGivesAndDressesInIt) {
    const char* names[] = {"trafficGeneratorCar1", "trafficGeneratorCar2", "traffic2Car1", "traffic2Car2"};
    std::vector<int> picked;
    for (const char* name : names) {
        Road r(name);
        r.t.frames(2);
        int look = r.traffic().lookIndex();
        ASSERT_GE(look, 0);
        picked.push_back(look);
        const TrafficCar::Look& l = r.traffic().looks[std::size_t(look)];
        EXPECT_EQ(r.car->find("body")->getComponent<hv::MeshRenderer>()->mesh(), l.body);
        EXPECT_EQ(r.car->find("lamps")->getComponent<hv::MeshRenderer>()->mesh(), l.lamps);
        EXPECT_EQ(r.car->getComponent<hv::BoxCollider>()->size(), l.size);
        EXPECT_EQ(r.wheels().wheels.size(), 4u);
        EXPECT_EQ(r.car->find("wheels")->getComponent<hv::MeshInstances>()->size(), 4u);
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        Road again(names[i]);
        again.t.frames(2);
        EXPECT_EQ(again.traffic().lookIndex(), picked[i]) << names[i] << ": the same car in every run";
    }
    EXPECT_NE(std::count(picked.begin(), picked.end(), picked.front()), 4) << "not every car alike";
}

TEST(TrafficCarTest, ItWaitsBehindTheTruckInItsLaneWithItsBrakeLampsOn) {
    Road r;
    zonekit::place(*r.truck, {40, 0, 0.8f});  // ahead, a little off the car's line
    r.t.frames(2);
    bool brakedWhileSlowing = false;
    for (int i = 0; i < 60 * 8; ++i) {
        r.t.frames(1);
        if (r.traffic().speed() < 7 && r.traffic().speed() > 1) brakedWhileSlowing |= r.lights().braking;
    }
    EXPECT_TRUE(brakedWhileSlowing);
    EXPECT_NEAR(r.traffic().speed(), 0.f, 1e-3f);
    float gapLeft = 40 - r.car->transform().position().x;
    EXPECT_NEAR(gapLeft, r.traffic().gap + 0.5f, 1.f);
    EXPECT_TRUE(r.lights().braking) << "standing, waiting";

    // The truck drives off: the car goes on at its cruising speed.
    zonekit::place(*r.truck, zonekit::kFar);
    r.t.seconds(6);
    EXPECT_NEAR(r.traffic().speed(), 8.f, 1e-3f);
    EXPECT_FALSE(r.lights().braking);
}

TEST(TrafficCarTest, ItDrivesOnPastATruckBesideItsLaneOrBehindIt) {
    struct Case {
        const char* why;
        Vec3 truck;
    };
    const Case cases[] = {{"in the next lane", {40, 0, 3.5f}}, {"behind", {-20, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Road r;
        zonekit::place(*r.truck, c.truck);
        r.t.seconds(3);
        EXPECT_NEAR(r.traffic().speed(), 8.f, 1e-3f);
        EXPECT_FALSE(r.lights().braking);
    }
}

TEST(TrafficCarTest, TheFrontWheelsSteerIntoABend) {
    // A right-hand bend: along +x, then down -z (to the right of +x).
    Road r("traffic2Car1", {{0, 0, 0}, {30, 0, 0}, {30, 0, -60}});
    float most = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        r.t.frames(1);
        most = std::max(most, r.wheels().steer);
    }
    EXPECT_GT(most, 5.f) << "turned right, into the bend";
    r.t.seconds(2);
    EXPECT_NEAR(r.wheels().steer, 0.f, 0.5f) << "straight again on the straight";
}

}  // namespace
