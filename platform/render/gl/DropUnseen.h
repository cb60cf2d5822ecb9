#pragma once
// The GL backend's particle systems keep a state per emitter; an emitter
// that was not drawn during the last frame is gone, and its state with it.
namespace hv {

// Erases the entries whose `seen` is false and clears `seen` on the rest.
template <class Map>
void dropUnseen(Map& states) {
    for (auto it = states.begin(); it != states.end();) {
        if (!it->second.seen) {
            it = states.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

}  // namespace hv
