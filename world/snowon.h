#pragma once
// A snow zone on the road: each pass of the player's truck switches the snow
// effect on or off and changes the sky to match, by day or by night.
#include <array>
#include <memory>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
struct Sky;
}  // namespace hv

class snowon : public hv::ComponentOf<snowon> {
public:
    static constexpr const char* kTypeName = "snowon";

    // 0 day clear, 1 day rain, 2 day snow, 3 night clear, 4 night rain, 5 night snow.
    std::array<std::shared_ptr<hv::Sky>, 6> skybox;
    hv::GameObject* snow = nullptr;  // the snow effect; its active flag is the weather

    void onTriggerEnter(hv::Collider& other) override;
};
