#pragma once
// Seeded randomness (--seed). One generator per engine, main thread only.
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/Math.h"

namespace hv {

class Random {
public:
    static void seed(std::uint64_t s) {
        gen().seed(s);
        s_seed = s;
    }
    // The last seed given.
    static std::uint64_t lastSeed() { return s_seed; }
    // The generator's whole state as text, and setting it back: a recorded
    // run continues exactly where its randomness stood. False (and nothing
    // changed) for a text that is not such a state.
    static std::string state();
    static bool setState(const std::string& text);
    // [min, max) for integers, [min, max] for floats.
    static int range(int min, int maxExclusive);
    static float range(float min, float max);
    static float value() { return range(0.f, 1.f); }
    // Uniform inside the unit sphere (length <= 1).
    static Vec3 insideUnitSphere();

private:
    static std::mt19937_64& gen();
    static inline std::uint64_t s_seed = 20261223;
};

// xorshift64*, in [0, 1): a cheap stream of its own for what only has to look
// random (particles), kept apart from the seeded game randomness above so
// that drawing never changes a run. `state` must not be 0.
inline float xorshift01(std::uint64_t& state) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return float((state * 2685821657736338717ull) >> 40) / float(1 << 24);
}

}  // namespace hv
