#pragma once
// Seeded randomness (--seed). One generator per engine, main thread only.
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace hv {

class Random {
public:
    static void seed(std::uint64_t s) { gen().seed(s); }
    // [min, max) for integers, [min, max] for floats.
    static int range(int min, int maxExclusive);
    static float range(float min, float max);
    static float value() { return range(0.f, 1.f); }
    // Uniform inside the unit sphere (length <= 1).
    static Vec3 insideUnitSphere();

private:
    static std::mt19937_64& gen();
};

}  // namespace hv
