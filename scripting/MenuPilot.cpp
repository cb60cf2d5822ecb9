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

constexpr float kPanelPressGap = 0.4f;  // seconds between presses: panels animate
constexpr float kTruckGap = 1.5f;       // a truck change in the showroom takes 1.2 s
constexpr float kGiveUp = 20.f;         // seconds on one screen without getting on

}  // namespace

// --- Runs by name -------------------------------------------------------------

std::optional<RunSelection> parseRun(std::string_view text, std::string& error) {
    RunSelection run;
    if (text == "free") {
        run.mode = RunMode::Free;
        run.truck = Progression::shipped().truckFor(run.mode, 0);
        return run;
    }
    auto colon = text.find(':');
    std::string_view name = text.substr(0, colon);
    if (name == "career") {
        run.mode = RunMode::Career;
    } else if (name == "timetrial") {
        run.mode = RunMode::TimeTrial;
    } else if (name == "parking") {
        run.mode = RunMode::Parking;
    } else {
        error = "expected career:N, timetrial:N, parking:N or free, got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    int most = Progression::lastLevel(run.mode);
    std::string_view number = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || n < 1 || n > most) {
        error = std::string(name) + " levels are 1 to " + std::to_string(most) + ", got \"" +
                std::string(text) + "\"";
        return std::nullopt;
    }
    if (run.mode == RunMode::Parking)
        run.parkingLevel = n;
    else
        run.level = n;
    run.truck = Progression::shipped().truckFor(run.mode, n);
    return run;
}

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
    if (const char* progress = Progression::progressKey(m_run.mode); progress && level > 1)
        atLeast(progress, level);
    // Career progress far enough brings truck 4 by itself (the menu grants it).
    if (m_run.truck == 4 && !Progression::shipped().earnsTruck4(prefs)) flag(keys::kBuyTruck3);
    return lines;
}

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
    m_cooldown -= unscaledDt;
    m_sinceProgress += unscaledDt;
    if (m_sinceProgress > kGiveUp) {
        if (m_problem.empty()) m_problem = "the menu led nowhere from " + m_lastScreen;
        return State::Stuck;
    }
    if (m_cooldown > 0) return State::Working;

    // An ad over the menu: wait for its close (or skip) button.
    auto& ads = hv::HouseAdServer::current();
    if (ads.panel()) {
        if (ads.pressClose() || ads.pressSkip()) {
            m_pressed.push_back("(ad) close");
            m_cooldown = kPanelPressGap;
        }
        return State::Working;
    }
    MenuManager* menu = scene.findObjectOfType<MenuManager>();
    if (!menu) return State::Working;  // the splash screen, or a load on its way

    // What the screen shows, topmost first, and the button that leads on.
    std::string screen, button;
    float gap = kPanelPressGap;
    const RunSelection& c = m_run;
    int level = c.modeLevel();
    int truckNo = RunSelection::read().truck.value_or(0);
    if (shown(menu->loading)) {
        screen = "loading";  // it loads the gameplay scene by itself
    } else if (shown(menu->truckfourpanel) || shown(menu->truckfourpanel2)) {
        screen = "wrong truck";
        button = shown(menu->truckfourpanel) ? "truckfourpanel/levelfour" : "truckfourpanel2/levelfour";
    } else if (shown(menu->daynightmode)) {
        screen = "day or night";
        button = "daynightmode/day";
    } else if (shown(menu->levelSelection)) {
        screen = "career levels";
        button = "PlayLevel(" + std::to_string(level) + ")";
    } else if (shown(menu->levelSelectionTimeTrial)) {
        screen = "time-trial levels";
        button = "PlayLevelTimeTrail(" + std::to_string(level) + ")";
    } else if (shown(menu->ParkingLevel)) {
        screen = "parking levels";
        button = "PlayLevelparking(" + std::to_string(level) + ")";
    } else if (shown(menu->modepanel)) {
        screen = "modes";
        switch (c.mode) {
            case RunMode::Career: button = "career_mode"; break;
            case RunMode::TimeTrial: button = "timemodelock"; break;
            case RunMode::Parking: button = "parkingmodelock"; break;
            case RunMode::Free: button = "freemodelock"; break;
            case RunMode::None: break;
        }
    } else if (shown(menu->TruckSelection)) {
        screen = "showroom, truck " + std::to_string(truckNo);
        if (truckNo == c.truck.value_or(1) && shown(menu->slect)) {
            button = "slect";
        } else {
            button = "btnNext";
            gap = kTruckGap;
        }
    } else if (shown(menu->mainPanel)) {
        screen = "main panel";
        button = "Play";
    } else {
        screen = "another panel";
    }

    if (screen != m_lastScreen) {
        m_lastScreen = screen;
        m_sinceProgress = 0;
    }
    if (!button.empty() && press(scene, button)) {
        m_cooldown = gap;
        m_problem.clear();
    }
    return State::Working;
}
