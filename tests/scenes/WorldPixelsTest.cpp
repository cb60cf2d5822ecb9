// The levels' worlds on pixels of offscreen frames: seen from above, road
// lies under the whole of every career route (no grass at a junction, no
// gap at a bridge); a street lamp at night lights the road under it; rain
// darkens the road and snow whitens the ground. Properties of the pictures,
// never exact images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/gl/GlTestFrame.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "play/GameManager.h"
#include "play/PrefKeys.h"
#include "scenes/SceneList.h"
#include "scenes/gameplay/GameplayData.h"

// Named: the test folder compiles as one unit, beside other pixel tests.
namespace worldpixels {

using hv::Color;
using hv::Vec3;
using hvtest::Frame;

float lum(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Grass and water, which a road must never show: green or blue above the
// other two channels. Asphalt, paint, dirt and bridge decks are not.
bool green(Color c) { return c.g > c.r + 0.03f && c.g > c.b + 0.03f; }
bool grassOrWater(Color c) { return green(c) || (c.b > c.r + 0.05f && c.b > c.g + 0.02f); }

// A career level's run in a headless engine, built as a run starts (the
// gameplay scene read from the store), with its driving view and interface
// put away for cameras of the test's own.
struct Level {
    hvtest::TestEngine t;
    hv::Camera* camera = nullptr;

    explicit Level(int level, int daynight = 1) {
        registerScenes(t.engine().scenes());
        auto* prefs = hv::Prefs::instance();
        prefs->SetInt(keys::kMode, 3);
        prefs->SetInt(keys::kStartTruckLevel, level);
        prefs->SetInt(keys::kDaynight, daynight);
        t.engine().scenes().load("GamePlay");
        t.engine().scenes().applyPendingLoad();
        t.frames(2);
    }
    GameManager& gm() { return *GameManager::gm; }

    // Only the world and a camera `height` metres straight above (x, z).
    void lookDown(float x, float z, float height) {
        if (!camera) {
            for (hv::Camera* c : t.scene().findObjectsOfType<hv::Camera>()) c->setEnabled(false);
            for (hv::Canvas* c : t.scene().findObjectsOfType<hv::Canvas>()) c->gameObject().setActive(false);
            // What moves over the world (the truck, its cargo, traffic)
            // would hide the road under it.
            // The weather stays: it follows the driving camera's place.
            for (hv::GameObject* o : t.scene().roots())
                if (o->name() != "Env" && o->name() != "directionallight" && o->name() != "GameManager" &&
                    o != gm().rain && o != gm().snow)
                    o->setActive(false);
            auto& o = t.scene().createObject("topDown");
            camera = &o.addComponent<hv::Camera>();
            camera->setFieldOfView(kFov);
            camera->setClipPlanes(1, 400);
        }
        camera->transform().setPosition({x, height, z});
        camera->transform().setEulerAngles({90, 0, 0});
        m_height = height;
        m_centre = {x, 0, z};
    }
    // The pixel of a point on the level ground under the top-down camera.
    bool pixel(const Frame& f, Vec3 p, int& px, int& py) const {
        float metresHalfHeight = m_height * std::tan(kFov * 3.14159265f / 360.f);
        float perMetre = float(f.height) * 0.5f / metresHalfHeight;
        px = int(std::lround(float(f.width) * 0.5f + (p.x - m_centre.x) * perMetre));
        py = int(std::lround(float(f.height) * 0.5f - (p.z - m_centre.z) * perMetre));
        return px >= 1 && py >= 1 && px < f.width - 1 && py < f.height - 1;
    }
    // Mean colour of the 3 x 3 pixels round a ground point.
    Color at(const Frame& f, Vec3 p) const {
        int px = 0, py = 0;
        if (!pixel(f, p, px, py)) return {1, 0, 1, 1};
        return f.mean({float(px - 1), float(py - 1), 3, 3});
    }

    // Mean colour of a square of ground `half` metres either way of `p`.
    Color around(const Frame& f, Vec3 p, float half) const {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        pixel(f, p + Vec3{-half, 0, half}, x0, y0);
        pixel(f, p + Vec3{half, 0, -half}, x1, y1);
        return f.mean({float(x0), float(y0), float(x1 - x0), float(y1 - y0)});
    }

    static constexpr float kFov = 60;
    float m_height = 1;
    Vec3 m_centre;
};

std::vector<Vec3> routeSamples(int level, float step) {
    auto layout = gameplaydata::loadLevel(gameplaydata::levelFile(false, level));
    std::vector<Vec3> out;
    for (std::size_t i = 0; i + 1 < layout.route.size(); ++i) {
        Vec3 a{layout.route[i][0], 0, layout.route[i][2]},
            b{layout.route[i + 1][0], 0, layout.route[i + 1][2]};
        int n = std::max(1, int(Vec3::distance(a, b) / step));
        for (int k = 0; k < n; ++k) out.push_back(Vec3::lerp(a, b, float(k) / float(n)));
    }
    return out;
}

TEST(WorldPixels, FromAboveRoadLiesUnderTheWholeOfEveryCareerRoute) {
    HV_REQUIRE_GL(gl);
    for (int n = 1; n <= GameManager::kLevels; ++n) {
        SCOPED_TRACE("career level " + std::to_string(n));
        Level level(n);
        std::vector<Vec3> samples = routeSamples(n, 1.5f);
        ASSERT_FALSE(samples.empty());
        // A view 40 m up over the first sample not yet looked at, checking
        // those within 18 m of its middle (little parallax on a bridge deck).
        std::vector<bool> seen(samples.size(), false);
        int bad = 0;
        std::ostringstream where;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (seen[i]) continue;
            level.lookDown(samples[i].x, samples[i].z, 40);
            Frame f = hvtest::drawFrame(*gl, level.t.scene());
            for (std::size_t k = i; k < samples.size(); ++k) {
                if (seen[k] || Vec3::distance(samples[k], samples[i]) > 18) continue;
                seen[k] = true;
                Color c = level.at(f, samples[k]);
                if (grassOrWater(c) && ++bad <= 5)
                    where << " (" << samples[k].x << ", " << samples[k].z << "): " << c.r << " " << c.g << " "
                          << c.b;
            }
        }
        EXPECT_EQ(bad, 0) << "route points off road colour of " << samples.size() << ":" << where.str();
    }
}

TEST(WorldPixels, AStreetLampAtNightLightsTheRoadUnderIt) {
    HV_REQUIRE_GL(gl);
    for (int n : {2, 15}) {
        SCOPED_TRACE("career level " + std::to_string(n));
        Level level(n, 2);
        level.gm().night_normal();
        level.t.frames(2);
        // A lamp of the street, lit by the night preset.
        hv::GameObject* lamp = nullptr;
        for (hv::GameObject* o : level.gm().lights)
            if (auto* l = o->getComponent<hv::Light>();
                !lamp && l && l->type() == hv::Light::Type::Point && o->activeInHierarchy())
                lamp = o;
        ASSERT_NE(lamp, nullptr) << "a street lamp is lit at night";
        Vec3 head = lamp->transform().position(), foot{head.x, 0, head.z};
        level.lookDown(foot.x, foot.z, 30);
        float lit = lum(level.around(hvtest::drawFrame(*gl, level.t.scene()), foot, 1.5f));
        // The street's lamps out: the same road in the dark.
        for (hv::GameObject* o : level.gm().lights) o->setActive(false);
        float dark = lum(level.around(hvtest::drawFrame(*gl, level.t.scene()), foot, 1.5f));
        EXPECT_GT(lit, dark * 1.5f + 0.04f) << "under the lamp " << lit << ", lamps out " << dark;
    }
}

TEST(WorldPixels, RainDarkensTheRoadAndSnowWhitensTheGround) {
    HV_REQUIRE_GL(gl);
    // The truck's start on career level 1: a country road through grass.
    auto seen = [&](void (GameManager::*preset)(), float seconds) {
        Level level(1);
        (level.gm().*preset)();
        Vec3 start = routeSamples(1, 2).front();
        level.lookDown(start.x, start.z, 40);
        // One frame, as a screenshot takes it, after the weather has
        // fallen for a while.
        level.t.seconds(seconds);
        Frame f = hvtest::drawFrame(*gl, level.t.scene());
        return std::make_pair(level.around(f, start + Vec3{0, 0, 6}, 1.5f),
                              level.around(f, start + Vec3{14, 0, 6}, 2.5f));
    };
    auto [dryRoad, summerGrass] = seen(&GameManager::day_sunny, 12);
    auto [wetRoad, wetGrass] = seen(&GameManager::day_rain, 12);
    auto [snowRoad, snowGround] = seen(&GameManager::day_snow, 12);
    ASSERT_TRUE(green(summerGrass)) << "the ground beside the road is grass";
    EXPECT_LT(lum(wetRoad), lum(dryRoad) * 0.85f) << "wet " << lum(wetRoad) << ", dry " << lum(dryRoad);
    EXPECT_LT(lum(wetGrass), lum(summerGrass)) << "under rain clouds the grass is darker too";
    auto saturation = [](Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_LT(saturation(snowGround), saturation(summerGrass) * 0.6f) << "snow lies white, not green";
    EXPECT_FALSE(green(snowGround));
    EXPECT_GT(lum(snowGround), lum(snowRoad) + 0.25f) << "the ground lies whiter than the road through it";
}

}  // namespace worldpixels
