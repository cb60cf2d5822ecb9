/*
 * Turns the impulse of a contact into a volume and a pitch for one shot of the source's clip, with
 * contacts and direct callers both going through play().
 */
#include "platform/audio/ImpactSound.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"

namespace hv {

// The negated tests also turn a NaN into silence. With limits 50 and 5000, an impulse of 50 gives
// 0.15, 500 gives 0.575 and 5000 gives 1.
float ImpactSound::loudness(float impulse) const {
    if (!(impulse >= minImpulse) || !(fullImpulse > minImpulse)) return 0;
    return std::min(1.f, std::log(impulse / minImpulse) / std::log(fullImpulse / minImpulse) * 0.85f + 0.15f);
}

void ImpactSound::start() {
    if (source) return;
    source = gameObject().getComponent<AudioSource>();
    if (!source)
        if (GameObject* child = gameObject().find("impacts")) source = child->getComponent<AudioSource>();
}

void ImpactSound::onCollisionEnter(const Collision& contact) {
    if (!source || !source->clip()) return;
    if (!ignoreTag.empty() && contact.gameObject && contact.gameObject->tag() == ignoreTag) return;
    play(contact.impulse);
}

void ImpactSound::play(float impulse) {
    if (!source || !source->clip()) return;
    float l = loudness(impulse);
    if (l <= 0) return;
    double now = Time::time();
    // A negative m_last means nothing has sounded yet. Hits too quiet to sound returned above, so
    // they do not start a gap.
    if (m_last >= 0 && now - m_last < kGap) return;
    m_last = now;
    source->setPitch(1.1f - 0.25f * l);
    source->playOneShot(source->clip(), l);
    ++m_played;
}

void ImpactSound::reflect(Reflector& r) {
    r.field("minImpulse", minImpulse);
    r.field("fullImpulse", fullImpulse);
    r.field("played", [this] { return FieldValue{m_played}; });
}

}  // namespace hv
