/*
 * Works out where interface elements lie and in what order they are drawn. drawOrder goes down
 * from the root canvases, handing each child its parent's rectangle, the combined group state and
 * the scroll views above it; rectOf climbs from a single object to its root and places each step
 * on the way back. Both use the same placement arithmetic, so a change to it reaches painting and
 * single lookups alike. Rectangles are computed afresh on each call, and the canvas size follows
 * the current Screen.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiIndex.h"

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
    // Climbs past the direct parent, because a view's content may sit deeper below it; the nearest
    // view that names the object wins.
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (auto* sr = p->getComponent<ScrollRect>(); sr && sr->content() == &object) return sr;
    return nullptr;
}

// Settings gathered from the groups above an element. visit takes it by value, so what one child's
// group changes never reaches its siblings.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The rect of `o` in its parent's, shifted by the scroll view whose content
// it is, if any.
UiRect place(const UiRect& parent, const GameObject& o, const ScrollRect* scrolling) {
    auto* rt = o.getComponent<RectTransform>();
    UiRect rect = rt ? anchored(parent, *rt) : parent;
    if (scrolling) {
        // The shift needs the content's size, so it comes after anchoring. It moves the rectangle
        // without resizing it, and the children follow because they are placed in the shifted
        // result.
        Vec2 shift = scrolling->contentShift({rect.width, rect.height}, {parent.width, parent.height});
        rect.x += shift.x;
        rect.y += shift.y;
    }
    return rect;
}

// `scrolls` holds the scroll views on the ancestors of `o`, outermost first.
void visit(GameObject& o, const UiRect& parentRect, bool isRoot, const Canvas* canvas, GroupState state,
           std::vector<const ScrollRect*>& scrolls, std::vector<UiElement>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.activeSelf()) return;
    if (!isRoot)
        if (auto* c = o.getComponent<Canvas>(); c && !c->enabled()) return;
    const ScrollRect* scrolling = nullptr;
    // Searched from the innermost view outwards, to pick the same view as scrollingParent does.
    for (auto it = scrolls.rbegin(); it != scrolls.rend() && !scrolling; ++it)
        if ((*it)->content() == &o) scrolling = *it;
    UiRect rect = isRoot ? UiLayout::fullCanvas() : place(parentRect, o, scrolling);
    if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
        // Alpha multiplies down the tree: a group at 0.5 inside another at 0.5 gives 0.25. The two
        // flags can only go from true to false on the way down.
        state.alpha *= g->alpha();
        state.interactable = state.interactable && g->interactable();
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
    }
    out.push_back({&o, canvas, rect, state.alpha, state.interactable, state.blocksRaycasts});
    auto* view = o.getComponent<ScrollRect>();
    // The view is on the list only while its own descendants are visited; the pop below must
    // match, or later siblings would search a view that is not above them.
    if (view) scrolls.push_back(view);
    for (GameObject* child : o.children()) visit(*child, rect, false, canvas, state, scrolls, out);
    if (view) scrolls.pop_back();
}

// Where `o` stands in the scene's order: its index among the roots, then
// among its parent's children, down from the root.
std::vector<std::size_t> placeInScene(const Scene& scene, const GameObject& o) {
    // Gathered from the object up, then reversed: the third child of the second root gives {1, 2}.
    // Vectors compare element by element, so these paths sort in depth-first order.
    std::vector<std::size_t> at;
    const GameObject* p = &o;
    for (; p->parent(); p = p->parent()) {
        const auto& siblings = p->parent()->children();
        at.push_back(std::size_t(std::find(siblings.begin(), siblings.end(), p) - siblings.begin()));
    }
    const auto& roots = scene.roots();
    at.push_back(std::size_t(std::find(roots.begin(), roots.end(), p) - roots.begin()));
    std::reverse(at.begin(), at.end());
    return at;
}

}  // namespace

UiRect UiLayout::fullCanvas() {
    Vec2 size = canvasSize();
    return {0, 0, size.x, size.y};
}

Vec2 UiLayout::canvasSize() { return canvasSizeFor({float(Screen::width()), float(Screen::height())}); }

Vec2 UiLayout::canvasSizeFor(Vec2 display) {
    const Vec2 ref = Canvas::kReferenceSize;
    // Written as a negation so that NaN fails it too; sizes below 1 also fall back to the
    // reference, which keeps a zero scale out of the divisions below.
    if (!(display.x >= 1 && display.y >= 1)) return ref;
    // The reference fits the display whole; the longer side gets the rest.
    float scale = std::min(display.x / ref.x, display.y / ref.y);
    // At 2560 x 1080 the scale is min(2, 1.5) = 1.5, giving about 1706.7 x 720. The max keeps
    // rounding from taking the fitted side below the reference.
    return {std::max(ref.x, display.x / scale), std::max(ref.y, display.y / scale)};
}

float UiLayout::canvasScale(Vec2 display) {
    Vec2 canvas = canvasSizeFor(display);
    // The width alone is enough, as both axes share one scale: 2560 / 1706.7 is 1.5 again. The
    // fallback of 1 keeps toCanvas from dividing by zero.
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
    // A disabled canvas above counts as well, since only its presence is tested.
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

UiRect UiLayout::placeIn(const UiRect& parent, const GameObject& object) {
    return place(parent, object, scrollingParent(object));
}

UiRect UiLayout::rectOf(const GameObject& object) {
    if (isRootCanvas(object)) return fullCanvas();
    // The recursion ends at a root canvas or at an object without a parent.
    UiRect parent = object.parent() ? rectOf(*object.parent()) : fullCanvas();
    return placeIn(parent, object);
}

std::vector<UiElement> UiLayout::drawOrder(const Scene& scene) {
    std::vector<GameObject*> roots;
    // The index lists canvases in the order they were added, hence the sort below. Nested canvases
    // are left out because visit reaches them from their root, and they would otherwise appear
    // twice.
    for (Canvas* c : UiIndex::of(scene).canvases())
        if (c->isActiveAndEnabled() && isRootCanvas(c->gameObject())) roots.push_back(&c->gameObject());
    // Scene order among canvases of the same sort order.
    std::sort(roots.begin(), roots.end(), [&](GameObject* a, GameObject* b) {
        int oa = a->getComponent<Canvas>()->sortOrder(), ob = b->getComponent<Canvas>()->sortOrder();
        return oa != ob ? oa < ob : placeInScene(scene, *a) < placeInScene(scene, *b);
    });
    // Groups above a root canvas still apply to it.
    std::vector<UiElement> out;
    std::vector<const ScrollRect*> scrolls;
    for (GameObject* root : roots) {
        GroupState state;
        scrolls.clear();
        for (const GameObject* p = root->parent(); p; p = p->parent()) {
            if (auto* g = p->getComponent<CanvasGroup>(); g && g->enabled()) {
                state.alpha *= g->alpha();
                state.interactable = state.interactable && g->interactable();
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
            }
            // The climb meets inner views first, while visit expects the outermost first, so each
            // one goes in at the front.
            if (auto* view = p->getComponent<ScrollRect>()) scrolls.insert(scrolls.begin(), view);
        }
        visit(*root, fullCanvas(), true, root->getComponent<Canvas>(), state, scrolls, out);
    }
    return out;
}

}  // namespace hv
