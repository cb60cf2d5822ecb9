#pragma once
// The main menu's controller, on the menu's root object. It owns the way
// between the panels (main panel, truck showroom, mode panel, the three
// level grids, day/night choice, loading panel, settings and the dialogs),
// the mode unlock rules and coin purchases, the showroom's truck change and
// the hand-over with the gameplay scene through Prefs:
//   - it writes the selection ("mode", "StartTruckLevel" or "parking",
//     "TruckNo", "daynight") before the loading panel loads "GamePlay";
//   - it acts on the one-shot requests "TruckPanel", "UpgradePanel"
//     (creation) and "TruckLevelsPanel", "parkingLevelsPanel" (first frame)
//     and clears them.
// Every visit to the menu makes it afresh. Panels are shown and hidden by
// activating their objects; buttons call the operations by name.
//
// Lifecycle: creation (awake) creates the hand-over keys, shows the
// surroundings, opens the requested panels and grants truck 4; the first
// frame (start) restores time, opens a requested grid, restores the stored
// truck and logs "in_menu"; every frame (update) runs the scroll holds, the
// coin texts, the showroom's selection and the back key.
#include <string>
#include <vector>

#include "menu/RotateAroundCar.h"
#include "platform/core/Component.h"

namespace hv {
class Animator;
class Camera;
class GameObject;
class ScrollRect;
class Text;
class Toggle;
}  // namespace hv

class MenuManager : public hv::ComponentOf<MenuManager> {
public:
    static constexpr const char* kTypeName = "MenuManager";

    // Coin prices.
    static constexpr int kFreeModePrice = 500;
    static constexpr int kTimeModePrice = 1000;
    static constexpr int kParkingModePrice = 2000;
    static constexpr int kTruck2Price = 1000;  // buytruck1
    static constexpr int kTruck3Price = 2000;  // buytruck2
    // Per frame, not scaled by frame time: the lists scroll while a button is held.
    static constexpr float kScrollStep = 0.05f;
    // The showroom's truck names by index, shown exactly so (spaces included).
    static constexpr const char* kTruckNames[4] = {" UD TRUCK ", " EURO TRUCK ", " UD TRAILER ",
                                                   " EURO TRAILER "};

    // --- Scene references (set by the scene builder) ---------------------
    hv::GameObject* ParkingModeWarningDlg = nullptr;
    hv::GameObject* TimeTrailModeWarningDlg = nullptr;
    hv::GameObject* FreeModeWarningDlg = nullptr;
    hv::GameObject* NightModeWarningDlg = nullptr;
    hv::GameObject* selectionMenu = nullptr;
    hv::GameObject* mainPanel = nullptr;
    hv::GameObject* TruckSelection = nullptr;
    hv::GameObject* settingPanel = nullptr;
    hv::GameObject* levelSelection = nullptr;
    hv::GameObject* levelSelectionTimeTrial = nullptr;
    hv::Toggle* arrowToggle = nullptr;
    hv::Toggle* steeringToggle = nullptr;
    hv::Toggle* tiltToggle = nullptr;
    std::vector<hv::Text*> coins_text;
    std::vector<hv::Animator*> animtr;  // one per career level button, in level order
    hv::GameObject* modepanel = nullptr;
    std::vector<hv::GameObject*> trucks;  // the showroom trucks in showroom order
    int i = 0;                            // index of the truck on show, 0 to 3
    hv::GameObject* slect = nullptr;
    std::vector<hv::GameObject*> lockImage;  // overlays of trucks 2, 3 and 4
    hv::GameObject* rewarded_video = nullptr;
    hv::GameObject* quit = nullptr;
    hv::GameObject* daily_bonus = nullptr;
    hv::GameObject* loading = nullptr;
    hv::GameObject* daynightmode = nullptr;
    // Which panel led to the day/night choice.
    bool truck = false;    // the career grid
    bool parking = false;  // the parking or time-trial grid
    bool free = false;     // the free-mode button
    hv::GameObject* TruckNameText = nullptr;
    hv::GameObject* UpgradePanel = nullptr;
    hv::Camera* camera = nullptr;  // carries RotateAroundCar
    hv::GameObject* btnUpgrade = nullptr;
    hv::GameObject* btnNext = nullptr;
    hv::GameObject* btnPrevious = nullptr;
    hv::GameObject* Environment = nullptr;
    bool hold = false;  // a showroom truck change is running
    hv::GameObject* openTruck_at_8 = nullptr;
    bool mouseDownBanner = false;
    hv::ScrollRect* scrollRectBanner = nullptr;
    bool mouseDownPoetryDownWard = false;
    bool mouseDownPoetryUpWard = false;
    hv::ScrollRect* scrollRectPoetry = nullptr;
    hv::GameObject* truckfourpanel = nullptr;   // level 8-14 needs truck 4
    hv::GameObject* truckfourpanel2 = nullptr;  // level 1-7, 15 needs truck 1-3
    hv::GameObject* ParkingLevel = nullptr;
    hv::GameObject* freemodelock = nullptr;
    hv::GameObject* timemodelock = nullptr;
    hv::GameObject* parkingmodelock = nullptr;

    // Store links (configuration).
    std::string rateUsAddress;     // the game's store page
    std::string moreGamesAddress;  // the maker's developer page

    void awake() override;
    void start() override;
    void update() override;

    // --- Navigation and modes ----------------------------------------------
    void select();
    void career_mode();
    void time_mode();
    void parking_mode();
    void free_mode();
    void freemodebuy();
    void timemodebuy();
    void parkingmodebuy();
    void CheckFreeModeStatus();
    void CheckTimeModeStatus();
    void CheckParkingStatus();
    void ModeBack();
    void parkingback();
    void truckBack();
    void mode2Back();
    void Quit();
    void quityes();
    void quitno();
    void dailybonus();
    void rewardedvideo();
    void rewardedvideono();
    void Scroll_Down_Banner();
    void Scroll_Up_Banner();
    void Scroll_Down_Poetry_DownWard();
    void Scroll_Up_Poetry_DownWard();
    void Scroll_Down_Poetry_UpWard();
    void Scroll_Up_Poetry_UpWard();

    // --- Level selection -----------------------------------------------------
    void PlayLevel(int n);
    void PlayLevelTimeTrail(int n);
    void PlayLevelparking(int n);
    void LoadTruckLevelplay();
    void LoadparkingLevelplay();
    void day();
    void night();
    void daynightback();
    void levelfour();

    // --- Showroom ------------------------------------------------------------
    void Play();
    void Upgrade();
    void NextLevel();
    // The main panel's garage button: the showroom with the truck and its
    // buttons in view, the decoration shop one press away (its button
    // pulses), never opened over the truck unasked.
    void Garage();
    void HideObjects(bool isHide);
    // What the decoration shop's back button undoes of Upgrade: the camera
    // back to the showroom pose and circling, next and previous shown, the
    // shop button's animation running again.
    void returnFromUpgrade();
    void truckChangeNext();
    void truckChangePrevious();
    void buytruck1();
    void buytruck2();
    void buytruck3();

    // --- Settings and links ----------------------------------------------------
    void Setting();
    void back();
    void ToggleArrowMode(bool value);
    void ToggleSteeringMode(bool value);
    void ToggleTiltMode(bool value);
    void rateus();
    void moregames();

    void reflect(hv::Reflector& r) override;

private:
    void reflectState(hv::Reflector& r);
    void bindOperations(hv::Reflector& r);
    // The two routines have the same steps: the name and the model follow
    // 0.2 s after the press, the circling resumes 1 s later.
    hv::Routine DelayNext() { return truckChange(); }
    hv::Routine DelayPrevious() { return truckChange(); }
    hv::Routine truckChange();
    void startTruckChange(int step);
    void showroomFirstFrame();
    void showroomEveryFrame();
    // Coin purchase of an unlock flag; false when refused.
    bool buyFlag(const char* flagKey, int price, const char* what);
    void cameraTo(RotateAroundCar::CameraPosition pose);
    void requestInterstitial();
    void logEvent(const char* name);
};
