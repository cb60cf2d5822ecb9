#pragma once
// Collects vertices and triangles for one mesh: the pen the modelling kit
// (MeshBuilder, ShapeBuilder) and game code draw their shapes with.
//
// Two ways to add faces:
//   - shared vertices: vertex() returns an index, triangle() joins three, in
//     front-face order (cross(b - a, c - a) points out of the front);
//   - faceted faces: flatTriangle() and flatQuad() give every face its own
//     vertices and its face normal, and turn the face to show its front
//     towards `outward` (any vector on the outer side), so callers need not
//     think about winding. Degenerate faces are dropped.
// Every vertex takes the current colour unless given its own, and texture
// coordinates (0, 0 when not given). append() copies a whole mesh in, moved,
// turned and scaled. build() hands the result over as a Mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace hv {

class MeshWriter {
public:
    explicit MeshWriter(Color color = {}) : m_color(color) {}

    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }

    std::uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv = {});
    std::uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv, Color color);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    struct Uv3 {
        Vec2 a, b, c;
    };
    struct Uv4 {
        Vec2 a, b, c, d;
    };
    void flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Uv3 uv = {});
    // a, b, c, d around the quad's edge, in either direction; split along a-c.
    void flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Uv4 uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}});

    // Copies `mesh` in: each vertex scaled, then rotated, then moved, its
    // colour multiplied by `tint`. A mirroring scale keeps faces outward.
    void append(const Mesh& mesh, Vec3 position = {}, Quat rotation = Quat::identity(),
                Vec3 scale = Vec3::one(), Color tint = {});

    std::size_t vertexCount() const { return m_positions.size(); }
    std::size_t triangleCount() const { return m_indices.size() / 3; }
    bool empty() const { return m_indices.empty(); }

    std::shared_ptr<Mesh> build(std::string name);
    // Into an existing mesh (a deferred mesh's build); the writer is emptied.
    void buildInto(Mesh& mesh);

private:
    Color m_color;
    std::vector<Vec3> m_positions, m_normals;
    std::vector<Color> m_colors;
    std::vector<Vec2> m_uvs;
    std::vector<std::uint32_t> m_indices;
};

}  // namespace hv
