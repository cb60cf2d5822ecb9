// Traffic spawning and recycling with real trigger contacts: cars are copies
// of an inactive template, detectors swap a car that reaches them for a new
// one at the generator, and Traffic2 adds exactly one more car after 60 s.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestEngine.h"
#include "ZoneKit.h"
#include "platform/core/Time.h"
#include "world/Traffic2.h"
#include "world/TrafficDetector.h"
#include "world/TrafficGenerator.h"

namespace {

// The spawn points lie well away from both detectors, so a new car is not swapped again where it
// appears.
const hv::Vec3 kGenerator{0, 0, 0};
const hv::Vec3 kSpawn2{20, 0, 0};
const hv::Vec3 kDetector{0, 0, 50};
const hv::Vec3 kDetector2{0, 0, 80};

// Two spawners share one car template, with two detectors further on. The engine is declared last
// because its constructor runs the lambda, which reads withGenerator and fills the pointers; they
// must be initialised first.
struct TrafficScene {
    bool withGenerator = true;
    hv::GameObject* carTemplate = nullptr;
    hv::GameObject* truck = nullptr;
    hvtest::TestEngine t;

    explicit TrafficScene(bool generator = true)
        : withGenerator(generator), t([this](hv::Scene& s) {
              carTemplate = &zonekit::body(s, "trafficCar", "Traffic Car");
              // The template carries the same tag as its copies. Being inactive keeps it out of
              // the tag search, so the counts below cover spawned cars only.
              carTemplate->setActive(false);
              if (withGenerator) {
                  auto& g = s.createObject("generator");
                  g.transform().setPosition(kGenerator);
                  // A turn of 90 degrees, unlike the default, shows whether a spawned car takes
                  // the rotation of its spawn point as well as its position.
                  g.transform().setEulerAngles({0, 90, 0});
                  g.addComponent<TrafficGenerator>().trafficCar = carTemplate;
              }
              auto& t2 = s.createObject("spawn2");
              t2.transform().setPosition(kSpawn2);
              t2.addComponent<Traffic2>().trafiic = carTemplate;
              zonekit::zone(s, "detector", kDetector).addComponent<TrafficDetector>();
              zonekit::zone(s, "detector2", kDetector2).addComponent<TrafficDetector>();
              truck = &zonekit::body(s, "truck", "Player");
          }) {}

    std::vector<hv::GameObject*> cars() { return t.scene().findAllWithTag("Traffic Car"); }
    int count() { return int(cars().size()); }
    // Counts the cars within a thousandth of a unit of the point. That works because these cars
    // have no route follower and stay where they were spawned or placed.
    int countAt(hv::Vec3 p) {
        auto all = cars();
        return int(std::count_if(all.begin(), all.end(), [p](hv::GameObject* c) {
            return hv::Vec3::distance(c->transform().position(), p) < 1e-3f;
        }));
    }
};

TEST(Traffic, StartsWithOneCarPerSpawnPointAtItsPose) {
    TrafficScene ts;
    ts.t.frames(1);
    ASSERT_EQ(ts.count(), 2);
    EXPECT_EQ(ts.countAt(kGenerator), 1);
    EXPECT_EQ(ts.countAt(kSpawn2), 1);
    for (hv::GameObject* car : ts.cars()) {
        EXPECT_EQ(car->parent(), nullptr) << "spawned cars live at the top level";
        EXPECT_NE(car, ts.carTemplate);
        if (hv::Vec3::distance(car->transform().position(), kGenerator) < 1e-3f) {
            EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3);
        }
    }
    EXPECT_FALSE(ts.carTemplate->activeSelf()) << "the template itself never drives";
    // A copy is named after its spawner, then "Car" and a number that starts at 1 for each
    // spawner.
    EXPECT_NE(ts.t.scene().find("generatorCar1"), nullptr);
    EXPECT_NE(ts.t.scene().find("spawn2Car1"), nullptr);
}

// The checks at 59.5 s and 60.5 s enclose the moment of the extra car. Another 200 s would be time
// for three more if the timer repeated.
TEST(Traffic, SecondCarOfTraffic2AfterSixtySecondsAndNoThird) {
    TrafficScene ts;
    ts.t.seconds(59.5f);
    EXPECT_EQ(ts.count(), 2);
    ts.t.seconds(1.f);
    EXPECT_EQ(ts.count(), 3);
    EXPECT_EQ(ts.countAt(kSpawn2), 2);
    ts.t.seconds(200.f);
    EXPECT_EQ(ts.count(), 3);
}

TEST(Traffic, PauseDelaysTheSecondCarByItsLength) {
    TrafficScene ts;
    ts.t.seconds(30.f);
    hv::Time::setTimeScale(0);
    ts.t.seconds(10.f);
    hv::Time::setTimeScale(1);
    // By now 69.5 s of frames have run but only 30 + 29.5 s of game time. A timer that ignored the
    // pause would already have added the third car.
    ts.t.seconds(29.5f);  // 59.5 s of game time
    EXPECT_EQ(ts.count(), 2);
    ts.t.seconds(1.f);
    EXPECT_EQ(ts.count(), 3);
}

TEST(Traffic, TwoCarsAtADetectorInOneFrameAreBothReplacedAtTheGenerator) {
    TrafficScene ts;
    ts.t.frames(1);
    auto first = ts.cars();
    ASSERT_EQ(first.size(), 2u);
    // The cars stand one unit to either side of the centre, both inside the zone, so their
    // contacts arrive together and neither may be lost.
    zonekit::place(*first[0], kDetector + hv::Vec3{-1, 0, 0});
    zonekit::place(*first[1], kDetector + hv::Vec3{1, 0, 0});
    ts.t.frames(2);
    auto now = ts.cars();
    EXPECT_EQ(now.size(), 2u);
    // The old pointers are only compared and not followed, since their objects are gone by now.
    for (hv::GameObject* old : first) EXPECT_EQ(std::count(now.begin(), now.end(), old), 0);
    // Both replacements appear at the generator, although one of the removed cars came from the
    // other spawn point. They continue the generator's numbering with 2 and 3.
    EXPECT_EQ(ts.countAt(kGenerator), 2);
    EXPECT_NE(ts.t.scene().find("generatorCar2"), nullptr);
    EXPECT_NE(ts.t.scene().find("generatorCar3"), nullptr);
}

TEST(Traffic, ACarTouchingTwoDetectorsAtOnceIsReplacedOnce) {
    TrafficScene ts;
    ts.t.frames(1);
    auto first = ts.cars();
    // Between the two detectors, overlapping both.
    zonekit::place(*first[0], {0, 0, 65});
    auto& s = ts.t.scene();
    // The detectors are pulled in to one unit on either side of the car at 65, so both report it
    // in the same step. Handling it twice would create two replacements and give 3 cars instead of
    // 2.
    s.find("detector")->transform().setPosition({0, 0, 64});
    s.find("detector2")->transform().setPosition({0, 0, 66});
    ts.t.frames(2);
    EXPECT_EQ(ts.count(), 2);
}

TEST(Traffic, TheTruckPassingADetectorChangesNothing) {
    TrafficScene ts;
    ts.t.frames(1);
    auto before = ts.cars();
    zonekit::place(*ts.truck, kDetector);
    ts.t.frames(3);
    // The same pointers in the same order, so no car was swapped for a new one, which a plain
    // count would miss.
    EXPECT_EQ(ts.cars(), before);
    EXPECT_FALSE(ts.truck->isDestroyed());
}

TEST(Traffic, WithoutAGeneratorADetectorOnlyRemovesTheCar) {
    TrafficScene ts(false);
    ts.t.frames(1);
    // The single car is the one from Traffic2, which spawns without needing the generator.
    ASSERT_EQ(ts.count(), 1);
    zonekit::place(*ts.cars()[0], kDetector);
    ts.t.frames(2);
    EXPECT_EQ(ts.count(), 0);
    // The car is removed even though no replacement can be made, and the log has to say why the
    // traffic thins out.
    EXPECT_NE(ts.t.logText().find("no TrafficGenerator"), std::string::npos);
}

TEST(Traffic, NoTemplateSpawnsNothingAndSaysSo) {
    // The generator's trafficCar is left unset on purpose; it has to report this and carry on
    // without spawning.
    hvtest::TestEngine t([](hv::Scene& s) { s.createObject("generator").addComponent<TrafficGenerator>(); });
    t.frames(1);
    EXPECT_TRUE(t.scene().findAllWithTag("Traffic Car").empty());
    EXPECT_NE(t.logText().find("no traffic-car template"), std::string::npos);
}

}  // namespace
