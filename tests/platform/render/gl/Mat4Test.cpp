// The GL backend's matrices: the engine's left-handed axes on screen.
#include <gtest/gtest.h>

#include "platform/render/gl/Mat4.h"

namespace hv {
namespace {

Vec3 clip(const Mat4& m, Vec3 p) {
    float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
    float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return {x / w, y / w, z / w};
}

TEST(Mat4, PerspectiveKeepsRightAndUpAndMapsTheClipPlanes) {
    Mat4 p = Mat4::perspective(90, 2, 1, 100);
    EXPECT_NEAR(clip(p, {0, 0, 1}).z, -1, 1e-5f) << "near plane";
    EXPECT_NEAR(clip(p, {0, 0, 100}).z, 1, 1e-4f) << "far plane";
    Vec3 edge = clip(p, {2, 1, 1});  // 45 degrees up, and right by the aspect
    EXPECT_NEAR(edge.x, 1, 1e-5f) << "+x stays right: no mirror";
    EXPECT_NEAR(edge.y, 1, 1e-5f);
}

TEST(Mat4, ViewUndoesTheCameraPoseAndTrsComposesScaleRotationMove) {
    Quat q = Quat::euler(20, 70, 5);
    Vec3 at{3, 4, -5};
    Mat4 m = Mat4::view(at, q) * Mat4::trs(at, q, Vec3::one());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.at(r, c), r == c ? 1.f : 0.f, 1e-5f);

    Mat4 t = Mat4::trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 1, 1});
    Vec3 p = t.transformPoint({1, 0, 0});  // scaled to x = 2, yawed to -z, moved
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.z, 1, 1e-5f);
    // Normals of a squashed box stay perpendicular to its faces.
    Mat4 squash = Mat4::trs({}, Quat::identity(), {1, 0.5f, 1});
    auto n = squash.normalMatrix();
    Vec3 slope{1, 1, 0};  // normal of the face through (1,0,0) and (0,1,0)
    Vec3 out{n[0] * slope.x + n[3] * slope.y, n[1] * slope.x + n[4] * slope.y, 0};
    Vec3 edge = squash.transformDirection({-1, 1, 0});
    EXPECT_NEAR(Vec3::dot(out, edge), 0, 1e-5f);
}

}  // namespace
}  // namespace hv
