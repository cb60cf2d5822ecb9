#pragma once
// The edge of where a run can be driven: the player's truck that gets
// outside `area` (a box on the ground; its footprint counts, turned by its
// yaw) or below `floor` has left the road for good. From then on the truck
// is held where it is, the in-run display goes and the screen darkens until
// the fade overlay reads 0.6, when the run fails, once: within a frame or
// two, as the overlay starts at that opacity.
//
// Each world carries one for the whole of its ground (inside the bank round
// its edge); a level may carry a tighter one of its own.
#include "platform/core/Math.h"
#include "play/RunEnder.h"

class OutOfBounds : public hv::ComponentOf<OutOfBounds, RunEnder> {
public:
    static constexpr const char* kTypeName = "OutOfBounds";
    static constexpr float kThreshold = 0.6f;

    OutOfBounds() : ComponentOf(RunEnd::LeftRoad) {}

    struct Area {
        hv::Vec3 centre;
        float halfX = 1e6f, halfZ = 1e6f;  // metres
        float yaw = 0;                     // degrees
        float floor = -1e6f;               // world y
        // Whether a point on the ground lies outside (below the floor counts).
        bool outside(hv::Vec3 p) const;
    };
    Area area;
    int out = 0;  // 1 once the truck has left

    void awake() override;
    void update() override;
    void reflect(hv::Reflector& r) override;

private:
    hv::GameObject* m_player = nullptr;
};
