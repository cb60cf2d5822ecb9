#pragma once
// The main menu's content as data (assets/menu.json): store links, level
// counts, the showroom stage and camera poses, the surroundings' colours and
// the panels' texts. Every member has a default, so a missing or broken file
// still gives a complete menu (with one error line saying why).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace menuassets {

using Vec = std::vector<float>;  // 3 numbers: a point or an RGB colour

struct Links {
    std::string storePage = "https://play.google.com/store/apps/details?id=com.haulvarn.cargotruck";
    std::string developerPage = "https://play.google.com/store/apps/developer?id=Haulvarn+Games";
    std::string shareSubject = "Haulvarn";
    template <class V>
    void visitFields(V& v) {
        v("storePage", storePage);
        v("developerPage", developerPage);
        v("shareSubject", shareSubject);
    }
};

// The showroom: the stage the trucks stand on, the camera's poses, and the
// courtyard round it (walls on three sides, its open side towards the
// camera's start). The camera circles `target` at the distance its pose
// puts it, which must stay inside the walls.
struct Showroom {
    Vec stage{0, 0, 0};
    Vec target{0, 1.2f, 0};
    float distance = 15;
    Vec cameraStart{0, 4.4f, -15};
    Vec resetPosition{9.7f, 4.6f, -11.4f};
    Vec truckBackPosition{0, 3.6f, 12.5f};
    Vec selectPosition{-10, 3.4f, -4};
    float fieldOfView = 50;                  // vertical degrees at 16:9
    Vec courtyard{34, 8, 38};                // width (x), wall height, depth (z), centred on the stage
    static constexpr float kWallMargin = 1;  // kept between the circling camera and a wall
    // How far from `target` the camera circles, on the ground.
    float orbitRadius() const;
    template <class V>
    void visitFields(V& v) {
        v("stage", stage);
        v("target", target);
        v("distance", distance);
        v("fieldOfView", fieldOfView);
        v("courtyard", courtyard);
        v("cameraStart", cameraStart);
        v("resetPosition", resetPosition);
        v("truckBackPosition", truckBackPosition);
        v("selectPosition", selectPosition);
    }
};

struct Environment {
    Vec ground{0.36f, 0.5f, 0.3f};
    Vec floor{0.42f, 0.42f, 0.45f};
    Vec wall{0.78f, 0.76f, 0.72f};
    Vec skyTop{0.3f, 0.52f, 0.84f};
    Vec skyHorizon{0.78f, 0.86f, 0.94f};
    Vec skyBottom{0.46f, 0.48f, 0.44f};
    template <class V>
    void visitFields(V& v) {
        v("ground", ground);
        v("floor", floor);
        v("wall", wall);
        v("skyTop", skyTop);
        v("skyHorizon", skyHorizon);
        v("skyBottom", skyBottom);
    }
};

struct Texts {
    std::string title = "HAULVARN";
    std::string showroomTitle = "SELECT YOUR TRUCK";
    std::string modeTitle = "SELECT MODE";
    std::string careerTitle = "CAREER";
    std::string timeTrialTitle = "TIME TRIAL";
    std::string parkingTitle = "PARKING";
    std::string dayNightTitle = "DAY OR NIGHT?";
    std::string loading = "LOADING";
    std::string settingsTitle = "SETTINGS";
    std::string quitQuestion = "DO YOU WANT TO QUIT?";
    std::string dailyBonusTitle = "DAILY BONUS";
    std::string offersTitle = "FREE REWARDS";
    std::string parkingLocked = "PARKING MODE IS LOCKED.";
    std::string timeTrialLocked = "TIME TRIAL IS LOCKED.";
    std::string freeModeLocked = "FREE MODE IS LOCKED.";
    std::string nightLocked = "NIGHT IS LOCKED FOR THIS LEVEL.";
    std::string needTruckFour = "LEVELS 8 TO 14 NEED THE EURO TRAILER.";
    std::string needSmallTruck = "THIS LEVEL NEEDS ANOTHER TRUCK.";
    std::string truckFourInfo = "THE EURO TRAILER COMES WITH CAREER PROGRESS.";
    std::string shopPlaceholder = "DECORATION SHOP";
    template <class V>
    void visitFields(V& v) {
        v("title", title);
        v("showroomTitle", showroomTitle);
        v("modeTitle", modeTitle);
        v("careerTitle", careerTitle);
        v("timeTrialTitle", timeTrialTitle);
        v("parkingTitle", parkingTitle);
        v("dayNightTitle", dayNightTitle);
        v("loading", loading);
        v("settingsTitle", settingsTitle);
        v("quitQuestion", quitQuestion);
        v("dailyBonusTitle", dailyBonusTitle);
        v("offersTitle", offersTitle);
        v("parkingLocked", parkingLocked);
        v("timeTrialLocked", timeTrialLocked);
        v("freeModeLocked", freeModeLocked);
        v("nightLocked", nightLocked);
        v("needTruckFour", needTruckFour);
        v("needSmallTruck", needSmallTruck);
        v("truckFourInfo", truckFourInfo);
        v("shopPlaceholder", shopPlaceholder);
    }
};

struct MenuConfig {
    Links links;
    int loadingDots = 3;
    int careerLevels = 15;
    int timeTrialLevels = 15;
    int parkingLevels = 12;
    Showroom showroom;
    Environment environment;
    Texts texts;
    template <class V>
    void visitFields(V& v) {
        v("links", links);
        v("loadingDots", loadingDots);
        v("careerLevels", careerLevels);
        v("timeTrialLevels", timeTrialLevels);
        v("parkingLevels", parkingLevels);
        v("showroom", showroom);
        v("environment", environment);
        v("texts", texts);
    }
};

// The file the menu is built from.
std::string menuConfigPath();
// Reads `path` over the defaults. A missing, unreadable or ill-fitting file
// (not JSON, wrong types, counts out of range) gives the defaults and one
// error line naming the file and the fault; `error` receives the fault.
MenuConfig loadMenuConfig(const std::string& path, std::string* error = nullptr);
// The menu's file, read once per process (the content does not change
// while the game runs).
const MenuConfig& menuConfig();

hv::Vec3 toVec3(const Vec& v);
hv::Color toColor(const Vec& v);

}  // namespace menuassets
