#include "platform/render/gl/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Puffs.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/render/gl/GlInstanceBuffers.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlMeshPrograms.h"
#include "platform/render/gl/GlPuffs.h"
#include "platform/render/gl/GlSky.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/GlWeather.h"

namespace hv {

namespace {

static_assert(GlSceneRenderer::kMaxPointLights <= GlMeshPrograms::kMaxLamps,
              "the mesh shaders' lamp arrays hold every lamp a surface takes");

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

bool isTransparent(const Material* m) {
    if (!m) return false;
    return m->shading() == Material::Shading::Water || m->color().a < 0.995f;
}

struct PixelRect {
    int x, y, w, h;
};

// The camera's normalised viewport (top-left origin) in pixels, GL's way up.
PixelRect pixelRect(const Camera::Viewport& vp, int width, int height) {
    int x = int(std::lround(std::clamp(vp.x, 0.f, 1.f) * width));
    int w = int(std::lround(std::clamp(vp.width, 0.f, 1.f - std::clamp(vp.x, 0.f, 1.f)) * width));
    float top = std::clamp(vp.y, 0.f, 1.f);
    int h = int(std::lround(std::clamp(vp.height, 0.f, 1.f - top) * height));
    int y = height - int(std::lround(top * height)) - h;  // GL counts rows from the bottom
    return {x, y, w, h};
}

void clearFor(const Camera& cam) {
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
        case Camera::Clear::Nothing: break;
    }
}

}  // namespace

struct GlSceneRenderer::Frame : GlMeshPrograms::CameraUniforms {
    Quat rotation;     // the camera's, world
    float aspect = 1;  // of its viewport, width / height
    bool sunShadows = false;
    std::vector<PointLight> points;  // those reaching nearest the camera first
};

GlSceneRenderer::GlSceneRenderer(GlTextureCache& textures)
    : m_textures(textures),
      m_meshes(std::make_unique<GlMeshCache>()),
      m_instanceBuffers(std::make_unique<GlInstanceBuffers>()),
      m_programs(std::make_unique<GlMeshPrograms>()) {}

GlSceneRenderer::~GlSceneRenderer() = default;

void GlSceneRenderer::visit(GameObject& o, const Mat4& parent, bool playerTree) {
    if (!o.activeSelf()) return;
    const Transform& t = o.transform();
    Mat4 world = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    playerTree = playerTree || o.compareTag("Player");
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        auto add = [&](const std::shared_ptr<Mesh>& mesh, Mesh::Bounds b, const MeshInstances* instances,
                       const Material* m, bool castShadows) {
            Vec3 centre = world.transformPoint(b.center());
            Vec3 ext = b.size() * 0.5f;
            Vec3 ax = world.transformDirection({ext.x, 0, 0}), ay = world.transformDirection({0, ext.y, 0}),
                 az = world.transformDirection({0, 0, ext.z});
            float radius = ax.length() + ay.length() + az.length();
            float bottom = centre.y - (std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y));
            m_items.push_back({&mesh, instances, m, world, centre, radius, bottom, isTransparent(m),
                               playerTree && castShadows, 0});
        };
        if (auto* r = dynamic_cast<MeshRenderer*>(comp)) {
            if (!r->mesh() || r->mesh()->indices().empty()) continue;
            add(r->mesh(), r->mesh()->bounds(), nullptr, r->material().get(), r->castShadows());
        } else if (auto* mi = dynamic_cast<MeshInstances*>(comp)) {
            if (!mi->mesh() || mi->mesh()->indices().empty() || mi->instances().empty()) continue;
            add(mi->mesh(), mi->bounds(), mi, mi->material().get(), mi->castShadows());
        } else if (auto* l = dynamic_cast<Light*>(comp)) {
            if (l->type() == Light::Type::Directional) {
                m_directional.push_back(l);
            } else if (l->intensity() > 0 && l->range() > 0) {
                Color lc = l->color();
                float k = l->intensity();
                PointLight p{world.transformPoint({}), {lc.r * k, lc.g * k, lc.b * k, 1}, l->range()};
                if (l->type() == Light::Type::Spot) {
                    p.direction = world.transformDirection(Vec3::forward()).normalized();
                    p.cosCutoff = std::cos(l->spotAngle() * 0.5f * kPi / 180.f);
                }
                m_points.push_back(p);
            }
        } else if (auto* e = dynamic_cast<ParticleEmitter*>(comp)) {
            m_emitters.emplace_back(e, world.transformPoint({}));
        } else if (auto* pf = dynamic_cast<Puffs*>(comp)) {
            m_puffSources.emplace_back(pf, world.transformPoint({}));
        }
    }
    for (GameObject* child : o.children()) visit(*child, world, playerTree);
}

void GlSceneRenderer::collect(const Scene& scene) {
    m_items.clear();
    m_directional.clear();
    m_points.clear();
    m_emitters.clear();
    m_puffSources.clear();
    Mat4 root;
    for (GameObject* r : scene.roots()) visit(*r, root, false);
}

void GlSceneRenderer::render(const Scene& scene, int width, int height, float dt) {
    m_stats = {};
    m_dt = std::clamp(dt, 0.f, 0.1f);
    m_clock += m_dt;
    collect(scene);
    // Sky and weather make their GL programs when first needed: start-up
    // (a splash of interface alone) does not wait for them.
    if (!m_weather && !m_emitters.empty()) m_weather = std::make_unique<GlWeather>();
    if (m_weather) {
        m_weather->beginFrame();
        for (auto& [e, centre] : m_emitters) m_weather->simulate(*e, centre, m_dt);
    }
    if (!m_puffs && !m_puffSources.empty()) m_puffs = std::make_unique<GlPuffs>();
    if (m_puffs) {
        m_puffs->beginFrame();
        for (auto& [p, at] : m_puffSources) m_puffs->simulate(*p, at, Time::timeExact());
    }

    std::vector<Camera*> cameras = Camera::drawOrder(scene);
    // A camera that clears the whole screen hides every camera drawn before
    // it (a cutscene camera over the driving one): those are skipped.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera::Viewport v = cameras[i]->viewport();
        Camera::Clear c = cameras[i]->clearFlags();
        bool full = v.x <= 0 && v.y <= 0 && v.x + v.width >= 1 && v.y + v.height >= 1;
        if (full && (c == Camera::Clear::Skybox || c == Camera::Clear::SolidColor)) first = i, covered = true;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // The first camera's own clear is enough when it covers the screen: a
    // full-screen clear is a pass over every pixel on a software renderer.
    if (!covered) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (std::size_t i = first; i < cameras.size(); ++i) {
        drawCamera(scene, *cameras[i], width, height);
        ++m_stats.cameras;
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    m_meshes->sweep();
    m_instanceBuffers->sweep();
}

void GlSceneRenderer::drawCamera(const Scene& scene, const Camera& cam, int width, int height) {
    PixelRect r = pixelRect(cam.viewport(), width, height);
    if (r.w <= 0 || r.h <= 0) return;
    glViewport(r.x, r.y, r.w, r.h);
    glScissor(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
    clearFor(cam);

    auto* rs = scene.findSystem<RenderSettings>();
    RenderSettings defaults;
    const RenderSettings& settings = rs ? *rs : defaults;
    const Sky* sky = settings.skybox().get();
    Frame f = frameFor(cam, settings, float(r.w) / float(r.h));
    m_programs->beginCamera(f);
    sortVisible(f);

    drawOpaquePass(f);
    if (sky && cam.clearFlags() == Camera::Clear::Skybox) drawSkyPass(*sky, cam, f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawShadowPass(f);
    for (const Item* it : m_transparent) drawItem(*it, f, false);
    if (m_puffs) m_puffs->draw(f.viewProj, f.camera, f.rotation, sceneLight(f));
    drawWeatherPass(cam, f, r.h);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

GlSceneRenderer::Frame GlSceneRenderer::frameFor(const Camera& cam, const RenderSettings& settings,
                                                 float aspect) const {
    const Transform& ct = cam.gameObject().transform();
    Frame f;
    f.camera = ct.position();
    f.rotation = ct.rotation();
    f.aspect = aspect;
    Mat4 proj = cam.orthographic()
                    ? Mat4::orthographic(cam.orthographicSize(), aspect, cam.nearClip(), cam.farClip())
                    : Mat4::perspective(cam.fieldOfViewFor(aspect), aspect, cam.nearClip(), cam.farClip());
    f.viewProj = proj * Mat4::view(f.camera, f.rotation);
    if (settings.ambientMode() == RenderSettings::AmbientMode::Flat) {
        f.ambSky = f.ambEquator = f.ambGround = settings.ambientLight();
    } else {
        f.ambSky = settings.ambientSkyColor();
        f.ambEquator = settings.ambientEquatorColor();
        f.ambGround = settings.ambientGroundColor();
    }
    if (!m_directional.empty()) {
        const Light* l = m_directional.front();
        Color c = l->color();
        float k = l->intensity();
        f.towardSun = -(l->transform().forward().normalized());
        f.sunColor = {c.r * k, c.g * k, c.b * k, 1};
        f.sunShadows = l->shadows();
    }
    if (settings.fog()) {
        f.fogColor = settings.fogColor();
        f.fogDensity = settings.fogDensity();
    } else if (const Sky* sky = settings.skybox().get()) {
        f.fogColor = sky->fog;
        f.fogDensity = kSkyHazeDensity;
    }
    // Lamps in the order their light reaches towards the camera; each
    // surface takes the first that touch it.
    f.points = m_points;
    auto reach = [&](const PointLight& p) { return Vec3::distance(p.position, f.camera) - p.range; };
    std::sort(f.points.begin(), f.points.end(), [&](auto& a, auto& b) { return reach(a) < reach(b); });
    f.time = m_clock;
    return f;
}

void GlSceneRenderer::sortVisible(const Frame& f) {
    Planes planes = frustumPlanes(f.viewProj);
    Vec3 fwd = f.rotation * Vec3::forward();
    m_opaque.clear();
    m_transparent.clear();
    m_shadowCasters.clear();
    m_picked.clear();
    for (Item& it : m_items) {
        if (it.shadowCaster && f.sunShadows && !it.instances) m_shadowCasters.push_back(&it);
        if (!sphereVisible(planes, it.centre, it.radius) || (it.instances && !pickInstances(it, planes))) {
            ++m_stats.culled;
            continue;
        }
        it.depth = Vec3::dot(it.centre - f.camera, fwd);
        (it.transparent ? m_transparent : m_opaque).push_back(&it);
    }
    std::sort(m_opaque.begin(), m_opaque.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](auto* a, auto* b) { return a->depth > b->depth; });
}

bool GlSceneRenderer::pickInstances(Item& it, const Planes& planes) {
    const MeshInstances& mi = *it.instances;
    // The object's largest stretch, for the instances' radii in the world.
    float stretch = std::max({it.model.transformDirection(Vec3::right()).length(),
                              it.model.transformDirection(Vec3::up()).length(),
                              it.model.transformDirection(Vec3::forward()).length()});
    it.firstPicked = m_picked.size();
    const auto& all = mi.instances();
    for (std::size_t k = 0; k < all.size(); ++k) {
        const MeshInstances::Instance& in = all[k];
        if (sphereVisible(planes, it.model.transformPoint(in.position), mi.instanceRadius(in) * stretch))
            m_picked.push_back(std::uint32_t(k));
    }
    it.pickedCount = m_picked.size() - it.firstPicked;
    return it.pickedCount > 0;
}

void GlSceneRenderer::drawOpaquePass(const Frame& f) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the meshes' front faces wind clockwise
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    for (const Item* it : m_opaque) drawItem(*it, f, false);
}

void GlSceneRenderer::drawSkyPass(const Sky& sky, const Camera& cam, const Frame& f) {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    GlSky::View view{f.rotation, cam.orthographic() ? 60.f : cam.fieldOfViewFor(f.aspect), f.aspect};
    if (!m_sky) m_sky = std::make_unique<GlSky>();
    m_sky->draw(sky, view, f.sunColor.r + f.sunColor.g + f.sunColor.b > 0 ? f.towardSun : Vec3{});
    ++m_stats.drawCalls;
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::drawShadowPass(const Frame& f) {
    if (m_shadowCasters.empty() || f.towardSun.y <= 0.05f) return;
    // Flattened onto the ground under the truck along the sun; the stencil
    // lets each pixel darken once where parts overlap.
    float ground = 1e9f;
    for (const Item* it : m_shadowCasters) ground = std::min(ground, it->bottom);
    m_shadowGround = ground;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glDisable(GL_CULL_FACE);
    for (const Item* it : m_shadowCasters) drawItem(*it, f, true);
    glEnable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
}

Color GlSceneRenderer::sceneLight(const Frame& f) {
    // Weather and puffs catch the light around them; at night the lamps and
    // the headlights still show them, hence the floor.
    auto lit = [](float ambient, float sun) { return std::clamp(ambient * 1.4f + sun * 0.3f, 0.55f, 1.f); };
    return {lit(f.ambSky.r, f.sunColor.r), lit(f.ambSky.g, f.sunColor.g), lit(f.ambSky.b, f.sunColor.b), 1};
}

void GlSceneRenderer::drawWeatherPass(const Camera& cam, const Frame& f, int pixelHeight) {
    Color tint = sceneLight(f);
    float pixelsPerRadian =
        cam.orthographic()
            ? 0.f
            : float(pixelHeight) * 0.5f / std::tan(cam.fieldOfViewFor(f.aspect) * 3.14159265f / 360.f);
    glDisable(GL_CULL_FACE);
    if (m_weather) m_weather->draw(f.viewProj, f.camera, tint, pixelsPerRadian);
}

void GlSceneRenderer::drawItem(const Item& it, const Frame& f, bool shadowPass) {
    const GlMeshCache::Gpu* gpu = m_meshes->get(*it.mesh);
    if (!gpu) return;
    const Material* m = it.material;
    unsigned tex = (m && !shadowPass) ? m_textures.get(m->mainTexture()) : 0;

    GlMeshPrograms::Variant v;
    if (shadowPass)
        v.kind = GlMeshPrograms::Kind::Shadow;
    else if (m && m->shading() == Material::Shading::Unlit)
        v.kind = GlMeshPrograms::Kind::Unlit;
    else if (m && m->shading() == Material::Shading::Water)
        v.kind = GlMeshPrograms::Kind::Water;
    v.textured = tex != 0;
    v.instanced = it.instances != nullptr;
    // The lamps whose light reaches this surface's bounds.
    int lamps = 0;
    float lampPos[kMaxPointLights * 4], lampColor[kMaxPointLights * 3], lampDir[kMaxPointLights * 4];
    if (v.kind == GlMeshPrograms::Kind::Lit || v.kind == GlMeshPrograms::Kind::Water) {
        for (const PointLight& p : f.points) {
            if (lamps == kMaxPointLights) break;
            if (Vec3::distance(p.position, it.centre) > p.range + it.radius) continue;
            float* pos = lampPos + lamps * 4;
            float* col = lampColor + lamps * 3;
            float* dir = lampDir + lamps * 4;
            pos[0] = p.position.x, pos[1] = p.position.y, pos[2] = p.position.z, pos[3] = p.range;
            col[0] = p.color.r, col[1] = p.color.g, col[2] = p.color.b;
            dir[0] = p.direction.x, dir[1] = p.direction.y, dir[2] = p.direction.z, dir[3] = p.cosCutoff;
            ++lamps;
        }
    }
    v.lamps = lamps > 0;
    GlMeshPrograms::Program* p = m_programs->use(v);
    if (!p) return;

    glUniformMatrix4fv(p->model, 1, GL_FALSE, it.model.data());
    Color c = m ? m->color() : Color{};
    if (shadowPass) {
        c.a = kShadowAlpha;
        glUniform4f(p->shadowPlane, f.towardSun.x, f.towardSun.y, f.towardSun.z, m_shadowGround);
    } else {
        auto nm = it.model.normalMatrix();
        glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, nm.data());
    }
    glUniform4f(p->color, c.r, c.g, c.b, c.a);
    if (lamps > 0) {
        glUniform1i(p->lampCount, lamps);
        glUniform4fv(p->lampPos, lamps, lampPos);
        glUniform3fv(p->lampColor, lamps, lampColor);
        glUniform4fv(p->lampDir, lamps, lampDir);
    }
    if (tex) {
        glBindTexture(GL_TEXTURE_2D, tex);
        Vec2 sc = m->mainTextureScale(), off = m->mainTextureOffset();
        glUniform4f(p->uvST, sc.x, sc.y, off.x, off.y);
    }
    if (it.instances) {
        m_instanceBuffers->bind(*it.instances, *gpu, it.instances->instances(),
                                m_picked.data() + it.firstPicked, it.pickedCount);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(it.pickedCount));
        m_stats.triangles += gpu->indexCount / 3 * int(it.pickedCount);
    } else {
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        m_stats.triangles += gpu->indexCount / 3;
    }
    ++m_stats.drawCalls;
}

}  // namespace hv
