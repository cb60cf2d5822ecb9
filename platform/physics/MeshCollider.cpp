/*
 * Holds a triangle mesh and turns it into Bullet shapes. setMesh() checks the data and swaps in a
 * new Mesh as a whole, so shapes made before keep the data they point into. createShape() builds
 * the triangle tree on first use and shares it between later calls, whatever their scale.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"

namespace hv {

// Members are destroyed in reverse order, so the shape goes before the array it reads, and the
// array before the vertices and indices.
struct MeshCollider::Mesh {
    std::vector<float> vertices;  // x y z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::shared_ptr<btBvhTriangleMeshShape> shape;  // built on first use
    Vec3 min, max;
};

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    setMesh(std::move(vertices), std::move(indices));
}

bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0 || indices.empty()) {
        Log::warning("MeshCollider: " + std::to_string(indices.size()) +
                     " indices is not a whole number of triangles; mesh not changed");
        return false;
    }
    // Bullet reads vertices by these indices, so all are checked before anything is replaced. With
    // 4 vertices, index 4 is refused.
    for (auto i : indices)
        if (i >= vertices.size()) {
            Log::warning("MeshCollider: index " + std::to_string(i) + " is past the " +
                         std::to_string(vertices.size()) + " vertices; mesh not changed");
            return false;
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(vertices.size() * 3);
    mesh->min = mesh->max = vertices.empty() ? Vec3{} : vertices[0];
    for (Vec3 v : vertices) {
        mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
        mesh->min = {std::min(mesh->min.x, v.x), std::min(mesh->min.y, v.y), std::min(mesh->min.z, v.z)};
        mesh->max = {std::max(mesh->max.x, v.x), std::max(mesh->max.y, v.y), std::max(mesh->max.z, v.z)};
    }
    mesh->indices.assign(indices.begin(), indices.end());
    m_mesh = std::move(mesh);
    shapeChanged();
    return true;
}

ColliderShape MeshCollider::createShape(Vec3 scale) const {
    if (!m_mesh) return {};
    Mesh& m = *m_mesh;
    if (!m.shape) {
        m.array =
            std::make_unique<btTriangleIndexVertexArray>(int(m.indices.size() / 3), m.indices.data(),
                                                         int(3 * sizeof(int)), int(m.vertices.size() / 3),
                                                         m.vertices.data(), int(3 * sizeof(float)));
        m.shape = std::make_shared<btBvhTriangleMeshShape>(m.array.get(), true);
    }
    // The shape points into the mesh data: both stay alive with it.
    std::shared_ptr<void> keep = m_mesh;
    if (scale == Vec3::one()) return {m.shape, keep};
    // The wrapper adds a scale without building the tree again. It holds a plain pointer to the
    // shared shape, so that shape is kept alive along with the mesh.
    auto scaled =
        std::make_shared<btScaledBvhTriangleMeshShape>(m.shape.get(), btVector3(scale.x, scale.y, scale.z));
    return {scaled,
            std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<btBvhTriangleMeshShape>>>(
                keep, m.shape)};
}

std::size_t MeshCollider::triangleCount() const { return m_mesh ? m_mesh->indices.size() / 3 : 0; }

float MeshCollider::volume(Vec3 scale) const {
    if (!m_mesh) return 0;
    // This is the volume of the bounding box, not of the mesh itself; a flat mesh lying along an
    // axis plane gives 0.
    Vec3 e = m_mesh->max - m_mesh->min;
    return std::abs(e.x * scale.x * e.y * scale.y * e.z * scale.z);
}

}  // namespace hv
