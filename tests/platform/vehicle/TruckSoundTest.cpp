// The truck as it is heard: the gearbox and engine speed behind the engine's
// note, and the engine, tyres, brakes and impacts through the recording
// backend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TruckFixtures.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/ImpactSound.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/TruckSound.h"

namespace truckfix {
namespace {

TEST(Drivetrain, EngineSpeedFollowsTheWheelsThroughTheGears) {
    hv::EngineSpec spec;  // six gears, idle 650, shifts 1300..1950, down 850
    hv::Drivetrain d(spec);
    // Standing: idle; pulling away on full throttle slips the clutch above it.
    d.update(0, 0.5f, 0, 0, 1);
    EXPECT_NEAR(d.rpm(), spec.idleRpm, 1);
    d.update(0.2f, 0.5f, 1, 0, 1);
    EXPECT_NEAR(d.rpm(), spec.idleRpm + hv::Drivetrain::kLaunchRpm, 5);

    // Within a gear the engine speed is the wheels' through the ratio.
    d.reset();
    d.update(2.f, 0.5f, 1, 0, 1);
    EXPECT_EQ(d.gear(), 1);
    EXPECT_NEAR(d.rpm(), d.wheelRpm(2.f, 0.5f, 1), 1);

    // Full throttle holds a gear to a higher speed than light throttle.
    auto upshiftSpeed = [&](float throttle) {
        hv::Drivetrain g(spec);
        for (float v = 0; v < 30; v += 0.05f) {
            g.update(v, 0.5f, throttle, 0, 1 / 60.f);
            if (g.gear() == 2) return v;
        }
        return -1.f;
    };
    EXPECT_GT(upshiftSpeed(1), 1.3f * upshiftSpeed(0.3f));

    // Backing up is reverse; releasing the throttle at speed is the overrun.
    d.reset();
    d.update(-2, 0.5f, -1, 0, 1);
    EXPECT_EQ(d.gear(), -1);
    d.reset();
    for (int i = 0; i < 120; ++i) d.update(6, 0.5f, 0, 0, 1 / 60.f);
    EXPECT_TRUE(d.overrun());
    EXPECT_EQ(d.load(), 0.f);
}

TEST(Drivetrain, ClimbingLoadsTheEngineMore) {
    hv::Drivetrain flat, hill;
    for (int i = 0; i < 300; ++i) {  // settled in its gear
        flat.update(8, 0.5f, 0.4f, 0, 1 / 60.f);
        hill.update(8, 0.5f, 0.4f, 0.1f, 1 / 60.f);
    }
    EXPECT_GT(hill.load(), flat.load() + 0.1f);
}

// A truck with its sounds on flat ground, a camera 10 m behind it and the
// recording backend.
struct HeardTruck {
    Rig rig;
    std::unique_ptr<hvtest::TestEngine> t;
    hv::SilentAudioBackend* backend = nullptr;
    hv::TruckSound* sound = nullptr;

    explicit HeardTruck(int truckNo = 2) {
        t = std::make_unique<hvtest::TestEngine>(scene(rig, truckNo, false, 10, [this](hv::Scene& s) {
            const auto& b = rig.build();
            sound = &hv::TruckSound::addTo(s, *rig.truck, "engine" + std::to_string(rig.truckNo), b.engine,
                                           b.wheelRadius);
            auto& cam = s.createObject("camera", rig.truck);
            cam.transform().setLocalPosition({0, 4, -10});
            cam.addComponent<hv::Camera>();
        }));
        auto owned = std::make_unique<hv::SilentAudioBackend>();
        backend = owned.get();
        t->engine().addBackend(std::move(owned));
        t->frames(2);
    }
    hv::AudioSource* source(const char* name) const {
        return rig.truck->find(name)->getComponent<hv::AudioSource>();
    }
    // The voice of `name` heard in the last frame, if any.
    const hv::AudioVoice* voice(const char* name) const {
        const hv::AudioSource* s = source(name);
        for (const auto& v : backend->lastVoices())
            if (v.source == s) return &v;
        return nullptr;
    }
};

TEST(TruckSound, EnginePitchRisesWithWheelSpeedWithinAGearAndDropsAtAShift) {
    HeardTruck h;
    struct Sample {
        int gear;
        float pitch, speed;
    };
    std::vector<Sample> samples;
    drive(*h.t, h.rig, 14, [&](float) {
        if (const hv::AudioVoice* v = h.voice("engineSound"))
            samples.push_back({h.sound->drivetrain().gear(), v->pitch, h.rig.controller->forwardSpeed()});
        return hv::DrivingInput{1, 0};
    });
    ASSERT_GT(samples.size(), 600u) << "the engine runs while the truck drives";
    EXPECT_GE(samples.back().gear, 3) << "14 s of full throttle go through the gears";

    int shifts = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].gear != samples[i - 1].gear + 1) continue;
        ++shifts;
        SCOPED_TRACE("shift into " + std::to_string(samples[i].gear));
        // Over the shift (0.35 s) the note falls well below where it was.
        float before = samples[i - 1].pitch, lowest = before;
        for (std::size_t k = i; k < std::min(samples.size(), i + 24); ++k)
            lowest = std::min(lowest, samples[k].pitch);
        EXPECT_LT(lowest, 0.85f * before);
        // And rises again as the truck gathers speed in the new gear.
        std::size_t end = i + 24;
        while (end + 1 < samples.size() && samples[end + 1].gear == samples[i].gear) ++end;
        if (end > i + 60) {
            EXPECT_GT(samples[end].speed, samples[i + 24].speed);
            EXPECT_GT(samples[end].pitch, samples[i + 24].pitch * 1.1f);
        }
    }
    EXPECT_GE(shifts, 2);
}

TEST(TruckSound, EachTruckHasItsOwnEngine) {
    // Standing at idle, each truck's note sits at its own speed and colour.
    std::vector<float> idlePitch;
    for (int n = 1; n <= 4; ++n) {
        HeardTruck h(n);
        drive(*h.t, h.rig, 1, [](float) { return hv::DrivingInput{}; });
        const hv::AudioVoice* v = h.voice("engineSound");
        ASSERT_NE(v, nullptr);
        idlePitch.push_back(v->pitch);
        EXPECT_EQ(v->clip->name(), "engine" + std::to_string(n));
    }
    for (std::size_t a = 0; a < idlePitch.size(); ++a)
        for (std::size_t b = a + 1; b < idlePitch.size(); ++b) EXPECT_NE(idlePitch[a], idlePitch[b]);
}

TEST(TruckSound, TyresSquealOnlyWhenTheySlideSideways) {
    bool squealed = false;
    {
        HeardTruck straight;
        drive(*straight.t, straight.rig, 10, [&](float) {
            squealed = squealed || straight.source("tyreSqueal")->isPlaying();
            return hv::DrivingInput{cruise(straight.rig, 60), 0};
        });
        EXPECT_GT(straight.rig.controller->speedKmh(), 50);
        EXPECT_FALSE(squealed) << "a straight road at speed";
        EXPECT_LT(straight.sound->slip(), hv::TruckSound::kSlipThreshold);
    }
    HeardTruck skid;
    drive(*skid.t, skid.rig, 8, [&](float) { return hv::DrivingInput{cruise(skid.rig, 60), 0}; });
    float most = 0;
    drive(*skid.t, skid.rig, 2, [&](float) {
        most = std::max(most, skid.sound->slip());
        squealed = squealed || skid.source("tyreSqueal")->isPlaying();
        // A stick pushed fully over: a held key would only turn as far as
        // the load stands.
        hv::DrivingInput in{0, 1};
        in.analogSteer = true;
        in.handbrake = true;
        return in;
    });
    EXPECT_GT(most, hv::TruckSound::kSlipThreshold) << "a handbrake turn at 60 km/h slides";
    EXPECT_TRUE(squealed);
}

TEST(TruckSound, BrakesHissAtAStopAndTheBeeperSoundsBackingUp) {
    HeardTruck h;
    drive(*h.t, h.rig, 4, [&](float) { return hv::DrivingInput{1, 0}; });
    bool hissed = false;
    drive(*h.t, h.rig, 5, [&](float) {
        hissed = hissed || h.source("brakeHiss")->isPlaying();
        hv::DrivingInput in;
        in.brake = 1;
        return in;
    });
    EXPECT_LT(std::fabs(h.rig.controller->forwardSpeed()), 0.3f);
    EXPECT_TRUE(hissed);
    EXPECT_FALSE(h.source("reverseBeeper")->isPlaying());
    drive(*h.t, h.rig, 3, [&](float) { return hv::DrivingInput{-1, 0}; });
    EXPECT_LT(h.rig.controller->forwardSpeed(), -0.5f);
    EXPECT_TRUE(h.source("reverseBeeper")->isPlaying());
}

TEST(ImpactSound, AHarderHitIsLouder) {
    hv::ImpactSound s(50, 5000);
    struct Case {
        float impulse, atLeast, atMost;
        const char* why;
    };
    const Case cases[] = {
        {10, 0, 0, "below the threshold: silent"},
        {50, 0.1f, 0.2f, "at the threshold: faint"},
        {500, 0.5f, 0.65f, "ten times the threshold: halfway up in loudness"},
        {5000, 1, 1, "full"},
        {1e6f, 1, 1, "capped"},
        {std::nanf(""), 0, 0, "not a number: silent"},
    };
    for (const Case& c : cases) {
        EXPECT_GE(s.loudness(c.impulse), c.atLeast) << c.why;
        EXPECT_LE(s.loudness(c.impulse), c.atMost) << c.why;
    }

    // Crates dropped from higher up knock louder, as the backend hears it.
    auto knockPeak = [](float height) {
        hv::GameObject* crate = nullptr;
        hvtest::TestEngine t([&](hv::Scene& sc) {
            ground(sc);
            sc.createObject("camera").transform().setPosition({0, 1, -6});
            sc.find("camera")->addComponent<hv::Camera>();
            auto& holder = sc.createObject("cargo");
            crate = &hv::CargoPieces::crate(sc, &holder, {0, 0.4f + height, 0}, {0.8f, 0.8f, 0.8f}, 200);
            crate->addComponent<hv::AudioSource>(hv::ClipSynth::knock()).setSpatial(true);
            crate->addComponent<hv::ImpactSound>(15.f, 2500.f);
        });
        auto owned = std::make_unique<hv::SilentAudioBackend>();
        auto* backend = owned.get();
        t.engine().addBackend(std::move(owned));
        backend->record(true);
        t.seconds(1.5f);
        float peak = 0;
        for (float x : backend->recording().bus(hv::AudioBus::Effects)) peak = std::max(peak, std::fabs(x));
        EXPECT_GE(crate->getComponent<hv::ImpactSound>()->played(), 1) << height;
        return peak;
    };
    float low = knockPeak(0.1f), high = knockPeak(2.5f);
    EXPECT_GT(low, 0.01f);
    EXPECT_GT(high, 1.25f * low);
}

}  // namespace
}  // namespace truckfix
