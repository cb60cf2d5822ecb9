#pragma once
// A camera: draws the scene from its object's pose (looking along +Z) into
// its viewport. Enabled cameras draw in order of depth, lowest first, equal
// depths in scene order; each clears as its clear mode says before drawing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Scene;

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";
    enum class Clear { Skybox, SolidColor, DepthOnly, Nothing };
    // The part of the window drawn into, as fractions, (0, 0) top-left.
    struct Viewport {
        float x = 0, y = 0, width = 1, height = 1;
    };

    // Vertical, degrees, clamped to 1..179, for a view of 16:9 or wider.
    float fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees);
    // The vertical field of view drawn at `aspect` (width / height): on a
    // view narrower than 16:9 it widens, so that the view is as wide as at
    // 16:9 (a 4:3 screen sees more above and below, not less at the sides).
    float fieldOfViewFor(float aspect) const;
    static constexpr float kWidestAspectKept = 16.f / 9.f;
    // Metres; near is kept above 0 and far above near.
    float nearClip() const { return m_near; }
    float farClip() const { return m_far; }
    void setClipPlanes(float nearPlane, float farPlane);
    float depth() const { return m_depth; }
    void setDepth(float d) { m_depth = d; }
    Clear clearFlags() const { return m_clear; }
    void setClearFlags(Clear c) { m_clear = c; }
    Color backgroundColor() const { return m_background; }
    void setBackgroundColor(Color c) { m_background = c; }
    bool orthographic() const { return m_orthographic; }
    void setOrthographic(bool on) { m_orthographic = on; }
    // Half the view's height in metres, for orthographic cameras (minimap).
    float orthographicSize() const { return m_orthoSize; }
    void setOrthographicSize(float s);
    Viewport viewport() const { return m_viewport; }
    void setViewport(Viewport v) { m_viewport = v; }

    // The first enabled camera on an active object tagged "MainCamera", else
    // the first enabled one; nullptr when none.
    static Camera* main(const Scene& scene);
    // Enabled cameras on active objects in drawing order.
    static std::vector<Camera*> drawOrder(const Scene& scene);

    void reflect(Reflector& r) override;

private:
    float m_fieldOfView = 60;
    float m_near = 0.3f;
    float m_far = 1000;
    float m_depth = 0;
    Clear m_clear = Clear::Skybox;
    Color m_background{0.19f, 0.3f, 0.47f, 1};
    bool m_orthographic = false;
    float m_orthoSize = 5;
    Viewport m_viewport;
};

}  // namespace hv
