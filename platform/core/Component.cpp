/*
 * Forwards a component's requests to the scene of its object: the scene handles activation,
 * scheduled calls and routines, while this side decides whether a request applies and passes
 * itself as the owner.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hv {

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object && m_object->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Touched even when the scene is not live or the object is inactive, where the flag changes
    // without any activation step.
    if (m_object) m_object->scene().touch();
    if (!m_object || !m_object->scene().isLive() || !m_object->activeInHierarchy()) return;
    if (on)
        m_object->scene().activateComponent(*this);
    else
        m_object->scene().deactivateComponent(*this);
}

void Component::scheduleCall(OpKey key, std::function<void()> call, float delay, float repeat) {
    // The delay becomes an absolute game time: 2 s asked for at 10 s is due at 12 s.
    scene().scheduleCall(this, key, std::move(call), Time::timeExact() + delay, repeat);
}

void Component::cancelCalls(const OpKey& key) { scene().cancelCalls(this, &key); }
bool Component::hasCall(const OpKey& key) const { return scene().hasCall(this, key); }
void Component::CancelInvoke() { scene().cancelCalls(this, nullptr); }

void Component::startRoutine(Routine routine) {
    // Tests the object only, so a disabled component on an active object gets past this check.
    if (!m_object->activeInHierarchy()) {
        Log::warning(std::string("a routine of ") + typeName() + " on \"" + m_object->name() +
                     "\" was not started: its object is inactive; activate it first");
        return;
    }
    scene().startRoutine(this, std::move(routine));
}

void Component::stopRoutines() { scene().stopRoutines(this); }

}  // namespace hv
