/*
 * Computes the rectangles of the full-screen ad panel and of the banner from their state and the
 * canvas size, keeping nothing between calls. bannerOnScreen asks the current engine's ad server
 * for its banner and passes it through banner(), so both ways in give the same rectangle.
 */
#include "platform/ui/AdLayout.h"

#include <algorithm>

#include "platform/ads/HouseAdServer.h"
#include "platform/core/Engine.h"

namespace hv {

AdLayout::Panel AdLayout::panel(const AdPanelState& panel, Vec2 c) {
    Panel l;
    l.screen = {0, 0, c.x, c.y};
    // On a 1280 x 720 canvas the caps win over 1024 x 504, so the card is 860 x 460 at (210, 130).
    float cw = std::min(c.x * 0.8f, 860.f), ch = std::min(c.y * 0.7f, 460.f);
    l.card = {(c.x - cw) * 0.5f, (c.y - ch) * 0.5f, cw, ch};
    UiRect corner{c.x - 170, 24, 146, 56};
    if (panel.kind == AdPanelKind::Interstitial) {
        if (panel.canClose) l.close = corner;
    } else {
        if (panel.canSkip) l.skip = corner;
        // Hangs 24 pixels under the card: at y 614 on a 1280 x 720 canvas.
        if (panel.canClose) l.close = {(c.x - 300) * 0.5f, l.card.y + ch + 24, 300, 64};
    }
    return l;
}

UiRect AdLayout::banner(const BannerState& b, Vec2 c) {
    // Cut to the canvas, so that no anchor below gets a negative offset.
    float w = std::min(float(b.size.width), c.x), h = std::min(float(b.size.height), c.y);
    float left = 0, centre = (c.x - w) * 0.5f, right = c.x - w;
    float top = 0, middle = (c.y - h) * 0.5f, bottom = c.y - h;
    switch (b.position) {
        case AdPosition::Top: return {centre, top, w, h};
        case AdPosition::Bottom: return {centre, bottom, w, h};
        case AdPosition::TopLeft: return {left, top, w, h};
        case AdPosition::TopRight: return {right, top, w, h};
        case AdPosition::BottomLeft: return {left, bottom, w, h};
        case AdPosition::BottomRight: return {right, bottom, w, h};
        case AdPosition::Center: return {centre, middle, w, h};
    }
    return {centre, top, w, h};
}

std::optional<UiRect> AdLayout::bannerOnScreen(Vec2 canvas) {
    Engine* engine = Engine::currentOrNull();
    HouseAdServer* ads = engine ? engine->findBackend<HouseAdServer>() : nullptr;
    auto shown = ads ? ads->bannerOnScreen() : std::nullopt;
    if (!shown) return std::nullopt;
    return banner(*shown, canvas);
}

}  // namespace hv
