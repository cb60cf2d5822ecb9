/*
 * Credits coins when the reward package reports a claim. onEnable registers a handler and
 * remembers the package it went to; a claim then runs prizeClaimed, and onDisable removes the
 * handler from that same package. A non-zero subscription id means listening.
 */
#include "menu/DailyRewardHandler.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/packages/DailyReward.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

void DailyRewardHandler::onEnable() {
    // Enabling while already subscribed must not add a second handler, or one claim would pay
    // twice.
    if (m_subscription || !dailyReward) {
        if (!dailyReward)
            hv::Log::warning("DailyRewardHandler on " + gameObject().name() + ": no daily reward to pay");
        return;
    }
    m_subscribed = dailyReward;
    m_subscription =
        dailyReward->addPrizeClaimedHandler([this](const hv::DailyPrize& p) { prizeClaimed(p); });
}

void DailyRewardHandler::onDisable() {
    if (!m_subscription) return;
    // Goes to the remembered package, because the public dailyReward may have been changed since
    // enabling.
    m_subscribed->removePrizeClaimedHandler(m_subscription);
    m_subscription = 0;
    m_subscribed = nullptr;
}

void DailyRewardHandler::prizeClaimed(const hv::DailyPrize& claimed) {
    // Takes just the day from the notification; the amount paid is the one the package holds for
    // that day.
    const hv::DailyPrize& prize = m_subscribed->reward(claimed.day);
    if (prize.amount <= 0) {
        hv::Log::warning("daily reward of day " + std::to_string(claimed.day) + " pays nothing: amount " +
                         std::to_string(prize.amount));
        return;
    }
    auto* prefs = hv::Prefs::instance();
    // A missing balance counts as 0, and the sum saturates rather than overflowing int.
    prefs->SetInt(keys::kCoins, hv::addSaturated(prefs->GetInt(keys::kCoins, 0), prize.amount));
    hv::Log::info("Daily reward: " + prize.unit + " " + std::to_string(prize.amount));
}

void DailyRewardHandler::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    if (!dailyReward) return;
    hv::GameObject* o = map(&dailyReward->gameObject());
    dailyReward = o ? o->getComponent<hv::DailyReward>() : nullptr;
}

void DailyRewardHandler::reflect(hv::Reflector& r) {
    r.field("listening", [this] { return hv::FieldValue{listening()}; });
}
