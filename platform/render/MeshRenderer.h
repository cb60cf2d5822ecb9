#pragma once
// Draws a mesh with a material at its object's world pose. Hidden while the
// component is disabled or its object inactive; a renderer with no mesh
// draws nothing, one with no material draws in plain white.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hv {

class Material;
class Mesh;

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : m_mesh(std::move(mesh)), m_material(std::move(material)) {}
    // A spawned copy shares the material until it asks for its own.
    MeshRenderer(const MeshRenderer& other)
        : ComponentOf(other),
          m_mesh(other.m_mesh),
          m_material(other.m_material),
          m_castShadows(other.m_castShadows),
          m_lods(other.m_lods) {}

    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void setMesh(std::shared_ptr<Mesh> m) { m_mesh = std::move(m); }
    // Shared with every renderer given the same material.
    const std::shared_ptr<Material>& material() const { return m_material; }
    void setMaterial(std::shared_ptr<Material> m) {
        m_material = std::move(m);
        m_ownsMaterial = false;
    }
    // A private copy of the material, made on first use, so that changes
    // touch this renderer only.
    Material& ownMaterial();
    bool castShadows() const { return m_castShadows; }
    void setCastShadows(bool on) { m_castShadows = on; }
    // Coarser meshes drawn instead when the camera is farther than their
    // distance, metres, from the mesh (its bounding sphere); each level
    // added farther than the last. All share the material.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float distance;
    };
    void addLod(std::shared_ptr<Mesh> far, float distance) { m_lods.push_back({std::move(far), distance}); }
    const std::vector<Lod>& lods() const { return m_lods; }

    void reflect(Reflector& r) override;

private:
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
    bool m_castShadows = true;
    std::vector<Lod> m_lods;
};

}  // namespace hv
