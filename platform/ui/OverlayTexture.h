#pragma once
// A texture drawn over everything in the immediate-mode GUI pass, tinted by
// its colour (a screen fade is black with a changing alpha). Its rectangle is
// in display pixels, y down from the top-left; an untextured overlay is a
// flat colour. Hidden while the component is disabled. An overlay may stay
// under the root canvases from a sort order up (coverBelow): a screen fade
// that darkens the world and its display but not the panel that follows.
#include <limits>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace hv {

class Texture;

class OverlayTexture : public ComponentOf<OverlayTexture> {
public:
    static constexpr const char* kTypeName = "OverlayTexture";

    OverlayTexture() = default;
    explicit OverlayTexture(Color c) { setColor(c); }

    Color color() const { return m_color; }
    // Channels clamped to 0..1, so the alpha read back is a true opacity; a
    // channel that is not a number keeps its old value.
    void setColor(Color c);
    float alpha() const { return m_color.a; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<Texture> t) { m_texture = std::move(t); }
    // Defaults to the whole default display.
    UiRect rect() const { return m_rect; }
    void setRect(UiRect r) { m_rect = r; }
    // Overlays draw by depth, higher on top, equal depths in scene order.
    int depth() const { return m_depth; }
    void setDepth(int d) { m_depth = d; }
    // Drawn over the root canvases whose sort order is below this and under
    // the others; by default over every canvas.
    int coverBelow() const { return m_coverBelow; }
    void setCoverBelow(int sortOrder) { m_coverBelow = sortOrder; }

    void reflect(Reflector& r) override;

private:
    Color m_color{0, 0, 0, 0};
    std::shared_ptr<Texture> m_texture;
    UiRect m_rect{0, 0, 1280, 720};
    int m_depth = 0;
    int m_coverBelow = std::numeric_limits<int>::max();
};

}  // namespace hv
