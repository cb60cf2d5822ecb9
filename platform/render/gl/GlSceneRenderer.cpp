#include "platform/render/gl/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/GlSky.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/GlWeather.h"

namespace hv {

namespace {

// Ambient, sun and fog are worked out per vertex: the meshes are low-poly
// and flat shaded, so a face's normal is the same at its corners and the
// result is exact, while a software renderer pays per pixel. Lamps (whose
// pools of light fall inside large faces) and water's ripples are per pixel.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat3 u_normalMat;
uniform vec3 u_boundsMin;
uniform vec3 u_boundsInv;
uniform vec4 u_uvST;        // scale xy, offset zw
uniform vec4 u_shadowPlane; // w > -1e8: flatten along xyz (toward the sun) onto y = w
uniform vec3 u_ambSky;
uniform vec3 u_ambEquator;
uniform vec3 u_ambGround;
uniform vec3 u_sunDir;  // toward the sun
uniform vec3 u_sunColor;
uniform vec3 u_camera;
uniform float u_fogDensity;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_light;
out float v_fog;
out vec2 v_uv;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    if (u_shadowPlane.w > -1e8) {
        vec3 l = u_shadowPlane.xyz;
        w.xyz -= l * ((w.y - u_shadowPlane.w) / max(l.y, 0.15));
        w.y = u_shadowPlane.w + 0.03;
    }
    v_world = w.xyz;
    vec3 n = normalize(u_normalMat * a_normal);
    v_normal = n;
    v_color = a_color;
    vec3 ambient = n.y >= 0.0 ? mix(u_ambEquator, u_ambSky, n.y) : mix(u_ambEquator, u_ambGround, -n.y);
    v_light = ambient + u_sunColor * max(dot(n, u_sunDir), 0.0);
    float d = distance(u_camera, w.xyz) * u_fogDensity;
    v_fog = exp(-d * d);
    // Box projection over the mesh's bounds: each face takes the texture
    // once, like the usual texture coordinates of boxes and planes.
    vec3 q = (a_pos - u_boundsMin) * u_boundsInv;
    vec3 an = abs(a_normal);
    vec2 uv = (an.y >= an.x && an.y >= an.z) ? vec2(q.x, 1.0 - q.z)
            : (an.x >= an.z ? vec2(q.z, 1.0 - q.y) : vec2(q.x, 1.0 - q.y));
    v_uv = uv * u_uvST.xy + u_uvST.zw;
    gl_Position = u_viewProj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_light;
in float v_fog;
in vec2 v_uv;
uniform vec4 u_color;
uniform int u_mode;  // 0 lit, 1 unlit, 2 water, 3 shadow
uniform sampler2D u_tex;
uniform int u_hasTex;
uniform vec3 u_ambSky;
uniform vec3 u_ambEquator;
uniform vec3 u_ambGround;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform int u_pointCount;
uniform vec4 u_pointPos[8];  // xyz, range
uniform vec3 u_pointColor[8];
uniform vec3 u_fogColor;
uniform vec3 u_camera;
uniform float u_time;
out vec4 o_color;
vec3 lamps(vec3 n) {
    vec3 light = vec3(0.0);
    for (int i = 0; i < u_pointCount; ++i) {
        vec3 d = u_pointPos[i].xyz - v_world;
        float dist = length(d);
        float a = clamp(1.0 - dist / u_pointPos[i].w, 0.0, 1.0);
        light += u_pointColor[i] * (a * a) * max(dot(n, d / max(dist, 1e-3)), 0.0);
    }
    return light;
}
void main() {
    if (u_mode == 3) {
        o_color = vec4(0.0, 0.0, 0.0, u_color.a);
        return;
    }
    vec4 albedo = u_color * v_color;
    if (u_hasTex == 1) albedo *= texture(u_tex, v_uv);
    vec3 c;
    if (u_mode == 1) {
        c = albedo.rgb;
    } else if (u_mode == 2) {
        vec2 p = v_world.xz;
        float t = u_time;
        vec2 g = vec2(cos(p.x * 0.8 + t * 1.3) + 0.6 * cos(p.x * 0.35 - p.y * 0.5 + t * 0.9),
                      cos(p.y * 0.7 - t * 1.1) + 0.6 * cos(p.y * 0.45 + p.x * 0.3 + t * 0.7));
        vec3 n = normalize(normalize(v_normal) + vec3(g.x, 0.0, g.y) * 0.12);
        vec3 v = normalize(u_camera - v_world);
        vec3 amb = n.y >= 0.0 ? mix(u_ambEquator, u_ambSky, n.y) : mix(u_ambEquator, u_ambGround, -n.y);
        c = albedo.rgb * (amb + u_sunColor * max(dot(n, u_sunDir), 0.0) + lamps(n));
        vec3 h = normalize(u_sunDir + v);
        c += u_sunColor * pow(max(dot(n, h), 0.0), 60.0) * 0.8;
        float fr = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        c = mix(c, u_ambSky, fr * 0.5);
        albedo.a = mix(albedo.a, 1.0, fr * 0.5);
    } else {
        vec3 light = v_light;
        if (u_pointCount > 0) light += lamps(normalize(v_normal));
        c = albedo.rgb * light;
    }
    o_color = vec4(mix(u_fogColor, c, v_fog), albedo.a);
}
)";

// Without fog of their own, distant things still melt into the sky's haze.
constexpr float kSkyHazeDensity = 0.0025f;
constexpr float kShadowAlpha = 0.38f;

using Planes = std::array<std::array<float, 4>, 6>;

Planes frustumPlanes(const Mat4& vp) {
    Planes p;
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s ? -1.f : 1.f;
            auto& pl = p[i * 2 + s];
            for (int c = 0; c < 4; ++c) pl[c] = vp.at(3, c) + sign * vp.at(i, c);
            float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
            if (len > 0)
                for (float& v : pl) v /= len;
        }
    return p;
}

bool sphereVisible(const Planes& planes, Vec3 c, float r) {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

void uniformColor3(int loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

bool isTransparent(const Material* m) {
    if (!m) return false;
    return m->shading() == Material::Shading::Water || m->color().a < 0.995f;
}

}  // namespace

struct GlSceneRenderer::Frame {
    Mat4 viewProj;
    Vec3 camera;
    Color ambSky, ambEquator, ambGround;
    Vec3 towardSun;
    Color sunColor{0, 0, 0, 1};
    bool sunShadows = false;
    Color fogColor;
    float fogDensity = 0;
    std::vector<PointLight> points;
};

GlSceneRenderer::GlSceneRenderer(GlTextureCache& textures)
    : m_textures(textures),
      m_meshes(std::make_unique<GlMeshCache>()),
      m_shader(std::make_unique<GlShader>("mesh", kVertex, kFragment)),
      m_sky(std::make_unique<GlSky>()),
      m_weather(std::make_unique<GlWeather>()) {
    if (m_shader->use()) glUniform1i(m_shader->uniform("u_tex"), 0);
}

GlSceneRenderer::~GlSceneRenderer() = default;

void GlSceneRenderer::visit(GameObject& o, const Mat4& parent, bool playerTree) {
    if (!o.activeSelf()) return;
    const Transform& t = o.transform();
    Mat4 world = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    playerTree = playerTree || o.compareTag("Player");
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(comp)) {
            if (!r->mesh() || r->mesh()->indices().empty()) continue;
            Mesh::Bounds b = r->mesh()->bounds();
            Vec3 centre = world.transformPoint(b.center());
            Vec3 ext = b.size() * 0.5f;
            Vec3 ax = world.transformDirection({ext.x, 0, 0}), ay = world.transformDirection({0, ext.y, 0}),
                 az = world.transformDirection({0, 0, ext.z});
            float radius = ax.length() + ay.length() + az.length();
            float bottom = centre.y - (std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y));
            const Material* m = r->material().get();
            m_items.push_back(
                {r, m, world, centre, radius, bottom, isTransparent(m), playerTree && r->castShadows(), 0});
        } else if (auto* l = dynamic_cast<Light*>(comp)) {
            if (l->type() == Light::Type::Directional) {
                m_directional.push_back(l);
            } else if (l->intensity() > 0 && l->range() > 0) {
                Color c = l->color();
                float k = l->intensity();
                m_points.push_back({world.transformPoint({}), {c.r * k, c.g * k, c.b * k, 1}, l->range()});
            }
        } else if (auto* e = dynamic_cast<ParticleEmitter*>(comp)) {
            m_emitters.emplace_back(e, world.transformPoint({}));
        }
    }
    for (GameObject* child : o.children()) visit(*child, world, playerTree);
}

void GlSceneRenderer::collect(const Scene& scene) {
    m_items.clear();
    m_directional.clear();
    m_points.clear();
    m_emitters.clear();
    Mat4 root;
    for (GameObject* r : scene.roots()) visit(*r, root, false);
}

void GlSceneRenderer::render(const Scene& scene, int width, int height, float dt) {
    m_stats = {};
    m_dt = std::clamp(dt, 0.f, 0.1f);
    m_clock += m_dt;
    collect(scene);
    m_weather->beginFrame();
    for (auto& [e, centre] : m_emitters) m_weather->simulate(*e, centre, m_dt);

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    std::vector<Camera*> cameras = Camera::drawOrder(scene);
    // A camera that clears the whole screen hides every camera drawn before
    // it (a cutscene camera over the driving one): those are skipped.
    std::size_t first = 0;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera::Viewport v = cameras[i]->viewport();
        Camera::Clear c = cameras[i]->clearFlags();
        bool full = v.x <= 0 && v.y <= 0 && v.x + v.width >= 1 && v.y + v.height >= 1;
        if (full && (c == Camera::Clear::Skybox || c == Camera::Clear::SolidColor)) first = i;
    }
    for (std::size_t i = first; i < cameras.size(); ++i) {
        drawCamera(scene, *cameras[i], width, height);
        ++m_stats.cameras;
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    m_meshes->sweep();
}

void GlSceneRenderer::bindFrameUniforms(const Frame& f) {
    GlShader& s = *m_shader;
    glUniformMatrix4fv(s.uniform("u_viewProj"), 1, GL_FALSE, f.viewProj.data());
    glUniform3f(s.uniform("u_camera"), f.camera.x, f.camera.y, f.camera.z);
    uniformColor3(s.uniform("u_ambSky"), f.ambSky);
    uniformColor3(s.uniform("u_ambEquator"), f.ambEquator);
    uniformColor3(s.uniform("u_ambGround"), f.ambGround);
    glUniform3f(s.uniform("u_sunDir"), f.towardSun.x, f.towardSun.y, f.towardSun.z);
    uniformColor3(s.uniform("u_sunColor"), f.sunColor);
    uniformColor3(s.uniform("u_fogColor"), f.fogColor);
    glUniform1f(s.uniform("u_fogDensity"), f.fogDensity);
    glUniform1f(s.uniform("u_time"), m_clock);
    int n = int(f.points.size());
    glUniform1i(s.uniform("u_pointCount"), n);
    if (n > 0) {
        float pos[kMaxPointLights * 4], col[kMaxPointLights * 3];
        for (int i = 0; i < n; ++i) {
            const PointLight& p = f.points[std::size_t(i)];
            pos[i * 4] = p.position.x, pos[i * 4 + 1] = p.position.y, pos[i * 4 + 2] = p.position.z,
                    pos[i * 4 + 3] = p.range;
            col[i * 3] = p.color.r, col[i * 3 + 1] = p.color.g, col[i * 3 + 2] = p.color.b;
        }
        glUniform4fv(s.uniform("u_pointPos"), n, pos);
        glUniform3fv(s.uniform("u_pointColor"), n, col);
    }
    glUniform4f(s.uniform("u_shadowPlane"), 0, 1, 0, -1e9f);
}

void GlSceneRenderer::drawCamera(const Scene& scene, const Camera& cam, int width, int height) {
    Camera::Viewport vp = cam.viewport();
    int x = int(std::lround(std::clamp(vp.x, 0.f, 1.f) * width));
    int w = int(std::lround(std::clamp(vp.width, 0.f, 1.f - std::clamp(vp.x, 0.f, 1.f)) * width));
    float top = std::clamp(vp.y, 0.f, 1.f);
    int h = int(std::lround(std::clamp(vp.height, 0.f, 1.f - top) * height));
    int y = height - int(std::lround(top * height)) - h;  // GL counts rows from the bottom
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    auto* rs = scene.findSystem<RenderSettings>();
    RenderSettings defaults;
    const RenderSettings& settings = rs ? *rs : defaults;
    const Sky* sky = settings.skybox().get();

    Color bg = cam.backgroundColor();
    switch (cam.clearFlags()) {
    case Camera::Clear::Skybox:
    case Camera::Clear::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case Camera::Clear::DepthOnly:
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case Camera::Clear::Nothing:
        break;
    }

    const Transform& ct = cam.gameObject().transform();
    Frame f;
    f.camera = ct.position();
    Quat camRot = ct.rotation();
    float aspect = float(w) / float(h);
    Mat4 proj = cam.orthographic()
                    ? Mat4::orthographic(cam.orthographicSize(), aspect, cam.nearClip(), cam.farClip())
                    : Mat4::perspective(cam.fieldOfView(), aspect, cam.nearClip(), cam.farClip());
    f.viewProj = proj * Mat4::view(f.camera, camRot);
    if (settings.ambientMode() == RenderSettings::AmbientMode::Flat) {
        f.ambSky = f.ambEquator = f.ambGround = settings.ambientLight();
    } else {
        f.ambSky = settings.ambientSkyColor();
        f.ambEquator = settings.ambientEquatorColor();
        f.ambGround = settings.ambientGroundColor();
    }
    for (const Light* l : m_directional) {
        Color c = l->color();
        float k = l->intensity();
        f.towardSun = -(l->transform().forward().normalized());
        f.sunColor = {c.r * k, c.g * k, c.b * k, 1};
        f.sunShadows = l->shadows();
        break;
    }
    if (settings.fog()) {
        f.fogColor = settings.fogColor();
        f.fogDensity = settings.fogDensity();
    } else if (sky) {
        f.fogColor = sky->fog;
        f.fogDensity = kSkyHazeDensity;
    }
    // The lamps that reach nearest the camera.
    std::vector<PointLight> lamps = m_points;
    auto reach = [&](const PointLight& p) { return Vec3::distance(p.position, f.camera) - p.range; };
    std::sort(lamps.begin(), lamps.end(), [&](auto& a, auto& b) { return reach(a) < reach(b); });
    if (lamps.size() > std::size_t(kMaxPointLights)) lamps.resize(kMaxPointLights);
    f.points = std::move(lamps);

    Planes planes = frustumPlanes(f.viewProj);
    Vec3 fwd = camRot * Vec3::forward();
    m_opaque.clear();
    m_transparent.clear();
    m_shadowCasters.clear();
    for (Item& it : m_items) {
        if (it.shadowCaster && f.sunShadows) m_shadowCasters.push_back(&it);
        if (!sphereVisible(planes, it.centre, it.radius)) {
            ++m_stats.culled;
            continue;
        }
        it.depth = Vec3::dot(it.centre - f.camera, fwd);
        (it.transparent ? m_transparent : m_opaque).push_back(&it);
    }
    std::sort(m_opaque.begin(), m_opaque.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    std::sort(m_transparent.begin(), m_transparent.end(), [](auto* a, auto* b) { return a->depth > b->depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the meshes' front faces wind clockwise
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (m_shader->use()) {
        bindFrameUniforms(f);
        glActiveTexture(GL_TEXTURE0);
        for (const Item* it : m_opaque) drawItem(*it, false);
    }

    if (sky && cam.clearFlags() == Camera::Clear::Skybox) {
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        GlSky::View view{camRot, cam.orthographic() ? 60.f : cam.fieldOfView(), aspect};
        m_sky->draw(*sky, view, f.sunColor.r + f.sunColor.g + f.sunColor.b > 0 ? f.towardSun : Vec3{});
        ++m_stats.drawCalls;
        glEnable(GL_CULL_FACE);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (m_shader->use()) {
        bindFrameUniforms(f);
        if (!m_shadowCasters.empty() && f.towardSun.y > 0.05f) {
            // Flattened onto the ground under the truck along the sun; the
            // stencil lets each pixel darken once where parts overlap.
            float ground = 1e9f;
            for (const Item* it : m_shadowCasters) ground = std::min(ground, it->bottom);
            glUniform4f(m_shader->uniform("u_shadowPlane"), f.towardSun.x, f.towardSun.y, f.towardSun.z, ground);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 0, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glDisable(GL_CULL_FACE);
            for (const Item* it : m_shadowCasters) drawItem(*it, true);
            glEnable(GL_CULL_FACE);
            glDisable(GL_STENCIL_TEST);
            glUniform4f(m_shader->uniform("u_shadowPlane"), 0, 1, 0, -1e9f);
        }
        for (const Item* it : m_transparent) drawItem(*it, false);
    }

    Color tint = f.ambSky;
    // Weather catches the light around it; at night the lamps and the
    // headlights still show it, hence the floor.
    tint = {std::clamp(tint.r * 1.4f + f.sunColor.r * 0.3f, 0.55f, 1.f),
            std::clamp(tint.g * 1.4f + f.sunColor.g * 0.3f, 0.55f, 1.f),
            std::clamp(tint.b * 1.4f + f.sunColor.b * 0.3f, 0.55f, 1.f), 1};
    float pixelsPerRadian = cam.orthographic() ? 0.f
                                               : float(h) * 0.5f / std::tan(cam.fieldOfView() * 3.14159265f / 360.f);
    glDisable(GL_CULL_FACE);
    m_weather->draw(f.viewProj, f.camera, tint, pixelsPerRadian);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

void GlSceneRenderer::drawItem(const Item& it, bool shadowPass) {
    const GlMeshCache::Gpu* gpu = m_meshes->get(it.renderer->mesh());
    if (!gpu) return;
    GlShader& s = *m_shader;
    const Material* m = it.material;
    glUniformMatrix4fv(s.uniform("u_model"), 1, GL_FALSE, it.model.data());
    auto nm = it.model.normalMatrix();
    glUniformMatrix3fv(s.uniform("u_normalMat"), 1, GL_FALSE, nm.data());
    Color c = m ? m->color() : Color{};
    int mode = 0;
    if (shadowPass) {
        mode = 3;
        c.a = kShadowAlpha;
    } else if (m && m->shading() == Material::Shading::Unlit) {
        mode = 1;
    } else if (m && m->shading() == Material::Shading::Water) {
        mode = 2;
    }
    glUniform4f(s.uniform("u_color"), c.r, c.g, c.b, c.a);
    glUniform1i(s.uniform("u_mode"), mode);
    unsigned tex = (m && !shadowPass) ? m_textures.get(m->mainTexture()) : 0;
    glUniform1i(s.uniform("u_hasTex"), tex ? 1 : 0);
    if (tex) {
        glBindTexture(GL_TEXTURE_2D, tex);
        Vec2 sc = m->mainTextureScale(), off = m->mainTextureOffset();
        glUniform4f(s.uniform("u_uvST"), sc.x, sc.y, off.x, off.y);
        Vec3 size = gpu->bounds.size();
        auto inv = [](float v) { return std::fabs(v) > 1e-4f ? 1.f / v : 0.f; };
        glUniform3f(s.uniform("u_boundsMin"), gpu->bounds.min.x, gpu->bounds.min.y, gpu->bounds.min.z);
        glUniform3f(s.uniform("u_boundsInv"), inv(size.x), inv(size.y), inv(size.z));
    }
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++m_stats.drawCalls;
    m_stats.triangles += gpu->indexCount / 3;
}

}  // namespace hv
