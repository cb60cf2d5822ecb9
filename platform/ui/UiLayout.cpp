#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"

namespace hv {

namespace {

UiRect anchored(const UiRect& parent, const RectTransform& rt) {
    Vec2 a0 = rt.anchorMin(), a1 = rt.anchorMax(), o0 = rt.offsetMin(), o1 = rt.offsetMax();
    float x0 = parent.x + a0.x * parent.width + o0.x;
    float y0 = parent.y + a0.y * parent.height + o0.y;
    float x1 = parent.x + a1.x * parent.width + o1.x;
    float y1 = parent.y + a1.y * parent.height + o1.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

// The scroll view among the object's ancestors whose content it is.
const ScrollRect* scrollingParent(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (auto* sr = p->getComponent<ScrollRect>(); sr && sr->content() == &object) return sr;
    return nullptr;
}

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

void visit(GameObject& o, const UiRect& parentRect, bool isRoot, const Canvas* canvas, GroupState state,
           std::vector<UiElement>& out) {
    if (!o.activeSelf()) return;
    if (!isRoot)
        if (auto* c = o.getComponent<Canvas>(); c && !c->enabled()) return;
    UiRect rect = isRoot ? UiLayout::fullCanvas() : UiLayout::placeIn(parentRect, o);
    if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
        state.alpha *= g->alpha();
        state.interactable = state.interactable && g->interactable();
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
    }
    out.push_back({&o, canvas, rect, state.alpha, state.interactable, state.blocksRaycasts});
    for (GameObject* child : o.children()) visit(*child, rect, false, canvas, state, out);
}

}  // namespace

UiRect UiLayout::fullCanvas() {
    Vec2 size = canvasSize();
    return {0, 0, size.x, size.y};
}

Vec2 UiLayout::canvasSize() { return canvasSizeFor({float(Screen::width()), float(Screen::height())}); }

Vec2 UiLayout::canvasSizeFor(Vec2 display) {
    const Vec2 ref = Canvas::kReferenceSize;
    if (!(display.x >= 1 && display.y >= 1)) return ref;
    // The reference fits the display whole; the longer side gets the rest.
    float scale = std::min(display.x / ref.x, display.y / ref.y);
    return {std::max(ref.x, display.x / scale), std::max(ref.y, display.y / scale)};
}

float UiLayout::canvasScale(Vec2 display) {
    Vec2 canvas = canvasSizeFor(display);
    return display.x >= 1 ? display.x / canvas.x : 1.f;
}

UiRect UiLayout::toDisplay(const UiRect& c, Vec2 display) {
    float k = canvasScale(display);
    return {c.x * k, c.y * k, c.width * k, c.height * k};
}

Vec2 UiLayout::toCanvas(Vec2 p, Vec2 display) {
    float k = canvasScale(display);
    return {p.x / k, p.y / k};
}

bool UiLayout::isRootCanvas(const GameObject& object) {
    if (!object.getComponent<Canvas>()) return false;
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

UiRect UiLayout::placeIn(const UiRect& parent, const GameObject& object) {
    auto* rt = object.getComponent<RectTransform>();
    UiRect rect = rt ? anchored(parent, *rt) : parent;
    if (const ScrollRect* sr = scrollingParent(object)) {
        Vec2 shift = sr->contentShift({rect.width, rect.height}, {parent.width, parent.height});
        rect.x += shift.x;
        rect.y += shift.y;
    }
    return rect;
}

UiRect UiLayout::rectOf(const GameObject& object) {
    if (isRootCanvas(object)) return fullCanvas();
    UiRect parent = object.parent() ? rectOf(*object.parent()) : fullCanvas();
    return placeIn(parent, object);
}

std::vector<UiElement> UiLayout::drawOrder(const Scene& scene) {
    std::vector<GameObject*> roots;
    scene.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* c = o.getComponent<Canvas>();
        if (c && c->enabled() && isRootCanvas(o)) roots.push_back(&o);
    });
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        return a->getComponent<Canvas>()->sortOrder() < b->getComponent<Canvas>()->sortOrder();
    });
    // Groups above a root canvas still apply to it.
    std::vector<UiElement> out;
    for (GameObject* root : roots) {
        GroupState state;
        for (const GameObject* p = root->parent(); p; p = p->parent())
            if (auto* g = p->getComponent<CanvasGroup>(); g && g->enabled()) {
                state.alpha *= g->alpha();
                state.interactable = state.interactable && g->interactable();
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
            }
        visit(*root, fullCanvas(), true, root->getComponent<Canvas>(), state, out);
    }
    return out;
}

}  // namespace hv
