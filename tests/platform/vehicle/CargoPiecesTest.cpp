// Loads on a ramp steeper than a road but far under what slides wood on
// steel: a drum, a gas bottle on its side, a log or a pipe rolls down it, what
// stands on a flat foot or a face stays, and so does a log held in its
// bunk. The gas bottle's collider is the hull of the outline it is drawn
// from.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/vehicle/CargoPieces.h"

namespace {

using hv::Vec3;

constexpr float kSlopeDegrees = 12;  // tan 12 = 0.21; wood on steel holds to 0.45

using Make = std::function<hv::GameObject&(hv::Scene&, Vec3)>;

// How far `make`'s piece has gone down the ramp after three seconds, m.
float travel(const Make& make, Vec3 tilt, float lift) {
    hv::GameObject* piece = nullptr;
    Vec3 start{0, lift + 0.12f, 0};
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& ramp = s.createObject("ramp");
        ramp.addComponent<hv::BoxCollider>(Vec3{60, 1, 60}).setMaterial({0.5f, 0.05f, 0.02f});
        ramp.transform().setPosition({0, -0.5f, 0});
        ramp.transform().setEulerAngles({0, 0, kSlopeDegrees});
        piece = &make(s, start);
        piece->transform().setEulerAngles(tilt);
    });
    t.seconds(1);  // settled on the ramp
    Vec3 settled = piece->transform().position();
    t.seconds(3);
    Vec3 d = piece->transform().position() - settled;
    return std::hypot(d.x, d.y);
}

TEST(CargoPieces, WhatIsRoundRollsDownARampWhatStandsFlatStays) {
    // The ramp falls towards -x: a roller's axis must lie along z.
    struct Case {
        const char* why;
        Make make;
        Vec3 tilt;
        float lift;  // its centre's height over its lowest point
        bool rolls;
    };
    const Make crate = [](hv::Scene& s, Vec3 at) -> hv::GameObject& {
        return hv::CargoPieces::crate(s, nullptr, at, {1, 1, 1}, 40);
    };
    const Make barrel = [](hv::Scene& s, Vec3 at) -> hv::GameObject& {
        return hv::CargoPieces::barrel(s, nullptr, at, 0.35f, 1, 30);
    };
    const Make bottle = [](hv::Scene& s, Vec3 at) -> hv::GameObject& {
        return hv::CargoPieces::bottle(s, nullptr, at, 0.35f, 1, 30);
    };
    const Make log = [](hv::Scene& s, Vec3 at) -> hv::GameObject& {
        return hv::CargoPieces::log(s, nullptr, at, 0.25f, 2, 60);
    };
    const Make pipe = [](hv::Scene& s, Vec3 at) -> hv::GameObject& {
        return hv::CargoPieces::pipe(s, nullptr, at, 0.25f, 3, 50);
    };
    const Make bunkedLog = [](hv::Scene& s, Vec3 at) -> hv::GameObject& {
        hv::CargoPieces::bunk(s, nullptr, at - Vec3{0, 0.32f, 0}, {1.2f, 0.14f, 1.5f}, 0.3f, 20);
        return hv::CargoPieces::log(s, nullptr, at, 0.25f, 2, 60);
    };
    const Vec3 onItsSide{90, 0, 0};
    const Case cases[] = {
        {"a crate on its face", crate, {}, 0.5f, false},
        {"a standing barrel", barrel, {}, 0.5f, false},
        {"a standing gas bottle", bottle, {}, 0.5f, false},
        {"a barrel on its side", barrel, onItsSide, 0.35f, true},
        {"a gas bottle on its side", bottle, onItsSide, 0.35f, true},
        {"a log", log, {}, 0.25f, true},
        {"a pipe", pipe, {}, 0.25f, true},
        {"a log in its bunk", bunkedLog, {}, 0.39f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        float d = travel(c.make, c.tilt, c.lift);
        if (c.rolls)
            EXPECT_GT(d, 2.f);
        else
            EXPECT_LT(d, 0.1f);
    }
}

TEST(CargoPieces, AGasBottlesColliderIsTheHullOfItsOutline) {
    hv::GameObject* bottle = nullptr;
    hvtest::TestEngine t(
        [&](hv::Scene& s) { bottle = &hv::CargoPieces::bottle(s, nullptr, {}, 0.35f, 1, 30); });
    const auto& hull = bottle->getComponent<hv::ConvexCollider>()->points();
    float top = -1e9f, bottom = 1e9f, widest = 0;
    for (Vec3 p : hull) {
        top = std::max(top, p.y), bottom = std::min(bottom, p.y);
        widest = std::max(widest, std::hypot(p.x, p.z));
    }
    EXPECT_NEAR(bottom, -0.5f, 1e-5f);
    EXPECT_NEAR(top, 0.5f, 1e-5f);
    EXPECT_NEAR(widest, 0.35f, 1e-5f);
    // Every point of the hull stands on the outline, turned.
    auto outline = hv::CargoPieces::bottleOutline(0.35f, 1);
    for (Vec3 p : hull) {
        bool on = false;
        for (hv::Vec2 o : outline)
            on |= std::fabs(o.y - p.y) < 1e-5f && std::fabs(o.x - std::hypot(p.x, p.z)) < 1e-4f;
        ASSERT_TRUE(on) << p.x << ", " << p.y << ", " << p.z;
    }
}

}  // namespace
