// The scripted-drive zone: the vehicle camera hands over to the scene
// camera, the active truck is carried kinematically along the route, and
// only cargo that is active rides along, frozen and parented to the truck.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "camera/Cameraon2.h"
#include "platform/packages/Route.h"
#include "platform/packages/RouteFollower.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "world/ZoneKit.h"

namespace {

// Moves a truck into a trigger zone and checks the hand-over to a scripted drive: cameras, physics
// bodies, route follower and cargo parenting. Drive builds the whole scene while its engine is
// constructed, using truckAt and cargoSet for the repeated objects, and wires them into the zone
// component. The tests then call enter, which places a body in the zone and runs one frame, and
// read the result at once or after some seconds of driving. An inactive truck and an inactive
// cargo set stand beside the active ones to show what must stay untouched.
const hv::Vec3 kDriveZone{0, 0, 0};

struct Drive {
    Cameraon2* zone = nullptr;
    hv::VehicleCamera* vcam = nullptr;
    hv::GameObject *cmera = nullptr, *truck = nullptr, *spare = nullptr, *car = nullptr;
    hv::GameObject *loaded = nullptr, *unloaded = nullptr, *cargoHolder = nullptr;
    hv::Route* route = nullptr;
    hvtest::TestEngine t;

    // Gives a truck the parts the zone switches over: body, controller and a route follower that
    // starts disabled, so finding it enabled later proves the zone did it. The scene has no
    // ground, so gravity is turned off to keep the truck from falling.
    hv::GameObject& truckAt(hv::Scene& s, const std::string& name, bool active) {
        auto& o = s.createObject(name);
        o.setTag("Player");
        o.setActive(active);
        // Starting far off keeps the truck out of the zone until enter moves it there.
        o.transform().setPosition(zonekit::kFar);
        auto& rb = o.addComponent<hv::Rigidbody>();
        rb.setUseGravity(false);
        o.addComponent<hv::BoxCollider>(hv::Vec3{2, 2, 6});
        o.addComponent<hv::VehicleController>();
        o.addComponent<hv::RouteFollower>().setEnabled(false);
        return o;
    }
    // Hangs two loose pieces under one set object. The set may be inactive, and its pieces then
    // take no part. cargoHolder must exist before this is called, as it becomes the set's parent.
    hv::GameObject& cargoSet(hv::Scene& s, const std::string& name, bool active) {
        auto& set = s.createObject(name, cargoHolder);
        set.setActive(active);
        for (int i = 0; i < 2; ++i) {
            auto& piece = s.createObject("piece", &set);
            piece.transform().setPosition(zonekit::kFar + hv::Vec3{float(i), 1.5f, 0});
            piece.addComponent<hv::Rigidbody>().setUseGravity(false);
            piece.addComponent<hv::BoxCollider>(hv::Vec3{0.5f, 0.5f, 0.5f});
        }
        return set;
    }

    Drive()
        : t([this](hv::Scene& s) {
              auto& camObj = s.createObject("vehiclecamera");
              vcam = &camObj.addComponent<hv::VehicleCamera>();
              cmera = &s.createObject("cmera");
              cmera->setActive(false);
              auto& r = s.createObject("routeHolder");
              route = &r.addComponent<hv::Route>();
              // The route runs straight along z and ends at 40, so progress can be read from z
              // alone.
              for (hv::Vec3 p : {hv::Vec3{0, 0, 10}, hv::Vec3{0, 0, 40}}) {
                  auto& w = s.createObject("waypoint", &r);
                  w.transform().setPosition(p);
              }
              cargoHolder = &s.createObject("cargo");
              spare = &truckAt(s, "jeep1", false);
              truck = &truckAt(s, "jeep2", true);
              loaded = &cargoSet(s, "cargoObjects[0]", true);
              unloaded = &cargoSet(s, "cargoObjects[1]", false);
              car = &zonekit::body(s, "car", "Traffic Car");
              zone = &zonekit::zone(s, "scriptedDrive", kDriveZone, {6, 4, 6}).addComponent<Cameraon2>();
              zone->cmera = cmera;
              zone->cmeravehicle = vcam;
              // Two of the four slots are null and one truck is inactive, so the zone has to step
              // over both kinds to reach the active truck in the second slot.
              zone->truck = {spare, truck, nullptr, nullptr};
              zone->wood = {loaded, unloaded};
              zone->routeHolder = route;
          }) {}

    void enter(hv::GameObject& who) {
        zonekit::place(who, kDriveZone);
        t.frames(1);
    }
    hv::RouteFollower& follower() { return *truck->getComponent<hv::RouteFollower>(); }
};

TEST(Cameraon2, HandsTheViewToTheSceneCameraAndDrivesTheTruckOnTheRoute) {
    Drive d;
    d.enter(*d.truck);
    EXPECT_FALSE(d.vcam->enabled());
    EXPECT_TRUE(d.cmera->activeSelf());
    EXPECT_TRUE(d.truck->getComponent<hv::Rigidbody>()->isKinematic());
    EXPECT_TRUE(d.follower().enabled());
    EXPECT_EQ(d.follower().route(), d.route);
    EXPECT_FALSE(d.spare->activeSelf()) << "the inactive truck is left alone";

    // Ten seconds leave time to pass z 10 and arrive at z 40; the tolerance of 0.5 allows for
    // stopping slightly off the last waypoint.
    d.t.seconds(10);
    EXPECT_NEAR(d.truck->transform().position().z, 40, 0.5f) << "carried to the route's end";
}

TEST(Cameraon2, OnlyActiveCargoIsFrozenAndCarried) {
    Drive d;
    d.enter(*d.truck);
    EXPECT_EQ(d.loaded->parent(), d.truck);
    for (hv::GameObject* piece : d.loaded->children())
        EXPECT_TRUE(piece->getComponent<hv::Rigidbody>()->isKinematic());
    // The inactive set must keep its old parent and its non-kinematic bodies, which shows that the
    // zone checks activity before it freezes or moves anything.
    EXPECT_EQ(d.unloaded->parent(), d.cargoHolder);
    for (hv::GameObject* piece : d.unloaded->children())
        EXPECT_FALSE(piece->getComponent<hv::Rigidbody>()->isKinematic());

    // Read after the entry frame, so the difference measures travel along the route and not the
    // jump into the zone.
    hv::Vec3 before = d.loaded->children()[0]->transform().position();
    d.t.seconds(2);
    hv::Vec3 after = d.loaded->children()[0]->transform().position();
    EXPECT_GT(after.z - before.z, 5) << "the cargo rides with the truck";
}

TEST(Cameraon2, ActsOncePerDriveAndForThePlayerOnly) {
    Drive d;
    // The car goes first, while the vehicle camera is still on. The camera's state would allow a
    // drive here, so only the car's tag can be what prevents it.
    d.enter(*d.car);
    EXPECT_TRUE(d.vcam->enabled());
    EXPECT_FALSE(d.cmera->activeSelf());

    d.vcam->setEnabled(false);  // the vehicle camera is already off: no new drive
    d.enter(*d.truck);
    EXPECT_FALSE(d.cmera->activeSelf());
    EXPECT_FALSE(d.follower().enabled());
    EXPECT_FALSE(d.truck->getComponent<hv::Rigidbody>()->isKinematic());
}

}  // namespace
