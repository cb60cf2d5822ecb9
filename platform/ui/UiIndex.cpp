#include "platform/ui/UiIndex.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPanel.h"

namespace hv {

UiIndex& UiIndex::of(const Scene& scene) {
    // The index stands beside the scene's content, not part of it.
    UiIndex& index = const_cast<Scene&>(scene).system<UiIndex>();
    if (!index.m_searched) index.search(scene);
    return index;
}

void UiIndex::search(const Scene& scene) {
    m_searched = true;
    m_canvases.clear();
    m_panels.clear();
    scene.forEachActiveObject([&](GameObject& o) {
        if (auto* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled()) add(c);
        if (auto* p = o.getComponent<UiPanel>(); p && p->isActiveAndEnabled()) add(p);
        return false;
    });
}

// The components' side: in while enabled on an active object, out when
// disabled, deactivated or gone (also a component that never went live).

namespace {

template <class T>
void leave(T& component) {
    if (!component.hasGameObject()) return;
    if (auto* index = component.scene().template findSystem<UiIndex>()) index->remove(&component);
}

}  // namespace

Canvas::~Canvas() { leave(*this); }
void Canvas::onEnable() { UiIndex::of(scene()).add(this); }
void Canvas::onDisable() { leave(*this); }

UiPanel::~UiPanel() { leave(*this); }
void UiPanel::onEnable() { UiIndex::of(scene()).add(this); }
void UiPanel::onDisable() { leave(*this); }

}  // namespace hv
