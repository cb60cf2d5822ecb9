#pragma once
// GPU copies of hv::Mesh geometry (one vertex array each: position, normal,
// colour, texture coordinates at attribute locations 0 to 3), made on first
// use and uploaded again when a mesh's version changes; copies of meshes
// that no longer exist are freed by sweep(). A big mesh (a level's roads or
// fences merged into one) has its triangles ordered by square of ground,
// each square a piece with its own bounds, so that a view draws only the
// pieces it holds.
// Needs the GL context current for its whole life.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace hv {

class GlMeshCache {
public:
    struct Piece {
        int firstIndex = 0, indexCount = 0;
        Vec3 centre;  // of the piece's bounds, the mesh's space
        float radius = 0;
    };
    struct Gpu {
        unsigned vao = 0;
        unsigned vbo = 0, ibo = 0;  // for vertex arrays of instanced draws
        int indexCount = 0;
        Mesh::Bounds bounds;
        std::vector<Piece> pieces;  // empty: drawn whole
    };
    // Metres of ground a piece covers, and the fewest indices a mesh is
    // split at: below that a piece's draw costs more than it saves.
    static constexpr float kPieceMetres = 40;
    static constexpr std::size_t kSplitIndices = 3 * 1000;
    // The pieces of `mesh` with its indices reordered to match into `out`;
    // none (and `out` untouched) for a mesh too small or too compact.
    static std::vector<Piece> splitIntoPieces(const Mesh& mesh, std::vector<std::uint32_t>& out);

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
