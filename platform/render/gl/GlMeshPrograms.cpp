#include "platform/render/gl/GlMeshPrograms.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/render/gl/GlShader.h"

namespace hv {

namespace {

// One source for every variant; the defines before it pick the parts:
// SHADOW, UNLIT, WATER, TEXTURED, LAMPS, INSTANCED. PER_PIXEL follows from
// the others.
const char* kMeshVertex = R"(
#if defined(LAMPS) || defined(WATER)
#define PER_PIXEL 1
#endif
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform mat4 u_model;
#ifdef INSTANCED
// Per instance: position, rotation (a unit quaternion), scale and tint,
// all in the object's space.
layout(location = 4) in vec3 i_pos;
layout(location = 5) in vec4 i_rot;
layout(location = 6) in vec3 i_scale;
layout(location = 7) in vec4 i_tint;
vec3 turned(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
vec3 localPosition() { return turned(i_rot, a_pos * i_scale) + i_pos; }
vec3 localNormal() { return turned(i_rot, a_normal / i_scale); }
vec4 tint() { return i_tint; }
#else
vec3 localPosition() { return a_pos; }
vec3 localNormal() { return a_normal; }
vec4 tint() { return vec4(1.0); }
#endif
#ifdef SHADOW
uniform vec4 u_shadowPlane;  // xyz toward the sun, w the ground's height
void main() {
    // Flattened along the sun onto the ground, a little above it.
    vec4 w = u_model * vec4(localPosition(), 1.0);
    vec3 l = u_shadowPlane.xyz;
    w.xyz -= l * ((w.y - u_shadowPlane.w) / max(l.y, 0.15));
    w.y = u_shadowPlane.w + 0.03;
    gl_Position = u_viewProj * w;
}
#else
uniform mat3 u_normalMat;
uniform vec4 u_color;
uniform vec3 u_ambSky;
uniform vec3 u_ambEquator;
uniform vec3 u_ambGround;
uniform vec3 u_sunDir;  // toward the sun
uniform vec3 u_sunColor;
uniform vec3 u_camera;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
#ifdef TEXTURED
uniform vec4 u_uvST;  // scale xy, offset zw
out vec2 v_uv;
#endif
#ifdef PER_PIXEL
out vec3 v_world;
out vec3 v_normal;
out vec4 v_albedo;
out vec3 v_light;
out float v_fog;
#else
out vec4 v_mul;  // albedo x light x fog share, and alpha
out vec3 v_add;  // fog colour x its share
#endif
void main() {
    vec4 w = u_model * vec4(localPosition(), 1.0);
    vec3 n = normalize(u_normalMat * localNormal());
    vec4 albedo = u_color * a_color * tint();
#ifdef UNLIT
    vec3 light = vec3(1.0);
#else
    vec3 ambient = n.y >= 0.0 ? mix(u_ambEquator, u_ambSky, n.y) : mix(u_ambEquator, u_ambGround, -n.y);
    vec3 light = ambient + u_sunColor * max(dot(n, u_sunDir), 0.0);
#endif
    float d = distance(u_camera, w.xyz) * u_fogDensity;
    float fog = exp(-d * d);
#ifdef PER_PIXEL
    v_world = w.xyz;
    v_normal = n;
    v_albedo = albedo;
    v_light = light;
    v_fog = fog;
#else
    // Colour and light are constant over a flat face, so the fogged colour
    // interpolates to what a per-pixel blend would give; a texture, being a
    // factor of the albedo, multiplies into the first term.
    v_mul = vec4(albedo.rgb * light * fog, albedo.a);
    v_add = u_fogColor * (1.0 - fog);
#endif
#ifdef TEXTURED
    v_uv = a_uv * u_uvST.xy + u_uvST.zw;
#endif
    gl_Position = u_viewProj * w;
}
#endif
)";

const char* kMeshFragment = R"(
#if defined(LAMPS) || defined(WATER)
#define PER_PIXEL 1
#endif
out vec4 o_color;
#ifdef SHADOW
uniform vec4 u_color;
void main() { o_color = vec4(0.0, 0.0, 0.0, u_color.a); }
#else
#ifdef TEXTURED
uniform sampler2D u_tex;
in vec2 v_uv;
#endif
#ifdef PER_PIXEL
in vec3 v_world;
in vec3 v_normal;
in vec4 v_albedo;
in vec3 v_light;
in float v_fog;
uniform vec3 u_fogColor;
#ifdef LAMPS
uniform int u_lampCount;
uniform vec4 u_lampPos[8];  // xyz, range
uniform vec3 u_lampColor[8];
uniform vec4 u_lampDir[8];  // a spot's axis, and the cosine of half its cone (below -1: all round)
vec3 lamps(vec3 n) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < u_lampCount; ++i) {
        vec3 d = u_lampPos[i].xyz - v_world;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-3);
        float a = clamp(1.0 - dist / u_lampPos[i].w, 0.0, 1.0);
        float cone = u_lampDir[i].w < -1.0 ? 1.0 : smoothstep(u_lampDir[i].w, mix(u_lampDir[i].w, 1.0, 0.35), dot(-l, u_lampDir[i].xyz));
        light += u_lampColor[i] * (a * a * cone) * max(dot(n, l), 0.0);
    }
    return light;
}
#else
vec3 lamps(vec3 n) { return vec3(0.0); }
#endif
#ifdef WATER
uniform vec3 u_ambSky;
uniform vec3 u_ambEquator;
uniform vec3 u_ambGround;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_camera;
uniform float u_time;
#endif
void main() {
    vec4 albedo = v_albedo;
#ifdef TEXTURED
    albedo *= texture(u_tex, v_uv);
#endif
#ifdef WATER
    vec2 p = v_world.xz;
    float t = u_time;
    vec2 g = vec2(cos(p.x * 0.8 + t * 1.3) + 0.6 * cos(p.x * 0.35 - p.y * 0.5 + t * 0.9),
                  cos(p.y * 0.7 - t * 1.1) + 0.6 * cos(p.y * 0.45 + p.x * 0.3 + t * 0.7));
    vec3 n = normalize(normalize(v_normal) + vec3(g.x, 0.0, g.y) * 0.12);
    vec3 v = normalize(u_camera - v_world);
    vec3 amb = n.y >= 0.0 ? mix(u_ambEquator, u_ambSky, n.y) : mix(u_ambEquator, u_ambGround, -n.y);
    vec3 c = albedo.rgb * (amb + u_sunColor * max(dot(n, u_sunDir), 0.0) + lamps(n));
    vec3 h = normalize(u_sunDir + v);
    c += u_sunColor * pow(max(dot(n, h), 0.0), 60.0) * 0.8;
    float fr = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    c = mix(c, u_ambSky, fr * 0.5);
    albedo.a = mix(albedo.a, 1.0, fr * 0.5);
#else
    vec3 c = albedo.rgb * (v_light + lamps(normalize(v_normal)));
#endif
    o_color = vec4(mix(u_fogColor, c, v_fog), albedo.a);
}
#else
in vec4 v_mul;
in vec3 v_add;
void main() {
    vec4 c = v_mul;
#ifdef TEXTURED
    c *= texture(u_tex, v_uv);
#endif
    o_color = vec4(c.rgb + v_add, c.a);
}
#endif
#endif
)";

void color3(int loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

GlMeshPrograms::GlMeshPrograms() = default;
GlMeshPrograms::~GlMeshPrograms() = default;

int GlMeshPrograms::index(Variant v) {
    bool tex = v.textured && v.kind != Kind::Shadow;
    bool lamps = v.lamps && (v.kind == Kind::Lit || v.kind == Kind::Water);
    return int(v.kind) * 8 + (tex ? 4 : 0) + (lamps ? 2 : 0) + (v.instanced ? 1 : 0);
}

int GlMeshPrograms::built() const {
    int n = 0;
    for (const auto& p : m_programs) n += p ? 1 : 0;
    return n;
}

GlMeshPrograms::Program& GlMeshPrograms::build(Variant v) {
    auto& slot = m_programs[std::size_t(index(v))];
    slot = std::make_unique<Program>();
    std::string defines = "#version 330 core\n";
    std::string name = "mesh";
    switch (v.kind) {
        case Kind::Lit: name += "-lit"; break;
        case Kind::Unlit: defines += "#define UNLIT 1\n", name += "-unlit"; break;
        case Kind::Water: defines += "#define WATER 1\n", name += "-water"; break;
        case Kind::Shadow: defines += "#define SHADOW 1\n", name += "-shadow"; break;
    }
    if (v.kind != Kind::Shadow && v.textured) defines += "#define TEXTURED 1\n", name += "-textured";
    if ((v.kind == Kind::Lit || v.kind == Kind::Water) && v.lamps)
        defines += "#define LAMPS 1\n", name += "-lamps";
    if (v.instanced) defines += "#define INSTANCED 1\n", name += "-instanced";
    std::string vs = defines + kMeshVertex, fs = defines + kMeshFragment;
    Program& p = *slot;
    p.shader = std::make_unique<GlShader>(name, vs.c_str(), fs.c_str());
    if (!p.shader->use()) return p;
    GlShader& s = *p.shader;
    p.model = s.uniform("u_model");
    p.normalMat = s.uniform("u_normalMat");
    p.color = s.uniform("u_color");
    p.uvST = s.uniform("u_uvST");
    p.lampCount = s.uniform("u_lampCount");
    p.lampPos = s.uniform("u_lampPos");
    p.lampColor = s.uniform("u_lampColor");
    p.lampDir = s.uniform("u_lampDir");
    p.shadowPlane = s.uniform("u_shadowPlane");
    glUniform1i(s.uniform("u_tex"), 0);
    return p;
}

void GlMeshPrograms::beginCamera(const CameraUniforms& u) {
    m_camera = u;
    ++m_cameraStamp;
}

GlMeshPrograms::Program* GlMeshPrograms::use(Variant v) {
    auto& slot = m_programs[std::size_t(index(v))];
    Program& p = slot ? *slot : build(v);
    if (!p.shader->valid()) return nullptr;
    p.shader->use();
    if (p.cameraStamp != m_cameraStamp) {
        p.cameraStamp = m_cameraStamp;
        GlShader& s = *p.shader;
        const CameraUniforms& f = m_camera;
        glUniformMatrix4fv(s.uniform("u_viewProj"), 1, GL_FALSE, f.viewProj.data());
        glUniform3f(s.uniform("u_camera"), f.camera.x, f.camera.y, f.camera.z);
        color3(s.uniform("u_ambSky"), f.ambSky);
        color3(s.uniform("u_ambEquator"), f.ambEquator);
        color3(s.uniform("u_ambGround"), f.ambGround);
        glUniform3f(s.uniform("u_sunDir"), f.towardSun.x, f.towardSun.y, f.towardSun.z);
        color3(s.uniform("u_sunColor"), f.sunColor);
        color3(s.uniform("u_fogColor"), f.fogColor);
        glUniform1f(s.uniform("u_fogDensity"), f.fogDensity);
        glUniform1f(s.uniform("u_time"), f.time);
    }
    return &p;
}

}  // namespace hv
