#pragma once
// The sun's shadow map: a square depth texture seen from the sun through an
// orthographic box, read back with the driver's filtered depth comparison
// (sampler2DShadow), so that each look-up already blends the four texels
// around it; and, baked from it, a soft mask at half its size for the
// ground: how much of the sun a point on the ground keeps, blurred over a
// few texels, read with one plain filtered look-up. Surfaces that cast no
// shadow of their own (terrain, roads) read the mask; the rest compare
// depths. Outside the map everything reads as lit. Needs the GL context
// current for its whole life.
#include <memory>

namespace hv {

class GlShader;

class GlShadowMap {
public:
    explicit GlShadowMap(int size);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    int size() const { return m_size; }
    bool valid() const { return m_fbo != 0 && m_maskFbo != 0; }
    unsigned texture() const { return m_texture; }
    unsigned mask() const { return m_mask; }
    // Draws into the map from now (its whole area, cleared to far); end()
    // bakes the mask and returns to the framebuffer bound before.
    void begin();
    void end();

private:
    int m_size;
    unsigned m_fbo = 0, m_texture = 0;
    unsigned m_maskFbo = 0, m_mask = 0, m_quad = 0;
    std::unique_ptr<GlShader> m_bake;
    int m_previous = 0;
};

}  // namespace hv
