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

namespace {

struct BoxMesh {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The meshed boxes built last, newest at the back. The gameplay scene builds
// the same ground on every load and its tree is most of the load's physics
// work; a built mesh is never changed, so colliders (and scenes) share it.
struct BuiltBoxMesh {
    Vec3 size;
    std::shared_ptr<BoxMesh> mesh;
};
constexpr std::size_t kKeptBoxMeshes = 4;
std::vector<BuiltBoxMesh>& builtBoxMeshes() {
    static std::vector<BuiltBoxMesh> built;
    return built;
}

ColliderShape boxMeshShape(const std::shared_ptr<BoxMesh>& mesh) {
    std::shared_ptr<btCollisionShape> shape(mesh, mesh->shape.get());
    return {shape, mesh};
}

}  // namespace

ColliderShape BoxCollider::createStaticShape(Vec3 scale) const {
    Vec3 s = scaledSize(m_size, scale);
    if (std::max({s.x, s.y, s.z}) <= kMeshAbove) return createShape(scale);
    auto& built = builtBoxMeshes();
    for (auto it = built.begin(); it != built.end(); ++it)
        if (it->size.x == s.x && it->size.y == s.y && it->size.z == s.z) {
            BuiltBoxMesh hit = *it;
            built.erase(it);
            built.push_back(hit);
            return boxMeshShape(hit.mesh);
        }
    auto mesh = std::make_shared<BoxMesh>();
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
    mesh->array =
        std::make_unique<btTriangleIndexVertexArray>(int(mesh->indices.size() / 3), mesh->indices.data(),
                                                     int(3 * sizeof(int)), int(mesh->vertices.size()),
                                                     reinterpret_cast<btScalar*>(mesh->vertices.data()),
                                                     int(sizeof(btVector3)));
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    if (built.size() >= kKeptBoxMeshes) built.erase(built.begin());
    built.push_back({s, mesh});
    return boxMeshShape(mesh);
}

float BoxCollider::volume(Vec3 scale) const {
    Vec3 s = scaledSize(m_size, scale);
    return s.x * s.y * s.z;
}

}  // namespace hv
