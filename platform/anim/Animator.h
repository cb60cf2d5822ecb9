#pragma once
// A small state machine of animation states driven by parameters: triggers
// (set until a transition uses them or they are reset), bools and floats.
// Each after-frame step of an enabled animator on an active object either
// takes the first transition whose condition holds (in the order added;
// transitions from any state count as from the current one) and enters its
// target at time 0, or advances the current state's time by the frame's game
// time (unscaled time in UnscaledTime mode, for menus that run while the game
// is paused) x speed. A looping state wraps; a non-looping one holds at its
// end, then enters its `next` state if it has one. Becoming enabled starts
// over in the first state added; parameters keep their values. With no
// states the animator only records its parameters.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace hv {

class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";
    static constexpr std::size_t kTriggerHistory = 16;
    enum class UpdateMode { Normal, UnscaledTime };

    // Adds a state (or redefines one of the same name); the first added is
    // the one entered on enabling. A negative length counts as 0.
    void addState(std::string name, float length, bool loop = true, std::string next = {});
    // From `from` (empty: any state) to `to` when `trigger` is set; the
    // trigger is used up. False, with a warning line, when `to` is no state.
    bool addTriggerTransition(std::string from, std::string to, std::string trigger);
    // From `from` (empty: any state) to `to` while bool `name` equals `value`
    // (never into the state it is already in).
    bool addBoolTransition(std::string from, std::string to, std::string name, bool value);

    void setTrigger(std::string_view name);
    // Sets the trigger on the object's animator; an object without one, or
    // none at all, is passed over.
    static void setTriggerOn(GameObject* o, std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    // Names passed to setTrigger, oldest first, the last kTriggerHistory.
    const std::deque<std::string>& triggerHistory() const { return m_history; }
    void setBool(std::string_view name, bool v);
    // False for a name never set.
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const;

    // Empty when there are no states.
    const std::string& currentState() const { return m_state; }
    bool isInState(std::string_view name) const { return m_state == name; }
    float stateTime() const { return m_time; }
    float speed() const { return m_speed; }
    void setSpeed(float s);
    UpdateMode updateMode() const { return m_updateMode; }
    void setUpdateMode(UpdateMode m) { m_updateMode = m; }

    void onEnable() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    struct State {
        std::string name;
        float length = 0;
        bool loop = true;
        std::string next;
    };
    struct Transition {
        std::string from, to;
        std::string trigger;  // set: a trigger transition
        std::string boolName;
        bool boolValue = false;
    };
    const State* findState(std::string_view name) const;
    void enter(const std::string& name);
    bool conditionHolds(const Transition& t) const;

    std::vector<State> m_states;
    std::vector<Transition> m_transitions;
    std::map<std::string, bool, std::less<>> m_triggers;
    std::map<std::string, bool, std::less<>> m_bools;
    std::map<std::string, float, std::less<>> m_floats;
    std::deque<std::string> m_history;
    std::string m_state;
    float m_time = 0;
    float m_speed = 1;
    UpdateMode m_updateMode = UpdateMode::Normal;
};

}  // namespace hv
