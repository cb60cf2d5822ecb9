#pragma once
// The one door through which every operation reached from outside the code
// passes: a button's or a toggle's click (pointer, keyboard, gamepad, the
// scenario runner's press, the autopilot), a scenario's `call`, a rewarded
// video's receiver. A recorded run watches it to note what the player did;
// the run's playback lets only its own calls through. Calls that an
// operation makes in turn go straight through, unseen. Main thread only.
#include <functional>
#include <string_view>

#include "platform/core/Reflect.h"

namespace hv {

class Component;

class OpCalls {
public:
    // Sees each outermost call before it runs; false refuses it. One
    // observer; nullptr removes it.
    using Observer = std::function<bool(Component& target, std::string_view op, const OpArg& arg)>;
    static void setObserver(Observer observer) { s_observer = std::move(observer); }

    // Runs `call(arg)` as the operation `op` of `target`.
    static void run(Component& target, std::string_view op, const OpArg& arg,
                    const std::function<void(const OpArg&)>& call);
    // The operation `op` of `target` by its reflect() binding; false when it
    // binds none. Exceptions of the call (a wrong argument) pass through.
    static bool call(Component& target, std::string_view op, const OpArg& arg);

private:
    static inline Observer s_observer;
    static inline int s_depth = 0;
};

}  // namespace hv
