#pragma once
// A static triangle mesh (roads, terrain, buildings): vertices in the
// object's local frame and three indices per triangle. The collision tree is
// built once and shared by copies of the collider; scaling reuses it.
// On a moving body it only collides with convex shapes (Bullet cannot
// collide two meshes); use ConvexCollider there.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace hv {

class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

    // Indices out of range or a count not divisible by 3 are refused with a
    // log line; the collider keeps its previous mesh.
    bool setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    std::size_t triangleCount() const;

    ColliderShape createShape(Vec3 scale) const override;
    float volume(Vec3 scale) const override;
    bool concave() const override { return true; }

private:
    struct Mesh;
    std::shared_ptr<Mesh> m_mesh;  // shared with copies: the data never changes once set
};

}  // namespace hv
