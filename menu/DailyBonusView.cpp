/*
 * Redraws the panel from the reward package on enable and on each update, holding no claim state
 * of its own.
 */
#include "menu/DailyBonusView.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/packages/DailyReward.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void DailyBonusView::refresh() {
    if (!dailyReward) return;
    bool open = dailyReward->canClaim();
    int today = dailyReward->currentDay();
    if (claimButton) claimButton->setInteractable(open);
    if (status)
        status->setText(open ? "CLAIM YOUR DAY " + std::to_string(today) + " BONUS" : "COME BACK TOMORROW");
    for (std::size_t k = 0; k < days.size(); ++k) {
        if (!days[k]) continue;
        int day = int(k) + 1;
        const auto& prize = dailyReward->reward(day);
        // With day 3 claimable, index 2 gets "> DAY 3: " and its amount; when nothing can be
        // claimed, no line is marked.
        std::string mark = open && day == today ? "> " : "";
        days[k]->setText(mark + "DAY " + std::to_string(day) + ": " + std::to_string(prize.amount));
    }
}

namespace {
// Maps the component's GameObject, then looks up the same type there; an unset reference, a null
// mapping or a missing component gives null.
template <class T>
T* remapped(T* c, const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    if (!c) return nullptr;
    hv::GameObject* o = map(&c->gameObject());
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

void DailyBonusView::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    dailyReward = remapped(dailyReward, map);
    claimButton = remapped(claimButton, map);
    status = remapped(status, map);
    // Writes through a reference to the pointer, so slots keep their order and index 0 stays day
    // 1.
    for (auto*& d : days) d = remapped(d, map);
}
