#pragma once
// Draws a scene's 3D content the way its models describe it: every enabled
// camera in depth order into its viewport, each clearing as it says; the
// MeshRenderers and MeshInstances it sees, lit by the RenderSettings' three
// ambient colours (a hemisphere gradient), the sun (first directional
// light; moonlight from the sky when there is none) and up to
// kMaxPointLights of the lamps whose light reaches each surface (and two
// spots per pixel; a spot lights only what lies in its cone), faded into
// the fog, each surface with the shader variant it needs (GlMeshPrograms);
// the sky behind; water that ripples and mirrors the sky; then rain and
// snow. Materials give colour, main texture (by the mesh's texture
// coordinates, or a box projection over its bounds where it has none) and
// its offset and scale. MeshInstances draw each in one instanced call, with
// the instances outside the view left out. Reads the scene; changes nothing.
//
// Shadows: the first full-screen camera of a frame with a sun that casts
// shadows draws every caster near it (meshes that cast, within a box about
// the view) into the sun's shadow map, which that camera and the ones after
// it read; soft edges from filtered look-ups (four on High quality, one on
// Low, and a smaller map).
//
// Weather on surfaces: while rain falls the scene dries or wets over some
// seconds of game time, surfaces darkening and mirroring the sky; while
// snow falls it settles on upward faces, and melts again after.
//
// Order per camera: the shadow map (if this camera makes it), opaque meshes
// front to back (cheap early depth rejects on a software renderer), the sky
// at the far plane, transparent meshes back to front (additive ones adding
// their light), puffs of smoke and dust (GlPuffs), weather.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/Mat4.h"

namespace hv {

class Camera;
class GameObject;
class GlInstanceBuffers;
class GlMeshPrograms;
class GlPuffs;
class GlShadowMap;
class GlSky;
class GlTextureCache;
class GlWeather;
class Light;
class Material;
class Mesh;
class MeshInstances;
class ParticleEmitter;
class Puffs;
class RenderSettings;
class Scene;
struct Sky;

class GlSceneRenderer {
public:
    static constexpr int kMaxPointLights = 4;

    explicit GlSceneRenderer(GlTextureCache& textures);
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Draws into the bound framebuffer of width x height pixels. `dt` moves
    // water and weather on.
    void render(const Scene& scene, int width, int height, float dt);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;
        int shadowCasters = 0;  // draws into the shadow map
    };
    const Stats& stats() const { return m_stats; }

private:
    struct Item {
        const std::shared_ptr<Mesh>* mesh;
        const std::vector<MeshRenderer::Lod>* lods;  // coarser meshes by distance, or nullptr
        const MeshInstances* instances;              // nullptr: one mesh at `model`
        const Material* material;
        Mat4 model;
        Vec3 centre;   // of the bounds, world
        float radius;  // of the bounds, world
        bool transparent;
        bool caster;  // may cast a shadow
        float depth;  // along the current camera's forward
        // The instances this view sees: a run of m_picked, those near
        // first, then those past the instances' level-of-detail distance.
        std::size_t firstPicked = 0, pickedCount = 0, farCount = 0;
    };
    struct PointLight {
        Vec3 position;
        Color color;  // x intensity
        float range;
        Vec3 direction;        // a spot's axis
        float cosCutoff = -2;  // cosine of half its cone; below -1: shines all round
    };
    struct Frame;
    using Planes = std::array<std::array<float, 4>, 6>;  // a x + b y + c z + d >= 0 inside

    void renderCameras(const Scene& scene, int width, int height, float dt);
    void collect(const Scene& scene);
    void visit(GameObject& object, const Mat4& parent);
    void settleWeather();
    // One camera's passes, in the order the header comment gives; the main
    // view makes the shadow map first.
    void drawCamera(const Scene& scene, const Camera& camera, int width, int height, bool mainView);
    Frame frameFor(const Camera& camera, const RenderSettings& settings, float aspect) const;
    void drawShadowMap(Frame& frame, const RenderSettings& settings);
    void sortVisible(const Frame& frame);  // culls and orders m_items for this camera
    void drawOpaquePass(const Frame& frame);
    void drawSkyPass(const Sky& sky, const Camera& camera, const Frame& frame);
    void drawTransparentPass(const Frame& frame);
    void drawWeatherPass(const Camera& camera, const Frame& frame, int pixelHeight);
    static Color sceneLight(const Frame& frame);
    // One item: the mesh for its distance, the program for its surface and
    // the lights that reach it, its uniforms, the draw.
    struct ItemLights;
    void drawItem(const Item& item, const Frame& frame, bool depthOnly);
    // A big mesh's pieces that lie inside the frame's view and draw distance.
    void drawPieces(const GlMeshCache::Gpu& gpu, const Item& item, const Frame& frame);
    static const std::shared_ptr<Mesh>& meshAt(const Item& item, Vec3 camera);
    // Picks the instances of an instanced item inside the view and nearer
    // than `limit`; false if none.
    bool pickInstances(Item& item, const Planes& planes, Vec3 camera, float limit);

    // The target the view is drawn into when it is drawn smaller than the
    // window, and stretched over it after.
    void prepareTarget(int width, int height);
    unsigned m_targetFbo = 0, m_targetColour = 0, m_targetDepth = 0;
    int m_targetW = 0, m_targetH = 0;

    GlTextureCache& m_textures;
    std::unique_ptr<GlMeshCache> m_meshes;
    std::unique_ptr<GlInstanceBuffers> m_instanceBuffers;
    std::unique_ptr<GlMeshPrograms> m_programs;
    std::unique_ptr<GlSky> m_sky;
    std::unique_ptr<GlWeather> m_weather;
    std::unique_ptr<GlShadowMap> m_shadowMap;
    std::unique_ptr<GlPuffs> m_puffs;
    std::vector<Item> m_items;
    std::vector<std::uint32_t> m_picked, m_farPicked;
    std::vector<int> m_pieceCounts;  // the runs of pieces drawn, for glMultiDrawElements
    std::vector<const void*> m_pieceStarts;
    std::vector<const Item*> m_opaque, m_transparent;
    std::vector<const Light*> m_directional;
    std::vector<PointLight> m_points;
    std::vector<std::pair<const ParticleEmitter*, Vec3>> m_emitters;
    std::vector<std::pair<const Puffs*, Vec3>> m_puffSources;
    // The shadow map made this frame, for the cameras after the first.
    bool m_shadowReady = false;
    Mat4 m_shadowMatrix;
    Vec3 m_lodCamera;
    Vec3 m_shadowCentre;
    float m_shadowReach = 0;
    float m_clock = 0;
    float m_dt = 0;
    float m_snow = 0, m_wet = 0;  // how settled, how wet: 0 .. 1
    float m_weatherClock = -1;    // game time the weather last settled at
    Stats m_stats;
};

}  // namespace hv
