/*
 * Holds a weather effect's settings and times how long it has been emitting. The setters keep
 * values in range, and update() advances the clock once per call while playing.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace hv {

ParticleEmitter::ParticleEmitter(Kind kind) { setKind(kind); }

// Overwrites speed, size and colour, so custom values must be set after the kind.
void ParticleEmitter::setKind(Kind k) {
    m_kind = k;
    if (k == Kind::Rain) {
        m_fallSpeed = 14;
        m_size = 0.03f;
        m_color = {0.75f, 0.8f, 0.9f, 0.6f};
    } else {
        m_fallSpeed = 1.5f;
        m_size = 0.08f;
        m_color = {1, 1, 1, 0.9f};
    }
}

void ParticleEmitter::setRate(float perSecond) {
    // NaN is refused first because std::max(NaN, 0) would return NaN.
    if (!std::isnan(perSecond)) m_rate = std::max(perSecond, 0.f);
}

void ParticleEmitter::setFallSpeed(float s) {
    if (!std::isnan(s)) m_fallSpeed = std::max(s, 0.f);
}

void ParticleEmitter::setParticleSize(float s) {
    if (!std::isnan(s)) m_size = std::max(s, 0.f);
}

void ParticleEmitter::setMaxParticles(int n) { m_maxParticles = std::clamp(n, 1, kMaxParticles); }

void ParticleEmitter::clear() {
    stop();
    ++m_clears;
}

// Any update while stopped restarts the count from 0.
void ParticleEmitter::update() { m_emittingFor = m_playing ? m_emittingFor + Time::deltaTime() : 0.f; }

void ParticleEmitter::reflect(Reflector& r) {
    r.field("rate", m_rate);
    r.field("isPlaying", m_playing);
    r.field("isEmitting", [this] { return FieldValue{isEmitting()}; });
}

}  // namespace hv
