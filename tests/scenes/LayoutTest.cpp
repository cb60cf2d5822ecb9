// The interface's layout in every state the screenshot scripts and the
// scenario flows reach, at six window sizes: no two controls a player can
// reach at once overlap, texts fit their boxes, nothing but the banner
// enters the banner's strip, corner views and the notice keep clear of the
// controls, every control of the panel on top can be reached with the
// arrow keys, and the ad screens fit. Each script runs line by line and the
// layout is checked after every line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScriptedGame.h"
#include "TestEngine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiTestScene.h"
#include "scenes/LayoutCheck.h"
#include "scripting/ScenarioRunner.h"

namespace {

namespace fs = std::filesystem;

// The checks catch what they are for: each fault of a small panel shows as
// one line, and a sound panel gives none.
TEST(LayoutCheck, FindsOverlapsOverflowsAndControlsOffTheScreen) {
    struct Case {
        const char* why;
        void (*spoil)(hv::Scene&);
        const char* expected;  // part of the one issue; nullptr: none
    };
    const Case cases[] = {
        {"sound", [](hv::Scene&) {}, nullptr},
        {"two buttons on one spot",
         [](hv::Scene& s) {
             hvtest::element(s, "twin", *s.find("panel"), {120, 110, 200, 80}).addComponent<hv::Button>();
         },
         "overlap: ui/panel/ok x ui/panel/twin"},
        {"a text longer than its box",
         [](hv::Scene& s) {
             s.find("caption")->getComponent<hv::Text>()->setText("a caption far too long for its box");
         },
         "text overflows: ui/panel/caption"},
        {"a button off the screen",
         [](hv::Scene& s) {
             s.find("ok")->getComponent<hv::RectTransform>()->setOffsets({1200, 100}, {1400, 180});
         },
         "off the screen: ui/panel/ok"},
    };
    for (const Case& c : cases) {
        hvtest::TestEngine t([&](hv::Scene& s) {
            auto& ui = hvtest::canvas(s, "ui");
            auto& panel = hvtest::element(s, "panel", ui, {0, 0, 1280, 720});
            panel.addComponent<hv::UiPanel>();
            hvtest::element(s, "ok", panel, {100, 100, 200, 80}).addComponent<hv::Button>();
            hvtest::element(s, "caption", panel, {100, 300, 200, 40}).addComponent<hv::Text>("OK", 24);
            c.spoil(s);
        });
        std::vector<std::string> issues = layoutcheck::check(t.scene());
        if (!c.expected) {
            EXPECT_TRUE(issues.empty()) << c.why << ": " << (issues.empty() ? "" : issues[0]);
            continue;
        }
        ASSERT_EQ(issues.size(), 1u) << c.why << (issues.empty() ? "" : ": " + issues[0]);
        EXPECT_NE(issues[0].find(c.expected), std::string::npos) << c.why << ": " << issues[0];
    }
}

struct Walk {
    std::string script;
    int width, height;
};

std::string label(const testing::TestParamInfo<Walk>& info) {
    std::string s = fs::path(info.param.script).stem().string() + "_" + std::to_string(info.param.width) +
                    "x" + std::to_string(info.param.height);
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

class LayoutWalk : public testing::TestWithParam<Walk> {};

TEST_P(LayoutWalk, NothingHidesOrOverlapsInAnyStateTheScriptReaches) {
    const Walk& w = GetParam();
    ScenarioScript script = loadScenario(w.script);
    ASSERT_TRUE(script.error.empty()) << script.error;
    hv::Log::setEcho(false);
    fs::path dir = hvtest::freshDir("layout");
    std::map<std::string, int> found;  // issue, first line
    {
        hvtest::ScriptedGame game(dir);
        hv::Screen::setSize(w.width, w.height);
        for (const ScenarioLine& line : script.lines) {
            // Pictures need GL; the layout is what is checked here.
            if (line.words[0] == "screenshot") continue;
            game.runner().execute(line);
            hv::Scene* scene = game.engine().scene();
            if (!scene) continue;
            for (const std::string& issue : layoutcheck::check(*scene)) found.emplace(issue, line.number);
        }
    }
    fs::remove_all(dir);
    std::string report;
    for (const auto& [issue, line] : found) report += "\n  line " + std::to_string(line) + ": " + issue;
    EXPECT_TRUE(found.empty()) << w.script << " at " << w.width << " x " << w.height << ":" << report;
}

std::vector<Walk> walks() {
    const fs::path root = HAULVARN_SOURCE_DIR;
    std::vector<std::string> scripts;
    for (const char* folder : {"scripts/screenshot-scenarios", "tests/scenarios"})
        for (const auto& f : fs::directory_iterator(root / folder)) {
            std::string stem = f.path().stem().string();
            // The flows through the interface: menus, runs, ads and dialogs.
            bool flow = std::string(folder).starts_with("scripts") || stem.starts_with("menu_") ||
                        stem.starts_with("gameplay_") || stem.starts_with("ads_") ||
                        stem.starts_with("decor_") || stem.starts_with("keys_") || stem == "world_fuel_offer";
            if (flow && f.path().extension() == ".scenario") scripts.push_back(f.path().string());
        }
    std::sort(scripts.begin(), scripts.end());
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {1280, 800},
                                         {1024, 768}, {2560, 1080}, {1280, 400}};
    std::vector<Walk> out;
    for (const std::string& s : scripts)
        for (auto [width, height] : sizes) out.push_back({s, width, height});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Flows, LayoutWalk, testing::ValuesIn(walks()), label);

}  // namespace
