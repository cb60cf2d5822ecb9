#pragma once
// GPU copies of hv::Mesh geometry (one vertex array each: position, normal,
// colour, texture coordinates at attribute locations 0 to 3), made on first
// use and uploaded again when a mesh's version changes; copies of meshes
// that no longer exist are freed by sweep().
// Needs the GL context current for its whole life.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace hv {

class GlMeshCache {
public:
    struct Gpu {
        unsigned vao = 0;
        unsigned vbo = 0, ibo = 0;  // for vertex arrays of instanced draws
        int indexCount = 0;
        Mesh::Bounds bounds;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // nullptr for no mesh or an empty one.
    const Gpu* get(const std::shared_ptr<Mesh>& mesh);
    void sweep();
    std::size_t size() const { return m_entries.size(); }
    // Points attributes 0 to 3 at the bound array buffer of a mesh's vertices.
    static void bindVertexAttributes();

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = ~std::uint64_t(0);
        Gpu gpu;
    };
    void upload(const Mesh& mesh, Entry& e);
    static void release(Entry& e);

    std::unordered_map<const Mesh*, Entry> m_entries;
};

}  // namespace hv
