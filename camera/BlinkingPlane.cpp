/*
 * Fades a plane in and out by writing a triangle wave of the game clock into its material's alpha.
 * start() looks the renderer up once, and update() does nothing without it.
 */
#include "camera/BlinkingPlane.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

float BlinkingPlane::pingPong(float t, float length) {
    if (length <= 0) return 0;
    // fmod() keeps the sign of t, hence the shift for negative times. With length 0.2 and t = 0.3
    // the result is 0.2 - 0.1 = 0.1, on the way down.
    float m = std::fmod(t, 2 * length);
    if (m < 0) m += 2 * length;
    return length - std::fabs(m - length);
}

void BlinkingPlane::start() {
    m_renderer = gameObject().getComponent<hv::MeshRenderer>();
    if (!m_renderer) hv::Log::warning("BlinkingPlane on '" + gameObject().path() + "' has no renderer");
}

void BlinkingPlane::update() {
    // A zero duration would divide by zero: the plane then stays invisible.
    if (!m_renderer || duration <= 0) return;
    hv::Material& m = m_renderer->ownMaterial();
    hv::Color c = m.color();
    c.a = pingPong(hv::Time::time(), duration) / duration;
    m.setColor(c);
}
