/*
 * Drives two independent effects from one update: a position jitter timed by shakeDuration, and a
 * flash stepped by the fadein and fadeout flags. awake has to settle camObject before onEnable
 * reads the rest position from it.
 */
#include "camera/shake.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

void shake::awake() {
    if (!camObject) camObject = &gameObject();
}

void shake::onEnable() { m_rest = camObject->transform().localPosition(); }

void shake::update() {
    float dt = hv::Time::deltaTime();
    hv::Transform& t = camObject->transform();
    if (shakeDuration > 0) {
        // Offsets from the stored rest position, not the current one, so the jitter never wanders
        // off. A shakeDuration of 0.5 with decreaseFactor 2 lasts 0.25 s.
        t.setLocalPosition(m_rest + hv::Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= dt * decreaseFactor;
    } else {
        shakeDuration = 0;
        t.setLocalPosition(m_rest);
    }

    if (!grp) return;
    if (fadein) {
        grp->setAlpha(grp->alpha() + dt);
        // An exact comparison, so it depends on the group holding alpha at 1 when the sum goes
        // over. Fading out then begins in this same frame.
        if (grp->alpha() == 1.f) {
            fadein = false;
            fadeout = true;
        }
    }
    if (fadeout) grp->setAlpha(grp->alpha() - dt);
}

void shake::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    camObject = map(camObject);
}

void shake::reflect(hv::Reflector& r) {
    r.field("enabled", [this] { return hv::FieldValue{enabled()}; });
    r.field("shakeDuration", shakeDuration);
    r.field("shakeAmount", shakeAmount);
    r.field("decreaseFactor", decreaseFactor);
    r.field("fadein", fadein);
    r.field("fadeout", fadeout);
}
