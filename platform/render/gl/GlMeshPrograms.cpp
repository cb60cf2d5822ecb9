/*
 * Builds and binds the GL programs that draw surfaces, compiled from the same two shader sources
 * under different defines. beginCamera() stores the view's shared values and moves a stamp on;
 * use() maps a variant to its slot, has build() compile it if the slot is empty or its shadow
 * softness is out of date, and sends the shared values if the program's stamp differs. The caller
 * then sets the per-draw uniforms through the locations in the returned Program. beginCamera()
 * must come before the first use(), because both stamps start at 0 and would match with nothing
 * sent.
 */
#include "platform/render/gl/GlMeshPrograms.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/render/gl/GlShader.h"

namespace hv {

namespace {

// One source for every variant; the defines before it pick the parts:
// the kind (TERRAIN, UNLIT, ADDITIVE, WATER, DEPTH; none is Lit), TEXTURED,
// LAMPS, SPOTS, SHADOWED (SOFT for four taps, MASKED for the ground's mask),
// INSTANCED.
const char* kMeshVertex = R"(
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
#ifdef DEPTH
void main() { gl_Position = u_viewProj * (u_model * vec4(localPosition(), 1.0)); }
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
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform float u_snow;      // the scene's
uniform float u_wet;
uniform float u_snowable;  // the material's share of both
uniform float u_wettable;
#ifdef TEXTURED
uniform vec4 u_uvST;  // scale xy, offset zw
out vec2 v_uv;
#endif
#ifdef LAMPS
uniform int u_lampCount;
uniform vec4 u_lampPos[4];  // xyz, range
uniform vec3 u_lampColor[4];
vec3 lamps(vec3 p, vec3 n) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < u_lampCount; ++i) {
        vec3 d = u_lampPos[i].xyz - p;
        float dist = length(d);
        float a = clamp(1.0 - dist / u_lampPos[i].w, 0.0, 1.0);
        light += u_lampColor[i] * (a * a) * (0.25 + 0.75 * max(dot(n, d / max(dist, 1e-3)), 0.0));
    }
    return light;
}
#else
vec3 lamps(vec3 p, vec3 n) { return vec3(0.0); }
#endif
#ifdef SHADOWED
uniform mat4 u_shadowMatrix;
out vec4 v_shadow;  // map coordinates, and how much the map counts there
#endif
#ifdef WATER
out vec3 v_world;
out vec3 v_normal;
out vec4 v_albedo;
out vec3 v_lamp;
out float v_fog;
#else
out vec3 v_base;  // lit by all but the sun, fogged
out vec3 v_sun;   // the sun's share, fogged
out vec4 v_add;   // fog colour and sheen, and alpha
#endif
#ifdef TERRAIN
out float v_grain;
#endif
#ifdef SPOTS
// Spots (headlights) light per pixel: their pools are sharper than the
// vertices are close.
out vec3 v_world;
out vec3 v_normal;
out vec3 v_spotAlbedo;  // the surface's colour, fogged
#endif
vec3 ambient(vec3 n) {
    return n.y >= 0.0 ? mix(u_ambEquator, u_ambSky, n.y) : mix(u_ambEquator, u_ambGround, -n.y);
}
void main() {
    vec4 w = u_model * vec4(localPosition(), 1.0);
    vec3 n = normalize(u_normalMat * localNormal());
    vec4 albedo = u_color * a_color * tint();
#ifdef TERRAIN
    v_grain = albedo.a;
    albedo.a = 1.0;
#endif
    float d = distance(u_camera, w.xyz) * u_fogDensity;
    float fog = exp(-d * d);
#if defined(UNLIT) || defined(ADDITIVE)
    v_base = albedo.rgb * fog;
    v_sun = vec3(0.0);
#ifdef UNLIT
    v_add = vec4(u_fogColor * (1.0 - fog), albedo.a);
#else
    v_add = vec4(0.0, 0.0, 0.0, albedo.a);
#endif
#else
    // Snow settles on what faces up; rain darkens everything it wets.
    float snow = u_snow * u_snowable * smoothstep(0.35, 0.8, n.y);
    albedo.rgb = mix(albedo.rgb, vec3(0.9, 0.93, 0.98), snow);
    float wet = u_wet * u_wettable;
    albedo.rgb *= 1.0 - 0.38 * wet;
#ifdef WATER
    v_world = w.xyz;
    v_normal = n;
    v_albedo = albedo;
    v_lamp = lamps(w.xyz, vec3(0.0, 1.0, 0.0));
    v_fog = fog;
#else
    v_base = albedo.rgb * (ambient(n) + lamps(w.xyz, n)) * fog;
    v_sun = albedo.rgb * u_sunColor * max(dot(n, u_sunDir), 0.0) * fog;
#ifdef SPOTS
    v_world = w.xyz;
    v_normal = n;
    v_spotAlbedo = albedo.rgb * fog;
#endif
    vec3 add = u_fogColor * (1.0 - fog);
    // A wet surface facing up mirrors the sky, the more the flatter it is seen.
    if (wet > 0.0) {
        vec3 view = normalize(u_camera - w.xyz);
        float fresnel = pow(1.0 - max(dot(n, view), 0.0), 4.0);
        add += mix(u_skyHorizon, u_skyTop, 0.3) * (fresnel * wet * 0.45 * smoothstep(0.6, 0.95, n.y) * fog);
    }
    v_add = vec4(add, albedo.a);
#endif
#endif
#ifdef SHADOWED
    // Looked up a little off the surface, along its normal: no speckled
    // self-shadow on faces the sun grazes.
    vec4 s = u_shadowMatrix * vec4(w.xyz + n * 0.2, 1.0);
    vec2 edge = abs(s.xy - 0.5) * 2.0;
    v_shadow = vec4(s.xyz, 1.0 - smoothstep(0.8, 1.0, max(edge.x, edge.y)));
#endif
#ifdef TEXTURED
    v_uv = a_uv * u_uvST.xy + u_uvST.zw;
#endif
    gl_Position = u_viewProj * w;
}
#endif
)";

// Outside water, the colour is the base light plus the sun's share where lit, plus spots, all
// multiplied by the texture; v_add comes last, so the texture does not tint fog and wet sheen.
// Terrain turns the grain value into weights for the texture's red, green and blue: 1 gives red
// alone, 0.5 green, 0 blue, and 0.75 half red and half green. Shadows fade near the map's edge
// through v_shadow.w, which is 0.5 for a vertex at map coordinate 0.95. Water mixes in 12 percent
// sky seen straight on and nothing but sky at a grazing angle.
const char* kMeshFragment = R"(
out vec4 o_color;
#ifdef DEPTH
void main() { o_color = vec4(1.0); }
#else
#ifdef TEXTURED
uniform sampler2D u_tex;
in vec2 v_uv;
#endif
#ifdef WATER
in vec3 v_world;
in vec3 v_normal;
in vec4 v_albedo;
in vec3 v_lamp;
in float v_fog;
uniform vec3 u_ambSky;
uniform vec3 u_ambEquator;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_camera;
uniform vec3 u_fogColor;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform float u_time;
void main() {
    vec2 p = v_world.xz;
    float t = u_time;
    vec2 g = vec2(cos(p.x * 0.8 + t * 1.3) + 0.6 * cos(p.x * 0.35 - p.y * 0.5 + t * 0.9) + 0.3 * cos(p.y * 2.1 + t * 2.3),
                  cos(p.y * 0.7 - t * 1.1) + 0.6 * cos(p.y * 0.45 + p.x * 0.3 + t * 0.7) + 0.3 * cos(p.x * 1.9 - t * 2.0));
    vec3 n = normalize(normalize(v_normal) + vec3(g.x, 0.0, g.y) * 0.09);
    vec3 v = normalize(u_camera - v_world);
    vec3 r = reflect(-v, n);
    // What the water mirrors: the sky from its horizon up.
    vec3 sky = mix(u_skyHorizon, u_skyTop, clamp(r.y * 1.6, 0.0, 1.0));
    vec3 amb = mix(u_ambEquator, u_ambSky, 0.5);
    vec3 deep = v_albedo.rgb * (amb + u_sunColor * max(dot(n, u_sunDir), 0.0) * 0.6 + v_lamp);
#ifdef TEXTURED
    deep *= 0.75 + 0.5 * texture(u_tex, v_uv).r;
#endif
    float fr = 0.12 + 0.88 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 c = mix(deep, sky, fr);
    c += u_sunColor * pow(max(dot(r, u_sunDir), 0.0), 180.0) * 1.6;
    c += v_lamp * pow(max(r.y, 0.0), 8.0) * 0.3;
    float a = mix(v_albedo.a, 1.0, fr);
    o_color = vec4(mix(u_fogColor, c, v_fog), a);
}
#else
in vec3 v_base;
in vec3 v_sun;
in vec4 v_add;
#ifdef TERRAIN
in float v_grain;
#endif
#ifdef SPOTS
in vec3 v_world;
in vec3 v_normal;
in vec3 v_spotAlbedo;
uniform int u_spotCount;
uniform vec4 u_spotPos[2];  // xyz, range
uniform vec3 u_spotColor[2];
uniform vec4 u_spotDir[2];  // the axis, and the cosine of half the cone
vec3 spots() {
    vec3 n = normalize(v_normal);
    vec3 light = vec3(0.0);
    for (int i = 0; i < u_spotCount; ++i) {
        vec3 d = u_spotPos[i].xyz - v_world;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-3);
        float a = clamp(1.0 - dist / u_spotPos[i].w, 0.0, 1.0);
        float cone = smoothstep(u_spotDir[i].w, mix(u_spotDir[i].w, 1.0, 0.35), dot(-l, u_spotDir[i].xyz));
        light += u_spotColor[i] * (a * a * cone) * max(dot(n, l), 0.0);
    }
    return v_spotAlbedo * light;
}
#endif
#ifdef MASKED
uniform sampler2D u_shadowMask;
in vec4 v_shadow;
float sunlit() { return mix(1.0, texture(u_shadowMask, v_shadow.xy).r, v_shadow.w); }
#elif defined(SHADOWED)
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
in vec4 v_shadow;
float sunlit() {
    // Most of a view lies beyond the map's reach: no look-up there.
    if (v_shadow.w <= 0.0) return 1.0;
#ifdef SOFT
    float o = u_shadowTexel * 0.9;
    float s = texture(u_shadowMap, v_shadow.xyz + vec3(-o, -o, 0.0)) + texture(u_shadowMap, v_shadow.xyz + vec3(o, -o, 0.0)) +
              texture(u_shadowMap, v_shadow.xyz + vec3(-o, o, 0.0)) + texture(u_shadowMap, v_shadow.xyz + vec3(o, o, 0.0));
    s *= 0.25;
#else
    float s = texture(u_shadowMap, v_shadow.xyz);
#endif
    return mix(1.0, s, v_shadow.w);
}
#endif
void main() {
    vec3 c = v_base;
#ifdef SHADOWED
    c += v_sun * sunlit();
#else
    c += v_sun;
#endif
    float a = v_add.a;
#ifdef SPOTS
    c += spots();
#endif
#ifdef TEXTURED
    vec4 t = texture(u_tex, v_uv);
#ifdef TERRAIN
    // Grass, earth or stone grain, by the vertex's choice.
    float g = v_grain * 2.0 - 1.0;
    vec3 pick = vec3(clamp(g, 0.0, 1.0), 1.0 - abs(g), clamp(-g, 0.0, 1.0));
    c *= dot(t.rgb, pick) * 1.25;
#else
    c *= t.rgb;
    a *= t.a;
#endif
#endif
    o_color = vec4(c + v_add.rgb, a);
}
#endif
#endif
)";

void color3(int loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// Water is left out: it takes lamps, which normalised() allows it separately, but neither spots
// nor shadows.
bool lit(GlMeshPrograms::Kind k) {
    return k == GlMeshPrograms::Kind::Lit || k == GlMeshPrograms::Kind::Terrain;
}

}  // namespace

// Defined here, where GlShader is a complete type: Program owns one through a unique_ptr, and the
// header only declares the class.
GlMeshPrograms::GlMeshPrograms() = default;
GlMeshPrograms::~GlMeshPrograms() = default;

// Clears the flags a kind does not use, so that requests for the same shader share one slot: a
// textured, lamp-lit Depth becomes plain Depth. The instanced flag stays, as every kind can take
// per-instance poses.
GlMeshPrograms::Variant GlMeshPrograms::normalised(Variant v) {
    bool surface = v.kind != Kind::Depth && v.kind != Kind::Additive;
    v.textured = v.textured && surface;
    v.lamps = v.lamps && (lit(v.kind) || v.kind == Kind::Water);
    v.spots = v.spots && lit(v.kind);
    v.shadowed = v.shadowed && lit(v.kind);
    v.masked = v.masked && v.shadowed;
    return v;
}

// Six flag bits sit below the kind: Terrain with texture, shadow and mask is 64 + 8 + 2 + 16 = 90.
// A further kind needs kVariants raised, and a further flag needs the 64 doubled in both places.
int GlMeshPrograms::index(Variant v) {
    v = normalised(v);
    return int(v.kind) * 64 + (v.spots ? 32 : 0) + (v.masked ? 16 : 0) + (v.textured ? 8 : 0) +
           (v.lamps ? 4 : 0) + (v.shadowed ? 2 : 0) + (v.instanced ? 1 : 0);
}

int GlMeshPrograms::built() const {
    int n = 0;
    for (const auto& p : m_programs) n += p ? 1 : 0;
    return n;
}

// Fills the variant's slot, dropping the program that was there, so a Program pointer kept from an
// earlier use() dangles after a rebuild. The new one starts with stamp 0, which makes use() send
// the camera's values again.
GlMeshPrograms::Program& GlMeshPrograms::build(Variant v) {
    v = normalised(v);
    auto& slot = m_programs[std::size_t(index(v))];
    slot = std::make_unique<Program>();
    // GLSL wants the version directive ahead of all but comments and blanks, so it opens the
    // defines and the sources carry none.
    std::string defines = "#version 330 core\n";
    std::string name = "mesh";
    switch (v.kind) {
        case Kind::Lit: name += "-lit"; break;
        case Kind::Terrain: defines += "#define TERRAIN 1\n", name += "-terrain"; break;
        case Kind::Unlit: defines += "#define UNLIT 1\n", name += "-unlit"; break;
        case Kind::Additive: defines += "#define ADDITIVE 1\n", name += "-additive"; break;
        case Kind::Water: defines += "#define WATER 1\n", name += "-water"; break;
        case Kind::Depth: defines += "#define DEPTH 1\n", name += "-depth"; break;
    }
    if (v.textured) defines += "#define TEXTURED 1\n", name += "-textured";
    if (v.lamps) defines += "#define LAMPS 1\n", name += "-lamps";
    if (v.spots) defines += "#define SPOTS 1\n", name += "-spots";
    // SHADOWED stays on with MASKED, since the vertex shader fills v_shadow and the fragment
    // shader calls sunlit() under it; SOFT changes only the depth look-ups, which a masked program
    // does not make.
    if (v.shadowed) {
        defines += "#define SHADOWED 1\n", name += "-shadowed";
        if (v.masked)
            defines += "#define MASKED 1\n", name += "-masked";
        else if (m_camera.softShadows)
            defines += "#define SOFT 1\n", name += "-soft";
    }
    if (v.instanced) defines += "#define INSTANCED 1\n", name += "-instanced";
    // Both stages get the same defines, or the outputs of one would not match the inputs of the
    // other.
    std::string vs = defines + kMeshVertex, fs = defines + kMeshFragment;
    Program& p = *slot;
    p.shader = std::make_unique<GlShader>(name, vs.c_str(), fs.c_str());
    p.soft = m_camera.softShadows;
    // A failed program keeps its slot with its locations at -1; use() finds it there and returns
    // nullptr instead of compiling it again at each draw.
    if (!p.shader->use()) return p;
    GlShader& s = *p.shader;
    p.model = s.uniform("u_model");
    p.normalMat = s.uniform("u_normalMat");
    p.color = s.uniform("u_color");
    p.uvST = s.uniform("u_uvST");
    p.lampCount = s.uniform("u_lampCount");
    // The location of the array's first element; a lamp count above 4 would read past the array. A
    // lamp's strength is the square of the range left: halfway out it is a quarter, before the
    // surface's facing counts.
    p.lampPos = s.uniform("u_lampPos");
    p.lampColor = s.uniform("u_lampColor");
    p.spotCount = s.uniform("u_spotCount");
    p.spotPos = s.uniform("u_spotPos");
    p.spotColor = s.uniform("u_spotColor");
    // The w part is the cosine of half the cone: light starts there and is full 35 percent of the
    // way from it to 1, so for 0.8 it is full at 0.87.
    p.spotDir = s.uniform("u_spotDir");
    p.snowable = s.uniform("u_snowable");
    p.wettable = s.uniform("u_wettable");
    // Sampler units belong to the program and need setting once, while it is bound. GL refuses a
    // draw whose sampler2D and sampler2DShadow share a unit, so the shadow map must not stay at
    // the default 0 beside u_tex.
    glUniform1i(s.uniform("u_tex"), 0);
    glUniform1i(s.uniform("u_shadowMap"), kShadowUnit);
    glUniform1i(s.uniform("u_shadowMask"), kMaskUnit);
    return p;
}

// Makes no GL call: the copy waits in m_camera, and each program takes it up at its next use().
void GlMeshPrograms::beginCamera(const CameraUniforms& u) {
    m_camera = u;
    ++m_cameraStamp;
}

GlMeshPrograms::Program* GlMeshPrograms::use(Variant v) {
    auto& slot = m_programs[std::size_t(index(v))];
    // A change of shadow softness (the graphics setting) makes the shadowed
    // programs again.
    bool stale =
        slot && normalised(v).shadowed && !normalised(v).masked && slot->soft != m_camera.softShadows;
    Program& p = slot && !stale ? *slot : build(v);
    if (!p.shader->valid()) return nullptr;
    p.shader->use();
    // Uniforms stay with a program, so fifty draws of one variant under one camera send these
    // once, while going back to an earlier camera sends them again.
    if (p.cameraStamp != m_cameraStamp) {
        p.cameraStamp = m_cameraStamp;
        GlShader& s = *p.shader;
        const CameraUniforms& f = m_camera;
        glUniformMatrix4fv(s.uniform("u_viewProj"), 1, GL_FALSE, f.viewProj.data());
        glUniform3f(s.uniform("u_camera"), f.camera.x, f.camera.y, f.camera.z);
        color3(s.uniform("u_ambSky"), f.ambSky);
        color3(s.uniform("u_ambEquator"), f.ambEquator);
        color3(s.uniform("u_ambGround"), f.ambGround);
        // Must be of unit length: the shaders take its dot product with the normal as it is.
        glUniform3f(s.uniform("u_sunDir"), f.towardSun.x, f.towardSun.y, f.towardSun.z);
        color3(s.uniform("u_sunColor"), f.sunColor);
        color3(s.uniform("u_fogColor"), f.fogColor);
        // The surface keeps exp(-(distance * density)^2) of its colour: at 100 m and 0.01 that is
        // about 0.37.
        glUniform1f(s.uniform("u_fogDensity"), f.fogDensity);
        glUniform1f(s.uniform("u_time"), f.time);
        color3(s.uniform("u_skyTop"), f.skyTop);
        color3(s.uniform("u_skyHorizon"), f.skyHorizon);
        // Scaled by the material's u_snowable and by the slope: a normal's y of 0.35 or less takes
        // no snow, 0.8 or more the full share.
        glUniform1f(s.uniform("u_snow"), f.snow);
        glUniform1f(s.uniform("u_wet"), f.wet);
        // The shader does not divide by w, so this must be a matrix without perspective.
        glUniformMatrix4fv(s.uniform("u_shadowMatrix"), 1, GL_FALSE, f.shadowMatrix.data());
        glUniform1f(s.uniform("u_shadowTexel"), f.shadowTexel);
    }
    return &p;
}

}  // namespace hv
