#pragma once
// GPU copies of hv::Texture images, made on first use and uploaded again
// when a texture's version changes; copies of textures that no longer exist
// are freed by sweep(). Needs the GL context current for its whole life.
// Anisotropic filtering stays off: it is ruinous on software renderers.
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace hv {

class Texture;

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture name for `texture`, uploading it if needed; 0 for none.
    unsigned get(const std::shared_ptr<Texture>& texture);
    // Frees copies whose texture is gone.
    void sweep();
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        unsigned name = 0;
        std::uint64_t version = 0;
    };
    void upload(const Texture& t, Entry& e);

    std::unordered_map<const Texture*, Entry> m_entries;
};

}  // namespace hv
