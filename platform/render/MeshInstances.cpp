/*
 * Keeps a list of placed copies of one mesh and works out how much space they fill. Edits to the
 * list raise m_version, which bounds() compares with the value it last saw to decide whether its
 * cached box still holds. That box is built from the per-instance spheres of instanceRadius().
 */
#include "platform/render/MeshInstances.h"

#include <algorithm>
#include <cmath>

namespace hv {

void MeshInstances::add(Vec3 position, Quat rotation, Vec3 scale, Color tint) {
    m_instances.push_back({position, rotation, scale, tint});
    ++m_version;
}

void MeshInstances::setPose(std::size_t index, Vec3 position, Quat rotation) {
    if (index >= m_instances.size()) return;
    m_instances[index].position = position;
    m_instances[index].rotation = rotation;
    ++m_version;
}

void MeshInstances::clear() {
    m_instances.clear();
    ++m_version;
}

float MeshInstances::instanceRadius(const Instance& in) const {
    if (!m_mesh) return 0;
    Mesh::Bounds b = m_mesh->bounds();
    // The farther bounds corner from the mesh's origin, stretched by the
    // largest scale: generous for flattened scales, never too small.
    Vec3 far{std::max(std::fabs(b.min.x), std::fabs(b.max.x)),
             std::max(std::fabs(b.min.y), std::fabs(b.max.y)),
             std::max(std::fabs(b.min.z), std::fabs(b.max.z))};
    // Magnitudes, so that a mirroring scale still enlarges: bounds (-3, 0, 0) to (1, 4, 0) give
    // far (3, 4, 0), length 5, and scale (1, -2, 1) makes the radius 10.
    float s = std::max({std::fabs(in.scale.x), std::fabs(in.scale.y), std::fabs(in.scale.z)});
    return far.length() * s;
}

Mesh::Bounds MeshInstances::bounds() const {
    if (!m_mesh || m_instances.empty()) return {};
    // Reused only while both the instance list and the mesh report the versions seen last time.
    if (m_boundsVersion == m_version && m_boundsMeshVersion == m_mesh->version()) return m_bounds;
    m_boundsVersion = m_version;
    m_boundsMeshVersion = m_mesh->version();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Instance& in : m_instances) {
        // A sphere holds the mesh however it is turned, so the rotation can be left out here.
        float r = instanceRadius(in);
        lo = {std::min(lo.x, in.position.x - r), std::min(lo.y, in.position.y - r),
              std::min(lo.z, in.position.z - r)};
        hi = {std::max(hi.x, in.position.x + r), std::max(hi.y, in.position.y + r),
              std::max(hi.z, in.position.z + r)};
    }
    return m_bounds = {lo, hi};
}

void MeshInstances::reflect(Reflector& r) {
    r.field("mesh", [this] { return FieldValue{m_mesh ? m_mesh->name() : std::string()}; });
    r.field("count", [this] { return FieldValue{int(m_instances.size())}; });
}

}  // namespace hv
