/*
 * Loads the menu's content over built-in defaults, checks that a menu can be built from it and
 * keeps one copy for the process. The check runs inside the load and reports the first fault as
 * text, where an empty string means success. The converters at the end turn the number lists into
 * engine types.
 */
#include "scenes/menu/MenuAssets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"

namespace menuassets {

namespace {

bool isTriple(const Vec& v) { return v.size() == 3; }

// What the menu cannot be built with, or "".
std::string checkConfig(const MenuConfig& c) {
    auto range = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (!range(c.loadingDots, 0, 10)) return "loadingDots must be 0 to 10";
    // The level buttons pass their number on, and the gameplay scene knows
    // 15 career and time-trial levels and 12 parking levels.
    if (!range(c.careerLevels, 1, 15)) return "careerLevels must be 1 to 15";
    if (!range(c.timeTrialLevels, 1, 15)) return "timeTrialLevels must be 1 to 15";
    if (!range(c.parkingLevels, 1, 12)) return "parkingLevels must be 1 to 12";
    const Showroom& s = c.showroom;
    // Sizes come first because the wall check below indexes these lists.
    for (const Vec* v : {&s.stage, &s.target, &s.cameraStart, &s.resetPosition, &s.truckBackPosition,
                         &s.selectPosition, &s.courtyard})
        if (!isTriple(*v)) return "every showroom point must have 3 numbers";
    // Written as a negated comparison so that NaN is refused too.
    if (!(s.distance > 0)) return "showroom.distance must be above 0";
    if (!(s.fieldOfView >= 20 && s.fieldOfView <= 90)) return "showroom.fieldOfView must be 20 to 90 degrees";
    // The circling camera keeps inside the walls: the sides, and the back.
    float inside = std::min(s.courtyard[0] * 0.5f, s.courtyard[2] * 0.5f + s.stage[2] - s.target[2]) -
                   Showroom::kWallMargin;
    // With the defaults the nearer limit is min(17, 19) - 1 = 16 m, and the camera circles at
    // about 14.97 m, so it fits.
    if (!(s.orbitRadius() <= inside))
        return "the showroom camera circles " + std::to_string(s.orbitRadius()) +
               " m from its target, beyond the courtyard's walls";
    const Environment& e = c.environment;
    for (const Vec* v : {&e.ground, &e.floor, &e.wall, &e.skyTop, &e.skyHorizon, &e.skyBottom})
        if (!isTriple(*v)) return "every environment colour must have 3 numbers";
    return {};
}

}  // namespace

float Showroom::orbitRadius() const {
    // Height plays no part, only x and z. A malformed point gives 0 instead of reading past the
    // list.
    if (!isTriple(resetPosition) || !isTriple(target)) return 0;
    return std::hypot(resetPosition[0] - target[0], resetPosition[2] - target[2]);
}

std::string menuConfigPath() { return hv::Assets::file("menu.json").string(); }

MenuConfig loadMenuConfig(const std::string& path, std::string* error) {
    MenuConfig config;
    std::string fault = hv::JsonUtility::overwriteFromFile(path, config, checkConfig);
    if (!fault.empty()) hv::Log::error("menu content " + path + ": " + fault + "; the built-in menu is used");
    if (error) *error = fault;
    return config;
}

const MenuConfig& menuConfig() {
    // No error pointer is passed, so here a fault shows only in the log.
    static const MenuConfig config = loadMenuConfig(menuConfigPath());
    return config;
}

hv::Vec3 toVec3(const Vec& v) {
    if (v.size() != 3) return {};
    return {v[0], v[1], v[2]};
}

hv::Color toColor(const Vec& v) {
    // A wrong count gives a default colour; otherwise channels are clamped, so 1.2 becomes 1, and
    // alpha is 1.
    if (v.size() != 3) return {};
    return {hv::clamp01(v[0]), hv::clamp01(v[1]), hv::clamp01(v[2]), 1};
}

}  // namespace menuassets
