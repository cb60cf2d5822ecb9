#pragma once
// The puffs of every Puffs component, run in game time without drawing:
// what GlPuffs draws. Each component keeps its own puffs while it is
// simulated every frame; `density` (0..1) keeps that share of the puffs it
// asks for, so a low graphics setting thins smoke and dust as it thins
// the weather.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Puffs.h"

namespace hv {

class PuffSimulation {
public:
    struct Puff {
        Vec3 position, velocity;
        float age, life, size, growth, rise, drag;
        Color color;
    };

    // Starts a frame: forgets components not simulated in the previous one.
    void beginFrame();
    // Brings the component's puffs up to game time `now`; `at` is its
    // object's world position now.
    void simulate(const Puffs& puffs, Vec3 at, double now, float density = 1);
    std::size_t count() const;
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [k, s] : m_states)
            for (const Puff& p : s.puffs) f(p);
    }

private:
    struct State {
        std::vector<Puff> puffs;
        std::uint64_t seed = 0, burstsTaken = 0;
        float carry = 0, burstCarry = 0;
        double clock = 0;  // game time it has been run to
        bool seen = false, started = false;
    };
    void spawn(State& s, const Puffs::Style& style, Vec3 at, Vec3 velocity, float scale);
    static void advance(State& s, float dt);

    std::unordered_map<const Puffs*, State> m_states;
};

}  // namespace hv
