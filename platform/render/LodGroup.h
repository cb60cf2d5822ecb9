#pragma once
// Levels of detail by the view's distance: of the object's children, the
// renderer draws `near` while the camera is within `distance` metres of a
// sphere (centre, radius, in the object's space) and `far` beyond it; its
// other children are drawn as usual. Nested groups make a quadtree: a far
// tile with four finer ones under it, each of those with four more, so that
// only the ground near the camera pays for its fine mesh. The camera is the
// first full-screen view of the frame; smaller views see its choice.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class GameObject;

class LodGroup : public ComponentOf<LodGroup> {
public:
    static constexpr const char* kTypeName = "LodGroup";

    GameObject* near = nullptr;  // children of this object, or nullptr
    GameObject* far = nullptr;
    Vec3 centre;
    float radius = 0;
    float distance = 100;

    // Whether a camera at `camera` (world) sees the near level of a group
    // whose object sits at `worldCentre` (the sphere's middle, world).
    bool nearFrom(Vec3 camera, Vec3 worldCentre) const {
        return Vec3::distance(camera, worldCentre) - radius < distance;
    }
};

}  // namespace hv
