/*
 * Button presses land in these methods, which switch panel objects and write the player's choices
 * to Prefs. A run is put together in steps (truck, mode, level, light), and later steps read back
 * what earlier ones stored instead of being handed it. The flags truck, parking and free remember
 * the way into the day/night choice so that daynightback can undo it. In the showroom the shared
 * state is i: startTruckChange moves it, truckChange swaps the model after a delay, and
 * showroomEveryFrame derives the stored truck, the padlocks and the buttons from it.
 */
#include "menu/MenuManager.h"

#include <algorithm>

#include "menu/MenuServices.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "play/PrefKeys.h"
#include "play/Progression.h"
#include "play/RunSelection.h"
#include "services/CoinsNotice.h"

using Pose = RotateAroundCar::CameraPosition;

namespace {

hv::Prefs& prefs() { return *hv::Prefs::instance(); }
const Progression& rules() { return Progression::shipped(); }

// A reference the scene leaves unset is skipped, so callers can switch several panels in a row
// without checking each one.
void show(hv::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Writes only a missing key, so a request the gameplay scene stored as 1 survives until awake
// reads it.
void createIfAbsent(const char* key, int value) {
    if (!prefs().HasKey(key)) prefs().SetInt(key, value);
}

void makeInteractable(hv::GameObject* o) {
    if (!o) return;
    if (auto* b = o->getComponent<hv::Button>()) b->setInteractable(true);
}

// The step is added to the current position once per call; at 0.05 a frame, a held button moves
// the view by 1.0 in 20 frames.
void scrollBy(hv::ScrollRect* view, float delta) {
    if (view) view->setVerticalNormalizedPosition(view->verticalNormalizedPosition() + delta);
}

}  // namespace

// --- Lifecycle ---------------------------------------------------------------

void MenuManager::awake() {
    createIfAbsent(keys::kTruckPanel, 0);
    createIfAbsent(keys::kUpgradePanel, 0);
    createIfAbsent(keys::kOpenNightMode, 0);
    show(Environment, true);
    // Panels the gameplay scene asked for on its way back.
    if (prefs().GetInt(keys::kTruckPanel, 0) == 1) {
        Play();
        prefs().SetInt(keys::kTruckPanel, 0);
    }
    // Comes after the showroom request on purpose: with both set, Play puts the camera in its
    // reset pose and closes other panels first, then Upgrade moves the camera to the back and
    // opens its panel on top.
    if (prefs().GetInt(keys::kUpgradePanel, 0) == 1) {
        Upgrade();
        prefs().SetInt(keys::kUpgradePanel, 0);
    }
    // Truck 4 comes with career progress, not with coins.
    if (rules().earnsTruck4(prefs())) prefs().SetInt(keys::kBuyTruck3, 1);
}

void MenuManager::start() {
    // The gameplay scene may have left game time stopped.
    hv::Time::setTimeScale(1);
    if (prefs().GetString(keys::kTruckLevelsPanel) == "On") {
        // The showroom is hidden as well because awake may just have opened it through Play.
        show(mainPanel, false);
        show(TruckSelection, false);
        show(levelSelection, true);
        prefs().SetString(keys::kTruckLevelsPanel, "Off");
        hv::Log::info("TruckPanelOn");
    }
    if (prefs().GetString(keys::kParkingLevelsPanel) == "On") {
        show(mainPanel, false);
        show(TruckSelection, false);
        show(ParkingLevel, true);
        prefs().SetString(keys::kParkingLevelsPanel, "Off");
        hv::Log::info("ParkingPanelOn");
    }
    CheckFreeModeStatus();
    CheckParkingStatus();
    CheckTimeModeStatus();
    // Has to run before the first showroomEveryFrame, which stores i + 1 as the chosen truck: with
    // i still 0 it would overwrite a stored truck 3 with truck 1.
    showroomFirstFrame();
    // Nothing has led to the day/night choice yet on this visit.
    truck = parking = free = false;
    logEvent("in_menu");
}

void MenuManager::update() {
    if (mouseDownBanner) scrollBy(scrollRectBanner, -kScrollStep);
    // Holding both poetry buttons applies two equal and opposite steps in the same frame.
    if (mouseDownPoetryDownWard) scrollBy(scrollRectPoetry, -kScrollStep);
    if (mouseDownPoetryUpWard) scrollBy(scrollRectPoetry, kScrollStep);

    // Read from the store every frame, so a purchase shows in the coin texts without the buying
    // code having to refresh them.
    std::string coins = std::to_string(prefs().GetInt(keys::kCoins, 0));
    for (auto* t : coins_text)
        if (t) t->setText(coins);

    showroomEveryFrame();

    if (hv::Engine::current().input().backPressed()) show(quit, true);
}

// --- Navigation and modes ------------------------------------------------------

void MenuManager::select() {
    show(mainPanel, false);
    show(TruckSelection, false);
    show(modepanel, true);
    logEvent("in_mode_selection");
}

// The one mode entered without asking the progression rules.
void MenuManager::career_mode() {
    show(levelSelection, true);
    show(modepanel, false);
    RunSelection::storeMode(RunMode::Career);
    logEvent("in_career_mode");
    logEvent("in_levelselection");
}

void MenuManager::time_mode() {
    // The rule is asked at every press against the store as it is then. A refusal changes neither
    // the stored mode nor the mode panel; it only brings up the warning dialog.
    if (rules().opens(RunMode::TimeTrial, prefs())) {
        show(levelSelectionTimeTrial, true);
        show(modepanel, false);
        RunSelection::storeMode(RunMode::TimeTrial);
        logEvent("in_time_mode");
        logEvent("in_levelselection");
        // The dialog may still be open from an earlier refused press, since buying the mode does
        // not close it.
        show(TimeTrailModeWarningDlg, false);
    } else {
        show(TimeTrailModeWarningDlg, true);
    }
}

void MenuManager::parking_mode() {
    if (rules().opens(RunMode::Parking, prefs())) {
        show(modepanel, false);
        show(ParkingLevel, true);
        RunSelection::storeMode(RunMode::Parking);
        logEvent("in_parking_mode");
        logEvent("in_levelselection");
        show(ParkingModeWarningDlg, false);
    } else {
        show(ParkingModeWarningDlg, true);
    }
}

void MenuManager::free_mode() {
    if (rules().opens(RunMode::Free, prefs())) {
        // Free mode has no level grid, so it goes straight to the day/night choice; the free flag
        // set below lets daynightback return to the mode panel.
        show(daynightmode, true);
        RunSelection::storeMode(RunMode::Free);
        show(modepanel, false);
        free = true;
        logEvent("in_free_mode");
        logEvent("in_levelselection");
        show(FreeModeWarningDlg, false);
    } else {
        show(FreeModeWarningDlg, true);
    }
}

// Returns true only when coins were really taken. Time trial at 1000 with 2500 coins leaves 1500
// and sets the flag; a second press passes the coin check but stops at the flag. The coin check
// comes first, so with 1200 coins the second press finds 200 and shows the too-few notice instead.
bool MenuManager::buyFlag(const char* flagKey, int price, const char* what) {
    int coins = prefs().GetInt(keys::kCoins, 0);
    if (coins < price) {
        CoinsNotice::tooFew(price, coins);
        return false;
    }
    // The warning dialog stays open after a purchase; a second press of its
    // buy button must not take the price again.
    if (prefs().GetInt(flagKey, 0) == 1) {
        hv::Log::info(std::string(what) + " is already unlocked; no coins taken");
        return false;
    }
    // Both or neither, whatever stops the game: the coins are never taken
    // for nothing.
    prefs().together([&] {
        prefs().SetInt(keys::kCoins, coins - price);
        prefs().SetInt(flagKey, 1);
    });
    return true;
}

// The button is refreshed only after a real purchase; a refused one leaves it as it was.
void MenuManager::freemodebuy() {
    if (buyFlag(keys::kFreeModeBuy, kFreeModePrice, "free mode")) CheckFreeModeStatus();
}

void MenuManager::timemodebuy() {
    if (buyFlag(keys::kTimeModeBuy, kTimeModePrice, "time trial")) CheckTimeModeStatus();
}

void MenuManager::parkingmodebuy() {
    if (buyFlag(keys::kParkingModeBuy, kParkingModePrice, "parking mode")) CheckParkingStatus();
}

// These three only ever enable a button and do not look at the purchase flags. The lock itself is
// kept by rules().opens in free_mode, time_mode and parking_mode, where a refused press can show
// its dialog.
void MenuManager::CheckFreeModeStatus() { makeInteractable(freemodelock); }
void MenuManager::CheckTimeModeStatus() { makeInteractable(timemodelock); }
void MenuManager::CheckParkingStatus() { makeInteractable(parkingmodelock); }

void MenuManager::ModeBack() {
    show(levelSelection, false);
    show(modepanel, true);
}

void MenuManager::parkingback() {
    show(ParkingLevel, false);
    show(modepanel, true);
}

void MenuManager::truckBack() {
    show(TruckSelection, false);
    show(mainPanel, true);
}

void MenuManager::mode2Back() {
    show(TruckSelection, true);
    show(modepanel, false);
}

void MenuManager::Quit() { show(quit, true); }
void MenuManager::quityes() { hv::Application::quit(); }
void MenuManager::quitno() { show(quit, false); }
void MenuManager::dailybonus() { show(daily_bonus, true); }
void MenuManager::rewardedvideo() { show(rewarded_video, true); }
void MenuManager::rewardedvideono() { show(rewarded_video, false); }
// In these six names the first Down or Up is the press or release of the button, while DownWard or
// UpWard is the direction. A press only sets a flag; update does the scrolling each frame until
// the release clears it.
void MenuManager::Scroll_Down_Banner() { mouseDownBanner = true; }
void MenuManager::Scroll_Up_Banner() { mouseDownBanner = false; }
void MenuManager::Scroll_Down_Poetry_DownWard() { mouseDownPoetryDownWard = true; }
void MenuManager::Scroll_Up_Poetry_DownWard() { mouseDownPoetryDownWard = false; }
void MenuManager::Scroll_Down_Poetry_UpWard() { mouseDownPoetryUpWard = true; }
void MenuManager::Scroll_Up_Poetry_UpWard() { mouseDownPoetryUpWard = false; }

// --- Level selection -------------------------------------------------------------

void MenuManager::PlayLevel(int n) {
    // Stored before LoadTruckLevelplay, which takes no argument and reads the level back from the
    // store.
    RunSelection::storeLevel(n);
    // Levels count from 1 and the list from 0, so level 3 enables animtr[2]. A number outside the
    // list is only logged here; whether the level exists is decided in LoadTruckLevelplay.
    if (n >= 1 && n <= int(animtr.size())) {
        if (auto* a = animtr[n - 1]) a->setEnabled(true);
    } else {
        hv::Log::warning("PlayLevel(" + std::to_string(n) + "): no level button animator for that level");
    }
    LoadTruckLevelplay();
    logEvent("in_environment_selection");
    requestInterstitial();
}

void MenuManager::LoadTruckLevelplay() {
    const RunSelection run = RunSelection::read();
    // A missing level or truck becomes 0, so an incomplete selection goes through the same rule
    // checks as a complete one.
    int level = run.level.value_or(0);
    const Progression::Level* rule = rules().level(level);
    if (!rule) return;  // no such career level
    if (!rules().mayDrive(level, run.truck.value_or(0))) {
        // Each dialog names the trucks the level wants: truck 4, or one of 1 to 3.
        bool forTruck4 = std::find(rule->trucks.begin(), rule->trucks.end(), 4) != rule->trucks.end();
        // The grid stays open under the dialog, and truck stays unset because the day/night choice
        // was not reached. If the level's list holds truck 4 and truck 2 is selected,
        // truckfourpanel opens; if it does not, truckfourpanel2 does.
        show(forTruck4 ? truckfourpanel : truckfourpanel2, true);
        return;
    }
    show(daynightmode, true);
    show(levelSelection, false);
    truck = true;
}

void MenuManager::PlayLevelparking(int n) {
    // Parking levels are stored through a call of their own, apart from the level that career and
    // time trial share.
    RunSelection::storeParkingLevel(n);
    LoadparkingLevelplay();
    logEvent("in_environment_selection");
    requestInterstitial();
}

void MenuManager::PlayLevelTimeTrail(int n) {
    // Shares the stored level with career but takes the parking route, so no truck rule is
    // checked. The stored mode is what later tells a time-trial run from a parking one.
    RunSelection::storeLevel(n);
    LoadparkingLevelplay();
    logEvent("in_environment_selection");
    requestInterstitial();
}

void MenuManager::LoadparkingLevelplay() {
    show(ParkingLevel, false);
    show(daynightmode, true);
    // Stands for both callers, parking and time trial; daynightback separates them by the stored
    // mode.
    parking = true;
}

void MenuManager::day() {
    show(daynightmode, false);
    show(loading, true);
    // Storing the light after showing the loading panel is still in time: the panel pauses for at
    // least a second before it starts loading the gameplay scene.
    RunSelection::storeLight(DayNight::Day);
    logEvent("in_daymode");
}

void MenuManager::night() {
    int open = prefs().GetInt(keys::kOpenNightMode, 0);
    // Level 1 may be driven at night from the start; another level, or none stored, needs the key
    // at 1. With the key at 0, level 1 goes on to loading, while level 2 gets the warning and
    // keeps the day/night choice open.
    if (open != 1 && RunSelection::read().level.value_or(0) != 1) {
        show(NightModeWarningDlg, true);
        return;
    }
    hv::Log::info("OpenNightMode: " + std::to_string(open));
    show(daynightmode, false);
    show(loading, true);
    RunSelection::storeLight(DayNight::Night);
    logEvent("in_nightmode");
}

// Each branch clears the flag it used, so the next way into the choice starts clean. With no flag
// set the choice just closes and no other panel is opened.
void MenuManager::daynightback() {
    show(daynightmode, false);
    if (truck) {
        show(levelSelection, true);
        truck = false;
    } else if (parking) {
        // Time-trial levels come through the parking path too; going back
        // from one must lead to the time-trial grid, not to the parking grid
        // (whose buttons would start a different run than the one chosen).
        if (RunSelection::readMode() == RunMode::TimeTrial)
            show(levelSelectionTimeTrial, true);
        else
            show(ParkingLevel, true);
        parking = false;
    } else if (free) {
        show(modepanel, true);
        free = false;
    }
}

// Closes both truck dialogs because either may have led here, then returns to the showroom where
// another truck can be picked.
void MenuManager::levelfour() {
    show(truckfourpanel, false);
    show(truckfourpanel2, false);
    show(TruckSelection, true);
    show(levelSelection, false);
}

// --- Showroom -------------------------------------------------------------------

void MenuManager::cameraTo(Pose pose) {
    // The rig is looked up on each call, so a camera without it costs a warning and the panels
    // still work.
    RotateAroundCar* rig = camera ? camera->gameObject().getComponent<RotateAroundCar>() : nullptr;
    if (!rig) {
        hv::Log::warning("MenuManager: the showroom camera has no RotateAroundCar; it stays where it is");
        return;
    }
    rig->SetPosition(pose);
}

// Also called from awake, before the first frame, so it can't count on anything start sets up,
// such as i matching the stored truck.
void MenuManager::Play() {
    hv::Log::info("Truck Level Completed: " + std::to_string(prefs().GetInt(keys::kTruckLevelCompleted, 0)));
    show(mainPanel, false);
    show(TruckSelection, true);
    show(selectionMenu, true);
    show(settingPanel, false);
    show(levelSelection, false);
    cameraTo(Pose::resetPos);
    requestInterstitial();
    logEvent("in_car_selection");
}

void MenuManager::Upgrade() {
    cameraTo(Pose::backPos);
    show(UpgradePanel, true);
    // Takes the next and previous buttons away, so they can't swap the truck while the decoration
    // panel is open.
    HideObjects(false);
    if (btnUpgrade)
        if (auto* a = btnUpgrade->getComponent<hv::Animator>()) a->setEnabled(false);
}

// Leaves UpgradePanel's own visibility alone.
void MenuManager::returnFromUpgrade() {
    cameraTo(Pose::resetPos);
    HideObjects(true);
    if (btnUpgrade)
        if (auto* a = btnUpgrade->getComponent<hv::Animator>()) a->setEnabled(true);
}

void MenuManager::NextLevel() {
    // The order matters: Play ends with the camera in its reset pose, and Upgrade must come after
    // it for the camera to finish at the back.
    Play();
    Upgrade();
}

void MenuManager::Garage() { Play(); }

// The argument is passed on as the active state, so true shows the two buttons and false hides
// them.
void MenuManager::HideObjects(bool isHide) {
    show(btnNext, isHide);
    show(btnPrevious, isHide);
}

void MenuManager::startTruckChange(int step) {
    // Presses during a running change are dropped, not queued; a change holds the showroom for 0.2
    // + 1 = 1.2 s.
    if (hold) return;
    // Checked before hold is set: only truckChange clears hold, so returning after setting it
    // would block the buttons for the rest of the visit.
    if (trucks.empty()) {
        hv::Log::warning("MenuManager: the showroom has no trucks to change between");
        return;
    }
    hold = true;
    // The index wraps at both ends: with four trucks, next from 3 gives 0 and previous from 0
    // gives 3.
    int last = int(trucks.size()) - 1;
    if (step > 0)
        i = i >= last ? 0 : i + 1;
    else
        i = i <= 0 ? last : i - 1;
    // By now i already names the new truck, so showroomEveryFrame switches padlock, buttons and
    // stored selection at once, while the old model stays in view for another 0.2 s.
    cameraTo(Pose::selectPos);
    startRoutine(step > 0 ? DelayNext() : DelayPrevious());
}

void MenuManager::truckChangeNext() { startTruckChange(+1); }
void MenuManager::truckChangePrevious() { startTruckChange(-1); }

hv::Routine MenuManager::truckChange() {
    co_await hv::WaitForSeconds{0.2f};
    if (TruckNameText && i >= 0 && i < 4)
        if (auto* t = TruckNameText->getComponent<hv::Text>()) t->setText(kTruckNames[i]);
    // Hides all models instead of the previous one, because i has already moved on and the old
    // index is not kept.
    for (auto* t : trucks) show(t, false);
    if (i >= 0 && i < int(trucks.size())) show(trucks[i], true);
    co_await hv::WaitForSeconds{1.f};
    cameraTo(Pose::cameraModeOn);
    // Released only after the camera is circling again; a press accepted earlier would have its
    // selectPos pose overridden by this routine's last step.
    hold = false;
}

void MenuManager::showroomFirstFrame() {
    // The stored number counts from 1 and i from 0: a stored 3 shows trucks[2] and sets i to 2. An
    // out-of-range number leaves i and the models as the scene built them.
    int truckNo = RunSelection::read().truck.value_or(0);
    if (truckNo == 0) return;  // an empty store keeps the scene's trucks
    if (truckNo < 1 || truckNo > int(trucks.size())) {
        // Widened before the subtraction because the number comes from the store, and the smallest
        // int minus 1 would overflow.
        hv::Log::warning("TruckNo " + std::to_string(truckNo) + " has no entry trucks[" +
                         std::to_string(static_cast<long long>(truckNo) - 1) +
                         "]; the showroom starts on truck 1");
        return;
    }
    for (std::size_t k = 0; k < trucks.size(); ++k) show(trucks[k], int(k) == truckNo - 1);
    i = truckNo - 1;
    // The name goes with the model, or the label would name truck 1 under
    // another truck until the first change.
    if (TruckNameText)
        if (auto* t = TruckNameText->getComponent<hv::Text>()) t->setText(kTruckNames[i]);
}

void MenuManager::showroomEveryFrame() {
    // Indexed by i, so the number in the key is one less than the truck's: truck 2 is kBuyTruck1,
    // and truck 4 is kBuyTruck3, the flag awake grants. The first entry is null because truck 1
    // needs no purchase; the i == 0 test below keeps it from being used as a key.
    static const char* const kOwnedKey[4] = {nullptr, keys::kBuyTruck1, keys::kBuyTruck2, keys::kBuyTruck3};
    if (i < 0 || i > 3) return;
    bool owned = i == 0 || prefs().GetInt(kOwnedKey[i], 0) == 1;
    // Looking at a locked truck stores nothing, so the last owned one shown remains the selection.
    // An empty store also differs from i + 1 and gets written.
    if (owned) {
        // Only a change is written: the value is the same every frame.
        if (RunSelection::read().truck != i + 1) RunSelection::storeTruck(i + 1);
    }
    show(slect, owned);
    // lockImage[k] belongs to index k + 1, so at i = 2 only lockImage[1] can show. The size test
    // allows a shorter list.
    for (int k = 0; k < 3; ++k)
        if (k < int(lockImage.size())) show(lockImage[k], !owned && i == k + 1);
    // Truck 4 has no decorations.
    show(btnUpgrade, owned && i != 3);
}

// Buys truck 2, in the same order as buyFlag: coins, then ownership, then both writes together.
void MenuManager::buytruck1() {
    int coins = prefs().GetInt(keys::kCoins, 0);
    if (coins < kTruck2Price) return CoinsNotice::tooFew(kTruck2Price, coins);
    if (prefs().GetInt(keys::kBuyTruck1, 0) == 1) {
        hv::Log::info("truck 2 is already owned; no coins taken");
        return;
    }
    prefs().together([&] {
        prefs().SetInt(keys::kCoins, coins - kTruck2Price);
        prefs().SetInt(keys::kBuyTruck1, 1);
    });
    // showroomEveryFrame would hide the padlock on its next pass too; this does it within the
    // press.
    if (!lockImage.empty()) show(lockImage[0], false);
}

void MenuManager::buytruck2() {
    int coins = prefs().GetInt(keys::kCoins, 0);
    if (coins < kTruck3Price) return CoinsNotice::tooFew(kTruck3Price, coins);
    if (prefs().GetInt(keys::kBuyTruck2, 0) == 1) {
        hv::Log::info("truck 3 is already owned; no coins taken");
        return;
    }
    prefs().together([&] {
        prefs().SetInt(keys::kCoins, coins - kTruck3Price);
        prefs().SetInt(keys::kBuyTruck2, 1);
    });
    if (lockImage.size() > 1) show(lockImage[1], false);
}

// Truck 4 has no price: this only opens a panel, and ownership comes from the career check in
// awake.
void MenuManager::buytruck3() { show(openTruck_at_8, true); }

// --- Settings and links -------------------------------------------------------------

void MenuManager::Setting() { show(settingPanel, true); }
void MenuManager::back() { show(settingPanel, false); }

namespace {
void setToggle(hv::Toggle* t, bool on) {
    if (t) t->setIsOn(on);
}
}  // namespace

// Switching the other toggles off calls their handlers with false, which
// only switch their own toggle off.
void MenuManager::ToggleArrowMode(bool value) {
    // Switching off stores nothing, so the last chosen control scheme stays in force until another
    // toggle is switched on.
    if (!value) return setToggle(arrowToggle, false);
    setToggle(tiltToggle, false);
    setToggle(steeringToggle, false);
    setToggle(arrowToggle, true);
    RunSelection::storeControl(ControlScheme::ArrowButtons);
}

void MenuManager::ToggleSteeringMode(bool value) {
    if (!value) return setToggle(steeringToggle, false);
    setToggle(tiltToggle, false);
    setToggle(steeringToggle, true);
    setToggle(arrowToggle, false);
    RunSelection::storeControl(ControlScheme::SteeringWheel);
}

// Follows the same pattern as the other two: a new control scheme needs its own handler, and its
// toggle switched off in each of these.
void MenuManager::ToggleTiltMode(bool value) {
    if (!value) return setToggle(tiltToggle, false);
    setToggle(tiltToggle, true);
    setToggle(steeringToggle, false);
    setToggle(arrowToggle, false);
    RunSelection::storeControl(ControlScheme::Tilt);
}

void MenuManager::rateus() { hv::Application::openURL(rateUsAddress); }
void MenuManager::moregames() { hv::Application::openURL(moreGamesAddress); }

// --- Services ---------------------------------------------------------------------

void MenuManager::requestInterstitial() { menuservices::showAnyInterstitial(); }
void MenuManager::logEvent(const char* name) { menuservices::logEvent(name); }

// --- Reflection ---------------------------------------------------------------------

void MenuManager::reflect(hv::Reflector& r) {
    reflectState(r);
    bindOperations(r);
}

void MenuManager::reflectState(hv::Reflector& r) {
    // Exposed counting from 0, unlike the stored truck number, which is i + 1.
    r.field("i", i);
    r.field("truck", truck);
    r.field("parking", parking);
    r.field("free", free);
    r.field("hold", hold);
    r.field("mouseDownBanner", mouseDownBanner);
    r.field("mouseDownPoetryDownWard", mouseDownPoetryDownWard);
    r.field("mouseDownPoetryUpWard", mouseDownPoetryUpWard);
    r.field("rateUsAddress", rateUsAddress);
    r.field("moreGamesAddress", moreGamesAddress);
}

// Every public operation, as buttons, scenarios and the ad layer call it.
void MenuManager::bindOperations(hv::Reflector& r) {
    // Callers find an operation by its string, so a method can be renamed in C++ as long as its
    // string stays; changing the string cuts off whatever calls it by that name.
    auto op = r.ops(*this);
    op("select", &MenuManager::select);
    op("career_mode", &MenuManager::career_mode);
    op("time_mode", &MenuManager::time_mode);
    op("parking_mode", &MenuManager::parking_mode);
    op("free_mode", &MenuManager::free_mode);
    op("freemodebuy", &MenuManager::freemodebuy);
    op("timemodebuy", &MenuManager::timemodebuy);
    op("parkingmodebuy", &MenuManager::parkingmodebuy);
    op("CheckFreeModeStatus", &MenuManager::CheckFreeModeStatus);
    op("CheckTimeModeStatus", &MenuManager::CheckTimeModeStatus);
    op("CheckParkingStatus", &MenuManager::CheckParkingStatus);
    op("ModeBack", &MenuManager::ModeBack);
    op("parkingback", &MenuManager::parkingback);
    op("truckBack", &MenuManager::truckBack);
    op("mode2Back", &MenuManager::mode2Back);
    op("Quit", &MenuManager::Quit);
    op("quityes", &MenuManager::quityes);
    op("quitno", &MenuManager::quitno);
    op("dailybonus", &MenuManager::dailybonus);
    op("rewardedvideo", &MenuManager::rewardedvideo);
    op("rewardedvideono", &MenuManager::rewardedvideono);
    op("Scroll_Down_Banner", &MenuManager::Scroll_Down_Banner);
    op("Scroll_Up_Banner", &MenuManager::Scroll_Up_Banner);
    op("Scroll_Down_Poetry_DownWard", &MenuManager::Scroll_Down_Poetry_DownWard);
    op("Scroll_Up_Poetry_DownWard", &MenuManager::Scroll_Up_Poetry_DownWard);
    op("Scroll_Down_Poetry_UpWard", &MenuManager::Scroll_Down_Poetry_UpWard);
    op("Scroll_Up_Poetry_UpWard", &MenuManager::Scroll_Up_Poetry_UpWard);
    op("LoadTruckLevelplay", &MenuManager::LoadTruckLevelplay);
    op("LoadparkingLevelplay", &MenuManager::LoadparkingLevelplay);
    op("day", &MenuManager::day);
    op("night", &MenuManager::night);
    op("daynightback", &MenuManager::daynightback);
    op("levelfour", &MenuManager::levelfour);
    op("Play", &MenuManager::Play);
    op("Upgrade", &MenuManager::Upgrade);
    op("NextLevel", &MenuManager::NextLevel);
    op("Garage", &MenuManager::Garage);
    op("truckChangeNext", &MenuManager::truckChangeNext);
    op("truckChangePrevious", &MenuManager::truckChangePrevious);
    op("buytruck1", &MenuManager::buytruck1);
    op("buytruck2", &MenuManager::buytruck2);
    op("buytruck3", &MenuManager::buytruck3);
    op("Setting", &MenuManager::Setting);
    op("back", &MenuManager::back);
    op("rateus", &MenuManager::rateus);
    op("moregames", &MenuManager::moregames);
    // From here on the operations take an argument: a level number for the three PlayLevel ones, a
    // bool for the rest.
    op("PlayLevel", &MenuManager::PlayLevel);
    op("PlayLevelTimeTrail", &MenuManager::PlayLevelTimeTrail);
    op("PlayLevelparking", &MenuManager::PlayLevelparking);
    op("HideObjects", &MenuManager::HideObjects);
    op("ToggleArrowMode", &MenuManager::ToggleArrowMode);
    op("ToggleSteeringMode", &MenuManager::ToggleSteeringMode);
    op("ToggleTiltMode", &MenuManager::ToggleTiltMode);
}
