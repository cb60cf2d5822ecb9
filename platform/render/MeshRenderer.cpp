/*
 * Makes a renderer's private material on demand and reports its mesh and material by name.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hv {

Material& MeshRenderer::ownMaterial() {
    // Copies once; later calls return the same material until setMaterial() clears the flag.
    if (!m_ownsMaterial || !m_material) {
        m_material = m_material ? std::make_shared<Material>(*m_material) : std::make_shared<Material>();
        m_ownsMaterial = true;
    }
    return *m_material;
}

void MeshRenderer::reflect(Reflector& r) {
    r.field("mesh", [this] { return FieldValue{m_mesh ? m_mesh->name() : std::string()}; });
    r.field("material", [this] { return FieldValue{m_material ? m_material->name() : std::string()}; });
}

}  // namespace hv
