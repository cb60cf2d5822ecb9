#pragma once
// Triangle geometry built in code: positions, normals and vertex colours
// (one each per vertex) and triangle indices. Front faces wind clockwise
// seen from the front, in the engine's left-handed Y-up axes, so that
// cross(b - a, c - a) of a triangle points out of its front; backends cull
// the back faces. set() checks that the arrays fit together, so a backend
// never reads past an array; the version counts changes for re-upload.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hv {

class Mesh {
public:
    struct Bounds {
        Vec3 min, max;
        Vec3 size() const { return max - min; }
        Vec3 center() const { return (min + max) * 0.5f; }
    };

    explicit Mesh(std::string name = "Mesh") : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<Vec3>& normals() const { return m_normals; }
    const std::vector<Color>& colors() const { return m_colors; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    std::size_t vertexCount() const { return m_vertices.size(); }
    std::size_t triangleCount() const { return m_indices.size() / 3; }
    std::uint64_t version() const { return m_version; }

    // Replaces the geometry. Normals and colours must be empty (flat normals
    // are computed, colours default to white) or one per vertex; indices a
    // multiple of 3, each below the vertex count. Otherwise the mesh is left
    // as it was and false is returned with a warning line.
    bool set(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<Color> colors,
             std::vector<std::uint32_t> indices);
    void clear();
    // Normals from the triangles, averaged where vertices are shared.
    void recalculateNormals();
    Bounds bounds() const;

private:
    std::string m_name;
    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Color> m_colors;
    std::vector<std::uint32_t> m_indices;
    std::uint64_t m_version = 0;
};

}  // namespace hv
