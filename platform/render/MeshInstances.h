#pragma once
// One mesh drawn many times (trees, lamp posts, fence panels, parked cars):
// each instance a pose relative to the component's object and a tint that
// multiplies the mesh's colours. A backend that can draws every visible
// instance of the component in one call; it leaves out the instances
// outside the view and past the draw distance one by one. Casts shadows like
// a MeshRenderer unless told not to. Hidden while disabled or inactive.
//   auto& trees = forest.addComponent<MeshInstances>(treeMesh, barkAndLeaves);
//   trees.add({x, ground, z}, Quat::euler(0, yaw, 0), {1, 1.2f, 1});
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace hv {

class Material;

class MeshInstances : public ComponentOf<MeshInstances> {
public:
    static constexpr const char* kTypeName = "MeshInstances";

    struct Instance {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
        Color tint;
    };

    MeshInstances() = default;
    MeshInstances(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : m_mesh(std::move(mesh)), m_material(std::move(material)) {}

    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void setMesh(std::shared_ptr<Mesh> m) { m_mesh = std::move(m); }
    const std::shared_ptr<Material>& material() const { return m_material; }
    void setMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }
    bool castShadows() const { return m_castShadows; }
    void setCastShadows(bool on) { m_castShadows = on; }
    // A cheaper mesh for the instances farther than `distance` metres from
    // the camera (trees on the hills); nullptr for none.
    void setLod(std::shared_ptr<Mesh> far, float distance) {
        m_lodMesh = std::move(far);
        m_lodDistance = distance;
    }
    const std::shared_ptr<Mesh>& lodMesh() const { return m_lodMesh; }
    float lodDistance() const { return m_lodDistance; }
    // Instances farther than this from the camera are left out; 0 for no
    // limit. The scene's draw distance can cut it shorter.
    float drawDistance() const { return m_drawDistance; }
    void setDrawDistance(float metres) { m_drawDistance = std::max(0.f, metres); }

    void add(Vec3 position, Quat rotation = Quat::identity(), Vec3 scale = Vec3::one(), Color tint = {});
    // Moves instance `index` (one that moves every frame: a wheel); an index
    // past the end is ignored.
    void setPose(std::size_t index, Vec3 position, Quat rotation);
    void clear();
    const std::vector<Instance>& instances() const { return m_instances; }
    std::size_t size() const { return m_instances.size(); }
    // Counts changes, so that a backend knows when to upload again.
    std::uint64_t version() const { return m_version; }
    // The box that holds every instance's sphere, in the object's space.
    Mesh::Bounds bounds() const;
    // The radius of a sphere about an instance's position that holds its
    // whole mesh (scaled): what culling tests.
    float instanceRadius(const Instance& instance) const;

    void reflect(Reflector& r) override;

private:
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    std::vector<Instance> m_instances;
    std::uint64_t m_version = 0;
    bool m_castShadows = true;
    std::shared_ptr<Mesh> m_lodMesh;
    float m_lodDistance = 0, m_drawDistance = 0;
    mutable Mesh::Bounds m_bounds;
    mutable std::uint64_t m_boundsVersion = ~std::uint64_t(0), m_boundsMeshVersion = 0;
};

}  // namespace hv
