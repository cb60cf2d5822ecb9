#pragma once
// Water that splashes: on a water volume (a trigger), each body that falls
// or drives in throws up spray from where it meets the surface (the height
// of `surface`, else the volume's top), more for a heavier body, on the
// Puffs of the same object. A body splashes once until it has left the
// water again. Purely visual.
#include <vector>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
class Puffs;
class Rigidbody;
}  // namespace hv

class WaterSplash : public hv::ComponentOf<WaterSplash> {
public:
    static constexpr const char* kTypeName = "WaterSplash";

    hv::GameObject* surface = nullptr;

    int splashes() const { return m_splashes; }

    void onTriggerEnter(hv::Collider& other) override;
    void onTriggerExit(hv::Collider& other) override;
    void reflect(hv::Reflector& r) override;

private:
    std::vector<const hv::Rigidbody*> m_in;
    int m_splashes = 0;
};
