#pragma once
// Small checked operations on scene references that a scene may leave unset.
// A missing object is passed over: a panel or marker the scene does not have
// must not stop the run.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace refs {

inline void setActive(hv::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

inline bool activeInHierarchy(const hv::GameObject* o) { return o && o->activeInHierarchy(); }

inline void setEnabled(hv::Component* c, bool on) {
    if (c) c->setEnabled(on);
}

// The entry `index` of a per-level or per-truck array; out of range (a stored
// number outside what the scene holds) gives nullptr and one log line naming
// the array, instead of reading past its end.
template <class T>
T at(const std::vector<T>& v, int index, const char* what) {
    if (index < 0 || index >= int(v.size())) {
        hv::Log::warning(std::string(what) + "[" + std::to_string(index) + "] is not in the scene (" +
                         std::to_string(v.size()) + " entries): passed over");
        return T{};
    }
    return v[std::size_t(index)];
}

}  // namespace refs
