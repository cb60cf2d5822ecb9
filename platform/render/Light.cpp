/*
 * Keeps a light's numbers in range: a NaN leaves the old value, and anything else goes to the
 * nearest allowed one, so a spot angle of 200 becomes 179.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>

namespace hv {

void Light::setIntensity(float i) {
    if (!std::isnan(i)) m_intensity = std::max(i, 0.f);
}

void Light::setRange(float metres) {
    if (!std::isnan(metres)) m_range = std::max(metres, 0.f);
}

void Light::setSpotAngle(float degrees) {
    if (!std::isnan(degrees)) m_spotAngle = std::clamp(degrees, 1.f, 179.f);
}

void Light::reflect(Reflector& r) {
    r.field("intensity", m_intensity);
    r.field("range", m_range);
}

}  // namespace hv
