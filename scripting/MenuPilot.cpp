/*
 * Turns the text name of a run into a RunSelection and back, and drives the main menu to that run
 * one press at a time. step() is the loop body: it ages two timers, closes an ad if one is up,
 * asks nextPress() which screen is on top and which button leads on, and hands that button to
 * press(). m_cooldown spaces the presses, while m_sinceProgress restarts when the screen's name
 * changes and ends the attempt after kGiveUp seconds. grantAccess() stands apart from this loop:
 * it edits the store and presses nothing.
 */
#include "scripting/MenuPilot.h"

#include <charconv>

#include "menu/MenuManager.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "play/Progression.h"
#include "scripting/SceneProbe.h"

namespace {

using probe::shown;

constexpr float kGiveUp = 20.f;  // seconds on one screen without getting on

}  // namespace

// --- Runs by name -------------------------------------------------------------

std::optional<RunSelection> parseRun(std::string_view text, std::string& error) {
    if (text == "free") return Progression::shipped().run(RunMode::Free, 0);
    auto colon = text.find(':');
    // Without a colon, substr(0, npos) is the whole text, so "career" alone gets past the name
    // test and fails on its missing number instead.
    std::string_view name = text.substr(0, colon);
    RunMode mode = RunMode::None;
    if (name == "career") {
        mode = RunMode::Career;
    } else if (name == "timetrial") {
        mode = RunMode::TimeTrial;
    } else if (name == "parking") {
        mode = RunMode::Parking;
    } else {
        error = "expected career:N, timetrial:N, parking:N or free, got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    int most = Progression::lastLevel(mode);
    std::string_view number = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The number must fill the rest of the text: "career:3x" stops at the x, "career:" is empty,
    // and a number too large for int sets ec. "career:-1" does parse, and the range test refuses
    // it.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || n < 1 || n > most) {
        error = std::string(name) + " levels are 1 to " + std::to_string(most) + ", got \"" +
                std::string(text) + "\"";
        return std::nullopt;
    }
    return Progression::shipped().run(mode, n);
}

// Gives back the text that parseRun() takes; "?" stands for a selection without a mode, which
// parseRun() refuses.
std::string runText(const RunSelection& run) {
    std::string level = std::to_string(run.modeLevel());
    switch (run.mode) {
        case RunMode::Career: return "career:" + level;
        case RunMode::TimeTrial: return "timetrial:" + level;
        case RunMode::Parking: return "parking:" + level;
        case RunMode::Free: return "free";
        case RunMode::None: break;
    }
    return "?";
}

// --- MenuPilot ---------------------------------------------------------------

std::vector<std::string> MenuPilot::grantAccess(hv::Prefs& prefs) const {
    std::vector<std::string> lines;
    // Raises a number and never lowers it, an absent key counting as 0: with 3 stored, a run at
    // level 5 writes 5; with 7 stored, nothing is written or listed.
    auto atLeast = [&](const char* key, int value) {
        if (prefs.GetInt(key, 0) >= value) return;
        prefs.SetInt(key, value);
        lines.push_back(std::string(key) + " = " + std::to_string(value));
    };
    auto flag = [&](const char* key) {
        if (prefs.GetInt(key, 0) == 1) return;
        prefs.SetInt(key, 1);
        lines.push_back(std::string(key) + " = 1");
    };
    // Level 1 of every grid is open from the start.
    int level = m_run.modeLevel();
    switch (m_run.mode) {
        case RunMode::Career: break;
        case RunMode::TimeTrial: flag(keys::kTimeModeBuy); break;
        case RunMode::Parking: flag(keys::kParkingModeBuy); break;
        case RunMode::Free: flag(keys::kFreeModeBuy); break;
        case RunMode::None: break;
    }
    // A mode without a progress key gives null and is skipped. This goes before the truck test,
    // which looks at the same store and so sees a level granted here.
    if (const char* progress = Progression::progressKey(m_run.mode); progress && level > 1)
        atLeast(progress, level);
    // Career progress far enough brings truck 4 by itself (the menu grants it).
    if (m_run.truck == 4 && !Progression::shipped().earnsTruck4(prefs)) flag(keys::kBuyTruck3);
    return lines;
}

// A refused press leaves its reason in m_problem and does not touch the cooldown, so step() tries
// again on its next call.
bool MenuPilot::press(hv::Scene& scene, const std::string& path) {
    hv::GameObject* o = scene.find(path);
    if (!o) {
        m_problem = "no button " + path;
        return false;
    }
    if (auto why = probe::press(scene, *o)) {
        m_problem = "cannot press " + path + ": " + *why;
        return false;
    }
    m_pressed.push_back(path);
    return true;
}

MenuPilot::State MenuPilot::step(hv::Scene& scene, float unscaledDt) {
    if (scene.name() == "GamePlay") return State::InGameplay;
    // Both timers run on unscaled time, so a time scale of 0 does not stop the pilot.
    m_cooldown -= unscaledDt;
    m_sinceProgress += unscaledDt;
    // Nothing below is reached once the limit is passed, so later calls return Stuck too, unless
    // the gameplay scene appears. The reason left by a refused press says more than the general
    // text and is kept.
    if (m_sinceProgress > kGiveUp) {
        if (m_problem.empty()) m_problem = "the menu led nowhere from " + m_lastScreen;
        return State::Stuck;
    }
    if (m_cooldown > 0) return State::Working;

    // An ad over the menu: wait for its close (or skip) button.
    auto& ads = hv::HouseAdServer::current();
    if (ads.panel()) {
        // Skip is tried when close did nothing. The give-up timer keeps running while an ad is up.
        if (ads.pressClose() || ads.pressSkip()) {
            m_pressed.push_back("(ad) close");
            m_cooldown = kPanelPressGap;
        }
        return State::Working;
    }
    MenuManager* menu = scene.findObjectOfType<MenuManager>();
    if (!menu) return State::Working;  // the splash screen, or a load on its way

    Next next = nextPress(*menu);
    const std::string& screen = next.screen;
    if (screen != m_lastScreen) {
        m_lastScreen = screen;
        m_sinceProgress = 0;
    }
    if (!next.button.empty() && press(scene, next.button)) {
        m_cooldown = next.gap;
        m_problem.clear();
    }
    return State::Working;
}

// What the screen shows, topmost first, and the button that leads on.
MenuPilot::Next MenuPilot::nextPress(const MenuManager& menu) const {
    const int level = m_run.modeLevel();
    if (shown(menu.loading)) return {"loading", ""};  // it loads the gameplay scene by itself
    if (shown(menu.truckfourpanel) || shown(menu.truckfourpanel2))
        return {"wrong truck",
                shown(menu.truckfourpanel) ? "truckfourpanel/levelfour" : "truckfourpanel2/levelfour"};
    if (shown(menu.daynightmode)) return {"day or night", "daynightmode/day"};
    if (shown(menu.levelSelection)) return {"career levels", "PlayLevel(" + std::to_string(level) + ")"};
    if (shown(menu.levelSelectionTimeTrial))
        return {"time-trial levels", "PlayLevelTimeTrail(" + std::to_string(level) + ")"};
    if (shown(menu.ParkingLevel))
        return {"parking levels", "PlayLevelparking(" + std::to_string(level) + ")"};
    if (shown(menu.modepanel)) {
        switch (m_run.mode) {
            case RunMode::Career: return {"modes", "career_mode"};
            case RunMode::TimeTrial: return {"modes", "timemodelock"};
            case RunMode::Parking: return {"modes", "parkingmodelock"};
            case RunMode::Free: return {"modes", "freemodelock"};
            case RunMode::None: return {"modes", ""};
        }
    }
    if (shown(menu.TruckSelection)) {
        // The truck number becomes part of the screen's name, so a change of truck restarts the
        // give-up timer in step().
        int truckNo = RunSelection::read().truck.value_or(0);
        std::string screen = "showroom, truck " + std::to_string(truckNo);
        // For a run with truck 3, btnNext is pressed while the selection says 1 or 2, with the
        // longer gap so that the change can finish; slect follows once it says 3 and the button is
        // shown. A run that names no truck takes truck 1.
        if (truckNo == m_run.truck.value_or(1) && shown(menu.slect)) return {screen, "slect"};
        return {screen, "btnNext", kTruckGap};
    }
    if (shown(menu.mainPanel)) return {"main panel", "Play"};
    // No button is known for this panel: step() waits, and gives up if it stays for 20 seconds.
    return {"another panel", ""};
}
