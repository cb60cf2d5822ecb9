#pragma once
// Plays a knock or a crash when its object's body hits something, as loud
// as the contact was hard: nothing below minImpulse (N*s), then by the
// logarithm of the impulse (an ear hears ratios), full at fullImpulse.
// Harder hits also sound a little lower. Contacts with objects tagged
// `ignoreTag` are passed over, and hits closer together than kGap seconds
// sound once.
//
// The sound is the clip of `source`: the AudioSource on this object, else
// on its child "impacts", when none is set.
#include <string>

#include "platform/core/Component.h"

namespace hv {

class AudioSource;

class ImpactSound : public ComponentOf<ImpactSound> {
public:
    static constexpr const char* kTypeName = "ImpactSound";
    static constexpr float kGap = 0.08f;

    ImpactSound() = default;
    ImpactSound(float quietest, float loudest, std::string ignoredTag = {})
        : minImpulse(quietest), fullImpulse(loudest), ignoreTag(std::move(ignoredTag)) {}
    // A copy finds its own source.
    ImpactSound(const ImpactSound& o)
        : ComponentOf(o), minImpulse(o.minImpulse), fullImpulse(o.fullImpulse), ignoreTag(o.ignoreTag) {}

    float minImpulse = 50, fullImpulse = 5000;
    std::string ignoreTag;
    AudioSource* source = nullptr;

    // 0..1 for a contact of `impulse`.
    float loudness(float impulse) const;
    // Sounds a hit of `impulse` N*s (what a contact does; also for hits
    // that a trigger sees, with the impulse the caller works out).
    void play(float impulse);
    int played() const { return m_played; }

    void start() override;
    void onCollisionEnter(const Collision& contact) override;
    void reflect(Reflector& r) override;

private:
    double m_last = -1;
    int m_played = 0;
};

}  // namespace hv
