/*
 * Each late frame turns the controller's engine load, forward speed and sideways tyre speed into
 * puff rates, sizes and colours and into skid marks. The wheels are walked before the dust is set,
 * because the largest sideways speed found there also feeds the dust. Without a controller on the
 * root object nothing is touched; without a body, or with a kinematic one, both puff rates drop to
 * zero and the marks are lifted.
 */
#include "platform/vehicle/VehicleEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Puffs.h"
#include "platform/render/TrailMarks.h"
#include "platform/vehicle/VehicleController.h"

namespace hv {

void VehicleEffects::start() {
    m_controller = gameObject().root()->getComponent<VehicleController>();
    if (!marks) marks = scene().findObjectOfType<TrailMarks>();
}

void VehicleEffects::lateUpdate() {
    if (!m_controller) return;
    Rigidbody* body = m_controller->body();
    const bool driving = body && !body->isKinematic();
    // Reversing gives a negative load, which counts as idle here: smoke rate 2.5, against 14.5 at
    // full forward load.
    const float load = std::max(0.f, m_controller->engineLoad());
    const float speed = std::fabs(m_controller->forwardSpeed());
    const Vec3 moving = body ? body->velocity() : Vec3{};

    if (smoke) {
        smoke->rate = driving ? 2.5f + 12.f * load : 0.f;
        smoke->velocity = Vec3{0, 1.1f + 1.2f * load, 0} + moving * 0.6f;
        smoke->movingWith = moving;
        smoke->scale = 0.7f + 0.4f * load;
        float grey = 0.42f - 0.16f * load;
        smoke->style.color = {grey, grey, grey * 1.04f, 0.16f + 0.2f * load};
    }

    m_slip = 0;
    const auto& wheels = m_controller->wheels();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider* w = wheels[i];
        float lateral = 0;
        // A wheel in the air keeps lateral at 0, so its mark is lifted below and a landing starts
        // a new one.
        if (driving && w->isGrounded()) {
            Vec3 side = w->worldRotation() * Vec3::right();
            lateral = std::fabs(Vec3::dot(body->pointVelocity(w->contactPoint()), side));
            m_slip = std::max(m_slip, lateral);
        }
        if (!marks) continue;
        if (lateral > kSlip)
            marks->mark(int(i), w->contactPoint(), w->contactNormal(), w->worldRotation() * Vec3::right(),
                        std::clamp((lateral - kSlip) / (kFullSlip - kSlip), 0.25f, 1.f));
        else
            marks->lift(int(i));
    }

    // Halfway between the two limits, 3.25 m/s, gives 0.5 and so adds 20 to the dust rate, even at
    // a low forward speed.
    const float slide = std::clamp((m_slip - kSlip) / (kFullSlip - kSlip), 0.f, 1.f);
    for (Puffs* d : dust) {
        if (!d) continue;
        float run = driving ? std::clamp((speed - kDustFrom) / 18.f, 0.f, 1.f) : 0.f;
        d->rate = 14.f * run + 40.f * slide;
        d->velocity = moving * 0.25f + Vec3{0, 0.6f, 0};
        d->movingWith = moving;
        d->scale = 0.8f + 0.8f * std::max(run, slide);
    }
}

void VehicleEffects::reflect(Reflector& r) {
    r.field("slip", [this] { return FieldValue{m_slip}; });
    r.field("smokeRate", [this] { return FieldValue{smoke ? smoke->rate : 0.f}; });
    r.field("dustRate", [this] { return FieldValue{dust.empty() || !dust[0] ? 0.f : dust[0]->rate}; });
}

}  // namespace hv
