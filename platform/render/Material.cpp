/*
 * Keeps a material's properties in one map per kind, keyed by property name; setters write through
 * store() and getters read through lookup(). No name is declared beforehand: setting one creates
 * its entry, and reading an unset one gives the getter's default and adds nothing.
 */
#include "platform/render/Material.h"

#include <cmath>

namespace hv {

namespace {
// The maps compare with std::less<>, so find() takes the view as it is and no std::string is built
// for a lookup.
template <class Map, class V>
V lookup(const Map& m, std::string_view key, V fallback) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}
template <class Map, class V>
void store(Map& m, std::string_view key, V v) {
    auto it = m.find(key);
    if (it == m.end())
        m.emplace(std::string(key), std::move(v));
    else
        it->second = std::move(v);
}
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// The colour is stored even when it is the default, so hasColor("_Color") is true from the start.
Material::Material(std::string name, Color color) : m_name(std::move(name)) { setColor(color); }

void Material::setColor(std::string_view property, Color c) { store(m_colors, property, c); }
Color Material::getColor(std::string_view property) const { return lookup(m_colors, property, Color{}); }
bool Material::hasColor(std::string_view property) const { return m_colors.find(property) != m_colors.end(); }

// A null texture is stored too: textures() then lists the name with a null pointer.
void Material::setTexture(std::string_view property, std::shared_ptr<Texture> t) {
    store(m_textures, property, std::move(t));
}
std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    return lookup(m_textures, property, std::shared_ptr<Texture>{});
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    if (finite(offset)) store(m_offsets, property, offset);
}
Vec2 Material::getTextureOffset(std::string_view property) const {
    return lookup(m_offsets, property, Vec2{0, 0});
}
void Material::setTextureScale(std::string_view property, Vec2 scale) {
    if (finite(scale)) store(m_scales, property, scale);
}
Vec2 Material::getTextureScale(std::string_view property) const {
    return lookup(m_scales, property, Vec2{1, 1});
}

// Only NaN is dropped here; an infinity is stored, whereas offsets and scales refuse both.
void Material::setFloat(std::string_view property, float v) {
    if (!std::isnan(v)) store(m_floats, property, v);
}
float Material::getFloat(std::string_view property) const { return lookup(m_floats, property, 0.f); }

float Material::getFloat(std::string_view property, float fallback) const {
    return lookup(m_floats, property, fallback);
}

}  // namespace hv
