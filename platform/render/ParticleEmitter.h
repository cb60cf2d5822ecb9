#pragma once
// A weather effect around its object: rain streaks or snow flakes falling in
// a box of `area` metres centred on the object (put it on the camera or the
// truck so it follows). The backend runs the particles themselves, which are
// only seen, never felt by the game; this holds what it needs. Emits while
// playing and enabled on an active object; stop() lets falling particles
// land, clear() also removes them.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class ParticleEmitter : public ComponentOf<ParticleEmitter> {
public:
    static constexpr const char* kTypeName = "ParticleEmitter";
    enum class Kind { Rain, Snow };
    static constexpr int kMaxParticles = 20000;

    ParticleEmitter() = default;
    explicit ParticleEmitter(Kind kind);

    Kind kind() const { return m_kind; }
    // Also sets the kind's usual speed, size and colour.
    void setKind(Kind k);
    // Particles per second, at least 0.
    float rate() const { return m_rate; }
    void setRate(float perSecond);
    Vec3 area() const { return m_area; }
    void setArea(Vec3 metres) { m_area = metres; }
    float fallSpeed() const { return m_fallSpeed; }  // metres per second
    void setFallSpeed(float s);
    float particleSize() const { return m_size; }  // metres
    void setParticleSize(float s);
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // Most particles alive at once, 1..kMaxParticles.
    int maxParticles() const { return m_maxParticles; }
    void setMaxParticles(int n);

    void play() { m_playing = true; }
    void stop() { m_playing = false, m_emittingFor = 0; }
    // Stops emitting and asks the backend to drop live particles.
    void clear();
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && isActiveAndEnabled(); }
    // Game seconds it has emitted without a break: how long the ground has
    // had to get wet or white, however seldom frames are drawn.
    float emittingFor() const { return m_emittingFor; }
    // Counts clear() calls, so that a backend notices one between frames.
    int clearCount() const { return m_clears; }

    void update() override;
    void onDisable() override { m_emittingFor = 0; }
    void reflect(Reflector& r) override;

private:
    Kind m_kind = Kind::Rain;
    float m_rate = 800;
    Vec3 m_area{40, 20, 40};
    float m_fallSpeed = 14;
    float m_size = 0.03f;
    Color m_color{0.75f, 0.8f, 0.9f, 0.6f};
    int m_maxParticles = 4000;
    bool m_playing = true;
    int m_clears = 0;
    float m_emittingFor = 0;
};

}  // namespace hv
