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
#include "platform/render/LodGroup.h"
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
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlSky.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/GlWeather.h"

namespace hv {

namespace {

static_assert(GlSceneRenderer::kMaxPointLights <= GlMeshPrograms::kMaxLamps,
              "the mesh shaders' lamp arrays hold every lamp a surface takes");

// Without fog of their own, distant things still melt into the sky's haze.
constexpr float kSkyHazeDensity = 0.0022f;
// The share of the ambient colours a surface takes: with the sun on top the
// scene keeps its shading instead of washing out.
constexpr float kAmbientShare = 0.62f;
// The shadow box about the view: how far it reaches either way and how far
// ahead of the camera its middle lies, metres.
constexpr float kShadowReachHigh = 48, kShadowReachLow = 36, kShadowAhead = 0.55f;
constexpr float kShadowDepth = 300;  // metres of the sun's box, caster to ground
// Seconds for rain to wet everything, snow to cover it; drying and melting
// take longer.
constexpr float kWetting = 6, kDrying = 25, kSettling = 10, kMelting = 30;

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

Material::Shading shadingOf(const Material* m) { return m ? m->shading() : Material::Shading::Lit; }

bool isTransparent(const Material* m) {
    if (!m) return false;
    Material::Shading s = m->shading();
    return s == Material::Shading::Water || s == Material::Shading::Additive || m->color().a < 0.995f;
}

bool castsShadow(const Material* m) {
    Material::Shading s = shadingOf(m);
    return s == Material::Shading::Lit && !isTransparent(m);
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

// A camera drawn after `earlier` that clears all of its viewport paints
// over everything `earlier` drew (two corner views in one place).
bool hiddenByLater(const std::vector<Camera*>& order, std::size_t earlier) {
    Camera::Viewport e = order[earlier]->viewport();
    for (std::size_t i = earlier + 1; i < order.size(); ++i) {
        Camera::Clear c = order[i]->clearFlags();
        Camera::Viewport v = order[i]->viewport();
        bool clears = c == Camera::Clear::Skybox || c == Camera::Clear::SolidColor;
        if (clears && v.x <= e.x && v.y <= e.y && v.x + v.width >= e.x + e.width &&
            v.y + v.height >= e.y + e.height)
            return true;
    }
    return false;
}

bool coversScreen(const Camera& cam) {
    Camera::Viewport v = cam.viewport();
    return v.x <= 0 && v.y <= 0 && v.x + v.width >= 1 && v.y + v.height >= 1;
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

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

struct GlSceneRenderer::Frame : GlMeshPrograms::CameraUniforms {
    Quat rotation;     // the camera's, world
    float aspect = 1;  // of its viewport, width / height
    float drawDistance = 1e30f;
    bool sunShadows = false;  // the sun casts shadows this frame
    Vec3 shadowCentre;        // the shadow box's middle and half width
    float shadowReach = 0;
    bool shadowed = false;           // surfaces read the shadow map
    Planes planes{};                 // of the view, for the pieces of big meshes
    std::vector<PointLight> points;  // those reaching nearest the camera first
};

GlSceneRenderer::GlSceneRenderer(GlTextureCache& textures)
    : m_textures(textures),
      m_meshes(std::make_unique<GlMeshCache>()),
      m_instanceBuffers(std::make_unique<GlInstanceBuffers>()),
      m_programs(std::make_unique<GlMeshPrograms>()) {}

GlSceneRenderer::~GlSceneRenderer() {
    if (m_targetFbo) glDeleteFramebuffers(1, &m_targetFbo);
    if (m_targetColour) glDeleteRenderbuffers(1, &m_targetColour);
    if (m_targetDepth) glDeleteRenderbuffers(1, &m_targetDepth);
}

void GlSceneRenderer::prepareTarget(int w, int h) {
    if (m_targetFbo && m_targetW == w && m_targetH == h) return;
    if (!m_targetFbo) {
        glGenFramebuffers(1, &m_targetFbo);
        glGenRenderbuffers(1, &m_targetColour);
        glGenRenderbuffers(1, &m_targetDepth);
    }
    m_targetW = w, m_targetH = h;
    glBindRenderbuffer(GL_RENDERBUFFER, m_targetColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, m_targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, m_targetFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_targetColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_targetDepth);
}

void GlSceneRenderer::visit(GameObject& o, const Mat4& parent) {
    if (!o.activeSelf()) return;
    const Transform& t = o.transform();
    Mat4 world = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        auto add = [&](const std::shared_ptr<Mesh>& mesh, const std::vector<MeshRenderer::Lod>* lods,
                       Mesh::Bounds b, const MeshInstances* instances, const Material* m, bool casts) {
            Vec3 centre = world.transformPoint(b.center());
            Vec3 ext = b.size() * 0.5f;
            Vec3 ax = world.transformDirection({ext.x, 0, 0}), ay = world.transformDirection({0, ext.y, 0}),
                 az = world.transformDirection({0, 0, ext.z});
            float radius = ax.length() + ay.length() + az.length();
            m_items.push_back({&mesh, lods, instances, m, world, centre, radius, isTransparent(m),
                               casts && castsShadow(m), 0});
        };
        if (auto* r = dynamic_cast<MeshRenderer*>(comp)) {
            if (!r->mesh() || r->mesh()->indices().empty()) continue;
            add(r->mesh(), r->lods().empty() ? nullptr : &r->lods(), r->mesh()->bounds(), nullptr,
                r->material().get(), r->castShadows());
        } else if (auto* mi = dynamic_cast<MeshInstances*>(comp)) {
            if (!mi->mesh() || mi->mesh()->indices().empty() || mi->instances().empty()) continue;
            add(mi->mesh(), nullptr, mi->bounds(), mi, mi->material().get(), mi->castShadows());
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
    // A level-of-detail group draws one of its two levels.
    const GameObject* skip = nullptr;
    if (auto* lod = o.getComponent<LodGroup>(); lod && lod->enabled())
        skip = lod->nearFrom(m_lodCamera, world.transformPoint(lod->centre)) ? lod->far : lod->near;
    for (GameObject* child : o.children())
        if (child != skip) visit(*child, world);
}

void GlSceneRenderer::collect(const Scene& scene) {
    // Levels of detail follow the frame's first full-screen view.
    for (Camera* cam : Camera::drawOrder(scene))
        if (coversScreen(*cam) && !cam->orthographic()) {
            m_lodCamera = cam->transform().position();
            break;
        }
    m_items.clear();
    m_directional.clear();
    m_points.clear();
    m_emitters.clear();
    m_puffSources.clear();
    Mat4 root;
    for (GameObject* r : scene.roots()) visit(*r, root);
}

void GlSceneRenderer::settleWeather() {
    // By game time, however often frames are drawn: a picture taken after
    // a minute of snow shows it lying.
    float now = Time::time();
    float dt = m_weatherClock < 0 ? 0 : std::clamp(now - m_weatherClock, 0.f, 60.f);
    m_weatherClock = now;
    bool raining = false, snowing = false;
    for (auto& [e, centre] : m_emitters) {
        if (!e->isEmitting()) continue;
        (e->kind() == ParticleEmitter::Kind::Rain ? raining : snowing) = true;
    }
    auto towards = [dt](float v, bool up, float rise, float fall) {
        return std::clamp(v + (up ? dt / rise : -dt / fall), 0.f, 1.f);
    };
    m_wet = towards(m_wet, raining, kWetting, kDrying);
    m_snow = towards(m_snow, snowing, kSettling, kMelting);
    // The first frame drawn in a while (a screenshot) still shows the
    // weather that has been falling.
    for (auto& [e, centre] : m_emitters) {
        if (!e->isEmitting()) continue;
        bool rain = e->kind() == ParticleEmitter::Kind::Rain;
        float& v = rain ? m_wet : m_snow;
        v = std::max(v, std::min(1.f, e->emittingFor() / (rain ? kWetting : kSettling)));
    }
}

void GlSceneRenderer::render(const Scene& scene, int width, int height, float dt) {
    auto* settings = scene.findSystem<RenderSettings>();
    float scale = settings ? std::clamp(settings->renderScale(), 0.25f, 1.f) : 1.f;
    if (scale >= 1) return renderCameras(scene, width, height, dt);
    GLint window = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    int w = std::max(1, int(std::lround(float(width) * scale))),
        h = std::max(1, int(std::lround(float(height) * scale)));
    prepareTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, m_targetFbo);
    renderCameras(scene, w, h, dt);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_targetFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(window));
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(window));
    glViewport(0, 0, width, height);
}

void GlSceneRenderer::renderCameras(const Scene& scene, int width, int height, float dt) {
    // What the objects gone since the last frame held goes before this
    // frame uploads its own: the first frame of a new scene does not hold
    // both scenes' meshes at once.
    m_meshes->sweep();
    m_instanceBuffers->sweep();
    m_stats = {};
    m_dt = std::clamp(dt, 0.f, 0.1f);
    m_clock += m_dt;
    collect(scene);
    settleWeather();
    auto* rs = scene.findSystem<RenderSettings>();
    bool low = rs && rs->quality() == RenderSettings::Quality::Low;
    const float density = low ? 0.5f : 1.f;  // of weather and puffs alike
    // Sky and weather make their GL programs when first needed: start-up
    // (a splash of interface alone) does not wait for them.
    if (!m_weather && !m_emitters.empty()) m_weather = std::make_unique<GlWeather>();
    if (m_weather) {
        m_weather->beginFrame();
        for (auto& [e, centre] : m_emitters) m_weather->simulate(*e, centre, m_dt, density);
    }
    if (!m_puffs && !m_puffSources.empty()) m_puffs = std::make_unique<GlPuffs>();
    if (m_puffs) {
        m_puffs->beginFrame();
        for (auto& [p, at] : m_puffSources) m_puffs->simulate(*p, at, Time::timeExact(), density);
    }

    std::vector<Camera*> cameras = Camera::drawOrder(scene);
    // A camera that clears the whole screen hides every camera drawn before
    // it (a cutscene camera over the driving one): those are skipped.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera::Clear c = cameras[i]->clearFlags();
        if (coversScreen(*cameras[i]) && (c == Camera::Clear::Skybox || c == Camera::Clear::SolidColor))
            first = i, covered = true;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // The first camera's own clear is enough when it covers the screen: a
    // full-screen clear is a pass over every pixel on a software renderer.
    if (!covered) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_shadowReady = false;
    // The first full-screen perspective view is the main one: it makes
    // the shadow map the others share.
    bool mainDrawn = false;
    for (std::size_t i = first; i < cameras.size(); ++i) {
        if (hiddenByLater(cameras, i)) continue;
        bool main = !mainDrawn && coversScreen(*cameras[i]) && !cameras[i]->orthographic();
        mainDrawn = mainDrawn || main;
        drawCamera(scene, *cameras[i], width, height, main);
        ++m_stats.cameras;
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void GlSceneRenderer::drawCamera(const Scene& scene, const Camera& cam, int width, int height,
                                 bool mainView) {
    PixelRect r = pixelRect(cam.viewport(), width, height);
    if (r.w <= 0 || r.h <= 0) return;
    auto* rs = scene.findSystem<RenderSettings>();
    RenderSettings defaults;
    const RenderSettings& settings = rs ? *rs : defaults;
    const Sky* sky = settings.skybox().get();
    Frame f = frameFor(cam, settings, float(r.w) / float(r.h));
    if (mainView && f.sunShadows) drawShadowMap(f, settings);
    f.shadowed = m_shadowReady && f.sunShadows;
    f.shadowMatrix = m_shadowMatrix;
    f.shadowCentre = m_shadowCentre;
    f.shadowReach = m_shadowReach;

    glViewport(r.x, r.y, r.w, r.h);
    glScissor(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
    clearFor(cam);
    m_programs->beginCamera(f);
    f.planes = frustumPlanes(f.viewProj);
    sortVisible(f);

    if (f.shadowed) {
        glActiveTexture(GL_TEXTURE0 + GlMeshPrograms::kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, m_shadowMap->texture());
        glActiveTexture(GL_TEXTURE0 + GlMeshPrograms::kMaskUnit);
        glBindTexture(GL_TEXTURE_2D, m_shadowMap->mask());
        glActiveTexture(GL_TEXTURE0);
    }
    drawOpaquePass(f);
    // A software renderer rasterises what it was given only when flushed:
    // its threads then fill the opaque pass while this one sets up the
    // rest of the frame. Harmless on hardware.
    if (mainView) glFlush();
    if (sky && cam.clearFlags() == Camera::Clear::Skybox) drawSkyPass(*sky, cam, f);
    drawTransparentPass(f);
    drawWeatherPass(cam, f, r.h);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

GlSceneRenderer::Frame GlSceneRenderer::frameFor(const Camera& cam, const RenderSettings& settings,
                                                 float aspect) const {
    const Transform& ct = cam.gameObject().transform();
    const Sky* sky = settings.skybox().get();
    Frame f;
    f.camera = ct.position();
    f.rotation = ct.rotation();
    f.aspect = aspect;
    Mat4 proj = cam.orthographic()
                    ? Mat4::orthographic(cam.orthographicSize(), aspect, cam.nearClip(), cam.farClip())
                    : Mat4::perspective(cam.fieldOfViewFor(aspect), aspect, cam.nearClip(), cam.farClip());
    f.viewProj = proj * Mat4::view(f.camera, f.rotation);
    if (settings.ambientMode() == RenderSettings::AmbientMode::Flat) {
        f.ambSky = f.ambEquator = f.ambGround = scaled(settings.ambientLight(), kAmbientShare);
    } else {
        f.ambSky = scaled(settings.ambientSkyColor(), kAmbientShare);
        f.ambEquator = scaled(settings.ambientEquatorColor(), kAmbientShare);
        f.ambGround = scaled(settings.ambientGroundColor(), kAmbientShare);
    }
    if (!m_directional.empty()) {
        const Light* l = m_directional.front();
        Color c = l->color();
        float k = l->intensity();
        f.towardSun = -(l->transform().forward().normalized());
        f.sunColor = {c.r * k, c.g * k, c.b * k, 1};
        f.sunShadows = l->shadows() && f.towardSun.y > 0.05f;
    } else if (sky && sky->moon.r + sky->moon.g + sky->moon.b > 0) {
        // No sun: the moon gives shapes a cool side, without shadows.
        f.towardSun = Sky::moonDirection();
        f.sunColor = sky->moon;
    }
    f.drawDistance = std::min(settings.drawDistance(), cam.farClip());
    if (settings.fog()) {
        f.fogColor = settings.fogColor();
        f.fogDensity = settings.fogDensity();
    } else if (sky) {
        f.fogColor = sky->fog;
        f.fogDensity = sky->haze > 0 ? sky->haze : kSkyHazeDensity;
    }
    // The fog thickens so that the draw distance falls where it hides all.
    f.fogDensity = std::max(f.fogDensity, 1.7f / f.drawDistance);
    if (sky) {
        f.skyTop = sky->top;
        f.skyHorizon = sky->horizon;
    }
    f.snow = m_snow;
    f.wet = m_wet;
    f.softShadows = settings.quality() == RenderSettings::Quality::High;
    // Lamps in the order their light reaches towards the camera; each
    // surface takes the first that touch it.
    f.points = m_points;
    auto reach = [&](const PointLight& p) { return Vec3::distance(p.position, f.camera) - p.range; };
    std::sort(f.points.begin(), f.points.end(), [&](auto& a, auto& b) { return reach(a) < reach(b); });
    f.time = m_clock;
    return f;
}

void GlSceneRenderer::drawShadowMap(Frame& view, const RenderSettings& settings) {
    bool high = settings.quality() == RenderSettings::Quality::High;
    int size = high ? 512 : 256;
    if (!m_shadowMap || m_shadowMap->size() != size) m_shadowMap = std::make_unique<GlShadowMap>(size);
    if (!m_shadowMap->valid()) return;
    // A box from the sun over the ground ahead of the camera, moved in whole
    // texels so that shadows do not crawl as the view moves.
    float reach = high ? kShadowReachHigh : kShadowReachLow;
    Vec3 ahead = view.rotation * Vec3::forward();
    ahead.y = 0;
    Vec3 centre = view.camera + ahead.normalized() * (reach * kShadowAhead);
    Quat sunward = Quat::lookRotation(-view.towardSun,
                                      std::fabs(view.towardSun.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Vec3 right = sunward * Vec3::right(), up = sunward * Vec3::up();
    float texel = 2 * reach / float(size);
    auto snap = [texel](float v) { return std::round(v / texel) * texel; };
    float x = Vec3::dot(centre, right), y = Vec3::dot(centre, up);
    centre += right * (snap(x) - x) + up * (snap(y) - y);
    Vec3 eye = centre + view.towardSun * (kShadowDepth * 0.5f);
    Mat4 lightViewProj = Mat4::orthographic(reach, 1, 0.5f, kShadowDepth) * Mat4::view(eye, sunward);
    Mat4 bias;
    bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    m_shadowMatrix = bias * lightViewProj;
    m_shadowCentre = centre;
    m_shadowReach = reach;
    view.shadowTexel = 1.f / float(size);

    Frame light = view;
    light.viewProj = lightViewProj;
    light.camera = eye;
    light.drawDistance = 1e30f;  // the sun's box bounds what it draws
    light.planes = frustumPlanes(lightViewProj);
    const Planes& planes = light.planes;
    m_programs->beginCamera(light);
    m_picked.clear();
    m_shadowMap->begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.6f, 3.f);
    for (Item& it : m_items) {
        if (!it.caster || !sphereVisible(planes, it.centre, it.radius)) continue;
        if (it.instances && !pickInstances(it, planes, centre, reach * 1.8f)) continue;
        drawItem(it, light, true);
        ++m_stats.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_shadowMap->end();
    m_shadowReady = true;
}

bool GlSceneRenderer::pickInstances(Item& it, const Planes& planes, Vec3 camera, float limit) {
    const MeshInstances& mi = *it.instances;
    // The object's largest stretch, for the instances' radii in the world.
    float stretch = std::max({it.model.transformDirection(Vec3::right()).length(),
                              it.model.transformDirection(Vec3::up()).length(),
                              it.model.transformDirection(Vec3::forward()).length()});
    if (mi.drawDistance() > 0) limit = std::min(limit, mi.drawDistance());
    const float lod = mi.lodMesh() ? mi.lodDistance() : 1e30f;
    it.firstPicked = m_picked.size();
    m_farPicked.clear();
    const auto& all = mi.instances();
    for (std::size_t k = 0; k < all.size(); ++k) {
        const MeshInstances::Instance& in = all[k];
        Vec3 at = it.model.transformPoint(in.position);
        float d = Vec3::distance(at, camera);
        if (d > limit || !sphereVisible(planes, at, mi.instanceRadius(in) * stretch)) continue;
        (d > lod ? m_farPicked : m_picked).push_back(std::uint32_t(k));
    }
    it.pickedCount = m_picked.size() - it.firstPicked;
    it.farCount = m_farPicked.size();
    m_picked.insert(m_picked.end(), m_farPicked.begin(), m_farPicked.end());
    return it.pickedCount + it.farCount > 0;
}

void GlSceneRenderer::sortVisible(const Frame& f) {
    const Planes& planes = f.planes;
    Vec3 fwd = f.rotation * Vec3::forward();
    m_opaque.clear();
    m_transparent.clear();
    m_picked.clear();
    for (Item& it : m_items) {
        // Past the draw distance the fog hides everything: a software
        // renderer's vertices are spent on what can be seen.
        bool beyond = Vec3::distance(it.centre, f.camera) - it.radius > f.drawDistance;
        if (beyond || !sphereVisible(planes, it.centre, it.radius) ||
            (it.instances && !pickInstances(it, planes, f.camera, f.drawDistance))) {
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
    bool sun = !m_directional.empty() && f.sunColor.r + f.sunColor.g + f.sunColor.b > 0;
    m_sky->draw(sky, view, sun ? f.towardSun : Vec3{}, m_clock);
    ++m_stats.drawCalls;
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::drawTransparentPass(const Frame& f) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Item* it : m_transparent) {
        if (shadingOf(it->material) == Material::Shading::Additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawItem(*it, f, false);
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (m_puffs) m_puffs->draw(f.viewProj, f.camera, f.rotation, sceneLight(f));
}

Color GlSceneRenderer::sceneLight(const Frame& f) {
    // Weather and puffs catch the light around them; at night the lamps and
    // the headlights still show them, hence the floor. (Ambient here is the
    // share surfaces take.)
    auto lit = [](float ambient, float sun) { return std::clamp(ambient * 2.2f + sun * 0.3f, 0.55f, 1.f); };
    return {lit(f.ambSky.r, f.sunColor.r), lit(f.ambSky.g, f.sunColor.g), lit(f.ambSky.b, f.sunColor.b), 1};
}

void GlSceneRenderer::drawWeatherPass(const Camera& cam, const Frame& f, int pixelHeight) {
    Color tint = sceneLight(f);
    float pixelsPerRadian =
        cam.orthographic()
            ? 0.f
            : float(pixelHeight) * 0.5f / std::tan(cam.fieldOfViewFor(f.aspect) * 3.14159265f / 360.f);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (m_weather) m_weather->draw(f.viewProj, f.camera, tint, pixelsPerRadian);
}

namespace {

using Kind = GlMeshPrograms::Kind;

Kind kindOf(Material::Shading s) {
    switch (s) {
        case Material::Shading::Lit: return Kind::Lit;
        case Material::Shading::Unlit: return Kind::Unlit;
        case Material::Shading::Water: return Kind::Water;
        case Material::Shading::Terrain: return Kind::Terrain;
        case Material::Shading::Additive: return Kind::Additive;
    }
    return Kind::Lit;
}

// Where the surface stands and, unless only its depth is drawn, how it is
// coloured and how weather settles on it.
void uploadSurface(const GlMeshPrograms::Program& p, const Mat4& model, const Material* m, bool depthOnly) {
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.data());
    if (depthOnly) return;
    auto nm = model.normalMatrix();
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm.data());
    Color c = m ? m->color() : Color{};
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    glUniform1f(p.snowable, m ? m->getFloat(Material::kSnowable, 1) : 1);
    glUniform1f(p.wettable, m ? m->getFloat(Material::kWettable, 1) : 1);
}

void bindMainTexture(const GlMeshPrograms::Program& p, unsigned tex, const Material& m) {
    glBindTexture(GL_TEXTURE_2D, tex);
    Vec2 sc = m.mainTextureScale(), off = m.mainTextureOffset();
    glUniform4f(p.uvST, sc.x, sc.y, off.x, off.y);
}

}  // namespace

// The lamps and spots whose light reaches one item's bounds: lamps light it
// per vertex, spots (headlights) per pixel, on the kinds of surface that
// take them.
struct GlSceneRenderer::ItemLights {
    static constexpr int kSpots = GlMeshPrograms::kMaxSpots;
    int lamps = 0, spots = 0;
    float lampPos[kMaxPointLights * 4], lampColor[kMaxPointLights * 3];
    float spotPos[kSpots * 4], spotColor[kSpots * 3], spotDir[kSpots * 4];

    ItemLights(const Item& it, const Frame& f, Kind kind) {
        if (kind != Kind::Lit && kind != Kind::Terrain && kind != Kind::Water) return;
        for (const PointLight& p : f.points) {
            if (Vec3::distance(p.position, it.centre) > p.range + it.radius) continue;
            bool spot = p.cosCutoff >= -1;
            if (spot && spots < kSpots && kind != Kind::Water)
                addSpot(p);
            else if (!spot && lamps < kMaxPointLights)
                addLamp(p);
        }
    }

    void addSpot(const PointLight& p) {
        float* pos = spotPos + spots * 4;
        float* col = spotColor + spots * 3;
        float* dir = spotDir + spots * 4;
        pos[0] = p.position.x, pos[1] = p.position.y, pos[2] = p.position.z, pos[3] = p.range;
        col[0] = p.color.r, col[1] = p.color.g, col[2] = p.color.b;
        dir[0] = p.direction.x, dir[1] = p.direction.y, dir[2] = p.direction.z, dir[3] = p.cosCutoff;
        ++spots;
    }

    void addLamp(const PointLight& p) {
        float* pos = lampPos + lamps * 4;
        float* col = lampColor + lamps * 3;
        pos[0] = p.position.x, pos[1] = p.position.y, pos[2] = p.position.z, pos[3] = p.range;
        col[0] = p.color.r, col[1] = p.color.g, col[2] = p.color.b;
        ++lamps;
    }

    void upload(const GlMeshPrograms::Program& p) const {
        if (lamps > 0) {
            glUniform1i(p.lampCount, lamps);
            glUniform4fv(p.lampPos, lamps, lampPos);
            glUniform3fv(p.lampColor, lamps, lampColor);
        }
        if (spots > 0) {
            glUniform1i(p.spotCount, spots);
            glUniform4fv(p.spotPos, spots, spotPos);
            glUniform3fv(p.spotColor, spots, spotColor);
            glUniform4fv(p.spotDir, spots, spotDir);
        }
    }
};

const std::shared_ptr<Mesh>& GlSceneRenderer::meshAt(const Item& it, Vec3 camera) {
    const std::shared_ptr<Mesh>* mesh = it.mesh;
    if (it.lods) {
        float d = Vec3::distance(it.centre, camera) - it.radius * 0.7f;
        for (const MeshRenderer::Lod& l : *it.lods)
            if (d > l.distance) mesh = &l.mesh;
    }
    return *mesh;
}

void GlSceneRenderer::drawItem(const Item& it, const Frame& f, bool depthOnly) {
    const GlMeshCache::Gpu* gpu = m_meshes->get(meshAt(it, f.camera));
    if (!gpu) return;
    const Material* m = it.material;
    unsigned tex = (m && !depthOnly) ? m_textures.get(m->mainTexture()) : 0;

    GlMeshPrograms::Variant v;
    v.kind = depthOnly ? Kind::Depth : kindOf(shadingOf(m));
    v.textured = tex != 0;
    v.instanced = it.instances != nullptr;
    // Beyond the shadow box nothing can shade a surface: the plain program
    // spares every vertex the look-up's sums.
    v.shadowed = f.shadowed && Vec3::distance(it.centre, f.shadowCentre) < f.shadowReach * 1.5f + it.radius;
    // What casts no shadow of its own cannot shade itself: the soft mask
    // of the ground serves it.
    v.masked = !it.caster;
    ItemLights lights(it, f, v.kind);
    v.lamps = lights.lamps > 0;
    v.spots = lights.spots > 0;
    GlMeshPrograms::Program* p = m_programs->use(v);
    if (!p) return;

    uploadSurface(*p, it.model, m, depthOnly);
    lights.upload(*p);
    if (tex) bindMainTexture(*p, tex, *m);
    if (it.instances) {
        auto draw = [&](const GlMeshCache::Gpu* piece, std::size_t first, std::size_t count) {
            if (!piece || count == 0) return;
            m_instanceBuffers->bind(*it.instances, *piece, it.instances->instances(), m_picked.data() + first,
                                    count);
            glDrawElementsInstanced(GL_TRIANGLES, piece->indexCount, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(count));
            m_stats.triangles += piece->indexCount / 3 * int(count);
            ++m_stats.drawCalls;
        };
        draw(gpu, it.firstPicked, it.pickedCount);
        if (it.farCount)
            draw(m_meshes->get(it.instances->lodMesh()), it.firstPicked + it.pickedCount, it.farCount);
        return;
    }
    glBindVertexArray(gpu->vao);
    if (!gpu->pieces.empty()) return drawPieces(*gpu, it, f);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    m_stats.triangles += gpu->indexCount / 3;
    ++m_stats.drawCalls;
}

void GlSceneRenderer::drawPieces(const GlMeshCache::Gpu& gpu, const Item& it, const Frame& f) {
    // The object's largest stretch, for the pieces' radii in the world.
    float stretch = std::max({it.model.transformDirection(Vec3::right()).length(),
                              it.model.transformDirection(Vec3::up()).length(),
                              it.model.transformDirection(Vec3::forward()).length()});
    m_pieceCounts.clear();
    m_pieceStarts.clear();
    int end = -1;  // where the last run drawn ends: a following piece joins it
    for (const GlMeshCache::Piece& piece : gpu.pieces) {
        Vec3 c = it.model.transformPoint(piece.centre);
        float r = piece.radius * stretch;
        if (Vec3::distance(c, f.camera) - r > f.drawDistance || !sphereVisible(f.planes, c, r)) continue;
        if (piece.firstIndex == end) {
            m_pieceCounts.back() += piece.indexCount;
        } else {
            m_pieceCounts.push_back(piece.indexCount);
            m_pieceStarts.push_back(
                reinterpret_cast<const void*>(std::size_t(piece.firstIndex) * sizeof(std::uint32_t)));
        }
        end = piece.firstIndex + piece.indexCount;
        m_stats.triangles += piece.indexCount / 3;
    }
    if (m_pieceCounts.empty()) return;
    glMultiDrawElements(GL_TRIANGLES, m_pieceCounts.data(), GL_UNSIGNED_INT, m_pieceStarts.data(),
                        GLsizei(m_pieceCounts.size()));
    ++m_stats.drawCalls;
}

}  // namespace hv
