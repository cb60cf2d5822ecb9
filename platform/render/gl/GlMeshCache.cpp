/*
 * Keeps vertex and index buffers on the GPU for meshes, keyed by address. get() compares the
 * stored version with the mesh's and calls upload() when they differ; upload() interleaves the
 * vertices, asks splitIntoPieces() for an index order grouped by ground square and records what a
 * draw needs. Entries hold their mesh weakly, so the cache does not keep it alive, and sweep()
 * frees the buffers of those that have died.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace hv {

namespace {

// Tightly laid out at 36 bytes; bindVertexAttributes() repeats the element counts and types, so a
// changed field must change there too.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

std::uint8_t byte(float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

// Orders the triangles by square of ground, keeping their order within
// each square.
std::vector<GlMeshCache::Piece> GlMeshCache::splitIntoPieces(const Mesh& mesh,
                                                             std::vector<std::uint32_t>& out) {
    const auto& idx = mesh.indices();
    const auto& p = mesh.vertices();
    Mesh::Bounds b = mesh.bounds();
    const float cell = GlMeshCache::kPieceMetres;
    // A mesh 100 m by 50 m gets 3 by 2 squares; the floor of 1 keeps a mesh with no extent on an
    // axis from having none.
    int nx = std::max(1, int(std::ceil(b.size().x / cell))),
        nz = std::max(1, int(std::ceil(b.size().z / cell)));
    if (idx.size() < GlMeshCache::kSplitIndices || nx * nz < 3) return {};
    std::size_t triangles = idx.size() / 3;
    std::vector<int> key(triangles);
    // A counting sort: each square's count goes one slot up, so that the running sum leaves its
    // first triangle in its own slot. Counts 2, 0, 3 become starts 0, 2, 2, 5.
    std::vector<std::size_t> start(std::size_t(nx * nz) + 1, 0);
    for (std::size_t t = 0; t < triangles; ++t) {
        Vec3 c = (p[idx[t * 3]] + p[idx[t * 3 + 1]] + p[idx[t * 3 + 2]]) * (1.f / 3.f) - b.min;
        // A centre on the far edge would fall one square outside: 80 m in a mesh two squares wide
        // gives 2, held to 1.
        int x = std::clamp(int(c.x / cell), 0, nx - 1), z = std::clamp(int(c.z / cell), 0, nz - 1);
        key[t] = z * nx + x;
        ++start[std::size_t(key[t]) + 1];
    }
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    // Advances as triangles are placed, while start stays whole for cutting the pieces below.
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    out.assign(idx.size(), 0);
    for (std::size_t t = 0; t < triangles; ++t) {
        std::size_t at = fill[std::size_t(key[t])]++ * 3;
        for (int v = 0; v < 3; ++v) out[at + std::size_t(v)] = idx[t * 3 + std::size_t(v)];
    }
    std::vector<GlMeshCache::Piece> pieces;
    for (std::size_t k = 0; k + 1 < start.size(); ++k) {
        if (start[k] == start[k + 1]) continue;
        // Measured from the vertices, since triangles are placed by their centre and may reach
        // past their square.
        Vec3 lo = p[out[start[k] * 3]], hi = lo;
        for (std::size_t i = start[k] * 3; i < start[k + 1] * 3; ++i) {
            Vec3 q = p[out[i]];
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
        }
        pieces.push_back({int(start[k] * 3), int((start[k + 1] - start[k]) * 3), (lo + hi) * 0.5f,
                          (hi - lo).length() * 0.5f});
    }
    return pieces;
}

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : m_entries) release(e);
}

void GlMeshCache::release(Entry& e) {
    if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
    if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
    if (e.gpu.ibo) glDeleteBuffers(1, &e.gpu.ibo);
    e.gpu.vao = e.gpu.vbo = e.gpu.ibo = 0;
}

void GlMeshCache::bindVertexAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
}

const GlMeshCache::Gpu* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices().empty()) return nullptr;
    auto [it, fresh] = m_entries.try_emplace(mesh.get());
    Entry& e = it->second;
    // A new mesh may sit at a dead one's address, with the same version by chance; the reset
    // forces an upload.
    if (!fresh && e.mesh.expired()) e.version = ~std::uint64_t(0);
    if (e.version != mesh->version()) {
        e.mesh = mesh;
        upload(*mesh, e);
    }
    return &e.gpu;
}

void GlMeshCache::upload(const Mesh& mesh, Entry& e) {
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& c = mesh.colors();
    // Without coordinates of its own a mesh takes the texture as a box
    // projection over its bounds.
    std::vector<Vec2> projected = mesh.hasUvs() ? std::vector<Vec2>() : MeshBuilder::projectedUvs(mesh);
    const auto& uv = mesh.hasUvs() ? mesh.uvs() : projected;
    std::vector<Vertex> verts(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vertex& v = verts[i];
        v.position[0] = p[i].x, v.position[1] = p[i].y, v.position[2] = p[i].z;
        // Missing normals point up and missing colours take the default; texture coordinates have
        // no such fallback and must match the vertices in number.
        Vec3 nn = i < n.size() ? n[i] : Vec3::up();
        v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
        Color cc = i < c.size() ? c[i] : Color{};
        v.color[0] = byte(cc.r), v.color[1] = byte(cc.g), v.color[2] = byte(cc.b), v.color[3] = byte(cc.a);
        v.uv[0] = uv[i].x, v.uv[1] = uv[i].y;
    }
    if (!e.gpu.vao) {
        glGenVertexArrays(1, &e.gpu.vao);
        glGenBuffers(1, &e.gpu.vbo);
        glGenBuffers(1, &e.gpu.ibo);
    }
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    std::vector<std::uint32_t> ordered;
    e.gpu.pieces = splitIntoPieces(mesh, ordered);
    const auto& indices = e.gpu.pieces.empty() ? mesh.indices() : ordered;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    bindVertexAttributes();
    // Unbound before anything else binds an index buffer, which this array would otherwise take as
    // its own.
    glBindVertexArray(0);
    // Splitting only reorders, so the count holds for the whole mesh either way.
    e.gpu.indexCount = int(mesh.indices().size());
    e.gpu.bounds = mesh.bounds();
    e.version = mesh.version();
}

void GlMeshCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hv
