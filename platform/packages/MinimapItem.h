#pragma once
// Marks an object for the minimap: fuel pumps, drop points, the goal.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class MinimapItem : public ComponentOf<MinimapItem> {
public:
    static constexpr const char* kTypeName = "MinimapItem";
    std::string icon = "dot";  // what the drawing uses; the names are the drawer's
    Color color{1, 0.8f, 0.1f, 1};
};

}  // namespace hv
