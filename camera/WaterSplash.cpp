/*
 * Turns a rigidbody's entry into the trigger into one burst, placed at the water surface and
 * scaled by mass and velocity. m_in holds the bodies that have already splashed: entry adds to it
 * and exit removes from it, so further entry events for a listed body are ignored.
 */
#include "camera/WaterSplash.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Puffs.h"

void WaterSplash::onTriggerEnter(hv::Collider& other) {
    hv::Rigidbody* body = other.attachedRigidbody();
    auto* puffs = gameObject().getComponent<hv::Puffs>();
    if (!body || !puffs || std::find(m_in.begin(), m_in.end(), body) != m_in.end()) return;
    m_in.push_back(body);
    // Where the body meets the surface: above it, at the volume's top.
    hv::Vec3 at = body->gameObject().transform().position();
    // The box's centre and size are in local units, so half the height is scaled to world units;
    // without a box the object's own height is used.
    float top = transform().position().y;
    if (auto* box = gameObject().getComponent<hv::BoxCollider>())
        top += box->center().y + box->size().y * 0.5f * transform().lossyScale().y;
    at.y = surface ? surface->transform().position().y : top;
    // Logarithmic, so heavy trucks don't dwarf small props: mass 100 gives 0.5 and 10000 or more
    // gives 1. The inner max keeps the logarithm from going negative.
    float heavy = std::clamp(std::log10(std::max(body->mass(), 1.f)) / 4.f, 0.2f, 1.f);
    hv::Vec3 v = body->velocity();
    puffs->burst(at, 10 + int(40 * heavy), {v.x * 0.2f, 4.f + 3.f * heavy, v.z * 0.2f}, 0.6f + 0.9f * heavy);
    ++m_splashes;
}

void WaterSplash::onTriggerExit(hv::Collider& other) {
    hv::Rigidbody* body = other.attachedRigidbody();
    // A collider without a body gives null, which is never stored, so nothing is erased.
    m_in.erase(std::remove(m_in.begin(), m_in.end(), body), m_in.end());
}

void WaterSplash::reflect(hv::Reflector& r) {
    r.field("splashes", [this] { return hv::FieldValue{m_splashes}; });
}
