#include "platform/render/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace hv {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

std::uint8_t byte(float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    bindVertexAttributes();
    glBindVertexArray(0);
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
