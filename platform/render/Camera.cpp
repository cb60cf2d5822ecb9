/*
 * Keeps lens values in a usable range and chooses which enabled cameras draw, and in what order.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hv {

float Camera::fieldOfViewFor(float aspect) const {
    if (!(aspect > 0) || aspect >= kWidestAspectKept) return m_fieldOfView;
    // On narrower views the vertical angle grows so that the horizontal one stays as it is at
    // kWidestAspectKept. At half that aspect, 60 degrees becomes about 98.
    float halfWidth = std::tan(m_fieldOfView * 3.14159265f / 360.f) * kWidestAspectKept;
    float degrees = 2 * std::atan(halfWidth / aspect) * 180.f / 3.14159265f;
    return std::min(degrees, 179.f);
}

void Camera::setFieldOfView(float degrees) {
    if (!std::isnan(degrees)) m_fieldOfView = std::clamp(degrees, 1.f, 179.f);
}

void Camera::setClipPlanes(float nearPlane, float farPlane) {
    if (std::isnan(nearPlane) || std::isnan(farPlane)) return;
    m_near = std::max(nearPlane, 0.01f);
    // Uses the near plane already clamped above, so far always lies beyond it: (5, 1) becomes 5
    // and 5.01.
    m_far = std::max(farPlane, m_near + 0.01f);
}

void Camera::setOrthographicSize(float s) {
    if (!std::isnan(s)) m_orthoSize = std::max(s, 0.01f);
}

Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : scene.findObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // Fallback when no enabled camera has the tag; with none enabled the result is null.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::drawOrder(const Scene& scene) {
    std::vector<Camera*> out;
    for (Camera* c : scene.findObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // A stable sort keeps cameras of equal depth in the order the scene returned them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->m_depth < b->m_depth; });
    return out;
}

void Camera::reflect(Reflector& r) {
    r.field("fieldOfView", m_fieldOfView);
    r.field("depth", m_depth);
    r.field("orthographic", m_orthographic);
}

}  // namespace hv
