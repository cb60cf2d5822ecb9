#pragma once
// The daily-bonus panel's display: the seven days with their prizes (the
// day a claim would pay marked), whether today's prize can still be claimed,
// and the claim button usable only then. Reads the package every frame.
#include <vector>

#include "platform/core/Component.h"

namespace hv {
class Button;
class DailyReward;
class Text;
}  // namespace hv

class DailyBonusView : public hv::ComponentOf<DailyBonusView> {
public:
    static constexpr const char* kTypeName = "DailyBonusView";

    hv::DailyReward* dailyReward = nullptr;
    hv::Button* claimButton = nullptr;
    hv::Text* status = nullptr;
    std::vector<hv::Text*> days;  // day 1 to 7

    void onEnable() override { refresh(); }
    void update() override { refresh(); }

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;

private:
    void refresh();
};
