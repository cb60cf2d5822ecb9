#pragma once
// The sky dome: a sphere of rings around the camera, coloured per vertex
// with the sky's vertical gradient (zenith, horizon, ground), stars as points
// on night skies, and the sun as a small billboard with its disc and glow.
// Drawn after the opaque scene at the far plane, so only uncovered pixels
// are touched, and cheap per pixel: the gradient is interpolated, not
// computed, which matters on a software renderer.
#include <memory>

#include "platform/core/Math.h"

namespace hv {

class GlShader;
struct Sky;

class GlSky {
public:
    GlSky();
    ~GlSky();
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;

    struct View {
        Quat rotation;    // the camera's world rotation
        float fovY = 60;  // degrees
        float aspect = 1;
    };
    // `towardSun`: unit vector to the sun, zero for no sun.
    void draw(const Sky& sky, const View& view, Vec3 towardSun);

    static constexpr int kStars = 900;

private:
    std::unique_ptr<GlShader> m_dome, m_sun;
    unsigned m_domeVao = 0, m_domeVbo = 0, m_domeIbo = 0;
    int m_domeIndices = 0;
    unsigned m_starVao = 0, m_starVbo = 0;
    unsigned m_sunVao = 0;
};

}  // namespace hv
