#pragma once
// Keeps its object at a fixed offset from the scene's active truck: every
// frame its local position becomes the truck's local position + `Offset`.
// The rotation is left alone.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class GameObject;
}

class camerascript : public hv::ComponentOf<camerascript> {
public:
    static constexpr const char* kTypeName = "camerascript";

    hv::GameObject* truck1 = nullptr;
    hv::GameObject* truck2 = nullptr;
    hv::GameObject* truck3 = nullptr;
    // The followed truck: the first active of truck1..3 on the first frame;
    // keeps its scene value when none is active.
    hv::GameObject* mainObj = nullptr;
    hv::Vec3 Offset;

    void start() override;
    void update() override;
};
