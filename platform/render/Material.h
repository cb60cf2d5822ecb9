#pragma once
// How a surface looks: colours, textures, texture offsets and scales and
// numbers under property names, as shaders name them. The common ones have
// shortcuts: "_Color" (color), "_MainTex" (mainTexture and its offset and
// scale). Reading a property that was never set gives the default (white,
// no texture, offset 0, scale 1, 0) without a message. Materials are shared
// between renderers: changing one changes every surface that uses it; copy
// it (copy constructor) to change one object alone.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace hv {

class Texture;

class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";
    // How the backend lights the surface. Water is lit like Lit but its
    // surface ripples, mirrors the sky and glints with time, and it blends
    // over what lies below by the colour's alpha. Terrain is lit, its main
    // texture an atlas of grains (red grass, green earth, blue stone) that
    // each vertex picks by its colour's alpha (1, 0.5, 0), opaque. Additive
    // adds its colour to what lies behind it (light on the ground, glows).
    enum class Shading { Lit, Unlit, Water, Terrain, Additive };
    // Floats a backend reads: how much snow settles on the surface and how
    // wet it looks in rain, each 0..1 (both 1 when not set; roads take
    // less snow, grass less rain).
    static constexpr const char* kSnowable = "_Snow";
    static constexpr const char* kWettable = "_Wet";

    explicit Material(std::string name = "Material", Color color = {});

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    Shading shading() const { return m_shading; }
    void setShading(Shading s) { m_shading = s; }

    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    // Offsets and scales of a texture's coordinates, in texture lengths; a
    // scrolling road sets an offset growing with time. Non-numbers are ignored.
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureScale(std::string_view property, Vec2 scale);
    Vec2 getTextureScale(std::string_view property) const;
    void setFloat(std::string_view property, float v);
    float getFloat(std::string_view property) const;
    // The float, or `fallback` when it was never set.
    float getFloat(std::string_view property, float fallback) const;

    Color color() const { return getColor(kColor); }
    void setColor(Color c) { setColor(kColor, c); }
    std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTex); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTex, std::move(t)); }
    Vec2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
    void setMainTextureOffset(Vec2 o) { setTextureOffset(kMainTex, o); }
    Vec2 mainTextureScale() const { return getTextureScale(kMainTex); }
    void setMainTextureScale(Vec2 s) { setTextureScale(kMainTex, s); }

    // The properties as set, for a backend binding them.
    const std::map<std::string, Color, std::less<>>& colors() const { return m_colors; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const {
        return m_textures;
    }

private:
    std::string m_name;
    Shading m_shading = Shading::Lit;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
    std::map<std::string, Vec2, std::less<>> m_offsets;
    std::map<std::string, Vec2, std::less<>> m_scales;
    std::map<std::string, float, std::less<>> m_floats;
};

}  // namespace hv
