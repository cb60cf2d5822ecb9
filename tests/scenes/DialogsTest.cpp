// Every dialog of the menu and of a run holds and lets go: a click on its
// backdrop, or where a control lies under it, reaches nothing behind it,
// and the back key closes it (its No or close) without opening anything
// else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScriptedGame.h"
#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "scripting/ScenarioRunner.h"

namespace {

// Each row drives one run of the test below. The path serves three times: for the expect lines, to
// tell a menu dialog from one of a run, and as the test's name. The control behind must be on show
// while the dialog is open, or the test stops there.
struct Dialog {
    const char* path;    // the dialog
    const char* setUp;   // scenario lines that open it
    const char* behind;  // a control that lies under it
};

constexpr const char* kMenu = "load MainMenu\n";
// The prefs stand before the load so that the scene is built from them. The presses follow it,
// ahead of the row's own lines.
constexpr const char* kRun =
    "prefs set mode 3\nprefs set StartTruckLevel 2\nprefs set TruckNo 1\nload GamePlay\n"
    "press cutbtn/cutscenoff\npress Canvas2/briefing/canvason\n";

// A row whose lines begin with "prefs" gets neither kMenu nor kRun in front, so it has to load its
// scene itself. Only the beginning counts: achievedNightMode sets a pref further down and still
// starts with kRun.
const Dialog kDialogs[] = {
    {"settingPanel", "press Setting", "mainPanel/Play"},
    {"quit", "key back", "mainPanel/Play"},
    {"daily_bonus", "press dailybonus", "mainPanel/Play"},
    {"rewarded_video", "press rewardedvideo", "mainPanel/Play"},
    {"ParkingModeWarningDlg", "press Play\npress slect\npress parkingmodelock", "modepanel/parkingmodelock"},
    {"TimeTrailModeWarningDlg", "press Play\npress slect\npress timemodelock", "modepanel/timemodelock"},
    {"FreeModeWarningDlg", "press Play\npress slect\npress freemodelock", "modepanel/freemodelock"},
    {"MenuCanvas/NightModeWarningDlg",
     "prefs set TruckLevelCompleted 2\nload MainMenu\npress Play\npress slect\npress career_mode\n"
     "press PlayLevel(2)\npress night",
     "daynightmode/night"},
    {"truckfourpanel",
     "prefs set TruckLevelCompleted 8\nload MainMenu\npress Play\npress slect\npress career_mode\npress PlayLevel(8)",
     "PlayLevel(8)"},
    {"truckfourpanel2",
     "prefs set TruckLevelCompleted 8\nprefs set TruckNo 4\nload MainMenu\npress Play\npress slect\n"
     "press career_mode\npress PlayLevel(1)",
     "PlayLevel(1)"},
    {"openTruck_at_8", "press Play\npress btnPrevious\nwait 1.5\npress buytruck3",
     "TruckSelection/truckBack"},
    {"achieveRewardedPanel",
     "ads first.rewarded ready\npress rewardedvideo\npress Reward50Coins\nads finish completed\nframes 2",
     "rewarded_video/Reward50Coins"},
    {"purchasePanel",
     "prefs set Coins 5000\nload MainMenu\npress Play\npress btnUpgrade\npress OpenBanner(1)",
     "OpenBanner(1)"},
    {"gamePausedPanel", "press Canvas1/Paused", "Canvas1/Paused"},
    {"panels/NightModeWarningDlg",
     "call GameManager.LevelComplete\npress levelCompletePanel/NextLevel\n"
     "press nightModePanel/OnClick_NightMode",
     "nightModePanel/OnClick_NightMode"},
    {"achievedNightMode",
     "call GameManager.LevelComplete\npress levelCompletePanel/NextLevel\n"
     "prefs set RewardedNightMode 1\ncall GameManager.Got_Reward_NightMode",
     "nightModePanel/OnClick_NightMode"},
    {"refillFuel", "call GameManager.instructionfalse\nwait 202", "Canvas1/hornplay"},
};

class Dialogs : public testing::TestWithParam<Dialog> {};

TEST_P(Dialogs, HoldTheClicksBehindThemAndCloseOnTheBackKey) {
    const Dialog& d = GetParam();
    hv::Log::setEcho(false);
    std::filesystem::path dir = hvtest::freshDir("dialogs");
    {
        hvtest::ScriptedGame game(dir);
        ScenarioRunner& runner = game.runner();
        // A new dialog of a run must be matched here, or its lines start from the menu. The full
        // path is needed, as NightModeWarningDlg exists under both MenuCanvas and panels.
        bool inRun = std::string(d.path).starts_with("panels/") || std::string(d.path) == "gamePausedPanel" ||
                     std::string(d.path) == "achievedNightMode" || std::string(d.path) == "refillFuel";
        // For "quit" this gives "load MainMenu", "key back", "expect active quit yes", one to a
        // line.
        std::string setUp = std::string(std::string(d.setUp).starts_with("prefs") ? ""
                                        : inRun                                   ? kRun
                                                                                  : kMenu) +
                            d.setUp + "\nexpect active " + d.path + " yes\n";
        // Stops the test if the dialog did not open, since the clicks below would then prove
        // nothing about it.
        ASSERT_EQ(runner.run(parseScenario("setup", setUp)), 0) << game.out();

        hv::Scene& scene = *game.engine().scene();
        hv::GameObject* behind = scene.find(d.behind);
        // A hidden control would never be hit, and the check below would pass for the wrong
        // reason.
        ASSERT_TRUE(behind && behind->activeInHierarchy()) << d.behind << " is not on show";
        hv::Vec2 at = hv::UiLayout::rectOf(*behind).center();
        hv::Selectable* hit = hv::UiEvents::hitTest(scene, at);
        // No hit means the backdrop took the click; a hit on another control, such as a button of
        // the dialog itself, is fine too. Only the control behind counts as a failure.
        EXPECT_TRUE(!hit || &hit->gameObject() != behind) << "a click reaches " << d.behind;
        hv::Vec2 c = hv::UiLayout::canvasSize();
        // Stricter than the check above: two units in from each corner, no control at all may
        // answer.
        for (hv::Vec2 corner :
             {hv::Vec2{2, 2}, hv::Vec2{c.x - 2, 2}, hv::Vec2{2, c.y - 2}, hv::Vec2{c.x - 2, c.y - 2}})
            EXPECT_EQ(hv::UiEvents::hitTest(scene, corner), nullptr)
                << "the backdrop at " << corner.x << ", " << corner.y;

        // On the bare menu the back key opens quit, so a key press that closes a dialog and also
        // falls through to the menu shows up as an active quit. The line is left out for quit
        // itself, which is already expected to be closed, and in a run.
        std::string escape = std::string("key escape\nframes 1\nexpect active ") + d.path + " no\n" +
                             (std::string(d.path) == "quit" || inRun ? "" : "expect active quit no\n");
        EXPECT_EQ(runner.run(parseScenario("escape", escape)), 0) << game.out();
    }
    // The block above has ended, so the game is destroyed before its folder is removed.
    std::filesystem::remove_all(dir);
}

// GoogleTest takes only letters, digits and underscores in a name, and each must be unique:
// panels/NightModeWarningDlg becomes panels_NightModeWarningDlg. Two paths that differ only in
// punctuation would clash.
std::string name(const testing::TestParamInfo<Dialog>& info) {
    std::string s = info.param.path;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(All, Dialogs, testing::ValuesIn(kDialogs), name);

}  // namespace
