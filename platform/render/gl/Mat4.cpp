#include "platform/render/gl/Mat4.h"

#include <cmath>

namespace hv {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
    Vec3 x = q * Vec3{s.x, 0, 0};
    Vec3 y = q * Vec3{0, s.y, 0};
    Vec3 z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    return r;
}

Mat4 Mat4::view(Vec3 p, Quat q) {
    // The inverse of a rotation and a move: transposed axes, then -R^T p.
    Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
    Mat4 r;
    r.m = {x.x,
           y.x,
           z.x,
           0,
           x.y,
           y.y,
           z.y,
           0,
           x.z,
           y.z,
           z.z,
           0,
           -Vec3::dot(x, p),
           -Vec3::dot(y, p),
           -Vec3::dot(z, p),
           1};
    return r;
}

Mat4 Mat4::perspective(float fovDegrees, float aspect, float n, float f) {
    float t = 1.f / std::tan(fovDegrees * 3.14159265f / 360.f);
    Mat4 r;
    r.m.fill(0);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // z = near maps to -1, z = far to +1; w = z (depth grows forward).
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    return r;
}

Mat4 Mat4::orthographic(float halfHeight, float aspect, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 1.f / (halfHeight * aspect);
    r.at(1, 1) = 1.f / halfHeight;
    r.at(2, 2) = 2.f / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
            at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

std::array<float, 9> Mat4::normalMatrix() const {
    float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::fabs(det) < 1e-12f) return {a, d, g, b, e, h, c, f, i};
    float k = 1.f / det;
    // The inverse transpose is the cofactor matrix over the determinant;
    // column-major, so column j holds cofactors C(0..2, j).
    return {(e * i - f * h) * k,  -(b * i - c * h) * k, (b * f - c * e) * k,
            -(d * i - f * g) * k, (a * i - c * g) * k,  -(a * f - c * d) * k,
            (d * h - e * g) * k,  -(a * h - b * g) * k, (a * e - b * d) * k};
}

}  // namespace hv
