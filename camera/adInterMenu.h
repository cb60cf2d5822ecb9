#pragma once
// Placed in scenes, does nothing: kept so that scenes and scripts that name
// it still find it.
#include "platform/core/Component.h"

class adInterMenu : public hv::ComponentOf<adInterMenu> {
public:
    static constexpr const char* kTypeName = "adInterMenu";
};
