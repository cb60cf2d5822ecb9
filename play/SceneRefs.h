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
T at(const std::vector<T>& v, long long index, const char* what) {
    if (index < 0 || index >= static_cast<long long>(v.size())) {
        hv::Log::warning(std::string(what) + "[" + std::to_string(index) + "] is not in the scene (" +
                         std::to_string(v.size()) + " entries): passed over");
        return T{};
    }
    return v[std::size_t(index)];
}

// The entry of a 1-based stored number (a level, a truck), at index
// number - 1; the number is range-checked before any arithmetic, since a
// stored one may be at either end of int's range.
template <class T>
T numbered(const std::vector<T>& v, int number, const char* what) {
    return at(v, static_cast<long long>(number) - 1, what);
}

}  // namespace refs
