#pragma once
// The chase camera of the driven truck: behind and above its target, turning
// with it and catching up smoothly. The game switches it on and off (the
// component's enabled flag); on being switched on it jumps to its place, so
// it never swoops in from where another camera left it.
//
// Smoothing is exponential in game time: after 1 / positionSmoothing
// seconds the camera has closed about 63 % of the gap. At time scale 0 it
// holds still.
//
// It never looks through what stands still: when the ground, a building or
// a tree comes between the point it looks at and its place, it pulls in at
// once to just this side of it, and eases back out when the way is clear.
// What moves (the truck, its load, traffic) does not pull it in.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class VehicleCamera : public ComponentOf<VehicleCamera> {
public:
    static constexpr const char* kTypeName = "VehicleCamera";

    GameObject* target = nullptr;   // unset: the object tagged "Player"
    float distance = 10.f;          // metres behind the target
    float height = 4.f;             // metres above it
    float lookHeight = 1.5f;        // the point looked at, above the target
    float positionSmoothing = 5.f;  // 1/s
    float rotationSmoothing = 3.f;  // 1/s, how fast it swings behind
    float clearance = 0.4f;         // metres kept from what it pulls in before
    float nearest = 2.f;            // metres: it never pulls in closer than this

    // Places the camera at its resting place behind the target now.
    void snap();

    void onEnable() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;
    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override {
        target = map(target);
    }

private:
    GameObject* findTarget();
    Vec3 wanted(float yawDeg) const;
    // Sets the camera at `free` (where it would be with nothing in the way),
    // pulled in as far as it must; `dt` 0 jumps.
    void placeClear(Vec3 free, float dt);

    float m_yaw = 0;
    bool m_snap = true;
    Vec3 m_free;         // the camera's place with nothing in the way
    float m_reach = -1;  // how far from the look point it stands now; < 0: not yet
};

}  // namespace hv
