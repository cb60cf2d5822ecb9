/*
 * Runs named component operations through one gate: call() finds the binding with a ReflectLookup,
 * and run() lets the observer refuse it.
 */
#include "platform/core/OpCalls.h"

#include "platform/core/Component.h"

namespace hv {

void OpCalls::run(Component& target, std::string_view op, const OpArg& arg,
                  const std::function<void(const OpArg&)>& call) {
    if (s_depth == 0 && s_observer && !s_observer(target, op, arg)) return;
    ++s_depth;
    // The destructor restores the depth even when the call throws.
    struct Leave {
        ~Leave() { --s_depth; }
    } leave;
    call(arg);
}

bool OpCalls::call(Component& target, std::string_view op, const OpArg& arg) {
    ReflectLookup lookup(op);
    target.reflect(lookup);
    if (!lookup.m_call) return false;
    run(target, op, arg, lookup.m_call);
    return true;
}

}  // namespace hv
