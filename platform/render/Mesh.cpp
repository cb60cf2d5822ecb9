/*
 * Holds triangle geometry that is either set at once or made by a stored builder on first read.
 * Readers go through ready(), which runs a waiting builder; the builder fills the mesh through
 * set(). Changes raise m_version, which also tells bounds() when its cached box is stale.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace hv {

std::shared_ptr<Mesh> Mesh::deferred(std::string name, Builder build) {
    auto m = std::make_shared<Mesh>(std::move(name));
    m->m_builder = std::move(build);
    return m;
}

const Mesh& Mesh::ready() const {
    // Were the builder still in place, a read inside the build would start it again, and set()
    // would destroy it while it runs.
    if (m_builder) {
        // Taken out first: the build reads and writes this mesh.
        Builder build = std::move(m_builder);
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        m_builder = nullptr;
        build(const_cast<Mesh&>(*this));
    }
    return *this;
}

bool Mesh::set(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<Color> colors,
               std::vector<std::uint32_t> indices, std::vector<Vec2> uvs) {
    auto refuse = [&](const std::string& why) {
        Log::warning("Mesh \"" + m_name + "\": " + why + "; geometry unchanged");
        return false;
    };
    const std::size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return refuse("normals do not match the vertices");
    if (!colors.empty() && colors.size() != n) return refuse("colours do not match the vertices");
    if (!uvs.empty() && uvs.size() != n) return refuse("texture coordinates do not match the vertices");
    if (indices.size() % 3 != 0) return refuse("index count is not a multiple of 3");
    for (std::uint32_t i : indices)
        if (i >= n) return refuse("index " + std::to_string(i) + " is past the last vertex");
    // Dropped only after the checks, so a refused call keeps the waiting build, but before
    // recalculateNormals(), whose ready() would otherwise run that build over the new geometry.
    m_builder = nullptr;
    bool computeNormals = normals.empty();
    if (colors.empty()) colors.assign(n, Color{});
    m_vertices = std::move(vertices);
    m_normals = std::move(normals);
    m_colors = std::move(colors);
    m_uvs = std::move(uvs);
    m_indices = std::move(indices);
    if (computeNormals) recalculateNormals();
    ++m_version;
    return true;
}

void Mesh::clear() {
    m_builder = nullptr;
    m_vertices.clear();
    m_normals.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
    ++m_version;
}

void Mesh::recalculateNormals() {
    ready();
    m_normals.assign(m_vertices.size(), Vec3{});
    for (std::size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        std::uint32_t a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
        // Left unnormalized: its length is twice the triangle's area, so at a shared vertex a
        // triangle of area 3 pulls three times as hard as one of area 1.
        Vec3 face = Vec3::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        m_normals[a] += face;
        m_normals[b] += face;
        m_normals[c] += face;
    }
    for (auto& nrm : m_normals) nrm = nrm.normalized();
    ++m_version;
}

Mesh::Bounds Mesh::bounds() const {
    ready();
    // m_boundsVersion starts at the largest 64-bit value, so a new mesh at version 0 does not
    // match and is measured.
    if (m_boundsVersion == m_version) return m_bounds;
    m_boundsVersion = m_version;
    m_bounds = {};
    if (m_vertices.empty()) return m_bounds;
    Bounds b{m_vertices.front(), m_vertices.front()};
    for (const Vec3& v : m_vertices) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return m_bounds = b;
}

}  // namespace hv
