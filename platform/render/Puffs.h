#pragma once
// Soft puffs of smoke, dust and spray: round, fading clouds that grow as
// they drift. The component says what to make; the backend runs the puffs
// themselves (only seen, never felt by the game, and never run headless).
//   continuous  `rate` puffs a second leave the object's position, moving
//               with `velocity` (world, m/s) plus a spread of `style.spread`;
//   bursts      burst() throws `count` puffs from a point at once (a splash,
//               a load hitting the ground). The last kBursts bursts are kept
//               for the backend, numbered and timed, so that none is taken
//               twice and each starts when it was thrown.
// Puffs live in game time: they stand still while the game is paused, and a
// backend that draws only now and then (a screenshot) catches up on the time
// between, tracing a moving emitter back along `movingWith`.
// Puffs rise (or fall, `style.rise` below 0), slow down by `style.drag` and
// grow by `style.growth`, fading out over `style.life` seconds.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Puffs : public ComponentOf<Puffs> {
public:
    static constexpr const char* kTypeName = "Puffs";
    static constexpr int kBursts = 16;
    static constexpr int kMaxPuffs = 400;  // alive at once, per component

    struct Style {
        Color color{0.35f, 0.35f, 0.36f, 0.5f};
        float size = 0.5f;    // diameter at birth, m
        float growth = 1.2f;  // m of diameter a second
        float life = 1.6f;    // s
        float rise = 0.6f;    // m/s^2, up (below 0: falls)
        float drag = 1.2f;    // 1/s
        float spread = 0.6f;  // m/s, random in every direction
    };
    // The usual looks.
    static Style smoke();
    static Style dust();
    static Style splash();
    static Style impact();

    struct Burst {
        Vec3 at, velocity;
        int count = 0;
        float scale = 1;  // of the puffs' size
        std::uint64_t number = 0;
        double time = 0;  // game seconds when thrown
    };

    Puffs() = default;
    explicit Puffs(Style s) : style(s) {}

    Style style;
    float rate = 0;   // puffs a second, at least 0
    Vec3 velocity;    // of those, world m/s
    float scale = 1;  // of their size
    Vec3 movingWith;  // how fast the emitter itself goes, world m/s

    void burst(Vec3 at, int count, Vec3 velocity = {}, float scale = 1);
    // Bursts made so far; the last kBursts of them are in recentBursts().
    std::uint64_t burstCount() const { return m_bursts; }
    const std::array<Burst, kBursts>& recentBursts() const { return m_recent; }

    void reflect(Reflector& r) override;

private:
    std::array<Burst, kBursts> m_recent{};
    std::uint64_t m_bursts = 0;
};

}  // namespace hv
