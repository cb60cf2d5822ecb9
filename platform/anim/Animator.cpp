/*
 * Runs a state machine of named animation states. The parameter setters only record values;
 * lateUpdate() acts on triggers and bools once per frame, either taking the first transition whose
 * condition holds, through enter(), or moving m_time on within the current state. States refer to
 * each other by name rather than by pointer, so m_states may grow or be redefined without leaving
 * a dangling link.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hv {

void Animator::addState(std::string name, float length, bool loop, std::string next) {
    State s{std::move(name), length > 0 ? length : 0.f, loop, std::move(next)};
    for (auto& existing : m_states)
        if (existing.name == s.name) {
            // Redefining keeps the state's place in the list, so the first state stays the entry
            // state; if it is the current one, m_time carries on under the new length.
            existing = std::move(s);
            return;
        }
    m_states.push_back(std::move(s));
    // The first state is entered at once, so there is a current state even before onEnable().
    if (m_states.size() == 1) enter(m_states.front().name);
}

bool Animator::addTriggerTransition(std::string from, std::string to, std::string trigger) {
    if (!findState(to)) {
        Log::warning("Animator: transition to unknown state \"" + to + "\" ignored; add the state first");
        return false;
    }
    m_transitions.push_back({std::move(from), std::move(to), std::move(trigger), {}, false});
    return true;
}

bool Animator::addBoolTransition(std::string from, std::string to, std::string name, bool value) {
    if (!findState(to)) {
        Log::warning("Animator: transition to unknown state \"" + to + "\" ignored; add the state first");
        return false;
    }
    m_transitions.push_back({std::move(from), std::move(to), {}, std::move(name), value});
    return true;
}

void Animator::setTrigger(std::string_view name) {
    m_triggers[std::string(name)] = true;
    m_history.emplace_back(name);
    if (m_history.size() > kTriggerHistory) m_history.pop_front();
}

void Animator::setTriggerOn(GameObject* o, std::string_view name) {
    if (auto* a = o ? o->getComponent<Animator>() : nullptr) a->setTrigger(name);
}

void Animator::resetTrigger(std::string_view name) {
    if (auto it = m_triggers.find(name); it != m_triggers.end()) it->second = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    auto it = m_triggers.find(name);
    return it != m_triggers.end() && it->second;
}

void Animator::setBool(std::string_view name, bool v) { m_bools[std::string(name)] = v; }

bool Animator::getBool(std::string_view name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::setFloat(std::string_view name, float v) {
    if (!std::isnan(v)) m_floats[std::string(name)] = v;
}

float Animator::getFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.f : it->second;
}

void Animator::setSpeed(float s) {
    if (!std::isnan(s)) m_speed = s > 0 ? s : 0.f;
}

const Animator::State* Animator::findState(std::string_view name) const {
    for (auto& s : m_states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::enter(const std::string& name) {
    m_state = name;
    m_time = 0;
}

bool Animator::conditionHolds(const Transition& t) const {
    if (!t.from.empty() && t.from != m_state) return false;
    if (!t.trigger.empty()) return isTriggerSet(t.trigger);
    // A bool keeps its value after the transition, so without the check on t.to an any-state
    // transition would re-enter its target every frame and hold it at time 0. A trigger is used
    // up, so it may restart the current state.
    return t.to != m_state && getBool(t.boolName) == t.boolValue;
}

void Animator::onEnable() {
    if (!m_states.empty()) enter(m_states.front().name);
}

void Animator::lateUpdate() {
    const State* state = findState(m_state);
    if (!state) return;
    for (const Transition& t : m_transitions)
        if (conditionHolds(t)) {
            // Only the trigger of the transition taken is cleared; others stay set for later
            // frames.
            if (!t.trigger.empty()) resetTrigger(t.trigger);
            enter(t.to);
            return;
        }
    float dt = m_updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    m_time += dt * m_speed;
    if (m_time < state->length) return;
    if (state->loop && state->length > 0) {
        // Keeps the overshoot: with length 2, a time of 2.2 becomes 0.2. A length of 0 would give
        // NaN here, hence the test above.
        m_time = std::fmod(m_time, state->length);
    } else {
        m_time = state->length;
        // addState() does not check next, so an unknown name is tolerated here and the state holds
        // at its end.
        if (!state->next.empty() && findState(state->next)) enter(state->next);
    }
}

void Animator::reflect(Reflector& r) {
    r.field("state", m_state);
    r.field("stateTime", m_time);
    r.opText("setTrigger", [this](const std::string& n) { setTrigger(n); });
    r.opText("resetTrigger", [this](const std::string& n) { resetTrigger(n); });
}

}  // namespace hv
