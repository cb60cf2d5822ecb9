// The small level pieces: the marker zone's log lines, pedestrians shown by
// distance, the driven prop wheel, the cut-scene sounds and the stand-alone
// gauge filler.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "ZoneKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Image.h"
#include "world/BosstArea.h"
#include "world/FuelFilling.h"
#include "world/cutsc.h"
#include "world/finddistance.h"
#include "world/tryes.h"

namespace {

// Collects the texts of the Info lines logged from the given sequence number on. Other levels are
// dropped so that a warning from elsewhere cannot upset the exact comparisons in the test below.
std::vector<std::string> infoLines(std::uint64_t from) {
    std::vector<std::string> out;
    for (auto& l : hv::Log::since(from))
        if (l.level == hv::LogLevel::Info) out.push_back(l.text);
    return out;
}

TEST(BosstArea, LogsOneOnEntryAndZeroOnExitForThePlayerOnly) {
    hv::GameObject *truck = nullptr, *car = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        zonekit::zone(s, "boost", {0, 0, 0}).addComponent<BosstArea>();
        truck = &zonekit::body(s, "truck", "Player");
        car = &zonekit::body(s, "car", "Traffic Car");
    });
    auto from = hv::Log::nextSeq();
    zonekit::place(*car, {0, 0, 0});
    // Trigger contacts are found while frames run, not by the move itself, so each placement is
    // followed by frames before the log is read.
    t.frames(2);
    zonekit::place(*car, zonekit::kFar);
    t.frames(2);
    EXPECT_TRUE(infoLines(from).empty()) << "a traffic car is not the truck";

    zonekit::place(*truck, {0, 0, 0});
    t.frames(2);
    EXPECT_EQ(infoLines(from), std::vector<std::string>{"1"});
    zonekit::place(*truck, zonekit::kFar);
    t.frames(2);
    // The list still starts at the same log position, so it holds the whole visit. One line for
    // entry and one for exit also shows that staying in the zone logs nothing more.
    EXPECT_EQ(infoLines(from), (std::vector<std::string>{"1", "0"}));
}

// The engine member comes last on purpose: its constructor runs the scene lambda, which writes the
// two pointers. Declared earlier, it would have its results overwritten by their nullptr
// initialisers.
struct Pedestrian {
    hv::GameObject* truck = nullptr;
    hv::GameObject* man = nullptr;
    hvtest::TestEngine t;
    Pedestrian()
        : t([this](hv::Scene& s) {
              truck = &s.createObject("truck");
              truck->setTag("Player");
              auto& holder = s.createObject("pedestrian");
              // The component sits on the holder and not on the man it switches, so it keeps
              // running while the man is hidden and can show him again.
              holder.addComponent<finddistance>();
              man = &s.createObject("man", &holder);
              holder.getComponent<finddistance>()->man = man;
          }) {}
};

// The limit is inclusive and uses the full 3D distance: (0, 60, 80) is the root of 3600 + 6400,
// exactly 100, and still shows. A check per axis would not tell that case from a near one.
TEST(finddistance, ShownUpToExactlyAHundredUnits) {
    struct Case {
        hv::Vec3 truckAt;
        bool shown;
        const char* why;
    } cases[] = {
        {{100, 0, 0}, true, "exactly 100 shows"},
        {{0, 60, 80}, true, "100 in another direction"},
        {{100.01f, 0, 0}, false, "just beyond hides"},
        {{30, 0, 40}, true, "near"},
        {{0, 0, -500}, false, "far"},
    };
    for (const Case& c : cases) {
        Pedestrian p;
        p.truck->transform().setPosition(c.truckAt);
        p.t.frames(1);
        EXPECT_EQ(p.man->activeSelf(), c.shown) << c.why;
    }
}

// One scene is kept through all three positions, 300, 50 and 150 units away, so the man has to
// return after being hidden and not merely start out right.
TEST(finddistance, FollowsTheTruckComingAndGoing) {
    Pedestrian p;
    p.truck->transform().setPosition({300, 0, 0});
    p.t.frames(1);
    EXPECT_FALSE(p.man->activeSelf());
    p.truck->transform().setPosition({50, 0, 0});
    p.t.frames(1);
    EXPECT_TRUE(p.man->activeSelf());
    p.truck->transform().setPosition({150, 0, 0});
    p.t.frames(1);
    EXPECT_FALSE(p.man->activeSelf());
}

TEST(tryes, CopiesTheTyreParentsRotationAndDrivesAHundred) {
    hv::GameObject* wheel = nullptr;
    hv::GameObject* tyreParent = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        tyreParent = &s.createObject("axle");
        // The yaw is set on the axle while the tyre below it keeps no rotation of its own. Reading
        // 30 on the wheel therefore proves that the parent's local rotation was copied and not the
        // tyre's.
        tyreParent->transform().setLocalEulerAngles({0, 30, 0});
        auto& tyre = s.createObject("tyre", tyreParent);
        auto& cart = s.createObject("cart");
        cart.addComponent<hv::Rigidbody>();
        wheel = &s.createObject("wheel", &cart);
        wheel->addComponent<hv::WheelCollider>();
        wheel->addComponent<tryes>().tyre = &tyre;
    });
    t.frames(1);
    EXPECT_NEAR(wheel->transform().localEulerAngles().y, 30, 1e-3);
    EXPECT_FLOAT_EQ(wheel->getComponent<hv::WheelCollider>()->motorTorque, 100);

    // A torque set from outside lasts until the next frame's own call.
    wheel->getComponent<tryes>()->ApplyMotorTorque(250);
    EXPECT_FLOAT_EQ(wheel->getComponent<hv::WheelCollider>()->motorTorque, 250);
    tyreParent->transform().setLocalEulerAngles({0, 75, 0});
    // This frame must do both jobs again: follow the axle from 30 to 75 and put the torque back
    // from 250 to 100.
    t.frames(1);
    EXPECT_NEAR(wheel->transform().localEulerAngles().y, 75, 1e-3);
    EXPECT_FLOAT_EQ(wheel->getComponent<hv::WheelCollider>()->motorTorque, 100);
}

TEST(cutsc, DoorsPlayTheFirstSoundAndTheEngineTheThird) {
    hv::AudioSource *a1 = nullptr, *a3 = nullptr;
    cutsc* c = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto clip = std::make_shared<hv::AudioClip>("door", std::vector<float>(44100, 0.f));
        a1 = &s.createObject("audi1").addComponent<hv::AudioSource>(clip);
        a3 = &s.createObject("audi3").addComponent<hv::AudioSource>(clip);
        c = &s.createObject("cutscene").addComponent<cutsc>();
        c->audi1 = a1;
        c->audi3 = a3;
    });
    c->opendoor();
    EXPECT_TRUE(a1->isPlaying());
    EXPECT_FALSE(a3->isPlaying());
    // Without this stop the source would still be playing from opendoor, and the next check would
    // pass even if closedoor did nothing.
    a1->stop();
    c->closedoor();
    EXPECT_TRUE(a1->isPlaying());
    c->startsound();
    EXPECT_TRUE(a3->isPlaying());
}

TEST(FuelFilling, AddsOnePercentPerSecondOfTheFrame) {
    FuelFilling* f = nullptr;
    hv::Image* gauge = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& o = s.createObject("gauge");
        gauge = &o.addComponent<hv::Image>();
        gauge->setFillAmount(0.5f);
        f = &o.addComponent<FuelFilling>();
    });
    // The test never assigns the gauge. This frame gives the component the chance to find the
    // Image on its own object, and FuelFill is called only after that has been confirmed.
    t.frames(1);
    ASSERT_EQ(f->fuel, gauge);
    f->FuelFill();
    // For a frame of 1/60 s the step is only about 0.000167, hence the tight tolerance. FuelFill
    // is called by hand once, using the delta of the frame that just ran.
    EXPECT_NEAR(gauge->fillAmount(), 0.5f + 0.01f * hv::Time::deltaTime(), 1e-6);
    EXPECT_FLOAT_EQ(f->fuelValue, gauge->fillAmount());

    gauge->setFillAmount(1);
    f->FuelFill();
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1) << "the image keeps the fill within 0..1";
    // The stored value has to match the limited fill as well; keeping the raw sum would leave it
    // slightly above 1.
    EXPECT_FLOAT_EQ(f->fuelValue, 1);
}

}  // namespace
