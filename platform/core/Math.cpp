/*
 * Builds rotations from an axis, Euler angles or a view direction, combines and applies them, and
 * turns them back into angles. euler() and eulerAngles() rely on the same order of yaw, pitch and
 * roll, so a change to one needs a matching change in the other. Applying a rotation to a vector
 * assumes a unit quaternion.
 */
#include "platform/core/Math.h"

namespace hv {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative remainder plus 360 can round to exactly 360, which this brings back to 0. An
    // ordinary -90 has already become 270.
    if (r >= 360.f) r -= 360.f;
    return r;
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    // sin(+-0) is +-0 and cos(+-0) is 1 exactly: Euler angles are mostly
    // yaw alone, and this spares the other two axes their trigonometry.
    if (half == 0) return {n.x * half, n.y * half, n.z * half, 1.f};
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::cross(u, v) * 2.f;
    return v + t * q.w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-8f) return {};
    return {x / len, y / len, z / len, w / len};
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): rotation = Ry * Rx * Rz.
    Vec3 f = *this * Vec3::forward();
    Vec3 u = *this * Vec3::up();
    // The y of the rotated forward axis is -sin(pitch). The clamp keeps rounding just past 1 from
    // making asin() return NaN.
    float pitch = std::asin(std::clamp(-f.y, -1.f, 1.f));
    float yaw, roll;
    // Near a pitch of 90 degrees up or down, r.y and u.y both shrink towards zero, so roll can no
    // longer be read from them.
    if (std::abs(f.y) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
        Vec3 r = *this * Vec3::right();
        roll = std::atan2(r.y, u.y);
    } else {
        // Gimbal lock: fold roll into yaw.
        Vec3 r = *this * Vec3::right();
        yaw = std::atan2(-r.z, r.x);
        roll = 0;
    }
    return {wrap360(pitch * kRadToDeg), wrap360(yaw * kRadToDeg), wrap360(roll * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() == 0) return {};
    float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    float pitch = std::asin(std::clamp(-f.y, -1.f, 1.f)) * kRadToDeg;
    (void)up;  // roll stays zero: the callers want an upright view
    return euler(pitch, yaw, 0);
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping one end makes the blend take the shorter way
    // round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close rotations are blended linearly: sin(theta) below would be near zero, and a d rounded
    // above 1 would make acos() return NaN.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace hv
