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

}  // namespace hv
