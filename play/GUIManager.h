#pragma once
// The level-list button of the result panels: back to the menu, which then
// opens the career level grid.
#include "platform/core/Component.h"

class GUIManager : public hv::ComponentOf<GUIManager> {
public:
    static constexpr const char* kTypeName = "GUIManager";

    void NextLevel();
    void reflect(hv::Reflector& r) override { r.ops (*this)("NextLevel", &GUIManager::NextLevel); }
};
