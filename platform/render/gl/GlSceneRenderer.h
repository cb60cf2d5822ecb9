#pragma once
// Draws a scene's 3D content the way its models describe it: every enabled
// camera in depth order into its viewport, each clearing as it says; the
// MeshRenderers it sees, lit by the RenderSettings' three ambient colours
// (a hemisphere gradient), the sun (first directional light) and up to
// kMaxPointLights of the lamps and spots whose light reaches each surface
// (a spot lights only what lies in its cone), faded into
// the fog, each surface with the shader variant it needs (GlMeshPrograms);
// the sky dome behind; water that ripples; then rain and snow. Materials
// give colour, main texture (by the mesh's texture coordinates, or a box
// projection over its bounds where it has none) and its offset and scale.
// MeshInstances draw each in one instanced call, with the instances outside
// the view left out. Reads the scene; changes nothing.
//
// Order per camera: opaque meshes front to back (cheap early depth rejects
// on a software renderer), the sky at the far plane, the truck's shadow,
// transparent meshes back to front, puffs of smoke and dust (GlPuffs),
// weather.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/gl/Mat4.h"

namespace hv {

class Camera;
class GameObject;
class GlInstanceBuffers;
class GlMeshCache;
class GlMeshPrograms;
class GlPuffs;
class GlSky;
class GlTextureCache;
class GlWeather;
class Light;
class Material;
class Mesh;
class MeshInstances;
class MeshRenderer;
class ParticleEmitter;
class Puffs;
class RenderSettings;
class Scene;
struct Sky;

class GlSceneRenderer {
public:
    static constexpr int kMaxPointLights = 8;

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
    };
    const Stats& stats() const { return m_stats; }

private:
    struct Item {
        const std::shared_ptr<Mesh>* mesh;
        const MeshInstances* instances;  // nullptr: one mesh at `model`
        const Material* material;
        Mat4 model;
        Vec3 centre;   // of the bounds, world
        float radius;  // of the bounds, world
        float bottom;  // lowest world height of the bounds
        bool transparent;
        bool shadowCaster;
        float depth;  // along the current camera's forward
        // The instances this camera sees: a run of m_picked.
        std::size_t firstPicked = 0, pickedCount = 0;
    };
    struct PointLight {
        Vec3 position;
        Color color;  // x intensity
        float range;
        Vec3 direction;        // a spot's axis
        float cosCutoff = -2;  // cosine of half its cone; below -1: shines all round
    };
    struct Frame;

    void collect(const Scene& scene);
    void visit(GameObject& object, const Mat4& parent, bool playerTree);
    // One camera's passes, in the order the header comment gives.
    void drawCamera(const Scene& scene, const Camera& camera, int width, int height);
    Frame frameFor(const Camera& camera, const RenderSettings& settings, float aspect) const;
    void sortVisible(const Frame& frame);  // culls and orders m_items for this camera
    void drawOpaquePass(const Frame& frame);
    void drawSkyPass(const Sky& sky, const Camera& camera, const Frame& frame);
    void drawShadowPass(const Frame& frame);
    void drawWeatherPass(const Camera& camera, const Frame& frame, int pixelHeight);
    static Color sceneLight(const Frame& frame);
    void drawItem(const Item& item, const Frame& frame, bool shadowPass);
    using Planes = std::array<std::array<float, 4>, 6>;  // the view's, a x + b y + c z + d >= 0 inside
    // Picks the instances of an instanced item inside the view; false if none.
    bool pickInstances(Item& item, const Planes& planes);

    GlTextureCache& m_textures;
    std::unique_ptr<GlMeshCache> m_meshes;
    std::unique_ptr<GlInstanceBuffers> m_instanceBuffers;
    std::unique_ptr<GlMeshPrograms> m_programs;
    std::unique_ptr<GlSky> m_sky;
    std::unique_ptr<GlWeather> m_weather;
    std::unique_ptr<GlPuffs> m_puffs;
    std::vector<Item> m_items;
    std::vector<std::uint32_t> m_picked;
    std::vector<const Item*> m_opaque, m_transparent, m_shadowCasters;
    std::vector<const Light*> m_directional;
    std::vector<PointLight> m_points;
    std::vector<std::pair<const ParticleEmitter*, Vec3>> m_emitters;
    std::vector<std::pair<const Puffs*, Vec3>> m_puffSources;
    float m_shadowGround = 0;  // height the truck's shadow lies at, this camera
    float m_clock = 0;
    float m_dt = 0;
    Stats m_stats;
};

}  // namespace hv
