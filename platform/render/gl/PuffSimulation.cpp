#include "platform/render/gl/PuffSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/render/gl/DropUnseen.h"

namespace hv {

namespace {

constexpr double kStep = 1.0 / 30;  // s: the catch-up's steps
constexpr double kCatchUp = 3;      // s of catching up at most
constexpr double kWarmUp = 1.5;     // s an emitter first seen has been running

}  // namespace

void PuffSimulation::spawn(State& s, const Puffs::Style& st, Vec3 at, Vec3 v, float scale) {
    if (int(s.puffs.size()) >= Puffs::kMaxPuffs) return;
    auto jitter = [&] { return (xorshift01(s.seed) * 2 - 1) * st.spread; };
    Puff p;
    p.position = at;
    p.velocity = v + Vec3{jitter(), jitter() * 0.6f, jitter()};
    p.age = 0;
    p.life = st.life * (0.75f + 0.5f * xorshift01(s.seed));
    p.size = st.size * scale * (0.8f + 0.4f * xorshift01(s.seed));
    p.growth = st.growth * scale;
    p.rise = st.rise;
    p.drag = st.drag;
    p.color = st.color;
    float tone = 0.9f + 0.2f * xorshift01(s.seed);
    p.color.r *= tone, p.color.g *= tone, p.color.b *= tone;
    s.puffs.push_back(p);
}

void PuffSimulation::advance(State& s, float dt) {
    std::size_t kept = 0;
    for (Puff& p : s.puffs) {
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity.y += p.rise * dt;
        p.velocity = p.velocity * std::exp(-p.drag * dt);
        p.position += p.velocity * dt;
        s.puffs[kept++] = p;
    }
    s.puffs.resize(kept);
}

void PuffSimulation::simulate(const Puffs& e, Vec3 at, double now, float density) {
    density = std::clamp(density, 0.f, 1.f);
    State& s = m_states[&e];
    s.seen = true;
    if (s.seed == 0) s.seed = 0x9E3779B97F4A7C15ull ^ reinterpret_cast<std::uintptr_t>(&e);
    // Seen for the first time, an emitter has been at it a while already.
    if (!s.started) s.started = true, s.clock = now - kWarmUp;
    double from = std::max(s.clock, now - kCatchUp);
    int steps = std::max(1, int(std::ceil((now - from) / kStep)));
    float h = float((now - from) / steps);
    std::uint64_t made = e.burstCount();
    if (s.burstsTaken + Puffs::kBursts < made) s.burstsTaken = made - Puffs::kBursts;
    const bool emitting = e.rate > 0 && e.isActiveAndEnabled();
    for (int k = 1; k <= steps; ++k) {
        double t = from + h * k;
        // Bursts thrown by now, oldest first; thinned with a carry, so
        // small bursts still show now and then.
        while (s.burstsTaken < made) {
            const Puffs::Burst& b = e.recentBursts()[std::size_t(s.burstsTaken % Puffs::kBursts)];
            if (b.time > t && k < steps) break;
            s.burstCarry += float(b.count) * density;
            for (; s.burstCarry >= 1; s.burstCarry -= 1) spawn(s, e.style, b.at, b.velocity, b.scale);
            ++s.burstsTaken;
        }
        if (emitting) {
            s.carry += e.rate * density * h;
            // Where the emitter was then, going by how it moves.
            Vec3 then = at - e.movingWith * float(now - t);
            for (; s.carry >= 1; s.carry -= 1) spawn(s, e.style, then, e.velocity, e.scale);
        } else {
            s.carry = 0;
        }
        advance(s, h);
    }
    s.clock = now;
}

void PuffSimulation::beginFrame() { dropUnseen(m_states); }

std::size_t PuffSimulation::count() const {
    std::size_t n = 0;
    for (const auto& [k, s] : m_states) n += s.puffs.size();
    return n;
}

}  // namespace hv
