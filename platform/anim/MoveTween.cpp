/*
 * Glides an object between two world positions: update() adds game time to m_elapsed and turns it
 * into a 0 to 1 share of the duration, and apply() sends that share through the easing curve to
 * the transform. play() and restart() set the clock, on which the delay is simply time below zero.
 */
#include "platform/anim/MoveTween.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hv {

float evaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    }
    return t;
}

MoveTween& MoveTween::to(GameObject& object, Vec3 end, float duration, float delay) {
    MoveTween* t = object.getComponent<MoveTween>();
    if (!t) t = &object.addComponent<MoveTween>();
    t->play(end, duration, delay);
    return *t;
}

void MoveTween::play(Vec3 end, float duration, float delay) {
    // Read before restart(), which puts the object at m_start straight away.
    m_start = transform().position();
    m_end = end;
    m_duration = std::max(0.f, duration);
    setDelay(delay);
    restart(true);
}

void MoveTween::changeEndValue(Vec3 end, bool snapStartValue) {
    if (snapStartValue) m_start = transform().position();
    m_end = end;
}

void MoveTween::restart(bool includeDelay) {
    // A delay of 0.5 starts the clock at -0.5, and update() moves nothing until it reaches 0.
    m_elapsed = includeDelay ? -double(m_delay) : 0.0;
    m_complete = false;
    m_playing = true;
    apply(0);
}

void MoveTween::apply(float t) { transform().setPosition(Vec3::lerp(m_start, m_end, evaluateEase(ease, t))); }

void MoveTween::update() {
    if (!m_playing) return;
    m_elapsed += Time::deltaTime();
    // Past this point a duration of 0 counts as complete at once, which also avoids dividing by
    // zero.
    if (m_elapsed < 0) return;
    // The last frame of the glide may end a hair before the duration.
    float t = m_duration > 0 ? float(m_elapsed / m_duration) : 1.f;
    if (t >= 1.f - 1e-5f) t = 1.f;
    apply(t);
    if (t >= 1.f) {
        m_playing = false;
        m_complete = true;
        if (autoKill) scene().destroy(this);
    }
}

void MoveTween::reflect(Reflector& r) {
    r.field("duration", m_duration);
    r.field("delay", m_delay);
    r.field("isPlaying", m_playing);
    r.field("isComplete", m_complete);
}

}  // namespace hv
