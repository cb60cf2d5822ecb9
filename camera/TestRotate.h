#pragma once
// Placed in scenes, does nothing: kept so that scenes and scripts that name
// it still find it.
#include "platform/core/Component.h"

class TestRotate : public hv::ComponentOf<TestRotate> {
public:
    static constexpr const char* kTypeName = "TestRotate";
};
