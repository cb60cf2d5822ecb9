/*
 * Builds all the sky's fixed geometry once, in the constructor, and then draws it each frame in
 * painter's order: gradient dome, stars, one disc for sun or moon, and clouds over them all. The
 * vertex shaders of dome, disc and clouds output xyww, which puts depth at exactly 1, the far
 * plane. Depth state is not set here, so a caller testing depth needs a comparison that passes on
 * equal, such as GL_LEQUAL. Dome and stars share one program, told apart by u_pointSize. Geometry
 * comes from fixed seeds, so the same stars and cloud banks appear in each run.
 */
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

// The glow reaches zero at u_half from the centre, so the square's edges and corners never show.
// With u_size 0.022 and u_half 0.154 the disc softens from 0.0187 to 0.022 and the glow is faded
// out between 0.108 and 0.154.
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

// Clouds: directions on the sky (unit length) with a normal for their
// shading; lit per vertex from the sun's side, drawn at the far plane.
const char* kCloudVertex = R"(#version 330 core
layout(location = 0) in vec3 a_dir;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_viewProj;
uniform float u_turn;  // radians the clouds have drifted round
uniform vec3 u_towardSun;
uniform vec3 u_light, u_shade, u_horizon;
out vec3 v_color;
void main() {
    float c = cos(u_turn), s = sin(u_turn);
    vec3 d = vec3(a_dir.x * c + a_dir.z * s, a_dir.y, a_dir.z * c - a_dir.x * s);
    vec3 n = vec3(a_normal.x * c + a_normal.z * s, a_normal.y, a_normal.z * c - a_normal.x * s);
    float toSun = dot(n, u_towardSun) * 0.5 + 0.5;
    float lit = clamp(0.35 + 0.45 * n.y + 0.35 * toSun, 0.0, 1.0);
    vec3 col = mix(u_shade, u_light, lit);
    // Distant banks melt into the horizon's haze.
    v_color = mix(u_horizon, col, clamp(d.y * 9.0 + 0.25, 0.35, 1.0));
    gl_Position = (u_viewProj * vec4(d, 1.0)).xyww;
}
)";

const char* kCloudFragment = R"(#version 330 core
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// All banks are built up front; the sky's cover only decides how many of them are drawn.
constexpr int kCloudBanks = 34;
// A full turn takes 2 pi / 0.004, about 1571 seconds or 26 minutes.
constexpr float kCloudDrift = 0.004f;  // radians a second

// Elevations of the dome's rings, degrees: dense near the horizon, where the
// gradient bends most.
constexpr float kRings[] = {-90, -40, -15, -5, -1.5f, 0, 1.5f, 4, 8, 14, 22, 32, 45, 62, 78, 90};
// Colour follows elevation alone, so segments around only shape the outline.
constexpr int kSegments = 16;
constexpr float kSunGlowExtent = 7;  // the billboard spans this many sun radii

// Xorshift generator that advances the caller's state in place. The state must not be zero, as
// zero would stay zero for ever.
std::uint32_t nextRandom(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

}  // namespace

// Needs a current GL context. Everything uploaded here is static; draw() only binds the vertex
// arrays and sets uniforms.
GlSky::GlSky()
    : m_dome(std::make_unique<GlShader>("sky", kDomeVertex, kDomeFragment)),
      m_sun(std::make_unique<GlShader>("sun", kSunVertex, kSunFragment)),
      m_cloud(std::make_unique<GlShader>("clouds", kCloudVertex, kCloudFragment)) {
    std::vector<float> verts;
    for (float ring : kRings) {
        float e = ring * kPi / 180.f;
        // The first column is repeated as the last, giving 17 vertices a ring, so that the index
        // code can use a + 1 without wrapping round.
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
            // b is the vertex right above a on the next ring. For r = 0 and i = 0 that gives a = 0
            // and b = 17, hence the triangles 0, 17, 1 and 1, 17, 18.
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
    // The vertex array records the index buffer binding, so this must happen while m_domeVao is
    // bound; draw() then needs to bind nothing else.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_domeIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);

    // Stars: fixed directions over the upper sky, each with its brightness.
    std::vector<float> stars;
    std::uint32_t seed = 0x51A7u;
    while (int(stars.size()) < kStars * 4) {
        // x and z fall in -1..1 and y in 0..1: a point in the upper half of a cube, on a grid of
        // 0.0001.
        float x = float(nextRandom(seed) % 20001) / 10000.f - 1,
              y = float(nextRandom(seed) % 10001) / 10000.f,
              z = float(nextRandom(seed) % 20001) / 10000.f - 1;
        float len = std::sqrt(x * x + y * y + z * z);
        // Keeping only points inside the unit ball spreads the directions evenly; the cube's
        // corners would crowd stars along its diagonals. Points very near the centre give coarse
        // directions, and y / len below 0.04 lies under about 2.3 degrees of elevation. For
        // example (0.6, 0.02, 0.5) has length 0.78 and ratio 0.026, so it is drawn again.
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

    // Stays without attributes: the square's corners come from gl_VertexID, but a core profile
    // still demands a bound vertex array to draw.
    glGenVertexArrays(1, &m_sunVao);
    buildClouds();
    glBindVertexArray(0);
}

// Fills one vertex and one index buffer with all banks back to back, and m_cloudBanks with the
// running index count after each. Leaves its vertex array bound; the constructor unbinds it.
void GlSky::buildClouds() {
    // Each bank a cluster of squashed low-poly puffs on the sky: a direction
    // for every vertex (the puff's place plus its shape, a few degrees
    // across) and the puff's own normal. Banks sit low, where a driver sees
    // them over the hills.
    std::vector<float> verts;
    std::vector<std::uint32_t> idx;
    std::uint32_t seed = 0xC10Du;
    // Each call moves the shared seed on, so adding, dropping or reordering calls reshapes every
    // bank that follows. The result can be exactly 1.
    auto rnd = [&] { return float(nextRandom(seed) % 10001) / 10000.f; };
    const int seg = 7, rings = 4;
    for (int bank = 0; bank < kCloudBanks; ++bank) {
        // Multiplying two random numbers favours small values, so elevations range from 3 to 27
        // degrees but average about 9.
        float azimuth = rnd() * 2 * kPi, elevation = (3 + 24 * rnd() * rnd()) * kPi / 180.f;
        Vec3 centre{std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                    std::cos(elevation) * std::cos(azimuth)};
        // East and north span the plane touching the sky at the bank's centre. The centre never
        // rises above 27 degrees, so it cannot line up with up and leave a zero vector to
        // normalize.
        Vec3 east = Vec3::cross(Vec3::up(), centre).normalized(), north = Vec3::cross(centre, east);
        float size = 0.05f + 0.06f * rnd();
        // Gives 3 to 6 puffs, or 7 in the rare case that rnd() returns exactly 1.
        int puffs = 3 + int(rnd() * 4);
        for (int p = 0; p < puffs; ++p) {
            float along = (rnd() * 2 - 1) * size * 1.6f, r = size * (0.45f + 0.5f * rnd());
            float lift = rnd() * size * 0.3f;
            Vec3 puff = centre + east * along + north * lift;
            // A vertex takes six floats, direction then normal. Each puff adds 5 rows of 8
            // vertices, so the third puff starts at 80.
            auto base = std::uint32_t(verts.size() / 6);
            for (int k = 0; k <= rings; ++k)
                for (int i = 0; i <= seg; ++i) {
                    // Row 0 is the puff's top and the last row its bottom. The seam column is
                    // doubled here too, as on the dome.
                    float polar = kPi * float(k) / float(rings), around = 2 * kPi * float(i) / float(seg);
                    Vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
                           std::sin(polar) * std::sin(around)};
                    // Flat bottoms and squat tops.
                    Vec3 shape =
                        east * (n.x * r) + north * (std::max(n.y, -0.25f) * r * 0.55f) + centre * (n.z * r);
                    // Normalizing drops the depth and leaves the outline seen from the camera. The
                    // clamp on n.y puts the last two rows, at -0.71 and -1, at one height, which
                    // makes the flat base.
                    Vec3 d = (puff + shape).normalized();
                    // Takes the round ball's normal rather than the squashed shape's, so that the
                    // flat base still shades as an underside.
                    Vec3 world = (east * n.x + north * n.y + centre * n.z).normalized();
                    verts.insert(verts.end(), {d.x, d.y, d.z, world.x, world.y, world.z});
                }
            // Each triangle turned to show its front outwards, as the mesh
            // passes cull the back faces.
            auto corner = [&](std::uint32_t v) {
                return Vec3{verts[6 * v], verts[6 * v + 1], verts[6 * v + 2]};
            };
            auto outward = [&](std::uint32_t v) {
                return Vec3{verts[6 * v + 3], verts[6 * v + 4], verts[6 * v + 5]};
            };
            // Every cloud vertex ends up at the same far depth, so the depth test cannot hide a
            // puff's far half; culling has to, and it relies on this winding. The stored normals
            // tell near side from far. Triangles collapsed at the poles give a zero face, stay
            // unswapped and cover no pixels.
            auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                Vec3 face = Vec3::cross(corner(b) - corner(a), corner(c) - corner(a));
                if (Vec3::dot(face, outward(a) + outward(b) + outward(c)) < 0) std::swap(b, c);
                idx.insert(idx.end(), {a, b, c});
            };
            for (int k = 0; k < rings; ++k)
                for (int i = 0; i < seg; ++i) {
                    std::uint32_t a = base + std::uint32_t(k * (seg + 1) + i), b = a + std::uint32_t(seg + 1);
                    tri(a, b, a + 1);
                    tri(a + 1, b, b + 1);
                }
        }
        // Counts are cumulative, so one draw from index 0 covers any leading run of banks. A puff
        // takes 168 indices: a first bank of 4 puffs stores 672, and a second of 3 stores 1176.
        m_cloudBanks.push_back(int(idx.size()));
    }
    glGenVertexArrays(1, &m_cloudVao);
    glGenBuffers(1, &m_cloudVbo);
    glGenBuffers(1, &m_cloudIbo);
    glBindVertexArray(m_cloudVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_cloudVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_cloudIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)(3 * sizeof(float)));
}

// Must run with the GL context current, like the constructor.
GlSky::~GlSky() {
    glDeleteBuffers(1, &m_cloudVbo);
    glDeleteBuffers(1, &m_cloudIbo);
    glDeleteVertexArrays(1, &m_cloudVao);
    glDeleteBuffers(1, &m_domeVbo);
    glDeleteBuffers(1, &m_domeIbo);
    glDeleteBuffers(1, &m_starVbo);
    glDeleteVertexArrays(1, &m_domeVao);
    glDeleteVertexArrays(1, &m_starVao);
    glDeleteVertexArrays(1, &m_sunVao);
}

// If the dome's program cannot be used, nothing of the sky is drawn, disc and clouds included.
// Blending, culling and point size are switched off again after use, not restored to what the
// caller had.
void GlSky::draw(const Sky& sky, const View& view, Vec3 towardSun, float time) {
    if (!m_dome->use()) return;
    // The view sits at the origin, so only rotation matters and the sky never comes nearer. The
    // range 0.1 to 10 just has to enclose directions of about unit length.
    Mat4 vp = Mat4::perspective(view.fovY, view.aspect, 0.1f, 10.f) * Mat4::view({}, view.rotation);
    glUniformMatrix4fv(m_dome->uniform("u_viewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(m_dome->uniform("u_top"), sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(m_dome->uniform("u_horizon"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform3f(m_dome->uniform("u_bottom"), sky.bottom.r, sky.bottom.g, sky.bottom.b);
    // Uniforms keep their value in the program, so last frame's star size must be reset or the
    // dome would be shaded as stars.
    glUniform1f(m_dome->uniform("u_pointSize"), 0.f);
    glBindVertexArray(m_domeVao);
    glDrawElements(GL_TRIANGLES, m_domeIndices, GL_UNSIGNED_INT, nullptr);

    if (sky.stars > 0) {
        glEnable(GL_PROGRAM_POINT_SIZE);
        glUniform1f(m_dome->uniform("u_pointSize"), 1.5f + sky.stars);
        glBindVertexArray(m_starVao);
        // Stars were generated in random order, so a shorter run thins them evenly over the sky:
        // 0.5 draws 450 of the 900.
        int n = int(float(kStars) * std::min(1.f, sky.stars));
        glDrawArrays(GL_POINTS, 0, n);
        glDisable(GL_PROGRAM_POINT_SIZE);
    }

    // Tells a unit vector from the zero that means no sun, with room for rounding.
    bool sun = towardSun.lengthSquared() > 0.5f && sky.sunSize > 0;
    if (sun) drawDisc(vp, towardSun, sky.sunSize, sky.sun);
    // The moon needs a sky without sun, some stars and a moon colour that is not black. That
    // colour acts only as a switch; the disc has its own fixed tint.
    bool moon = !sun && sky.stars > 0 && sky.moon.r + sky.moon.g + sky.moon.b > 0;
    if (moon) drawDisc(vp, Sky::moonDirection(), 0.022f, {0.92f, 0.93f, 1, 1});
    // Without a sun the clouds are lit from the moon's direction, even when no moon is drawn.
    drawClouds(sky, vp, sun ? towardSun : Sky::moonDirection(), time);
    glBindVertexArray(0);
}

// Expects a unit direction, from which it builds the square's two axes. The size is the disc's
// radius in radians.
void GlSky::drawDisc(const Mat4& vp, Vec3 toward, float size, Color color) {
    if (!m_sun->use()) return;
    // Within about 8 degrees of straight up or down, the cross product with up gets too short to
    // trust, so another axis stands in.
    Vec3 up = std::fabs(toward.y) < 0.99f ? Vec3::up() : Vec3::forward();
    Vec3 right = Vec3::cross(up, toward).normalized();
    Vec3 realUp = Vec3::cross(toward, right);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniformMatrix4fv(m_sun->uniform("u_viewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(m_sun->uniform("u_towardSun"), toward.x, toward.y, toward.z);
    glUniform3f(m_sun->uniform("u_right"), right.x, right.y, right.z);
    glUniform3f(m_sun->uniform("u_up"), realUp.x, realUp.y, realUp.z);
    glUniform1f(m_sun->uniform("u_half"), size * kSunGlowExtent);
    glUniform1f(m_sun->uniform("u_size"), size);
    glUniform3f(m_sun->uniform("u_sun"), color.r, color.g, color.b);
    glBindVertexArray(m_sunVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
}

void GlSky::drawClouds(const Sky& sky, const Mat4& vp, Vec3 towardLight, float time) {
    // Rounds to whole banks: cover 0.5 gives 17 of 34, and 0.01 gives none. The return on zero
    // also keeps banks - 1 a valid index.
    int banks = int(std::lround(std::clamp(sky.clouds, 0.f, 1.f) * float(m_cloudBanks.size())));
    if (banks == 0 || !m_cloud->use()) return;
    glEnable(GL_CULL_FACE);
    glUniformMatrix4fv(m_cloud->uniform("u_viewProj"), 1, GL_FALSE, vp.data());
    // Wrapping keeps the angle small, so the shader's sine and cosine stay precise after long
    // play. At 2000 seconds 8.0 becomes about 1.72.
    glUniform1f(m_cloud->uniform("u_turn"), std::fmod(time * kCloudDrift, 2 * kPi));
    glUniform3f(m_cloud->uniform("u_towardSun"), towardLight.x, towardLight.y, towardLight.z);
    glUniform3f(m_cloud->uniform("u_light"), sky.cloudLight.r, sky.cloudLight.g, sky.cloudLight.b);
    glUniform3f(m_cloud->uniform("u_shade"), sky.cloudShade.r, sky.cloudShade.g, sky.cloudShade.b);
    glUniform3f(m_cloud->uniform("u_horizon"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glBindVertexArray(m_cloudVao);
    glDrawElements(GL_TRIANGLES, m_cloudBanks[std::size_t(banks - 1)], GL_UNSIGNED_INT, nullptr);
    glDisable(GL_CULL_FACE);
}

}  // namespace hv
