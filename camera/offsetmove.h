#pragma once
// Scrolls the main texture of its own renderer along v at scrollSpeed texture
// lengths per second of the game clock (moving water, conveyor belts).
#include "platform/core/Component.h"

namespace hv {
class MeshRenderer;
}

class offsetmove : public hv::ComponentOf<offsetmove> {
public:
    static constexpr const char* kTypeName = "offsetmove";

    float scrollSpeed = 0.3f;

    void start() override;
    void update() override;
    void reflect(hv::Reflector& r) override { r.field("scrollSpeed", scrollSpeed); }

private:
    hv::MeshRenderer* m_renderer = nullptr;
};
