#pragma once
// The mesh shaders, one small GL program per way of drawing a surface, so
// that each pixel runs only what its surface needs: on a software renderer
// every branch of a shader costs, taken or not. Lit and unlit surfaces
// without lamps nearby are shaded per vertex (their faces are flat, so the
// result is exact) and a pixel only interpolates, and samples its texture
// when it has one; lamps and water's ripples are per pixel. Programs are
// built on first use, so start-up pays only for what the first frames draw.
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
    static constexpr int kMaxLamps = 8;

    enum class Kind { Lit, Unlit, Water, Shadow };
    struct Variant {
        Kind kind = Kind::Lit;
        bool textured = false;   // not for shadows
        bool lamps = false;      // lit and water only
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
        float time = 0;  // seconds, for water
    };

    // Uniform locations of one program (-1 where it has no such uniform).
    struct Program {
        std::unique_ptr<GlShader> shader;
        int model = -1, normalMat = -1, color = -1;
        int uvST = -1;
        int lampCount = -1, lampPos = -1, lampColor = -1, lampDir = -1;
        int shadowPlane = -1;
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

private:
    static constexpr int kVariants = 4 * 2 * 2 * 2;
    static int index(Variant v);
    Program& build(Variant v);

    std::array<std::unique_ptr<Program>, kVariants> m_programs;
    CameraUniforms m_camera;
    std::uint64_t m_cameraStamp = 0;
};

}  // namespace hv
