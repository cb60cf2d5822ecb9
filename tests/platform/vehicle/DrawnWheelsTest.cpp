// The drawn wheels of a truck and its lamps, from what the truck does: the
// wheels roll as far as the ground goes by, steer with the wheel physics and
// ride with the suspension; the lamps brake, reverse and light up at night.
#include <gtest/gtest.h>

#include "TruckFixtures.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/DrawnWheels.h"
#include "platform/vehicle/VehicleLights.h"

namespace {

using hv::DrawnWheels;
using hv::DrivingInput;
using hv::Vec3;
using truckfix::Rig;

// Wheels drawn for every wheel collider of the rig's truck, and one more
// drawn only, following the first rear wheel on the left.
struct WheelRig : Rig {
    // Null until the engine builds the scene. The scene function keeps a reference to the rig, so
    // the tests declare the rig before the engine: it then exists first and is destroyed last.
    DrawnWheels* drawn = nullptr;
    hv::MeshInstances* instances = nullptr;
    // Index of the drawn-only wheel in `drawn->wheels`.
    std::size_t follower = 0;
};

// Returns a function that the engine runs later. The inner lambda hangs its object under
// `rig.truck`, so it relies on `truckfix::scene` having built the truck before calling it.
std::function<void(hv::Scene&)> wheelScene(WheelRig& rig, int truckNo = 1) {
    return truckfix::scene(rig, truckNo, truckfix::Load::None, 10.f, [&rig](hv::Scene& s) {
        auto& o = s.createObject("wheels", rig.truck);
        rig.instances =
            &o.addComponent<hv::MeshInstances>(hv::MeshBuilder::cylinder(0.5f, 0.3f, 12), nullptr);
        rig.drawn = &o.addComponent<DrawnWheels>();
        // An index into `wheels`, -1 until found. A collider object named wheelRL must turn up in
        // the loop, because the suspension test uses this number to look up the leader.
        int rearLeft = -1;
        for (auto* c : rig.truck->getComponentsInChildren<hv::WheelCollider>(true)) {
            Vec3 at = c->gameObject().transform().localPosition();
            // The size before `addWheel` is the index the wheel is about to get. Reading it
            // afterwards would point one too far.
            if (c->gameObject().name() == "wheelRL") rearLeft = int(rig.drawn->wheels.size());
            rig.drawn->addWheel({{at.x, 0.5f, at.z}, 0.5f, at.x < 0, c});
        }
        // No collider is given, so this wheel takes its movement from the one whose index is in
        // `follows`.
        DrawnWheels::Wheel extra{{-0.9f, 0.5f, 0}, 0.5f, true};
        extra.follows = rearLeft;
        rig.follower = rig.drawn->wheels.size();
        rig.drawn->addWheel(extra);
    });
}

// The instance's rotation applied to the mesh's axle (+x).
Vec3 axleOf(const hv::MeshInstances& mi, std::size_t i) { return mi.instances()[i].rotation * Vec3::right(); }

// The truck is driven straight, so one distance, the truck's own over a single frame, serves as
// the yardstick for all its wheels.
TEST(DrawnWheelsTest, EveryWheelRollsAsFarAsTheGroundGoesByUnderIt) {
    WheelRig rig;
    hvtest::TestEngine t(wheelScene(rig));
    t.seconds(1);
    truckfix::drive(t, rig, 4, [](float) { return DrivingInput{1, 0}; });
    ASSERT_GT(rig.controller->forwardSpeed(), 4.f);
    std::vector<float> before;
    for (const auto& w : rig.drawn->wheels) before.push_back(w.spin);
    Vec3 from = rig.truck->transform().position();
    t.frames(1);
    float moved = Vec3::distance(from, rig.truck->transform().position());
    // Distance over radius is the angle in radians: 0.1 m on a 0.5 m wheel is 0.2 rad, or 11.5
    // degrees.
    float expected = moved / 0.5f * 180.f / hv::kPi;  // degrees
    // The tolerance below is a share of this angle, so a truck that barely moved would leave next
    // to nothing to measure.
    ASSERT_GT(expected, 5.f);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The remainder brings the difference into -180..180, so a spin that wrapped still
        // compares: from 355 to 2 is -353, which becomes 7. This holds while a frame turns the
        // wheel less than half round.
        float turned = std::remainder(rig.drawn->wheels[i].spin - before[i], 360.f);
        EXPECT_NEAR(turned, expected, expected * 0.05f) << "wheel " << i;
    }
    // Rolling forward turns the top of a right wheel forward.
    const auto& mi = *rig.instances;
    std::size_t right = 0;
    while (rig.drawn->wheels[right].left) ++right;
    Vec3 top = mi.instances()[right].rotation * Vec3::up();
    // The top's z should follow the sine of the spin. Multiplying the two gives a positive number
    // past the half turn as well, where both are negative, so the test need not know where the
    // wheel stopped.
    EXPECT_GT(top.z * std::sin(rig.drawn->wheels[right].spin * hv::kPi / 180.f), 0.f);
}

TEST(DrawnWheelsTest, FrontWheelsSteerWithThePhysicsAndLeftOnesFaceOut) {
    WheelRig rig;
    hvtest::TestEngine t(wheelScene(rig));
    t.seconds(1);
    truckfix::drive(t, rig, 1.5f, [](float) { return DrivingInput{0.3f, 1}; });
    const auto& mi = *rig.instances;
    for (std::size_t i = 0; i < rig.drawn->wheels.size(); ++i) {
        const DrawnWheels::Wheel& w = rig.drawn->wheels[i];
        Vec3 axle = axleOf(mi, i);
        // The outer face looks out to the wheel's own side.
        EXPECT_EQ(axle.x > 0, !w.left) << i;
        // The drawn-only wheel has no collider and is expected to point straight ahead.
        float steer = w.collider ? w.collider->steerAngle : 0.f;
        // The axle turns with the steering: its heading from straight across.
        float heading = std::atan2(-axle.z * (w.left ? -1.f : 1.f), std::fabs(axle.x)) * 180.f / hv::kPi;
        // Steered 10 degrees right, a right wheel's axle is about (0.98, 0, -0.17) and a left
        // one's, facing the other way, (-0.98, 0, 0.17). The sign flip and the absolute x make
        // both read as +10.
        EXPECT_NEAR(heading, steer, 1.f) << i;
        // Without this, wheels that never steered would pass the comparison above with zero on
        // both sides.
        if (w.collider && w.collider->settings().front) {
            EXPECT_GT(steer, 3.f) << "steering right";
        }
    }
}

TEST(DrawnWheelsTest, WheelsRideOnTheSuspensionAndDrawnOnlyOnesFollowTheirLeader) {
    WheelRig rig;
    hvtest::TestEngine t(wheelScene(rig));
    t.seconds(1.5f);
    const auto& mi = *rig.instances;
    for (std::size_t i = 0; i < rig.drawn->wheels.size(); ++i) {
        const DrawnWheels::Wheel& w = rig.drawn->wheels[i];
        if (!w.collider) continue;
        // Taken into the truck's space, where the instances are placed, so the truck's own height
        // and lean drop out.
        float physical = rig.truck->transform().inverseTransformPoint(w.collider->worldPosition()).y;
        EXPECT_NEAR(mi.instances()[i].position.y, physical, 1e-3f) << i;
    }
    // A dropped truck lands: the wheels rise into the arches.
    rig.truck->transform().setPosition(rig.truck->transform().position() + Vec3{0, 1.2f, 0});
    float lowest = 1e9f, highest = -1e9f;
    // The travel comes and goes during the landing, so the height is sampled after each frame; the
    // first and last values alone could miss it.
    for (int f = 0; f < 90; ++f) {
        t.frames(1);
        const auto& w = rig.drawn->wheels[0];
        lowest = std::min(lowest, w.height), highest = std::max(highest, w.height);
    }
    EXPECT_GT(highest - lowest, 0.05f) << "the suspension travel shows";
    const auto& leader = rig.drawn->wheels[std::size_t(rig.drawn->wheels[rig.follower].follows)];
    EXPECT_FLOAT_EQ(rig.drawn->wheels[rig.follower].height, leader.height);
}

TEST(DrawnWheelsTest, ACopyRollsWithoutTheOriginalsCollidersAndATeleportDoesNotSpin) {
    WheelRig rig;
    hvtest::TestEngine t(wheelScene(rig));
    t.seconds(0.5f);
    // The colliders belong to the original's truck, so the copy must hold none of them while
    // keeping the full list of wheels.
    DrawnWheels copy(*rig.drawn);
    for (const auto& w : copy.wheels) EXPECT_EQ(w.collider, nullptr);
    EXPECT_EQ(copy.wheels.size(), rig.drawn->wheels.size());

    float spin = rig.drawn->wheels[0].spin;
    // Rolled on a 0.5 m wheel, 40 m would be 80 rad, or 4584 degrees. That is 96 degrees short of
    // 13 whole turns, so the remainder below cannot hide it.
    rig.truck->transform().setPosition(rig.truck->transform().position() + Vec3{0, 0, 40});
    t.frames(1);
    EXPECT_NEAR(std::remainder(rig.drawn->wheels[0].spin - spin, 360.f), 0.f, 1.f);
}

// A truck with a lens mesh carrying VehicleLights and a beam for its lamps.
struct LampRig : Rig {
    hv::VehicleLights* lights = nullptr;
    hv::GameObject* beam = nullptr;
    // A borrowed pointer: the renderer's material owns what it points to, so use it only while the
    // scene lives.
    hv::Material* lens() const {
        return lights->gameObject().getComponent<hv::MeshRenderer>()->material().get();
    }
};

std::function<void(hv::Scene&)> lampScene(LampRig& rig, bool night) {
    return truckfix::scene(rig, 1, truckfix::Load::None, 10.f, [&rig, night](hv::Scene& s) {
        auto& o = s.createObject("lamps", rig.truck);
        auto mat = std::make_shared<hv::Material>("lamps");
        mat->setMainTexture(hv::VehicleLights::palette());
        o.addComponent<hv::MeshRenderer>(hv::MeshBuilder::box({1, 1, 1}), mat);
        rig.lights = &o.addComponent<hv::VehicleLights>();
        rig.beam = &s.createObject("beam", rig.truck);
        rig.lights->beams.push_back(rig.beam);
        // The ambient light stands for the time of day; the tests expect lamps on at 0.3 and off
        // at 0.7.
        float a = night ? 0.3f : 0.7f;
        s.system<hv::RenderSettings>().setAmbientSkyColor({a, a, a, 1});
    });
}

// The colour a lens shows now: the palette texel at the lens's own place plus the material's
// current offset. Lamp changes reach the tests through that offset.
hv::Color lensIn(const hv::Material& m, hv::VehicleLights::Lens kind) {
    hv::Vec2 uv = hv::VehicleLights::lensUv(kind);
    hv::Vec2 off = m.mainTextureOffset();
    const hv::Texture& p = *m.mainTexture();
    return p.getPixel(int((uv.x + off.x) * float(p.width())), int((uv.y + off.y) * float(p.height())));
}

TEST(VehicleLightsTest, BrakeAndReverseLampsFollowTheDriving) {
    LampRig rig;
    hvtest::TestEngine t(lampScene(rig, false));
    t.seconds(1);
    using Lens = hv::VehicleLights::Lens;
    hv::Color idle = lensIn(*rig.lens(), Lens::Tail);
    EXPECT_FALSE(rig.lights->braking);

    struct Case {
        const char* why;
        DrivingInput input;
        float seconds;
        bool braking, reversing;
    };
    // The order matters, as one truck runs through all the cases. The first gets it rolling, so
    // that pedal back means braking in the second; the last lasts long enough to stop and then
    // back up.
    const Case cases[] = {
        {"driving off", {1, 0}, 3, false, false},
        {"the pedal held back while rolling forward brakes", {-1, 0}, 0.3f, true, false},
        {"the brake", {0, 0, 1}, 0.3f, true, false},
        {"backing up", {-1, 0}, 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        truckfix::drive(t, rig, c.seconds, [&](float) { return c.input; });
        EXPECT_EQ(rig.lights->braking, c.braking);
        EXPECT_EQ(rig.lights->reversing, c.reversing);
        hv::Color tail = lensIn(*rig.lens(), Lens::Tail), reverse = lensIn(*rig.lens(), Lens::Reverse);
        if (c.braking) {
            EXPECT_GT(tail.r + tail.g, idle.r + idle.g + 0.2f) << "the brake lamps brighten";
        }
        EXPECT_EQ(reverse.b > 0.9f, c.reversing) << "the reversing lamps light only backing up";
    }
    // Braking and reversing must not count as the night lamps being on.
    EXPECT_FALSE(rig.lights->lampsOn()) << "by day";
    EXPECT_FALSE(rig.beam->activeSelf());
}

TEST(VehicleLightsTest, AtNightTheLampsGlowAndTheBeamsShow) {
    LampRig rig;
    hvtest::TestEngine t(lampScene(rig, true));
    t.frames(2);
    EXPECT_TRUE(rig.lights->lampsOn());
    EXPECT_TRUE(rig.beam->activeSelf());
    using Lens = hv::VehicleLights::Lens;
    hv::Color head = lensIn(*rig.lens(), Lens::Head);
    // Out of 3 for pure white, so the three channels average above 0.86.
    EXPECT_GT(head.r + head.g + head.b, 2.6f);
    // Day comes: the lamps go out with the beams.
    t.scene().system<hv::RenderSettings>().setAmbientSkyColor({0.7f, 0.7f, 0.7f, 1});
    // The lamps need a frame to notice the new ambient light.
    t.frames(1);
    EXPECT_FALSE(rig.beam->activeSelf());
    hv::Color glass = lensIn(*rig.lens(), Lens::Head);
    EXPECT_LT(glass.r + glass.g + glass.b, head.r + head.g + head.b - 0.3f);
}

}  // namespace
