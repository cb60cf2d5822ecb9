#pragma once
// A load that hits the ground raises dust: on a cargo piece, a contact with
// anything that is neither the truck nor other cargo, at more than kSpeed
// m/s, throws a burst of the scene's cargo dust (the Puffs named "cargoDust")
// from the point of contact, bigger the harder the hit. A piece raises at
// most one cloud each kGap seconds. Purely visual.
#include "platform/core/Component.h"

namespace hv {
class Puffs;
}

class CargoDust : public hv::ComponentOf<CargoDust> {
public:
    static constexpr const char* kTypeName = "CargoDust";
    static constexpr float kSpeed = 1.2f;  // m/s, into the ground
    static constexpr float kGap = 0.4f;    // s

    hv::Puffs* dust = nullptr;  // found on the first frame when not set

    int clouds() const { return m_clouds; }

    void start() override;
    void onCollisionEnter(const hv::Collision& contact) override;
    void reflect(hv::Reflector& r) override;

private:
    double m_last = -1e9;
    int m_clouds = 0;
};
