#pragma once
// Turns the HUD's goal arrow (the UiArrow on its own object) toward the
// level's goal as the driver sees it: straight up when the goal lies dead
// ahead of the truck, to the right when it lies to the right, down when it
// is behind. `distance`, when set, shows how far it is ("120 m"). The goal
// is the level's LevelComplete trigger that is active, found again whenever
// the one found is not; without a goal or a truck the arrow keeps still.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class Text;
class UiArrow;
}  // namespace hv
class LevelComplete;

class GoalArrow : public hv::ComponentOf<GoalArrow> {
public:
    static constexpr const char* kTypeName = "GoalArrow";

    hv::Text* distance = nullptr;

    void update() override;
    void reflect(hv::Reflector& r) override;

    // Clockwise degrees from the truck's heading to the goal, -180..180,
    // both given on the ground (x, z).
    static float bearing(hv::Vec2 from, hv::Vec2 heading, hv::Vec2 to);

private:
    LevelComplete* m_goal = nullptr;
    hv::UiArrow* m_arrow = nullptr;
    int m_shownMetres = -1;
    std::uint64_t m_searched = 0;  // the scene's version at the last search
};
