/*
 * Keeps a particle list for each emitter and turns it into lines or points at draw time. A frame
 * runs beginFrame(), then simulate() for each visible emitter, then draw(). simulate() copies the
 * emitter's look into its State, so draw() never touches the emitter, whose address serves only as
 * a key.
 */
#include "platform/render/gl/GlWeather.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/gl/DropUnseen.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/Mat4.h"

namespace hv {

namespace {

const char* kWeatherVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
uniform mat4 u_viewProj;
uniform vec3 u_camera;
uniform float u_flake;  // flake size x pixels per radian; 0 for streaks
void main() {
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
    if (u_flake > 0.0) gl_PointSize = clamp(u_flake / max(distance(a_pos, u_camera), 0.5), 1.0, 10.0);
}
)";

const char* kWeatherFragment = R"(#version 330 core
uniform vec4 u_color;
uniform float u_flake;
out vec4 o_color;
void main() {
    float a = u_color.a;
    if (u_flake > 0.0) {
        vec2 d = gl_PointCoord * 2.0 - 1.0;
        a *= clamp(1.0 - dot(d, d), 0.0, 1.0) * 1.5;
    }
    o_color = vec4(u_color.rgb, a);
}
)";

// x wrapped into centre +- half.
float wrapInto(float x, float centre, float half) {
    // An empty span would make fmod return NaN.
    if (half <= 0) return centre;
    float span = 2 * half;
    float r = std::fmod(x - (centre - half), span);
    // fmod keeps the sign of its input. With centre 0 and half 10, x = -13 gives -3, then 17, and
    // so ends at 7.
    if (r < 0) r += span;
    return centre - half + r;
}

// At a fall speed of 14 a streak is 0.63 long.
constexpr float kStreakSeconds = 0.045f;  // a streak is the fall of this long

}  // namespace

GlWeather::GlWeather() : m_shader(std::make_unique<GlShader>("weather", kWeatherVertex, kWeatherFragment)) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

GlWeather::~GlWeather() {
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

void GlWeather::simulate(const ParticleEmitter& e, Vec3 centre, float dt, float density) {
    State& s = m_states[&e];
    s.seen = true;
    // A seed of 1 marks a state not yet seeded. Mixing in the address keeps two emitters from
    // showing the same pattern.
    if (s.seed == 1) s.seed = 0x9E3779B97F4A7C15ull ^ reinterpret_cast<std::uintptr_t>(&e);
    if (s.clears != e.clearCount()) {
        s.clears = e.clearCount();
        s.particles.clear();
        s.primed = true;  // a cleared sky starts empty, not full
    }
    s.rain = e.kind() == ParticleEmitter::Kind::Rain;
    s.size = e.particleSize();
    s.fallSpeed = e.fallSpeed();
    s.color = e.color();

    Vec3 half = e.area() * 0.5f;
    // Rate times the time to fall through the box is the number in the air once things settle. At
    // 1000 a second, height 20 and speed 10 that is 2000; a maximum of 1500 and density 0.5 bring
    // it to 750. Without a fall speed the huge lifetime leaves the maximum to decide.
    float lifetime = e.fallSpeed() > 0 ? e.area().y / e.fallSpeed() : 1e9f;
    auto target = std::size_t(std::min<double>(e.maxParticles(), double(e.rate()) * lifetime) *
                              std::clamp(double(density), 0.0, 1.0));
    bool emitting = e.isEmitting();
    auto spawnAt = [&](float y) {
        return Vec3{centre.x + (xorshift01(s.seed) * 2 - 1) * half.x, y,
                    centre.z + (xorshift01(s.seed) * 2 - 1) * half.z};
    };
    // Runs once, and only while emitting: an emitter first seen stopped fills its box when it
    // starts.
    if (!s.primed && emitting) {
        s.primed = true;
        for (std::size_t i = s.particles.size(); i < target; ++i)
            s.particles.push_back(spawnAt(centre.y - half.y + xorshift01(s.seed) * 2 * half.y));
    }

    float bottom = centre.y - half.y, top = centre.y + half.y;
    float fall = e.fallSpeed() * dt;
    float sway = s.rain ? 0.f : 0.4f * dt;
    // Survivors are packed to the front in place; kept never passes i, so no unread particle is
    // overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.particles.size(); ++i) {
        Vec3 p = s.particles[i];
        p.y -= fall;
        if (sway != 0) {
            // The index sets flakes swaying out of step. It steers only the movement, so a flake
            // whose index shifts does not jump.
            float phase = float(i) * 1.618f;
            p.x += std::sin(p.y * 0.9f + phase) * sway;
            p.z += std::cos(p.y * 0.7f + phase) * sway;
        }
        p.x = wrapInto(p.x, centre.x, half.x);
        p.z = wrapInto(p.z, centre.z, half.z);
        if (p.y < bottom) {
            // A landed drop comes back at the top while the sky keeps its
            // numbers up; a stopped emitter lets it go.
            if (!emitting || kept >= target) continue;
            // Carries the overshoot over: a drop 0.3 below the bottom returns 0.3 under the top.
            // fmod covers falls of several box heights, and the floor of 0.01 avoids dividing by
            // zero in a flat box.
            p = spawnAt(top - std::fmod(bottom - p.y, std::max(top - bottom, 0.01f)));
        } else if (p.y > top + 1) {
            // Reached when the box has moved down and left the particle more than 1 above it.
            p.y = wrapInto(p.y, centre.y, half.y);
        }
        s.particles[kept++] = p;
    }
    s.particles.resize(kept);
    if (emitting && s.particles.size() < target) {
        // Carries the fraction between frames: 100 a second at 0.016 s gives 1.6, so one spawns
        // and 0.6 waits.
        s.spawnCarry += e.rate() * dt;
        auto n = std::min(std::size_t(s.spawnCarry), target - s.particles.size());
        s.spawnCarry -= float(n);
        // Spreads new drops over the distance fallen this frame, so that they do not arrive in
        // flat sheets.
        for (std::size_t i = 0; i < n; ++i) s.particles.push_back(spawnAt(top - xorshift01(s.seed) * fall));
    } else {
        // Dropping the carry prevents a burst when spawning resumes.
        s.spawnCarry = 0;
    }
}

void GlWeather::beginFrame() { dropUnseen(m_states); }

std::size_t GlWeather::particleCount() const {
    std::size_t n = 0;
    for (auto& [k, s] : m_states) n += s.particles.size();
    return n;
}

// Leaves blending as the caller set it, and the fragments' alpha has no effect without it.
void GlWeather::draw(const Mat4& viewProj, Vec3 cameraPos, Color light, float pixelsPerRadian) {
    if (m_states.empty() || !m_shader->use()) return;
    glUniformMatrix4fv(m_shader->uniform("u_viewProj"), 1, GL_FALSE, viewProj.data());
    glUniform3f(m_shader->uniform("u_camera"), cameraPos.x, cameraPos.y, cameraPos.z);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnable(GL_PROGRAM_POINT_SIZE);
    for (auto& [key, s] : m_states) {
        if (!s.seen || s.particles.empty()) continue;
        m_scratch.clear();
        if (s.rain) {
            // The streak trails upwards from the drop, over the path it has just fallen.
            float len = s.fallSpeed * kStreakSeconds;
            for (Vec3 p : s.particles) {
                m_scratch.insert(m_scratch.end(), {p.x, p.y, p.z, p.x, p.y + len, p.z});
            }
        } else {
            for (Vec3 p : s.particles) m_scratch.insert(m_scratch.end(), {p.x, p.y, p.z});
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_scratch.size() * sizeof(float)), m_scratch.data(),
                     GL_STREAM_DRAW);
        glUniform4f(m_shader->uniform("u_color"), s.color.r * light.r, s.color.g * light.g,
                    s.color.b * light.b, s.color.a);
        // Zero selects the streak path in both shaders. A flake of 0.03 at 1000 pixels per radian
        // gives 30, so 3 pixels at distance 10.
        glUniform1f(m_shader->uniform("u_flake"), s.rain ? 0.f : s.size * pixelsPerRadian);
        if (s.rain)
            glDrawArrays(GL_LINES, 0, GLsizei(s.particles.size() * 2));
        else
            glDrawArrays(GL_POINTS, 0, GLsizei(s.particles.size()));
    }
    glDisable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(0);
}

}  // namespace hv
