#pragma once
// Conversions between the engine's value types and Bullet's. Both use the
// same axes (+X right, +Y up, +Z forward) and Hamilton quaternions, so the
// numbers pass through unchanged.
#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"

namespace hv::bt {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toHv(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toHv(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

}  // namespace hv::bt
