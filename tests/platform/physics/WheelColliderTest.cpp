// Wheels on their own, without the vehicle controller: motor torque,
// steering and brakes of a plain four-wheeled cart.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixtures.h"
#include "TestEngine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"

namespace {

using hv::Vec3;

struct Cart {
    hv::GameObject* root = nullptr;
    hv::Rigidbody* body = nullptr;
    std::vector<hv::WheelCollider*> front, rear;
};

// 1000 kg, wheels of 0.4 m radius; the root stands at ground level at rest.
Cart cart(hv::Scene& s) {
    Cart c;
    physfix::ground(s, 400);
    // The box spans y 0.8 to 1.2, clear of the ground, so the wheels carry the cart. A wheel at
    // 0.65 with 0.3 of travel and a radius of 0.4 can reach down to -0.05, just past ground level,
    // which keeps it in contact at rest.
    c.root = &s.createObject("cart");
    c.root->addComponent<hv::BoxCollider>(Vec3{1.8f, 0.4f, 3.6f}).setCenter({0, 1.0f, 0});
    c.body = &c.root->addComponent<hv::Rigidbody>();
    c.body->setMass(1000);
    c.body->setCenterOfMass({0, 0.5f, 0});
    hv::WheelCollider::Settings ws;
    ws.radius = 0.4f;
    ws.suspensionDistance = 0.3f;
    for (float z : {1.4f, -1.4f})
        for (float x : {-0.85f, 0.85f}) {
            auto& w = s.createObject(z > 0 ? "front" : "rear", c.root);
            w.transform().setLocalPosition({x, 0.65f, z});
            // One settings object serves all four wheels; this field is rewritten before each
            // setSettings call, so the order matters.
            ws.front = z > 0;
            auto& wheel = w.addComponent<hv::WheelCollider>();
            wheel.setSettings(ws);
            (z > 0 ? c.front : c.rear).push_back(&wheel);
        }
    return c;
}

TEST(WheelColliderTest, MotorTorqueDrivesForwardAtTorqueOverRadiusOverMass) {
    // The cart is declared before the engine because the scene setup writes into it by reference.
    // Its pointers belong to the scene and are good only while the engine and those objects live.
    Cart c;
    hvtest::TestEngine t([&](hv::Scene& s) { c = cart(s); });
    t.seconds(1);
    for (auto* w : c.rear) EXPECT_TRUE(w->isGrounded());
    for (auto* w : c.rear) w->ApplyMotorTorque(800);  // 2 x 800 / 0.4 = 4000 N on 1000 kg
    t.seconds(2);
    // 4000 N on 1000 kg is 4 m/s^2, so 8 m/s after two seconds. One call has to keep driving for
    // the whole time.
    EXPECT_NEAR(c.body->velocity().z, 8.f, 1.f);
    EXPECT_NEAR(c.body->velocity().x, 0.f, 0.05f);
    EXPECT_GT(c.rear[0]->rpm(), 0.f);  // rolling forwards
    // Rolling without slip: 8 m/s over a circumference of 2.51 m is about 191 turns a minute.
    EXPECT_NEAR(c.rear[0]->rpm(), c.body->velocity().z / (2 * 3.14159265f * 0.4f) * 60.f, 5.f);
}

TEST(WheelColliderTest, SteeredWheelsTurnRightAndBrakesStop) {
    Cart c;
    hvtest::TestEngine t([&](hv::Scene& s) { c = cart(s); });
    t.seconds(1);
    for (auto* w : c.rear) w->motorTorque = 400;
    for (auto* w : c.front) w->steerAngle = 15;
    t.seconds(3);
    EXPECT_GT(c.root->transform().position().x, 1.f);
    EXPECT_GT(c.root->transform().eulerAngles().y, 10.f);
    // The upper bound rejects a left turn, which would pass the lower one if it were reported as,
    // say, 350 degrees.
    EXPECT_LT(c.root->transform().eulerAngles().y, 180.f);
    for (auto* w : c.rear) w->motorTorque = 0;
    for (auto* w : c.front) w->steerAngle = 0;
    for (auto* w : c.front) w->brakeTorque = 4000;
    for (auto* w : c.rear) w->brakeTorque = 4000;
    t.seconds(3);
    // Horizontally: a body on raycast wheels reads g*dt upwards after each
    // step, the suspension's push that the next step's gravity takes back.
    Vec3 v = c.body->velocity();
    EXPECT_LT(std::hypot(v.x, v.z), 0.05f);
}

TEST(WheelColliderTest, KinematicBodyIgnoresItsWheels) {
    Cart c;
    hvtest::TestEngine t([&](hv::Scene& s) { c = cart(s); });
    t.seconds(1);
    c.body->setKinematic(true);
    for (auto* w : c.rear) w->motorTorque = 5000;
    // Taken once the body is already kinematic and under torque, so the exact comparison below
    // covers nothing but the frozen second.
    Vec3 at = c.root->transform().position();
    t.seconds(1);
    EXPECT_EQ(c.root->transform().position(), at);
    c.body->setKinematic(false);
    // The torque must go before the second of settling, or the released cart would drive off and
    // fail the speed limit below.
    for (auto* w : c.rear) w->motorTorque = 0;
    t.seconds(1);
    EXPECT_TRUE(std::isfinite(c.body->velocity().length()));
    EXPECT_LT(c.body->velocity().length(), 0.2f);
}

TEST(WheelColliderTest, RemovedWheelLeavesTheVehicle) {
    Cart c;
    hvtest::TestEngine t([&](hv::Scene& s) { c = cart(s); });
    t.seconds(1);
    t.scene().destroy(&c.front[0]->gameObject());
    t.scene().destroy(&c.front[1]->gameObject());
    t.seconds(1);
    // No front wheels: the cart's nose drops onto the ground.
    EXPECT_GT(c.root->transform().eulerAngles().x, 5.f);
    EXPECT_LT(c.root->transform().eulerAngles().x, 90.f);
    t.scene().destroy(c.root);
    t.frames(2);
    // Destroying the root takes the remaining wheels with it, which leaves the ground as the one
    // physics object.
    EXPECT_EQ(t.scene().system<hv::PhysicsWorld>().objectCount(), 1);
}

}  // namespace
