#pragma once
// The autoplay's way through the main menu to one chosen run, as a player
// goes: it looks at what the menu shows and presses the button that leads
// on (Play, the truck the level needs, SELECT, the mode, the level, DAY),
// closes ads in the way, and waits while the loading panel loads the
// gameplay scene. Presses go through the pointer routing, one at a time.
//
// A run the store does not open yet (a later level, a locked mode, truck 4)
// cannot be reached by pressing; grantAccess() writes the few keys a player
// who got that far would have, and says which.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/RunSelection.h"

namespace hv {
class Prefs;
class Scene;
}  // namespace hv
class MenuManager;

// A run as the command line names it: "career:N", "timetrial:N",
// "parking:N" or "free"; nullopt with `error`. The selection holds the mode,
// the level in its mode and the truck the level is made for.
std::optional<RunSelection> parseRun(std::string_view text, std::string& error);
std::string runText(const RunSelection& run);

class MenuPilot {
public:
    explicit MenuPilot(RunSelection run) : m_run(run) {}

    // Writes what the menu needs to open the run and returns one line per
    // key written; an empty list when the store already opens it.
    std::vector<std::string> grantAccess(hv::Prefs& prefs) const;

    enum class State { Working, InGameplay, Stuck };
    // Called between frames; presses at most one button. `unscaledDt` is
    // the frame time. Stuck when the same screen has led nowhere for long.
    State step(hv::Scene& scene, float unscaledDt);
    // Why it is stuck, or the last press refused.
    const std::string& problem() const { return m_problem; }
    // The buttons pressed so far, in order.
    const std::vector<std::string>& pressed() const { return m_pressed; }

private:
    static constexpr float kPanelPressGap = 0.4f;  // seconds between presses: panels animate
    static constexpr float kTruckGap = 1.5f;       // a truck change in the showroom takes 1.2 s

    struct Next {
        std::string screen;          // what the menu shows, as the pilot's problem names it
        std::string button;          // the path to press; empty: wait
        float gap = kPanelPressGap;  // seconds before the next press
    };
    Next nextPress(const MenuManager& menu) const;
    bool press(hv::Scene& scene, const std::string& path);

    RunSelection m_run;
    float m_cooldown = 0;
    float m_sinceProgress = 0;
    std::string m_lastScreen;
    std::string m_problem;
    std::vector<std::string> m_pressed;
};
