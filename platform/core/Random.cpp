/*
 * Draws game randomness from one shared generator whose state can be saved as text and restored.
 */
#include "platform/core/Random.h"

#include <sstream>

namespace hv {

std::mt19937_64& Random::gen() {
    static std::mt19937_64 g{20261223};
    return g;
}

std::string Random::state() {
    std::ostringstream out;
    out << gen();
    return out.str();
}

bool Random::setState(const std::string& text) {
    std::istringstream in(text);
    // Read into a local first, so a text that fails to parse leaves the shared generator
    // untouched.
    std::mt19937_64 g;
    in >> g;
    if (in.fail()) return false;
    gen() = g;
    return true;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the - 1: range(0, 3) gives 0, 1 or 2.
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
