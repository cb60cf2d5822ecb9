#pragma once
// The mesh shaders, one small GL program per way of drawing a surface, so
// that each pixel runs only what its surface needs: on a software renderer
// every branch of a shader costs, taken or not. Light is worked out per
// vertex (the hemisphere ambient, the sun, up to kMaxLamps lamps, fog, snow
// lying on upward faces, the darkening and sky sheen of wet surfaces); a
// pixel only adds the sun's share where the shadow map says it is lit,
// multiplies in its texture and adds the fog; spot lights (headlights, at
// most kMaxSpots) light per pixel where they reach. Water ripples per pixel.
// Programs are built on first use, so start-up pays only for what the first
// frames draw.
//
// Per camera: beginCamera() with the view's lights and fog; then, per draw,
// use() the variant and set the draw's uniforms. Needs the GL context current
// for its whole life; main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/gl/Mat4.h"

namespace hv {

class GlShader;

class GlMeshPrograms {
public:
    static constexpr int kMaxLamps = 4, kMaxSpots = 2;

    // Lit: the usual surface. Terrain: lit, its texture an atlas of three
    // grains picked by the vertex colour's alpha (1 grass, 0.5 earth, 0
    // stone). Unlit: its own colour (lit windows, lamp heads). Additive: its
    // colour added to what lies behind (pools of lamp light). Water: lit per
    // pixel, rippling and mirroring the sky. Depth: into the shadow map.
    enum class Kind { Lit, Terrain, Unlit, Additive, Water, Depth };
    struct Variant {
        Kind kind = Kind::Lit;
        bool textured = false;   // lit, terrain and unlit
        bool lamps = false;      // lit, terrain and water: lamps lighting each vertex
        bool spots = false;      // lit and terrain: spot lights (headlights) lighting each pixel
        bool shadowed = false;   // lit and terrain: the sun's share looks up the shadow map
        bool masked = false;     // with shadowed: the ground's soft mask instead of depths
        bool instanced = false;  // per-instance poses and tints (MeshInstances)
    };

    // What every draw of one camera shares.
    struct CameraUniforms {
        Mat4 viewProj;
        Vec3 camera;
        Color ambSky, ambEquator, ambGround;
        Vec3 towardSun;
        Color sunColor{0, 0, 0, 1};
        Color fogColor;
        float fogDensity = 0;
        float time = 0;            // seconds, for water
        Color skyTop, skyHorizon;  // what wet and watery surfaces mirror
        float snow = 0;            // 0 .. 1, snow lying on upward faces
        float wet = 0;             // 0 .. 1, rain on every surface
        Mat4 shadowMatrix;         // world to shadow map (0 .. 1 in x, y and depth)
        float shadowTexel = 0;     // one texel of the map, in its coordinates
        bool softShadows = true;   // four filtered taps, else one
    };

    // Uniform locations of one program (-1 where it has no such uniform).
    struct Program {
        std::unique_ptr<GlShader> shader;
        int model = -1, normalMat = -1, color = -1, uvST = -1;
        int lampCount = -1, lampPos = -1, lampColor = -1;
        int spotCount = -1, spotPos = -1, spotColor = -1, spotDir = -1;
        int snowable = -1, wettable = -1;
        bool soft = false;              // built with four shadow taps
        std::uint64_t cameraStamp = 0;  // the camera whose uniforms it holds
    };

    GlMeshPrograms();
    ~GlMeshPrograms();
    GlMeshPrograms(const GlMeshPrograms&) = delete;
    GlMeshPrograms& operator=(const GlMeshPrograms&) = delete;

    void beginCamera(const CameraUniforms& u);
    // Binds the variant's program, with the current camera's uniforms set;
    // nullptr when it does not build (the error is logged once).
    Program* use(Variant v);
    // Programs built so far.
    int built() const;

    // The texture units the shadow map and the ground's mask are bound to
    // while drawing.
    static constexpr int kShadowUnit = 1, kMaskUnit = 2;

private:
    static constexpr int kVariants = 6 * 64;
    static int index(Variant v);
    static Variant normalised(Variant v);
    Program& build(Variant v);

    std::array<std::unique_ptr<Program>, kVariants> m_programs;
    CameraUniforms m_camera;
    std::uint64_t m_cameraStamp = 0;
};

}  // namespace hv
