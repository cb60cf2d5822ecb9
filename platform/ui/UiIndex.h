#pragma once
// The canvases and panels of a scene that are enabled on active objects,
// kept by the components themselves as they come and go, so that what the
// interface looks up every frame (the canvases to lay out, whether a panel
// is shown) does not walk the whole scene. Made on first use with a search
// of the scene, searched again when survivors of the previous scene arrive.
// Internal to the interface (Canvas, UiPanel, UiLayout, UiEvents).
#include <algorithm>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace hv {

class Canvas;
class Scene;
class UiPanel;

class UiIndex : public SceneSystem {
public:
    static UiIndex& of(const Scene& scene);

    const std::vector<Canvas*>& canvases() const { return m_canvases; }
    const std::vector<UiPanel*>& panels() const { return m_panels; }

    void add(Canvas* c) { addTo(m_canvases, c); }
    void add(UiPanel* p) { addTo(m_panels, p); }
    void remove(Canvas* c) { std::erase(m_canvases, c); }
    void remove(UiPanel* p) { std::erase(m_panels, p); }

    void adoptSurvivors(Scene& scene) override { search(scene); }

private:
    template <class T>
    static void addTo(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    void search(const Scene& scene);

    bool m_searched = false;
    std::vector<Canvas*> m_canvases;
    std::vector<UiPanel*> m_panels;
};

}  // namespace hv
