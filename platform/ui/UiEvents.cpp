/*
 * Decides which element a canvas point reaches and which panel is on top. raycast() walks the
 * laid-out elements from the last drawn to the first, down to the topmost modal panel, and
 * hitTest(), hitTestButton() and click() narrow its result. isClickable() and anyPanelShown() need
 * no layout: they answer from an object's ancestors instead.
 */
#include "platform/ui/UiEvents.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiIndex.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPanel.h"

namespace hv {

namespace {

// A disabled selectable counts as none, so owningSelectable() goes on to the parents.
Selectable* enabledSelectable(const GameObject& o) {
    auto* s = o.getComponent<Selectable>();
    return s && s->enabled() ? s : nullptr;
}

// The selectable on the object or the nearest ancestor.
Selectable* owningSelectable(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* s = enabledSelectable(*p)) return s;
    return nullptr;
}

ScrollRect* owningScrollRect(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* s = p->getComponent<ScrollRect>(); s && s->enabled()) return s;
    return nullptr;
}

UiPanel* shownPanel(const UiElement& e) {
    auto* p = e.object->getComponent<UiPanel>();
    return p && p->enabled() && e.alpha > 0 && e.interactable ? p : nullptr;
}

// Objects that fail all three tests, such as plain containers, let the point through to what is
// drawn below them.
bool isCandidate(const GameObject& o) {
    if (enabledSelectable(o)) return true;
    if (auto* g = o.getComponent<Graphic>(); g && g->enabled() && g->raycastTarget()) return true;
    if (auto* s = o.getComponent<ScrollRect>(); s && s->enabled()) return true;
    return false;
}

}  // namespace

UiEvents::Hit UiEvents::raycast(const Scene& scene, Vec2 p) {
    auto elements = UiLayout::drawOrder(scene);
    std::size_t floor = modalFloor(elements);
    // The test comes before the decrement, so the unsigned index cannot wrap below zero, and the
    // element at the floor, the modal panel itself, is still tested.
    for (std::size_t i = elements.size(); i-- > floor;) {
        const UiElement& e = elements[i];
        if (!e.blocksRaycasts || !e.rect.contains(p) || !isCandidate(*e.object)) continue;
        Selectable* owner = owningSelectable(*e.object);
        // An element whose owner cannot be used now is passed over, so one drawn below it may take
        // the hit. An element with no owner is returned with a null selectable and covers what
        // lies beneath, which makes click() return false.
        if (owner && !(owner->interactable() && e.interactable && e.alpha > 0)) continue;
        return {e.object, owner, owningScrollRect(*e.object)};
    }
    return {};
}

Selectable* UiEvents::hitTest(const Scene& scene, Vec2 p) { return raycast(scene, p).selectable; }

Button* UiEvents::hitTestButton(const Scene& scene, Vec2 p) {
    return dynamic_cast<Button*>(hitTest(scene, p));
}

bool UiEvents::click(const Scene& scene, Vec2 p) {
    Selectable* s = hitTest(scene, p);
    if (!s) return false;
    s->onPointerClick();
    return true;
}

// Looks only at the object and its ancestors, not at what is drawn over it: an element behind a
// modal panel can still pass.
bool UiEvents::isClickable(const Selectable& s) {
    if (!s.isActiveAndEnabled() || !s.interactable()) return false;
    float alpha = 1;
    bool underCanvas = false;
    for (const GameObject* p = &s.gameObject(); p; p = p->parent()) {
        if (auto* g = p->getComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->interactable() || !g->blocksRaycasts()) return false;
            // Alphas multiply, so two groups at 0.5 give 0.25, and a single group at 0 rules the
            // element out.
            alpha *= g->alpha();
        }
        if (auto* c = p->getComponent<Canvas>()) {
            if (!c->enabled()) return false;
            underCanvas = true;
        }
    }
    return underCanvas && alpha > 0;
}

bool UiEvents::anyPanelShown(const Scene& scene) {
    // What shownPanel() asks of a laid-out element, asked of the ancestors.
    auto shown = [](const UiPanel& panel) {
        float alpha = 1;
        bool underCanvas = false;
        for (const GameObject* p = &panel.gameObject(); p; p = p->parent()) {
            if (auto* g = p->getComponent<CanvasGroup>(); g && g->enabled()) {
                if (!g->interactable()) return false;
                alpha *= g->alpha();
            }
            if (auto* c = p->getComponent<Canvas>()) {
                if (!c->enabled()) return false;
                underCanvas = true;
            }
        }
        return underCanvas && alpha > 0;
    };
    const auto& panels = UiIndex::of(scene).panels();
    // The active and enabled check is made here because shown() looks only at groups and canvases.
    return std::any_of(panels.begin(), panels.end(),
                       [&](const UiPanel* p) { return p->isActiveAndEnabled() && shown(*p); });
}

UiPanel* UiEvents::topPanel(const Scene& scene) { return topPanel(UiLayout::drawOrder(scene)); }

UiPanel* UiEvents::topPanel(const std::vector<UiElement>& elements, std::size_t* index) {
    for (std::size_t i = elements.size(); i-- > 0;)
        if (UiPanel* p = shownPanel(elements[i])) {
            // Written only when a panel is found; otherwise the caller's value is left as it was.
            if (index) *index = i;
            return p;
        }
    return nullptr;
}

// Panels that are not modal do not raise the floor: with a shown modal panel at 3 and a shown
// plain one at 6, this returns 3 while topPanel() picks the one at 6.
std::size_t UiEvents::modalFloor(const std::vector<UiElement>& elements) {
    for (std::size_t i = elements.size(); i-- > 0;)
        if (UiPanel* p = shownPanel(elements[i]); p && p->modal) return i;
    // With no modal panel shown, the whole list is open to the pointer.
    return 0;
}

}  // namespace hv
