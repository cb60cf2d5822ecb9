#include "platform/render/gl/GlSky.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Sky.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/Mat4.h"

namespace hv {

namespace {

// Dome and stars: a direction and a brightness per vertex (1 on the dome).
const char* kDomeVertex = R"(#version 330 core
layout(location = 0) in vec4 a_dir;
uniform mat4 u_viewProj;  // rotation only: the dome moves with the camera
uniform vec3 u_top, u_horizon, u_bottom;
uniform float u_pointSize;
out vec3 v_color;
void main() {
    float h = a_dir.y;
    vec3 c = h >= 0.0 ? mix(u_horizon, u_top, pow(h, 0.55)) : mix(u_horizon, u_bottom, pow(-h, 0.35));
    // Stars fade in above the horizon; the dome's vertices carry 1 and no star light.
    v_color = u_pointSize > 0.0 ? c + vec3(a_dir.w * min(1.0, h * 4.0)) : c;
    gl_Position = (u_viewProj * vec4(a_dir.xyz, 1.0)).xyww;
    gl_PointSize = u_pointSize;
}
)";

const char* kDomeFragment = R"(#version 330 core
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// The sun: a square around the sun's direction, sized to its glow.
const char* kSunVertex = R"(#version 330 core
uniform mat4 u_viewProj;
uniform vec3 u_towardSun, u_right, u_up;
uniform float u_half;  // half the square's side, radians
out vec2 v_local;
void main() {
    vec2 p = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
    v_local = p;
    vec3 d = u_towardSun + (u_right * p.x + u_up * p.y) * u_half;
    gl_Position = (u_viewProj * vec4(d, 1.0)).xyww;
}
)";

const char* kSunFragment = R"(#version 330 core
in vec2 v_local;
uniform vec3 u_sun;
uniform float u_half, u_size;
out vec4 o_color;
void main() {
    float a = length(v_local) * u_half;
    float disc = 1.0 - smoothstep(u_size * 0.85, u_size, a);
    float glow = exp(-a / (u_size * 1.6)) * 0.35 * (1.0 - smoothstep(u_half * 0.7, u_half, a));
    o_color = vec4(u_sun, clamp(disc + glow, 0.0, 1.0));
}
)";

// Elevations of the dome's rings, degrees: dense near the horizon, where the
// gradient bends most.
constexpr float kRings[] = {-90, -40, -15, -5, -1.5f, 0, 1.5f, 4, 8, 14, 22, 32, 45, 62, 78, 90};
// Colour follows elevation alone, so segments around only shape the outline.
constexpr int kSegments = 16;
constexpr float kSunGlowExtent = 7;  // the billboard spans this many sun radii

std::uint32_t nextRandom(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

}  // namespace

GlSky::GlSky()
    : m_dome(std::make_unique<GlShader>("sky", kDomeVertex, kDomeFragment)),
      m_sun(std::make_unique<GlShader>("sun", kSunVertex, kSunFragment)) {
    std::vector<float> verts;
    for (float ring : kRings) {
        float e = ring * kPi / 180.f;
        for (int i = 0; i <= kSegments; ++i) {
            float a = 2 * kPi * float(i) / kSegments;
            verts.insert(verts.end(),
                         {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a), 1.f});
        }
    }
    std::vector<std::uint32_t> idx;
    const int rings = int(std::size(kRings));
    for (int r = 0; r + 1 < rings; ++r)
        for (int i = 0; i < kSegments; ++i) {
            std::uint32_t a = std::uint32_t(r * (kSegments + 1) + i), b = a + kSegments + 1;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m_domeIndices = int(idx.size());
    glGenVertexArrays(1, &m_domeVao);
    glGenBuffers(1, &m_domeVbo);
    glGenBuffers(1, &m_domeIbo);
    glBindVertexArray(m_domeVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_domeVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_domeIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);

    // Stars: fixed directions over the upper sky, each with its brightness.
    std::vector<float> stars;
    std::uint32_t seed = 0x51A7u;
    while (int(stars.size()) < kStars * 4) {
        float x = float(nextRandom(seed) % 20001) / 10000.f - 1,
              y = float(nextRandom(seed) % 10001) / 10000.f,
              z = float(nextRandom(seed) % 20001) / 10000.f - 1;
        float len = std::sqrt(x * x + y * y + z * z);
        if (len < 0.1f || len > 1 || y / len < 0.04f) continue;
        float bright = 0.35f + 0.65f * float(nextRandom(seed) % 1001) / 1000.f;
        stars.insert(stars.end(), {x / len, y / len, z / len, bright});
    }
    glGenVertexArrays(1, &m_starVao);
    glGenBuffers(1, &m_starVbo);
    glBindVertexArray(m_starVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_starVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stars.size() * sizeof(float)), stars.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);

    glGenVertexArrays(1, &m_sunVao);
    glBindVertexArray(0);
}

GlSky::~GlSky() {
    glDeleteBuffers(1, &m_domeVbo);
    glDeleteBuffers(1, &m_domeIbo);
    glDeleteBuffers(1, &m_starVbo);
    glDeleteVertexArrays(1, &m_domeVao);
    glDeleteVertexArrays(1, &m_starVao);
    glDeleteVertexArrays(1, &m_sunVao);
}

void GlSky::draw(const Sky& sky, const View& view, Vec3 towardSun) {
    if (!m_dome->use()) return;
    Mat4 vp = Mat4::perspective(view.fovY, view.aspect, 0.1f, 10.f) * Mat4::view({}, view.rotation);
    glUniformMatrix4fv(m_dome->uniform("u_viewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(m_dome->uniform("u_top"), sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(m_dome->uniform("u_horizon"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform3f(m_dome->uniform("u_bottom"), sky.bottom.r, sky.bottom.g, sky.bottom.b);
    glUniform1f(m_dome->uniform("u_pointSize"), 0.f);
    glBindVertexArray(m_domeVao);
    glDrawElements(GL_TRIANGLES, m_domeIndices, GL_UNSIGNED_INT, nullptr);

    if (sky.stars > 0) {
        glEnable(GL_PROGRAM_POINT_SIZE);
        glUniform1f(m_dome->uniform("u_pointSize"), 1.5f + sky.stars);
        glBindVertexArray(m_starVao);
        int n = int(float(kStars) * std::min(1.f, sky.stars));
        glDrawArrays(GL_POINTS, 0, n);
        glDisable(GL_PROGRAM_POINT_SIZE);
    }

    if (towardSun.lengthSquared() > 0.5f && sky.sunSize > 0 && m_sun->use()) {
        Vec3 up = std::fabs(towardSun.y) < 0.99f ? Vec3::up() : Vec3::forward();
        Vec3 right = Vec3::cross(up, towardSun).normalized();
        Vec3 realUp = Vec3::cross(towardSun, right);
        float half = sky.sunSize * kSunGlowExtent;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniformMatrix4fv(m_sun->uniform("u_viewProj"), 1, GL_FALSE, vp.data());
        glUniform3f(m_sun->uniform("u_towardSun"), towardSun.x, towardSun.y, towardSun.z);
        glUniform3f(m_sun->uniform("u_right"), right.x, right.y, right.z);
        glUniform3f(m_sun->uniform("u_up"), realUp.x, realUp.y, realUp.z);
        glUniform1f(m_sun->uniform("u_half"), half);
        glUniform1f(m_sun->uniform("u_size"), sky.sunSize);
        glUniform3f(m_sun->uniform("u_sun"), sky.sun.r, sky.sun.g, sky.sun.b);
        glBindVertexArray(m_sunVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

}  // namespace hv
