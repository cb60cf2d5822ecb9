#pragma once
// Rain and snow: runs the particles of each ParticleEmitter the scene shows
// and draws them, rain as short streaks along their fall, snow as round
// flakes. Particles live in world space inside the emitter's box; when the
// box moves (it follows the camera) particles left behind wrap to its other
// side, so the weather always fills the view. An emitter seen for the first
// time starts with a full box, as if it had been falling for a while.
// Purely visual: nothing here is seen by the game.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace hv {

class GlShader;
class ParticleEmitter;
struct Mat4;

class GlWeather {
public:
    GlWeather();
    ~GlWeather();
    GlWeather(const GlWeather&) = delete;
    GlWeather& operator=(const GlWeather&) = delete;

    // Starts a frame: forgets emitters not simulated in the previous one.
    void beginFrame();
    // Advances the emitter's particles by `dt` seconds around `centre`,
    // keeping `density` (0..1) of the particles it asks for.
    void simulate(const ParticleEmitter& emitter, Vec3 centre, float dt, float density = 1);
    // Draws every emitter simulated since beginFrame(). `light` tints the particles
    // (dim at night); `pixelsPerRadian` sizes the flakes on screen.
    void draw(const Mat4& viewProj, Vec3 cameraPos, Color light, float pixelsPerRadian);
    std::size_t particleCount() const;

private:
    struct State {
        std::vector<Vec3> particles;
        std::uint64_t seed = 1;
        int clears = 0;
        float spawnCarry = 0;
        bool rain = true;
        float size = 0.03f, fallSpeed = 14;
        Color color;
        bool seen = false;
        bool primed = false;
    };

    std::unique_ptr<GlShader> m_shader;
    std::unordered_map<const ParticleEmitter*, State> m_states;
    std::vector<float> m_scratch;
    unsigned m_vao = 0, m_vbo = 0;
};

}  // namespace hv
