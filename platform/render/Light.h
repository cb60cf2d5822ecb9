#pragma once
// A light. Directional lights shine along their object's forward axis from
// infinitely far (the sun); point lights shine from their object's position
// out to `range` metres (street lamps); spot lights are point lights that
// shine only into a cone of `spotAngle` degrees about their object's forward
// axis, softening at its edge (headlights). Off while the component is
// disabled or its object inactive.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Light : public ComponentOf<Light> {
public:
    static constexpr const char* kTypeName = "Light";
    enum class Type { Directional, Point, Spot };

    Light() = default;
    explicit Light(Type t, Color c = {}, float intensity = 1) : m_type(t), m_color(c) {
        setIntensity(intensity);
    }

    Type type() const { return m_type; }
    void setType(Type t) { m_type = t; }
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // At least 0; a non-number is ignored.
    float intensity() const { return m_intensity; }
    void setIntensity(float i);
    float range() const { return m_range; }
    void setRange(float metres);
    // The cone's full width, degrees, 1..179.
    float spotAngle() const { return m_spotAngle; }
    void setSpotAngle(float degrees);
    bool shadows() const { return m_shadows; }
    void setShadows(bool on) { m_shadows = on; }

    void reflect(Reflector& r) override;

private:
    Type m_type = Type::Directional;
    Color m_color;
    float m_intensity = 1;
    float m_range = 10;
    float m_spotAngle = 50;
    bool m_shadows = false;
};

}  // namespace hv
