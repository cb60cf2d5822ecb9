#pragma once
// Pays the daily bonus: while enabled it listens to the daily-reward
// package's prize-claimed notification; a claim asks the package for that
// day's reward, adds its amount to "Coins" and logs the unit and amount.
#include "platform/core/Component.h"

namespace hv {
class DailyReward;
struct DailyPrize;
}  // namespace hv

class DailyRewardHandler : public hv::ComponentOf<DailyRewardHandler> {
public:
    static constexpr const char* kTypeName = "DailyRewardHandler";

    hv::DailyReward* dailyReward = nullptr;  // the package on the daily-bonus panel

    DailyRewardHandler() = default;
    explicit DailyRewardHandler(hv::DailyReward* reward) : dailyReward(reward) {}
    // A copy listens to nothing until it is enabled.
    DailyRewardHandler(const DailyRewardHandler& o) : ComponentOf(o), dailyReward(o.dailyReward) {}

    void onEnable() override;
    void onDisable() override;

    bool listening() const { return m_subscription != 0; }

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    void prizeClaimed(const hv::DailyPrize& prize);

    hv::DailyReward* m_subscribed = nullptr;
    int m_subscription = 0;
};
