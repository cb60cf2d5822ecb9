/*
 * Turns watched videos into unlocks and coins. A request just asks for a video; the receivers do
 * the paying, by counting a stored number down and writing the unlock key when it reaches 0.
 * Trucks go through grantTruck, parking, time trial and free mode through grantMode, while night
 * and coins have receivers of their own. The lasting state is in Prefs and the labels mirror it.
 * awake must seed the counters before a receiver counts one down: a missing counter reads as 0 and
 * would step to -1, past the unlock.
 */
#include "services/RewardVideoManager.h"

#include "menu/MenuManager.h"
#include "menu/MenuServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "play/PrefKeys.h"
#include "play/Progression.h"

using Reward = AdsManager::RewardType;

namespace {

hv::Prefs& prefs() { return *hv::Prefs::instance(); }

// A label left unset is null and is skipped, so its absence does not stop the unlock it belongs
// to.
void setText(hv::Text* t, const std::string& s) {
    if (t) t->setText(s);
}

// The counters and the videos each unlock takes, in creation order.
struct Counter {
    const char* key;
    int Progression::Videos::*start;
};
// The keys number the trucks one lower than the progression fields: kRewardedTruck1 counts towards
// truck2. A new counted offer needs a row here, or its count starts from 0 instead of the shipped
// number.
constexpr Counter kCounters[] = {
    {keys::kRewardedTruck1, &Progression::Videos::truck2},
    {keys::kRewardedTruck2, &Progression::Videos::truck3},
    {keys::kRewardedParking, &Progression::Videos::parking},
    {keys::kRewardedTimeTrial, &Progression::Videos::timeTrial},
    {keys::kRewardedFreeMode, &Progression::Videos::freeMode},
    {keys::kRewardedNightMode, &Progression::Videos::night},
};

}  // namespace

void RewardVideoManager::awake() {
    menuManager = gameObject().getComponent<MenuManager>();
    if (!menuManager)
        hv::Log::warning("RewardVideoManager on " + gameObject().name() +
                         ": no MenuManager on the same object; unlocks will not close its dialogs");
    const Progression::Videos& videos = Progression::shipped().videosToUnlock;
    // Seeds absent keys only: a counter part way down, or at 0 after its unlock, keeps its value
    // across starts.
    for (const auto& c : kCounters)
        if (!prefs().HasKey(c.key)) prefs().SetInt(c.key, videos.*c.start);
    // Comes after the seeding, or a first start would show 0 on the labels.
    fillLabels();
}

// Night mode has no label and is left out. The wording, "Watch" for trucks and "WATCH" for modes,
// is repeated in grantTruck and grantMode, so change it in both places.
void RewardVideoManager::fillLabels() {
    auto count = [](const char* key) { return std::to_string(prefs().GetInt(key, 0)); };
    setText(rewardedTruck1, "Watch " + count(keys::kRewardedTruck1));
    setText(rewardedTruck2, "Watch " + count(keys::kRewardedTruck2));
    setText(rewardParking, "WATCH " + count(keys::kRewardedParking));
    setText(rewardTimeTrial, "WATCH " + count(keys::kRewardedTimeTrial));
    setText(rewardFreeMode, "WATCH " + count(keys::kRewardedFreeMode));
}

// --- Requests ---------------------------------------------------------------

void RewardVideoManager::RewardTruck1() { menuservices::showAnyRewardVideo(Reward::reward_Truck1); }
void RewardVideoManager::RewardTruck2() { menuservices::showAnyRewardVideo(Reward::reward_Truck2); }
void RewardVideoManager::RewardTimeTrial() { menuservices::showAnyRewardVideo(Reward::reward_TimeTrial); }
void RewardVideoManager::RewardFreeMode() { menuservices::showAnyRewardVideo(Reward::reward_FreeMode); }
void RewardVideoManager::RewardParking() { menuservices::showAnyRewardVideo(Reward::reward_Parking); }
void RewardVideoManager::Reward50Coins() { menuservices::showAnyRewardVideo(Reward::reward_50_Coins); }
void RewardVideoManager::RewardNightMode() {
    menuservices::showAnyRewardVideo(Reward::reward_Night_Mode_MainMenu);
}

// --- Receivers ----------------------------------------------------------------

int RewardVideoManager::countDown(const char* counterKey) {
    // A stored counter at the bottom of the range stays there rather than
    // wrap round to a large count.
    int n = hv::addSaturated(prefs().GetInt(counterKey, 0), -1);
    // Stored before the caller acts on it, so a video counts even when the caller then shows
    // nothing.
    prefs().SetInt(counterKey, n);
    return n;
}

void RewardVideoManager::showResult(const std::string& message) {
    if (achieveRewardedPanel) achieveRewardedPanel->setActive(true);
    setText(achievedRewardText, message);
}

// Counts one video for a truck. With 2 stored, the first video leaves 1 and asks for 1 more; the
// second leaves 0, writes the unlock key and shows the unlock message.
void RewardVideoManager::grantTruck(const TruckOffer& offer) {
    int n = countDown(offer.counterKey);
    setText(this->*offer.label, "Watch " + std::to_string(n));
    if (n == 0) {
        prefs().SetInt(offer.unlockKey, 1);
        showResult(offer.unlockMessage);
    } else {
        showResult("Watch " + std::to_string(n) + " More Videos To Unlock This Truck");
    }
}

// Works as grantTruck does, but reaching 0 also closes the mode's warning dialog, picked by the
// member pointer in the offer. The manager or the dialog may be null; the mode is unlocked all the
// same.
void RewardVideoManager::grantMode(const ModeOffer& offer) {
    int n = countDown(offer.counterKey);
    setText(this->*offer.label, "WATCH " + std::to_string(n));
    if (achieveRewardedPanel) achieveRewardedPanel->setActive(true);
    if (n == 0) {
        if (menuManager)
            if (hv::GameObject* dlg = menuManager->*offer.warningDialog) dlg->setActive(false);
        setText(achievedRewardText, offer.unlockMessage);
        prefs().SetInt(offer.unlockKey, 1);
    } else {
        setText(achievedRewardText, "Watch " + std::to_string(n) + " More Videos To Unlock This Mode");
    }
}

void RewardVideoManager::Got_Reward_Truck1() {
    grantTruck({keys::kRewardedTruck1, keys::kBuyTruck1, &RewardVideoManager::rewardedTruck1,
                "YOU HAVE UNLOCKED EURO TRUCK"});
}

void RewardVideoManager::Got_Reward_Truck2() {
    grantTruck(
        {keys::kRewardedTruck2, keys::kBuyTruck2, &RewardVideoManager::rewardedTruck2, kTruck2UnlockMessage});
}

void RewardVideoManager::Got_Reward_Parking() {
    grantMode({keys::kRewardedParking, keys::kParkingModeBuy, &RewardVideoManager::rewardParking,
               &MenuManager::ParkingModeWarningDlg, "YOU HAVE UNLOCKED PARKING MODE"});
}

void RewardVideoManager::Got_Reward_Time_Trial() {
    grantMode({keys::kRewardedTimeTrial, keys::kTimeModeBuy, &RewardVideoManager::rewardTimeTrial,
               &MenuManager::TimeTrailModeWarningDlg, "YOU HAVE UNLOCKED TIME TRIAL MODE"});
}

void RewardVideoManager::Got_Reward_Free_Mode() {
    grantMode({keys::kRewardedFreeMode, keys::kFreeModeBuy, &RewardVideoManager::rewardFreeMode,
               &MenuManager::FreeModeWarningDlg, "YOU HAVE UNLOCKED FREE MODE"});
}

// Kept apart from grantMode, as there is no label to update and no message while videos remain:
// with 3 stored, two videos pass silently and the third opens the panel and unlocks.
void RewardVideoManager::Got_Reward_Night_Mode() {
    int n = countDown(keys::kRewardedNightMode);
    if (n != 0) return;
    if (achieveRewardedPanel) achieveRewardedPanel->setActive(true);
    if (menuManager && menuManager->NightModeWarningDlg) menuManager->NightModeWarningDlg->setActive(false);
    setText(achievedRewardText, "YOU HAVE UNLOCKED NIGHT MODE");
    prefs().SetInt(keys::kOpenNightMode, 1);
}

// Pays at once without a counter: 120 coins become 170. The saturating sum keeps a balance near
// the top of the int range from overflowing.
void RewardVideoManager::Got_Reward_50Coins() {
    prefs().SetInt(keys::kCoins, hv::addSaturated(prefs().GetInt(keys::kCoins, 0), kCoinsPerVideo));
    showResult("YOU HAVE EARNED 50 COINS!");
}

void RewardVideoManager::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    // The map works on objects while a text is a component, so each is looked up through the
    // object it sits on. It becomes null when there is no mapped object or that object has no
    // Text.
    auto remapText = [&](hv::Text*& t) {
        if (!t) return;
        hv::GameObject* o = map(&t->gameObject());
        t = o ? o->getComponent<hv::Text>() : nullptr;
    };
    for (hv::Text** t : {&rewardedTruck1, &rewardedTruck2, &rewardParking, &rewardTimeTrial, &rewardFreeMode,
                         &achievedRewardText})
        remapText(*t);
    achieveRewardedPanel = map(achieveRewardedPanel);
    menuManager = nullptr;  // taken again when the copy is created
}

void RewardVideoManager::reflect(hv::Reflector& r) {
    static const std::string truck2UnlockMessage(kTruck2UnlockMessage);
    r.field("truck2UnlockMessage", truck2UnlockMessage);
    // The ad layer calls the receivers by these names, so renaming one here cuts its reward off
    // from the video that earned it.
    auto op = r.ops(*this);
    op("RewardTruck1", &RewardVideoManager::RewardTruck1);
    op("RewardTruck2", &RewardVideoManager::RewardTruck2);
    op("RewardTimeTrial", &RewardVideoManager::RewardTimeTrial);
    op("RewardFreeMode", &RewardVideoManager::RewardFreeMode);
    op("RewardParking", &RewardVideoManager::RewardParking);
    op("Reward50Coins", &RewardVideoManager::Reward50Coins);
    op("RewardNightMode", &RewardVideoManager::RewardNightMode);
    op("Got_Reward_Truck1", &RewardVideoManager::Got_Reward_Truck1);
    op("Got_Reward_Truck2", &RewardVideoManager::Got_Reward_Truck2);
    op("Got_Reward_Time_Trial", &RewardVideoManager::Got_Reward_Time_Trial);
    op("Got_Reward_Free_Mode", &RewardVideoManager::Got_Reward_Free_Mode);
    op("Got_Reward_Parking", &RewardVideoManager::Got_Reward_Parking);
    op("Got_Reward_50Coins", &RewardVideoManager::Got_Reward_50Coins);
    op("Got_Reward_Night_Mode", &RewardVideoManager::Got_Reward_Night_Mode);
}
