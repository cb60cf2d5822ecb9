#pragma once
// Small builders for user-interface test scenes.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRect.h"

namespace hvtest {

// A root canvas object.
inline hv::GameObject& canvas(hv::Scene& s, const char* name, int sortOrder = 0) {
    auto& o = s.createObject(name);
    o.addComponent<hv::Canvas>().setSortOrder(sortOrder);
    return o;
}

// An element at a fixed rectangle of its parent, measured from the parent's
// top-left corner.
inline hv::GameObject& element(hv::Scene& s, const char* name, hv::GameObject& parent, hv::UiRect r) {
    auto& o = s.createObject(name, &parent);
    auto& rt = o.addComponent<hv::RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setOffsets({r.x, r.y}, {r.x + r.width, r.y + r.height});
    return o;
}

}  // namespace hvtest
