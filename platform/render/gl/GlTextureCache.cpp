/*
 * Maps each texture's address to a GL copy and to the version last uploaded. get() uploads only
 * when the entry is new or the version differs, while sweep() and the destructor free the copies.
 * Entries hold weak references, so the cache never keeps a texture alive.
 */
#include "platform/render/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include "platform/render/MipChain.h"
#include "platform/render/Texture.h"

namespace hv {

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : m_entries) glDeleteTextures(1, &e.name);
}

unsigned GlTextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    auto [it, fresh] = m_entries.try_emplace(texture.get());
    Entry& e = it->second;
    // A new texture at the address of a freed one gets its own upload.
    if (!fresh && e.texture.expired()) e.version = 0;
    if (fresh || e.version != texture->version()) {
        e.texture = texture;
        upload(*texture, e);
    }
    return e.name;
}

// Keeps the GL name across uploads and replaces its storage. Leaves the texture bound on the
// active unit, so get() may change that binding.
void GlTextureCache::upload(const Texture& t, Entry& e) {
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Unpack settings are shared by the whole context, so they are set here for tightly packed
    // rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels().data());
    bool point = t.filter() == Texture::Filter::Point;
    GLint wrap = t.wrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    if (point) {
        // GL's default minifying filter expects mipmaps; without this the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    } else {
        // Mipmaps keep distant textured ground from shimmering; one level
        // per sample (no trilinear) keeps the software renderer quick.
        MipChain chain(t.pixels().data(), t.width(), t.height());
        int level = 0;
        for (const MipChain::Level& l : chain.levels())
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         l.rgba.data());
        // Level 0 is the image itself and the chain fills 1 upwards. Capping at the last level
        // uploaded keeps the texture complete wherever the chain ends.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    e.version = t.version();
}

void GlTextureCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.name);
            // erase() returns the next entry, so only the other branch advances.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hv
