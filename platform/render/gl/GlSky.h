#pragma once
// The sky dome: a sphere of rings around the camera, coloured per vertex
// with the sky's vertical gradient (zenith, horizon, ground), stars as points
// on night skies, the sun (or the moon) as a small billboard with its disc
// and glow, and low-poly clouds: banks of flattened puffs low over the
// horizon, as many as the sky's cover asks for, lit from the sun's side and
// drifting slowly round.
// Drawn after the opaque scene at the far plane, so only uncovered pixels
// are touched, and cheap per pixel: the gradient is interpolated, not
// computed, which matters on a software renderer.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace hv {

class GlShader;
struct Mat4;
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
    // `towardSun`: unit vector to the sun, zero for no sun. `time` seconds
    // move the clouds on.
    void draw(const Sky& sky, const View& view, Vec3 towardSun, float time);

    static constexpr int kStars = 900;

private:
    void buildClouds();
    void drawDisc(const Mat4& viewProj, Vec3 toward, float size, Color color);
    void drawClouds(const Sky& sky, const Mat4& viewProj, Vec3 towardSun, float time);

    std::unique_ptr<GlShader> m_dome, m_sun, m_cloud;
    unsigned m_cloudVao = 0, m_cloudVbo = 0, m_cloudIbo = 0;
    std::vector<int> m_cloudBanks;  // index count up to each bank, banks ordered as they appear
    unsigned m_domeVao = 0, m_domeVbo = 0, m_domeIbo = 0;
    int m_domeIndices = 0;
    unsigned m_starVao = 0, m_starVbo = 0;
    unsigned m_sunVao = 0;
};

}  // namespace hv
