// The rewarded-video offer panel with its counters, and the daily-bonus panel.
#include <string>

#include "menu/DailyBonusView.h"
#include "menu/DailyRewardHandler.h"
#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/packages/DailyReward.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuCoins.h"
#include "scenes/menu/MenuUi.h"
#include "services/RewardVideoManager.h"

// Builds two modal dialogs and registers both with the MenuManager. The offers come from a table:
// each row makes a text and a button that calls the RewardVideoManager, and the counter texts are
// handed to that manager so it can reach them. The daily bonus puts three components on one panel,
// with the handler and the view both pointing at the same DailyReward.
void buildOfferPanels(MenuBuild& b) {
    MenuUi& ui = b.ui;
    RewardVideoManager* rv = &b.rewards;

    auto& offers = ui.modal(b.canvas, "rewarded_video", {900, 600});
    b.menu.rewarded_video = &offers;
    addCoinDisplay(b, offers);
    ui.text(offers, "title", b.config.texts.offersTitle, {0, -255}, {800, 60}, 40);

    // The counter is a pointer to a member, so a single loop can fill a different
    // RewardVideoManager field for each row.
    struct Row {
        const char* label;
        hv::Text* RewardVideoManager::*counter;  // nullptr: no counter
        const char* button;                      // the RewardVideoManager request it calls
        const char* item;
    };
    const Row rows[] = {
        {"rewardedTruck1", &RewardVideoManager::rewardedTruck1, "RewardTruck1", "EURO TRUCK"},
        {"rewardedTruck2", &RewardVideoManager::rewardedTruck2, "RewardTruck2", "UD TRAILER"},
        {"rewardParking", &RewardVideoManager::rewardParking, "RewardParking", "PARKING MODE"},
        {"rewardTimeTrial", &RewardVideoManager::rewardTimeTrial, "RewardTimeTrial", "TIME TRIAL"},
        {"rewardFreeMode", &RewardVideoManager::rewardFreeMode, "RewardFreeMode", "FREE MODE"},
        {"coinsOffer", nullptr, "Reward50Coins", "50 COINS"},
    };
    // Six rows 72 apart run from -185 to 175, so the last button ends at 205 and the close button
    // starts at 227. A seventh row, at 247, would overlap it.
    float y = -185;
    hv::Button* first = nullptr;
    for (const Row& row : rows) {
        auto& label = ui.text(offers, row.label, row.counter ? "" : "WATCH 1", {-250, y}, {260, 56}, 26);
        // The coin row must be skipped, because writing through a null member pointer is
        // undefined.
        if (row.counter) rv->*row.counter = &label;
        auto& offer =
            ui.button(offers, row.button, row.item, {130, y}, {380, 60}, b.rewards, ui.theme().video);
        if (!first) first = &offer;
        y += 72;
    }
    UiKit::focus(offers, first,
                 &ui.button(offers, "rewardedvideono", "CLOSE", {0, 255}, {200, 56}, b.menu,
                            ui.theme().danger));

    // The daily bonus: the package's calendar, the game's handler that pays
    // a claimed prize, and the seven days on show.
    auto& daily = ui.modal(b.canvas, "daily_bonus", {760, 500});
    b.menu.daily_bonus = &daily;
    ui.text(daily, "title", b.config.texts.dailyBonusTitle, {0, -200}, {700, 60}, 40);
    // Comes first because the handler, the view and the claim button all refer to it.
    auto& reward = daily.addComponent<hv::DailyReward>();
    daily.addComponent<DailyRewardHandler>(&reward);
    auto& view = daily.addComponent<DailyBonusView>();
    view.dailyReward = &reward;
    for (int k = 0; k < hv::DailyReward::kDays; ++k) {
        // Four days sit above three, each row centred: k = 0 to 3 gives x -255, -85, 85, 255, and
        // k = 4 to 6 gives -170, 0, 170. An eighth day, at 340, would stick out of the 760-wide
        // dialog.
        hv::Vec2 pos{k < 4 ? -255.f + k * 170.f : -170.f + (k - 4) * 170.f, k < 4 ? -100.f : -20.f};
        // Added in day order, so days[k] shows day k + 1.
        view.days.push_back(&ui.text(daily, "day" + std::to_string(k + 1), "", pos, {160, 60}, 22));
    }
    view.status = &ui.text(daily, "status", "", {0, 60}, {700, 50}, 28);
    view.claimButton = &ui.button(daily, "Claim", "CLAIM", {-120, 170}, {200, 60}, reward);
    hv::GameObject* dailyPanel = &daily;
    UiKit::focus(daily, view.claimButton,
                 &ui.button(
                     daily, "close", "CLOSE", {120, 170}, {200, 60},
                     [dailyPanel] { dailyPanel->setActive(false); }, ui.theme().danger));
}
