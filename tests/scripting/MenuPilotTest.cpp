// The autoplay's choice of run and its way through the real main menu: the
// buttons a player presses for each kind of run, the keys granted when the
// store does not open the run yet, and a menu that leads nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "scenes/SceneList.h"
#include "scripting/MenuPilot.h"

namespace {

// Checks how a text such as "career:9" becomes a run, then plays parsed runs through the main menu
// with a MenuPilot. MenuRun owns the engine and the store and steps the pilot once per frame until
// it reports something other than Working. A test parses the choice, builds the pilot from it,
// lets grantAccess write the missing keys into the store, and only then calls play, since the menu
// refuses a level that is not open. The outcome is read back from the pilot's list of presses and
// from the preferences the menu wrote.
TEST(RunText, ParsesTheFourKindsOfRunAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        RunMode mode;
        int level;
        int truck;
    };
    using M = RunMode;
    // The cases sit on both sides of each upper bound: career takes 15 and refuses 16, parking
    // takes 12 and refuses 13. The truck does not simply grow with the level: career 8 and 14
    // expect truck 4, career 15 expects truck 1 again.
    for (const Case& c :
         {Case{"career:1", true, M::Career, 1, 1}, Case{"career:8", true, M::Career, 8, 4},
          Case{"career:14", true, M::Career, 14, 4}, Case{"career:15", true, M::Career, 15, 1},
          Case{"timetrial:9", true, M::TimeTrial, 9, 4}, Case{"parking:12", true, M::Parking, 12, 1},
          Case{"free", true, M::Free, 0, 1}, Case{"career:0", false, M::Career, 0, 0},
          Case{"career:16", false, M::Career, 0, 0}, Case{"parking:13", false, M::Career, 0, 0},
          Case{"career:", false, M::Career, 0, 0}, Case{"career:2x", false, M::Career, 0, 0},
          Case{"career", false, M::Career, 0, 0}, Case{"sprint:1", false, M::Career, 0, 0},
          Case{"", false, M::Career, 0, 0}}) {
        std::string error;
        auto got = parseRun(c.text, error);
        // Must be an ASSERT: a case that wrongly fails to parse would otherwise go on to
        // dereference an empty optional.
        ASSERT_EQ(got.has_value(), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(got->mode, c.mode) << c.text;
        EXPECT_EQ(got->modeLevel(), c.level) << c.text;
        EXPECT_EQ(got->truck, c.truck) << c.text;
        // The text has to survive the round trip, so an accepted run has one spelling; "free"
        // comes back without a level although modeLevel() is 0.
        EXPECT_EQ(runText(*got), c.text);
    }
}

// The game's scene list on a headless engine with an in-memory store.
class MenuRun {
public:
    MenuRun() : m_dir(hvtest::freshDir("menupilot")) {
        hv::Log::setEcho(false);
        hv::Engine::Options o;
        o.dataDir = m_dir;
        o.openStore = false;
        m_engine = std::make_unique<hv::Engine>(o);
        registerScenes(m_engine->scenes());
    }
    // The engine goes first because it was given this directory as its data directory. The
    // error_code overload keeps a failed removal from throwing out of a destructor, which would
    // end the process.
    ~MenuRun() {
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    hv::Prefs& prefs() { return m_engine->prefs(); }

    // Loads the main menu and lets the pilot work for up to `seconds`.
    MenuPilot::State play(MenuPilot& pilot, float seconds = 60) {
        m_engine->scenes().load(1);
        m_engine->runFrames(2);
        float dt = m_engine->fixedFrameTime();
        // The limit counts simulated frame time, not the clock, so a slow machine gets the same
        // number of steps. Running out of it returns Working, which callers treat as a failure.
        for (float t = 0; t < seconds; t += dt) {
            // The scene is fetched anew at each step because a press can load another one; a
            // reference kept across frames could outlive its scene.
            MenuPilot::State s = pilot.step(*m_engine->scene(), dt);
            if (s != MenuPilot::State::Working) return s;
            m_engine->runFrames(1);
        }
        return MenuPilot::State::Working;
    }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<hv::Engine> m_engine;
};

// The presses without the ads closed on the way.
std::vector<std::string> buttons(const MenuPilot& pilot) {
    std::vector<std::string> out;
    std::copy_if(pilot.pressed().begin(), pilot.pressed().end(), std::back_inserter(out),
                 [](const std::string& p) { return p != "(ad) close"; });
    return out;
}

TEST(MenuPilot, PressesItsWayFromAFreshStoreToEachKindOfRun) {
    struct Case {
        const char* choice;
        std::vector<std::string> granted;
        std::vector<std::string> presses;
        const char* levelKey;  // where the menu writes the level
        int level, mode, truck;
    };
    const std::vector<std::string> start{"Play", "slect"};
    // Puts the two presses for the first truck in front. The career:9 case spells out its whole
    // list because btnNext has to come between them.
    auto path = [&](std::vector<std::string> rest) {
        std::vector<std::string> all = start;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const Case cases[] = {
        {"career:1",
         {},
         path({"career_mode", "PlayLevel(1)", "daynightmode/day"}),
         "StartTruckLevel",
         1,
         3,
         1},
        // Truck 4 comes with career progress past 7; trucks 2 and 3 are not
        // owned, so the showroom passes them by.
        {"career:9",
         {"TruckLevelCompleted = 9"},
         {"Play", "btnNext", "btnNext", "btnNext", "slect", "career_mode", "PlayLevel(9)",
          "daynightmode/day"},
         "StartTruckLevel",
         9,
         3,
         4},
        {"timetrial:3",
         {"time_modebuy = 1", "TimeModeLevelCompleted = 3"},
         path({"timemodelock", "PlayLevelTimeTrail(3)", "daynightmode/day"}),
         "StartTruckLevel",
         3,
         2,
         1},
        {"parking:2",
         {"parking_modebuy = 1", "parkingunlock = 2"},
         path({"parkingmodelock", "PlayLevelparking(2)", "daynightmode/day"}),
         "parking",
         2,
         4,
         1},
        {"free", {"free_modebuy = 1"}, path({"freemodelock", "daynightmode/day"}), nullptr, 0, 1, 1},
    };
    for (const Case& c : cases) {
        std::string error;
        auto choice = parseRun(c.choice, error);
        ASSERT_TRUE(choice) << error;
        // A new store for each case, otherwise the keys granted to one run would still be there
        // for the next and its granted list would come out shorter.
        MenuRun run;
        MenuPilot pilot(*choice);
        EXPECT_EQ(pilot.grantAccess(run.prefs()), c.granted) << c.choice;
        EXPECT_TRUE(pilot.grantAccess(run.prefs()).empty()) << c.choice << ": granted once, then open";
        ASSERT_EQ(run.play(pilot), MenuPilot::State::InGameplay) << c.choice << ": " << pilot.problem();
        EXPECT_EQ(buttons(pilot), c.presses) << c.choice;
        EXPECT_EQ(run.prefs().GetInt("mode"), c.mode) << c.choice;
        EXPECT_EQ(run.prefs().GetInt("TruckNo"), c.truck) << c.choice;
        EXPECT_EQ(run.prefs().GetInt("daynight"), 1) << c.choice;
        // The free run has no level, so its key is null and must not reach GetInt.
        if (c.levelKey) {
            EXPECT_EQ(run.prefs().GetInt(c.levelKey), c.level) << c.choice;
        }
    }
}

TEST(MenuPilot, ALockedLevelLeavesItStuckWithTheRefusedPress) {
    MenuRun run;
    std::string error;
    // Dereferenced unchecked because 5 lies within the career range, so the parse succeeds; what
    // is refused here is the press in the menu.
    MenuPilot pilot(*parseRun("career:5", error));  // no grant: only level 1 is open
    EXPECT_EQ(run.play(pilot), MenuPilot::State::Stuck);
    EXPECT_NE(pilot.problem().find("PlayLevel(5)"), std::string::npos) << pilot.problem();
    EXPECT_NE(pilot.problem().find("not interactable"), std::string::npos) << pilot.problem();
}

}  // namespace
