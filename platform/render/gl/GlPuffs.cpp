/*
 * Expands each live puff on the CPU into a camera-facing quad of six vertices and streams them
 * through one vertex buffer. Within a frame the simulation is begun and stepped first; draw then
 * only reads it, so it can run once for each camera. The sort list and vertex scratch are rebuilt
 * on each draw but keep their capacity. Blending and depth state are the caller's to set.
 */
#include "platform/render/gl/GlPuffs.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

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

// r is the squared distance from the centre: full alpha up to r = 0.25 (half the radius), none
// from r = 1, so the quad's corners at r = 2 are discarded.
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

// Position 3, corner 2, colour 4. The attribute offsets (0, 3, 5) and the order draw appends in
// must change with it.
constexpr int kFloatsPerVertex = 9;

}  // namespace

GlPuffs::GlPuffs() : m_shader(std::make_unique<GlShader>("puffs", kPuffVertex, kPuffFragment)) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    // Must be bound before the attribute pointers are set, as each one records the buffer bound at
    // that moment.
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

void GlPuffs::draw(const Mat4& viewProj, Vec3 camera, Quat rotation, Color light) {
    m_order.clear();
    const Vec3 forward = rotation * Vec3::forward();
    m_sim.forEach([&](const PuffSimulation::Puff& p) {
        float depth = Vec3::dot(p.position - camera, forward);
        // Depth is measured along the view axis, not as distance, so puffs behind the camera or
        // almost touching it drop out.
        if (depth > 0.2f) m_order.emplace_back(depth, &p);
    });
    if (m_order.empty() || !m_shader->use()) return;
    std::sort(m_order.begin(), m_order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const Vec3 right = rotation * Vec3::right(), up = rotation * Vec3::up();
    m_scratch.clear();
    m_scratch.reserve(m_order.size() * 6 * kFloatsPerVertex);
    for (const auto& [depth, p] : m_order) {
        // The fade peaks at t = 0.125 with 0.875 squared, about 0.77, is 0.25 at half life and
        // reaches 0 at the end.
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
    // The corners wind counter-clockwise while the scene's front faces are clockwise, so culling
    // would drop the quads. The opaque pass turns it back on.
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_order.size() * 6));
    glBindVertexArray(0);
}

}  // namespace hv
