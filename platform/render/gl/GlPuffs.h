#pragma once
// Runs and draws the puffs of every Puffs component the scene shows: each
// puff a soft round cloud facing the camera, growing and fading as it
// drifts, all of a frame's puffs sorted far to near and drawn in one call
// over the transparent pass. Purely visual: nothing here is seen by the game.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Puffs.h"

namespace hv {

class GlShader;
struct Mat4;

class GlPuffs {
public:
    GlPuffs();
    ~GlPuffs();
    GlPuffs(const GlPuffs&) = delete;
    GlPuffs& operator=(const GlPuffs&) = delete;

    // Starts a frame: forgets components not simulated in the previous one.
    void beginFrame();
    // Brings the component's puffs up to game time `now`; `at` is its
    // object's world position now.
    void simulate(const Puffs& puffs, Vec3 at, double now);
    // `light` tints them (the scene's light: dim at night).
    void draw(const Mat4& viewProj, Vec3 camera, Quat cameraRotation, Color light);
    std::size_t count() const;

private:
    struct Puff {
        Vec3 position, velocity;
        float age, life, size, growth, rise, drag;
        Color color;
    };
    struct State {
        std::vector<Puff> puffs;
        std::uint64_t seed = 0, burstsTaken = 0;
        float carry = 0;
        double clock = 0;  // game time it has been run to
        bool seen = false, started = false;
    };
    void spawn(State& s, const Puffs::Style& style, Vec3 at, Vec3 velocity, float scale);
    static void advance(State& s, float dt);

    std::unique_ptr<GlShader> m_shader;
    std::unordered_map<const Puffs*, State> m_states;
    std::vector<float> m_scratch;
    std::vector<std::pair<float, const Puff*>> m_order;
    unsigned m_vao = 0, m_vbo = 0;
};

}  // namespace hv
