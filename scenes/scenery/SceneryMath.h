#pragma once
// Small helpers the scenery builders share: colours and ground points from
// the data files' number lists, shading and blends.
#include <algorithm>
#include <vector>

#include "platform/core/Math.h"

namespace scenery {

// Red, green, blue from a data file.
inline hv::Color rgb(const std::vector<float>& v) { return {v[0], v[1], v[2], 1}; }
// A point on the ground from x, y, z or x, z (y dropped: the ground decides).
inline hv::Vec3 groundPoint(const std::vector<float>& v) { return {v[0], 0, v.size() > 2 ? v[2] : v[1]}; }
inline hv::Color scaled(hv::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline float smoothstep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

}  // namespace scenery
