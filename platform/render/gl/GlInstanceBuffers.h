#pragma once
// The vertex arrays of instanced draws: one per MeshInstances component and
// mesh, reading the mesh's vertices (attributes 0 to 3, GlMeshCache) and a
// stream buffer of the instances a view sees (attributes 4 to 7, one step
// per instance: position, rotation, scale, tint), refilled for each draw.
// Arrays not drawn for a few seconds of frames are freed by sweep(). Needs
// the GL context current for its whole life.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/MeshInstances.h"
#include "platform/render/gl/GlMeshCache.h"

namespace hv {

class GlInstanceBuffers {
public:
    GlInstanceBuffers() = default;
    ~GlInstanceBuffers();
    GlInstanceBuffers(const GlInstanceBuffers&) = delete;
    GlInstanceBuffers& operator=(const GlInstanceBuffers&) = delete;

    // Binds the vertex array of `owner` drawing `mesh`, with the instances
    // of `all` picked by `picked` uploaded in that order.
    void bind(const MeshInstances& owner, const GlMeshCache::Gpu& mesh,
              const std::vector<MeshInstances::Instance>& all, const std::uint32_t* picked,
              std::size_t count);
    void sweep();
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        unsigned vao = 0, vbo = 0;
        std::uint64_t lastUse = 0;
    };
    struct Packed {
        float position[3];
        float rotation[4];
        float scale[3];
        std::uint8_t tint[4];
    };
    std::unordered_map<const MeshInstances*, Entry> m_entries;
    std::vector<Packed> m_staging;
    std::uint64_t m_frame = 0;
};

}  // namespace hv
