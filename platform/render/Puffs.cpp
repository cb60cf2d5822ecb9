/*
 * Supplies preset puff styles and records bursts in a fixed ring, where a new burst replaces the
 * oldest once the ring is full.
 */
#include "platform/render/Puffs.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace hv {

Puffs::Style Puffs::smoke() { return {{0.3f, 0.3f, 0.31f, 0.3f}, 0.3f, 0.9f, 1.8f, 0.4f, 1.1f, 0.3f}; }
Puffs::Style Puffs::dust() { return {{0.74f, 0.64f, 0.48f, 0.38f}, 0.7f, 1.8f, 1.6f, 0.15f, 1.6f, 0.9f}; }
Puffs::Style Puffs::splash() { return {{0.85f, 0.92f, 1.0f, 0.7f}, 0.45f, 0.9f, 1.1f, -9.f, 0.4f, 2.2f}; }
Puffs::Style Puffs::impact() { return {{0.66f, 0.58f, 0.45f, 0.5f}, 0.4f, 1.8f, 1.2f, 0.3f, 2.2f, 1.6f}; }

void Puffs::burst(Vec3 at, int count, Vec3 v, float s) {
    if (count <= 0) return;
    // The slot uses the count before it is raised: the 17th burst lands in slot 0 with number 17.
    // Numbers start at 1, leaving 0 for unused slots.
    Burst& b = m_recent[std::size_t(m_bursts % kBursts)];
    b = {at, v, std::min(count, kMaxPuffs), s, ++m_bursts, Time::timeExact()};
}

void Puffs::reflect(Reflector& r) {
    r.field("rate", rate);
    r.field("bursts", [this] { return FieldValue{int(m_bursts)}; });
}

}  // namespace hv
