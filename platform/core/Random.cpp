#include "platform/core/Random.h"

namespace hv {

std::mt19937_64& Random::gen() {
    static std::mt19937_64 g{20261223};
    return g;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen());
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(gen());
}

Vec3 Random::insideUnitSphere() {
    // Rejection sampling keeps the distribution uniform in volume.
    for (;;) {
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.lengthSquared() <= 1.f) return p;
    }
}

}  // namespace hv
