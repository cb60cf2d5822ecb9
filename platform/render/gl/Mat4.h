#pragma once
// A 4 x 4 matrix for the GL backend, column-major as GL reads it
// (m[column * 4 + row]). Points are columns: world = model * local.
// Projections take the engine's left-handed view space (x right, y up,
// +z forward) to GL's clip space without a mirror, so the meshes' clockwise
// front faces stay clockwise on screen.
#include <array>

#include "platform/core/Math.h"

namespace hv {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    // Scale, then rotate, then move: the local-to-parent matrix of a transform.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // World-to-view for a camera at `position` turned by `rotation`.
    static Mat4 view(Vec3 position, Quat rotation);
    // Vertical field of view in degrees; aspect = width / height.
    static Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // halfHeight metres above and below the view's centre.
    static Mat4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
    // The 3 x 3 inverse transpose (column-major, 9 floats) that turns normals
    // of a scaled model; a singular matrix gives the plain 3 x 3 part.
    std::array<float, 9> normalMatrix() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

}  // namespace hv
