/*
 * Gathers vertex data in parallel arrays and hands them to a Mesh. Faces and whole meshes all pass
 * through vertex() and triangle(), so the four vertex arrays stay equally long and an index means
 * the same vertex in each. Building moves the arrays out and leaves the writer empty, with its
 * current colour kept.
 */
#include "platform/render/MeshWriter.h"

namespace hv {

std::uint32_t MeshWriter::vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    return vertex(position, normal, uv, m_color);
}

std::uint32_t MeshWriter::vertex(Vec3 position, Vec3 normal, Vec2 uv, Color color) {
    m_positions.push_back(position);
    m_normals.push_back(normal);
    m_uvs.push_back(uv);
    m_colors.push_back(color);
    return std::uint32_t(m_positions.size() - 1);
}

void MeshWriter::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m_indices.insert(m_indices.end(), {a, b, c});
}

// With a at the origin, b (1, 0, 0) and c (0, 0, 1), the cross product is (0, -1, 0); an outward
// of +Y gives a negative dot, so b and c trade places, along with their texture coordinates, and
// the normal becomes +Y.
void MeshWriter::flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Uv3 uv) {
    Vec3 n = Vec3::cross(b - a, c - a);
    if (Vec3::dot(n, outward) < 0) {
        std::swap(b, c);
        std::swap(uv.b, uv.c);
        n = -n;
    }
    n = n.normalized();
    if (n == Vec3{}) return;  // a degenerate face adds nothing
    std::uint32_t i = vertex(a, n, uv.a);
    vertex(b, n, uv.b);
    vertex(c, n, uv.c);
    triangle(i, i + 1, i + 2);
}

// Each half is turned and tested on its own, so one may be dropped as degenerate while the other
// stays; a full quad takes six vertices.
void MeshWriter::flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Uv4 uv) {
    flatTriangle(a, b, c, outward, {uv.a, uv.b, uv.c});
    flatTriangle(a, c, d, outward, {uv.a, uv.c, uv.d});
}

void MeshWriter::append(const Mesh& m, Vec3 position, Quat rotation, Vec3 scale, Color tint) {
    // Taken before any vertex is added: it shifts the mesh's own indices past those already here.
    auto base = std::uint32_t(m_positions.size());
    // An axis scaled to 0 gives 0 instead of a division by zero.
    auto inv = [](float x) { return x != 0 ? 1 / x : 0.f; };
    const auto& uvs = m.uvs();
    for (std::size_t k = 0; k < m.vertexCount(); ++k) {
        Vec3 s = m.vertices()[k];
        Vec3 n = m.normals()[k];
        Color c = m.colors()[k];
        // Normals take the inverse scale so that they stay perpendicular.
        vertex(position + rotation * Vec3{s.x * scale.x, s.y * scale.y, s.z * scale.z},
               (rotation * Vec3{n.x * inv(scale.x), n.y * inv(scale.y), n.z * inv(scale.z)}).normalized(),
               k < uvs.size() ? uvs[k] : Vec2{}, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    // A mirroring scale turns the faces inside out unless the winding flips too.
    bool mirrored = scale.x * scale.y * scale.z < 0;
    const auto& mi = m.indices();
    // With base 10, triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
    for (std::size_t t = 0; t + 2 < mi.size(); t += 3)
        triangle(base + mi[t], base + mi[mirrored ? t + 2 : t + 1], base + mi[mirrored ? t + 1 : t + 2]);
}

std::shared_ptr<Mesh> MeshWriter::build(std::string name) {
    auto m = std::make_shared<Mesh>(std::move(name));
    buildInto(*m);
    return m;
}

void MeshWriter::buildInto(Mesh& mesh) {
    mesh.set(std::move(m_positions), std::move(m_normals), std::move(m_colors), std::move(m_indices),
             std::move(m_uvs));
    // A moved-from vector need not be empty, so clearing is what makes the writer ready for
    // another mesh.
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
}

}  // namespace hv
