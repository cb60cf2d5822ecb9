#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace hv {

void BoxCollider::setSize(Vec3 size) {
    m_size = size;
    shapeChanged();
}

static Vec3 scaledSize(Vec3 size, Vec3 scale) {
    return {std::abs(size.x * scale.x), std::abs(size.y * scale.y), std::abs(size.z * scale.z)};
}

ColliderShape BoxCollider::createShape(Vec3 scale) const {
    Vec3 s = scaledSize(m_size, scale);
    // Bullet keeps its margin inside a box, so the outside is exactly `size`.
    btVector3 half(std::max(s.x, 0.01f) * 0.5f, std::max(s.y, 0.01f) * 0.5f, std::max(s.z, 0.01f) * 0.5f);
    auto shape = std::make_shared<btBoxShape>(half);
    shape->setMargin(
        std::min({0.04f, float(half.x()) * 0.5f, float(half.y()) * 0.5f, float(half.z()) * 0.5f}));
    return {shape, nullptr};
}

ColliderShape BoxCollider::createStaticShape(Vec3 scale) const {
    Vec3 s = scaledSize(m_size, scale);
    if (std::max({s.x, s.y, s.z}) <= kMeshAbove) return createShape(scale);
    struct Mesh {
        std::vector<btVector3> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> array;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
    };
    auto mesh = std::make_shared<Mesh>();
    Vec3 h = s * 0.5f;
    // Each face: a grid over two axes (u, v) at +-h along the third (w).
    auto face = [&](int w, float sign) {
        int u = (w + 1) % 3, v = (w + 2) % 3;
        float ext[3] = {h.x, h.y, h.z};
        int nu = std::max(1, int(std::ceil(2 * ext[u] / kMaxCell)));
        int nv = std::max(1, int(std::ceil(2 * ext[v] / kMaxCell)));
        int base = int(mesh->vertices.size());
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                float p[3];
                p[w] = sign * ext[w];
                p[u] = -ext[u] + 2 * ext[u] * float(i) / float(nu);
                p[v] = -ext[v] + 2 * ext[v] * float(j) / float(nv);
                mesh->vertices.emplace_back(p[0], p[1], p[2]);
            }
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                int a = base + j * (nu + 1) + i, b = a + 1, c = a + nu + 1, d = c + 1;
                // Wound outwards, for one-sided queries.
                if (sign > 0)
                    mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
                else
                    mesh->indices.insert(mesh->indices.end(), {a, d, b, a, c, d});
            }
    };
    for (int w = 0; w < 3; ++w) {
        face(w, 1);
        face(w, -1);
    }
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        int(mesh->indices.size() / 3), mesh->indices.data(), int(3 * sizeof(int)), int(mesh->vertices.size()),
        reinterpret_cast<btScalar*>(mesh->vertices.data()), int(sizeof(btVector3)));
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    std::shared_ptr<btCollisionShape> shape(mesh, mesh->shape.get());
    return {shape, mesh};
}

float BoxCollider::volume(Vec3 scale) const {
    Vec3 s = scaledSize(m_size, scale);
    return s.x * s.y * s.z;
}

}  // namespace hv
