#pragma once
// One object of a user-interface tree as laid out for a frame: what a
// backend draws and what pointer routing tests, in draw order.
#include "platform/ui/UiRect.h"

namespace hv {

class Canvas;
class GameObject;

struct UiElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas it draws under
    UiRect rect;                     // canvas pixels, y down
    float alpha = 1;                 // product of the enclosing groups' alphas
    bool interactable = true;        // every enclosing group is interactable
    bool blocksRaycasts = true;      // every enclosing group blocks raycasts
};

}  // namespace hv
