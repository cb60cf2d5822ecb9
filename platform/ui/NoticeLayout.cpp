/*
 * Finds a place for a notice by testing candidate heights against blocked rectangles. place()
 * takes the rectangles from reachableControls(), widens them and the banner by the margin, then
 * returns the first candidate that overlaps none of them.
 */
#include "platform/ui/NoticeLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvents.h"

namespace hv {

namespace {
// The comparisons are strict, so rectangles that only share an edge do not overlap and a gap of
// exactly kMargin is accepted.
bool overlaps(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

UiRect grown(const UiRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
}  // namespace

std::vector<UiRect> NoticeLayout::reachableControls(const std::vector<UiElement>& elements) {
    std::vector<UiRect> out;
    for (std::size_t i = UiEvents::modalFloor(elements); i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        auto* s = e.object->getComponent<Selectable>();
        if (s && s->enabled() && s->interactable() && e.interactable && e.blocksRaycasts && e.alpha > 0)
            out.push_back(e.rect);
    }
    return out;
}

UiRect NoticeLayout::place(const std::vector<UiElement>& elements, std::optional<UiRect> banner, Vec2 size,
                           Vec2 canvas) {
    std::vector<UiRect> taken = reachableControls(elements);
    for (UiRect& r : taken) r = grown(r, kMargin);
    if (banner) taken.push_back(grown(*banner, kMargin));
    const float x = (canvas.x - size.x) * 0.5f;
    auto at = [&](float top) { return UiRect{x, top, size.x, size.y}; };
    // Near the top, where a player looks first; below the banner when it is
    // there; else the bottom, then anywhere between.
    std::vector<float> tops{kEdge};
    if (banner) tops.push_back(banner->y + banner->height + 2 * kMargin);
    // Works upward from the bottom: a notice 60 high on a canvas 720 high tries 620, 596 and so on
    // to 44. A notice too tall to keep both edges adds no height here.
    for (float top = canvas.y - kEdge - size.y; top >= kEdge; top -= 24) tops.push_back(top);
    for (float top : tops) {
        UiRect r = at(top);
        if (std::none_of(taken.begin(), taken.end(), [&](const UiRect& t) { return overlaps(r, t); }))
            return r;
    }
    return at(tops.front());
}

}  // namespace hv
