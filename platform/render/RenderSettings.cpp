/*
 * Computes ambient colour by surface direction and guards the fog density against NaN and
 * negatives.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sky.h"

namespace hv {

std::string RenderSettings::skyName() const { return m_skybox ? m_skybox->name : std::string(); }

Color RenderSettings::ambientFor(float normalY) const {
    if (m_ambientMode == AmbientMode::Flat || std::isnan(normalY)) return m_ambientSky;
    float y = std::clamp(normalY, -1.f, 1.f);
    // The equator colour is the start of both blends, so they meet at 0; -0.25 goes a quarter of
    // the way to ground.
    return y >= 0 ? Color::lerp(m_ambientEquator, m_ambientSky, y)
                  : Color::lerp(m_ambientEquator, m_ambientGround, -y);
}

void RenderSettings::setFogDensity(float d) {
    if (!std::isnan(d)) m_fogDensity = std::max(d, 0.f);
}

}  // namespace hv
