#include "scripting/MenuPilot.h"

#include <charconv>

#include "menu/MenuManager.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefKeys.h"
#include "platform/store/Prefs.h"
#include "scripting/SceneProbe.h"

namespace keys = hv::keys;

namespace {

using probe::shown;

constexpr float kPanelPressGap = 0.4f;  // seconds between presses: panels animate
constexpr float kTruckGap = 1.5f;       // a truck change in the showroom takes 1.2 s
constexpr float kGiveUp = 20.f;         // seconds on one screen without getting on

}  // namespace

// --- RunChoice --------------------------------------------------------------

std::optional<RunChoice> RunChoice::parse(std::string_view text, std::string& error) {
    RunChoice c;
    if (text == "free") {
        c.mode = Mode::Free;
        c.level = 0;
        return c;
    }
    auto colon = text.find(':');
    std::string_view name = text.substr(0, colon);
    int most = 15;
    if (name == "career") {
        c.mode = Mode::Career;
    } else if (name == "timetrial") {
        c.mode = Mode::TimeTrial;
    } else if (name == "parking") {
        c.mode = Mode::Parking;
        most = 12;
    } else {
        error = "expected career:N, timetrial:N, parking:N or free, got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    std::string_view number = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || n < 1 || n > most) {
        error = std::string(name) + " levels are 1 to " + std::to_string(most) + ", got \"" +
                std::string(text) + "\"";
        return std::nullopt;
    }
    c.level = n;
    return c;
}

std::string RunChoice::text() const {
    switch (mode) {
        case Mode::Career: return "career:" + std::to_string(level);
        case Mode::TimeTrial: return "timetrial:" + std::to_string(level);
        case Mode::Parking: return "parking:" + std::to_string(level);
        case Mode::Free: return "free";
    }
    return "?";
}

int RunChoice::truck() const {
    bool bigLevel = (mode == Mode::Career || mode == Mode::TimeTrial) && level >= 8 && level <= 14;
    return bigLevel ? 4 : 1;
}

int RunChoice::modeNumber() const {
    switch (mode) {
        case Mode::Career: return 3;
        case Mode::TimeTrial: return 2;
        case Mode::Parking: return 4;
        case Mode::Free: return 1;
    }
    return 0;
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
    int level = m_choice.level;
    switch (m_choice.mode) {
        case RunChoice::Mode::Career:
            if (level > 1) atLeast(keys::kTruckLevelCompleted, level);
            break;
        case RunChoice::Mode::TimeTrial:
            flag(keys::kTimeModeBuy);
            if (level > 1) atLeast(keys::kTimeModeLevelCompleted, level);
            break;
        case RunChoice::Mode::Parking:
            flag(keys::kParkingModeBuy);
            if (level > 1) atLeast(keys::kParkingUnlock, level);
            break;
        case RunChoice::Mode::Free: flag(keys::kFreeModeBuy); break;
    }
    // Career progress past 7 brings truck 4 by itself (the menu grants it).
    if (m_choice.truck() == 4 && prefs.GetInt(keys::kTruckLevelCompleted, 0) <= 7) flag(keys::kBuyTruck3);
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
    const RunChoice& c = m_choice;
    int truckNo = hv::Prefs::instance()->GetInt(keys::kTruckNo, 0);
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
        button = "PlayLevel(" + std::to_string(c.level) + ")";
    } else if (shown(menu->levelSelectionTimeTrial)) {
        screen = "time-trial levels";
        button = "PlayLevelTimeTrail(" + std::to_string(c.level) + ")";
    } else if (shown(menu->ParkingLevel)) {
        screen = "parking levels";
        button = "PlayLevelparking(" + std::to_string(c.level) + ")";
    } else if (shown(menu->modepanel)) {
        screen = "modes";
        switch (c.mode) {
            case RunChoice::Mode::Career: button = "career_mode"; break;
            case RunChoice::Mode::TimeTrial: button = "timemodelock"; break;
            case RunChoice::Mode::Parking: button = "parkingmodelock"; break;
            case RunChoice::Mode::Free: button = "freemodelock"; break;
        }
    } else if (shown(menu->TruckSelection)) {
        screen = "showroom, truck " + std::to_string(truckNo);
        if (truckNo == c.truck() && shown(menu->slect)) {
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
