/*
 * Filters a cargo piece's contacts by what was hit, by impact speed and by the time since its last
 * cloud, then scales one burst of the shared scene effect to the impact.
 */
#include "camera/CargoDust.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/render/Puffs.h"

void CargoDust::start() {
    if (dust) return;
    if (hv::GameObject* o = scene().find("cargoDust")) dust = o->getComponent<hv::Puffs>();
}

void CargoDust::onCollisionEnter(const hv::Collision& contact) {
    if (!dust || !contact.gameObject) return;
    hv::GameObject* other = contact.gameObject;
    if (other->compareTag("cargo") || other->root()->compareTag("Player")) return;
    // Only the speed along the contact normal counts, so a fast slide along the ground raises
    // little or nothing. The absolute value makes the normal's direction irrelevant.
    float into = std::fabs(hv::Vec3::dot(contact.relativeVelocity, contact.normal));
    if (into < kSpeed || hv::Time::timeExact() - m_last < kGap) return;
    m_last = hv::Time::timeExact();
    // Rises from 0 at 1.2 m/s to 1 at about 6.2 m/s, which takes the burst's second argument from
    // 8 to 24.
    float hard = std::clamp((into - kSpeed) / 5.f, 0.f, 1.f);
    dust->burst(contact.point, 8 + int(16 * hard), {0, 0.6f, 0}, 0.8f + 0.8f * hard);
    ++m_clouds;
}

void CargoDust::reflect(hv::Reflector& r) {
    r.field("clouds", [this] { return hv::FieldValue{m_clouds}; });
}
