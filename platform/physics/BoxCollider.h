#pragma once
// A box collider: `size` is the full extent along the object's axes.
#include "platform/physics/Collider.h"

namespace hv {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size) : m_size(size) {}

    Vec3 size() const { return m_size; }
    void setSize(Vec3 size);

    ColliderShape createShape(Vec3 scale) const override;
    // A static box larger than kMeshAbove metres becomes a mesh of faces
    // cut into cells of at most kMaxCell metres: Bullet's box tests lose
    // precision at hundreds of metres (rays drift by centimetres at 500 m,
    // decimetres at 2 km). The mesh is a hollow surface.
    ColliderShape createStaticShape(Vec3 scale) const override;
    static constexpr float kMeshAbove = 150.f;
    static constexpr float kMaxCell = 20.f;
    float volume(Vec3 scale) const override;

private:
    Vec3 m_size = Vec3::one();
};

}  // namespace hv
