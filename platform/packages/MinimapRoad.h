#pragma once
// Marks a straight strip of road for the minimap: `length` metres along its
// object's forward axis, centred on the object, `width` metres across.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace hv {

class MinimapRoad : public ComponentOf<MinimapRoad> {
public:
    static constexpr const char* kTypeName = "MinimapRoad";
    float length = 10;
    float width = 8;

    MinimapRoad() = default;
    MinimapRoad(float lengthMetres, float widthMetres) : length(lengthMetres), width(widthMetres) {}

    // The strip's two ends in the world.
    Vec3 startPoint() const { return transform().position() - transform().forward() * (length * 0.5f); }
    Vec3 endPoint() const { return transform().position() + transform().forward() * (length * 0.5f); }
};

}  // namespace hv
