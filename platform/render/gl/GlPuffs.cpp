#include "platform/render/gl/GlPuffs.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/render/gl/DropUnseen.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/Mat4.h"

namespace hv {

namespace {

const char* kPuffVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

const char* kPuffFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    // A soft disc, a little thicker towards its middle.
    float r = dot(v_corner, v_corner);
    float a = v_color.a * (1.0 - smoothstep(0.25, 1.0, r));
    if (a < 0.004) discard;
    o_color = vec4(v_color.rgb * (1.05 - 0.15 * r), a);
}
)";

constexpr int kFloatsPerVertex = 9;
constexpr double kStep = 1.0 / 30;  // s: the catch-up's steps
constexpr double kCatchUp = 3;      // s of catching up at most
constexpr double kWarmUp = 1.5;     // s an emitter first seen has been running

}  // namespace

GlPuffs::GlPuffs() : m_shader(std::make_unique<GlShader>("puffs", kPuffVertex, kPuffFragment)) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

GlPuffs::~GlPuffs() {
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

void GlPuffs::spawn(State& s, const Puffs::Style& st, Vec3 at, Vec3 v, float scale) {
    if (int(s.puffs.size()) >= Puffs::kMaxPuffs) return;
    auto jitter = [&] { return (xorshift01(s.seed) * 2 - 1) * st.spread; };
    Puff p;
    p.position = at;
    p.velocity = v + Vec3{jitter(), jitter() * 0.6f, jitter()};
    p.age = 0;
    p.life = st.life * (0.75f + 0.5f * xorshift01(s.seed));
    p.size = st.size * scale * (0.8f + 0.4f * xorshift01(s.seed));
    p.growth = st.growth * scale;
    p.rise = st.rise;
    p.drag = st.drag;
    p.color = st.color;
    float tone = 0.9f + 0.2f * xorshift01(s.seed);
    p.color.r *= tone, p.color.g *= tone, p.color.b *= tone;
    s.puffs.push_back(p);
}

void GlPuffs::advance(State& s, float dt) {
    std::size_t kept = 0;
    for (Puff& p : s.puffs) {
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity.y += p.rise * dt;
        p.velocity = p.velocity * std::exp(-p.drag * dt);
        p.position += p.velocity * dt;
        s.puffs[kept++] = p;
    }
    s.puffs.resize(kept);
}

void GlPuffs::simulate(const Puffs& e, Vec3 at, double now) {
    State& s = m_states[&e];
    s.seen = true;
    if (s.seed == 0) s.seed = 0x9E3779B97F4A7C15ull ^ reinterpret_cast<std::uintptr_t>(&e);
    // Seen for the first time, an emitter has been at it a while already.
    if (!s.started) s.started = true, s.clock = now - kWarmUp;
    double from = std::max(s.clock, now - kCatchUp);
    int steps = std::max(1, int(std::ceil((now - from) / kStep)));
    float h = float((now - from) / steps);
    std::uint64_t made = e.burstCount();
    if (s.burstsTaken + Puffs::kBursts < made) s.burstsTaken = made - Puffs::kBursts;
    const bool emitting = e.rate > 0 && e.isActiveAndEnabled();
    for (int k = 1; k <= steps; ++k) {
        double t = from + h * k;
        // Bursts thrown by now, oldest first.
        while (s.burstsTaken < made) {
            const Puffs::Burst& b = e.recentBursts()[std::size_t(s.burstsTaken % Puffs::kBursts)];
            if (b.time > t && k < steps) break;
            for (int i = 0; i < b.count; ++i) spawn(s, e.style, b.at, b.velocity, b.scale);
            ++s.burstsTaken;
        }
        if (emitting) {
            s.carry += e.rate * h;
            // Where the emitter was then, going by how it moves.
            Vec3 then = at - e.movingWith * float(now - t);
            while (s.carry >= 1) {
                s.carry -= 1;
                spawn(s, e.style, then, e.velocity, e.scale);
            }
        } else {
            s.carry = 0;
        }
        advance(s, h);
    }
    s.clock = now;
}

void GlPuffs::beginFrame() { dropUnseen(m_states); }

std::size_t GlPuffs::count() const {
    std::size_t n = 0;
    for (const auto& [k, s] : m_states) n += s.puffs.size();
    return n;
}

void GlPuffs::draw(const Mat4& viewProj, Vec3 camera, Quat rotation, Color light) {
    m_order.clear();
    const Vec3 forward = rotation * Vec3::forward();
    for (const auto& [k, s] : m_states)
        for (const Puff& p : s.puffs) {
            float depth = Vec3::dot(p.position - camera, forward);
            if (depth > 0.2f) m_order.emplace_back(depth, &p);
        }
    if (m_order.empty() || !m_shader->use()) return;
    std::sort(m_order.begin(), m_order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const Vec3 right = rotation * Vec3::right(), up = rotation * Vec3::up();
    m_scratch.clear();
    m_scratch.reserve(m_order.size() * 6 * kFloatsPerVertex);
    for (const auto& [depth, p] : m_order) {
        float t = p->age / p->life;
        // In quickly, out slowly.
        float fade = std::min(1.f, t * 8.f) * (1 - t) * (1 - t);
        float half = (p->size + p->growth * p->age) * 0.5f;
        Color c{p->color.r * light.r, p->color.g * light.g, p->color.b * light.b, p->color.a * fade};
        Vec3 corners[4] = {p->position - right * half - up * half, p->position + right * half - up * half,
                           p->position + right * half + up * half, p->position - right * half + up * half};
        const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k : {0, 1, 2, 0, 2, 3})
            m_scratch.insert(m_scratch.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1],
                                               c.r, c.g, c.b, c.a});
    }
    glUniformMatrix4fv(m_shader->uniform("u_viewProj"), 1, GL_FALSE, viewProj.data());
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_scratch.size() * sizeof(float)), m_scratch.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_order.size() * 6));
    glBindVertexArray(0);
}

}  // namespace hv
