// A night run begins in light: every career level has a lamp whose light
// falls on the road just ahead of the truck's start, and every lamp post
// near the start stands clear of the truck, the route and the marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LevelLoad.h"
#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshInstances.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "scenes/gameplay/GameplayData.h"

namespace {

using hv::Vec3;

Vec3 flat(const std::vector<float>& v) { return {v[0], 0, v.size() > 2 ? v[2] : 0}; }

// Level distance from `p` to the polyline.
float toLine(const std::vector<Vec3>& line, Vec3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        Vec3 d = line[i + 1] - line[i];
        float len2 = std::max(Vec3::dot(d, d), 1e-6f);
        float t = std::clamp(Vec3::dot(p - line[i], d) / len2, 0.f, 1.f);
        Vec3 q = line[i] + d * t - p;
        best = std::min(best, std::hypot(q.x, q.z));
    }
    return best;
}

// The route's points every metre for its first `metres`.
std::vector<Vec3> routeStart(const std::vector<Vec3>& route, float metres) {
    std::vector<Vec3> out;
    float walked = 0;
    for (std::size_t i = 0; i + 1 < route.size() && walked < metres; ++i) {
        float len = Vec3::distance(route[i], route[i + 1]);
        for (float s = 0; s < len && walked + s < metres; s += 1)
            out.push_back(Vec3::lerp(route[i], route[i + 1], s / len));
        walked += len;
    }
    return out;
}

TEST(Scenery, EveryCareerStartIsLitAtNightByLampsClearOfTheDrive) {
    constexpr float kStartStretch = 45;  // metres of road the start camera shows
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE("career level " + std::to_string(n));
        auto layout = gameplaydata::loadLevel(gameplaydata::levelFile(false, n));
        std::vector<Vec3> route;
        for (const auto& p : layout.route) route.push_back(flat(p));
        Vec3 spawn = flat(layout.spawn.position), marker = flat(layout.marker);

        hvtest::TestEngine t;
        hv::Prefs::instance()->SetInt(keys::kDaynight, 2);
        scenerytest::loadCareer(t, n);
        t.frames(3);  // the night preset switches the lamps on

        // Lit: a point of the first stretch of the route well inside a
        // switched-on lamp's reach.
        std::vector<Vec3> ahead = routeStart(route, kStartStretch);
        ASSERT_FALSE(ahead.empty());
        bool lit = false;
        t.scene().forEachObject([&](hv::GameObject& o) {
            auto* light = o.getComponent<hv::Light>();
            if (!light || light->type() != hv::Light::Type::Point || !o.activeInHierarchy()) return;
            for (Vec3 p : ahead)
                lit = lit || Vec3::distance(o.transform().position(), p) < light->range() * 0.7f;
        });
        EXPECT_TRUE(lit) << "no lamp lights the first " << kStartStretch << " m of road";

        // Clear: no post on the drive, the spawn or the marker.
        int near = 0;
        t.scene().forEachObject([&](hv::GameObject& o) {
            auto* posts = o.getComponent<hv::MeshInstances>();
            if (o.name() != "lamp" || !posts) return;
            for (const auto& post : posts->instances()) {
                Vec3 p{post.position.x, 0, post.position.z};
                if (Vec3::distance(p, spawn) > 2 * kStartStretch) continue;
                ++near;
                EXPECT_GT(toLine(route, p), 5.f) << "a post on the route at " << p.x << ", " << p.z;
                EXPECT_GT(Vec3::distance(p, spawn), 7.f) << "a post by the spawn at " << p.x << ", " << p.z;
                EXPECT_GT(Vec3::distance(p, marker), 7.f) << "a post by the marker at " << p.x << ", " << p.z;
            }
        });
        EXPECT_GT(near, 0) << "lamp posts stand near the start";
    }
}

}  // namespace
