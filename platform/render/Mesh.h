#pragma once
// Triangle geometry built in code: positions, normals, vertex colours and,
// optionally, texture coordinates (one each per vertex) and triangle
// indices. Front faces wind clockwise seen from the front, in the engine's
// left-handed Y-up axes, so that cross(b - a, c - a) of a triangle points
// out of its front; backends cull the back faces. set() checks that the
// arrays fit together, so a backend never reads past an array; the version
// counts changes for re-upload.
//
// Deferred geometry: Mesh::deferred(name, build) makes a mesh whose `build`
// runs the first time anything reads its geometry (a backend drawing it, a
// test looking at it). A scene built headless carries its art as such
// meshes and never pays for it, as nothing draws there. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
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
    using Builder = std::function<void(Mesh&)>;

    explicit Mesh(std::string name = "Mesh") : m_name(std::move(name)) {}
    // A mesh whose geometry `build` makes (through set()) on first read.
    static std::shared_ptr<Mesh> deferred(std::string name, Builder build);
    // The geometry is made again by `build` the next time anything reads it
    // (marks that grow while a truck skids): nothing is made where nothing
    // draws.
    void defer(Builder build) { m_builder = std::move(build); }

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::vector<Vec3>& vertices() const { return ready().m_vertices; }
    const std::vector<Vec3>& normals() const { return ready().m_normals; }
    const std::vector<Color>& colors() const { return ready().m_colors; }
    // Empty, or one per vertex: texture coordinates, (0, 0) at the texture's
    // top-left, repeating past 1. Without them a backend projects the
    // texture over the mesh's bounds.
    const std::vector<Vec2>& uvs() const { return ready().m_uvs; }
    bool hasUvs() const { return !uvs().empty(); }
    const std::vector<std::uint32_t>& indices() const { return ready().m_indices; }
    std::size_t vertexCount() const { return vertices().size(); }
    std::size_t triangleCount() const { return indices().size() / 3; }
    std::uint64_t version() const { return ready().m_version; }
    // False while a deferred build is still to run.
    bool built() const { return !m_builder; }

    // Replaces the geometry. Normals, colours and texture coordinates must
    // be empty (flat normals are computed, colours default to white, no
    // coordinates) or one per vertex; indices a multiple of 3, each below the
    // vertex count. Otherwise the mesh is left as it was and false is
    // returned with a warning line. A deferred build still to run is dropped.
    bool set(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<Color> colors,
             std::vector<std::uint32_t> indices, std::vector<Vec2> uvs = {});
    void clear();
    // Normals from the triangles, averaged where vertices are shared.
    void recalculateNormals();
    // Of the vertices; kept until the geometry changes.
    Bounds bounds() const;

private:
    const Mesh& ready() const;

    std::string m_name;
    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Color> m_colors;
    std::vector<Vec2> m_uvs;
    std::vector<std::uint32_t> m_indices;
    std::uint64_t m_version = 0;
    mutable Builder m_builder;
    mutable Bounds m_bounds;
    mutable std::uint64_t m_boundsVersion = ~std::uint64_t(0);
};

}  // namespace hv
