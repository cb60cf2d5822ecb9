/*
 * Feeds instanced draws with a packed stream of poses and tints. bind() finds or makes the owner's
 * vertex array, points it at the mesh's buffers, packs the picked instances into one staging
 * vector shared by the owners and uploads them, leaving the array bound for the caller's draw.
 * sweep() advances the frame count that bind() stamps on entries and frees those left idle.
 */
#include "platform/render/gl/GlInstanceBuffers.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hv {

namespace {

// In calls of sweep(): an entry last bound at frame 10 outlives the sweep that reaches 310 and
// goes at 311.
constexpr std::uint64_t kIdleFrames = 300;

// Clamps before scaling, so colours brighter than 1 stop at 255 rather than wrap; the added half
// rounds, so 0.5 becomes 128.
std::uint8_t tintByte(float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
// A zero scale would divide the normal by nothing in the shader.
float safeScale(float s) { return std::fabs(s) < 1e-4f ? (s < 0 ? -1e-4f : 1e-4f) : s; }

}  // namespace

GlInstanceBuffers::~GlInstanceBuffers() {
    for (auto& [key, e] : m_entries) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
    }
}

void GlInstanceBuffers::bind(const MeshInstances& owner, const GlMeshCache::Gpu& mesh,
                             const std::vector<MeshInstances::Instance>& all, const std::uint32_t* picked,
                             std::size_t count) {
    // A first bind makes an entry with zero names, which the check below takes as not yet
    // generated.
    Entry& e = m_entries[&owner];
    e.lastUse = m_frame;
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
    }
    // Pointed at the mesh's buffers on every draw: a mesh uploaded anew may
    // have buffers of its own under names that were another's.
    glBindVertexArray(e.vao);
    // glVertexAttribPointer records whichever array buffer is bound when it is called, so the
    // mesh's comes first and the instances' only after the mesh's attributes are set.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    GlMeshCache::bindVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    m_staging.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const MeshInstances::Instance& in = all[picked[k]];
        Packed& p = m_staging[k];
        p.position[0] = in.position.x, p.position[1] = in.position.y, p.position[2] = in.position.z;
        p.rotation[0] = in.rotation.x, p.rotation[1] = in.rotation.y, p.rotation[2] = in.rotation.z,
        p.rotation[3] = in.rotation.w;
        p.scale[0] = safeScale(in.scale.x), p.scale[1] = safeScale(in.scale.y),
        p.scale[2] = safeScale(in.scale.z);
        p.tint[0] = tintByte(in.tint.r), p.tint[1] = tintByte(in.tint.g), p.tint[2] = tintByte(in.tint.b),
        p.tint[3] = tintByte(in.tint.a);
    }
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    // A fresh store each time: the driver need not wait for the last draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Packed)), m_staging.data(), GL_STREAM_DRAW);
    auto attr = [](unsigned loc, int size, GLenum type, bool normalised, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, type, normalised ? GL_TRUE : GL_FALSE, sizeof(Packed),
                              (void*)offset);
        glVertexAttribDivisor(loc, 1);
    };
    attr(4, 3, GL_FLOAT, false, offsetof(Packed, position));
    attr(5, 4, GL_FLOAT, false, offsetof(Packed, rotation));
    attr(6, 3, GL_FLOAT, false, offsetof(Packed, scale));
    attr(7, 4, GL_UNSIGNED_BYTE, true, offsetof(Packed, tint));
}

void GlInstanceBuffers::sweep() {
    ++m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (m_frame - it->second.lastUse > kIdleFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hv
