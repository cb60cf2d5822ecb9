// `--autoplay MODE:N`: the bot goes through the menu to the chosen run and
// plays it, printing its progress once a second of game time and the
// outcome. Exit status 0 when the level is completed, 1 when the run fails
// or does not end, 2 for a bad choice or no data folder.
//
// `--autoplay MODE:all` (or MODE:A-B) plays the mode's levels in a row in
// one process, as a player working through them: after each level it goes
// home from the level-complete panel and back through the menu and the
// loading panel to the next. It prints one line per level with its outcome
// and the resident memory, and at the end how much that grew from the
// second level to the last. Exit status 0 when every level was completed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessRuns.h"
#include "app/ProcessStats.h"
#include "app/ScratchDir.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "play/Timer.h"
#include "replay/RunRecorder.h"
#include "scenes/SceneList.h"
#include "scripting/Autopilot.h"
#include "scripting/MenuPilot.h"
#include "scripting/RunWatch.h"
#include "scripting/SceneProbe.h"

namespace {

constexpr float kMenuSeconds = 90;   // unscaled: the menu, its ads and the loading panel
constexpr float kRunSeconds = 1200;  // game time of the run itself
constexpr float kHomeSeconds = 60;   // unscaled: from the goal to the menu, ads included
constexpr const char* kHome = "levelCompletePanel/Home";

std::string percent(std::optional<float> f) {
    if (!f) return "  -";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d%%", int(std::lround(*f * 100)));
    return buf;
}

void progressLine(hv::Scene& scene, const Autopilot& bot) {
    char buf[160];
    auto goal = bot.distanceToGoal();
    auto* truck = hv::VehicleController::findPlayer(scene);
    std::snprintf(buf, sizeof buf, "[%5.0f s] %-24s to goal %6s  fuel %s  %3.0f km/h", bot.elapsed(),
                  Autopilot::toString(bot.phase()),
                  goal ? (std::to_string(int(std::lround(*goal))) + " m").c_str() : "-",
                  percent(RunWatch::fuel()).c_str(), truck ? std::abs(truck->speedKmh()) : 0.f);
    std::cout << buf;
    if (Timer* t = scene.findObjectOfType<Timer>())
        std::cout << "  time left " << Timer::clock(t->min, t->sec);
    std::cout << "\n";
}

std::string mib(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MiB", value);
    return buf;
}

}  // namespace

std::optional<std::vector<RunSelection>> autoplayRuns(const std::string& text, std::string& error) {
    auto colon = text.find(':');
    std::string mode = text.substr(0, colon);
    std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    int first = 0, last = 0;
    if (rest == "all") {
        // The highest level the mode has is the one parse() still accepts.
        first = 1;
        for (last = 1; parseRun(mode + ":" + std::to_string(last + 1), error); ++last) {}
        error.clear();
    } else if (auto dash = rest.find('-'); dash != std::string::npos && dash > 0) {
        first = std::atoi(rest.substr(0, dash).c_str());
        last = std::atoi(rest.substr(dash + 1).c_str());
        if (first < 1 || last < first) {
            error = "a series of levels is FIRST-LAST with 1 <= FIRST <= LAST, got \"" + text + "\"";
            return std::nullopt;
        }
    } else {
        auto one = parseRun(text, error);
        if (!one) return std::nullopt;
        return std::vector<RunSelection>{*one};
    }
    std::vector<RunSelection> runs;
    for (int n = first; n <= last; ++n) {
        auto run = parseRun(mode + ":" + std::to_string(n), error);
        if (!run) return std::nullopt;
        runs.push_back(*run);
    }
    return runs;
}

namespace {

struct RunResult {
    bool completed = false;
    std::string line;  // the outcome, as printed
};

// Writes what the store needs for `choice` to be open, before the menu is
// built (it reads the store as it builds), and says what it wrote.
void grantAccess(hv::Engine& engine, const RunSelection& choice) {
    for (const std::string& line : MenuPilot(choice).grantAccess(engine.prefs()))
        std::cout << "store: the run is not open yet; granted " << line << "\n";
}

// From the main menu (loaded and shown) to the gameplay scene's first
// frame, pressing as a player would; says why not.
std::optional<std::string> throughMenu(hv::Engine& engine, const RunSelection& choice, bool progress) {
    MenuPilot menu(choice);
    float menuTime = 0;
    std::size_t shownPresses = 0;
    MenuPilot::State state = MenuPilot::State::Working;
    while (state == MenuPilot::State::Working && menuTime < kMenuSeconds) {
        hv::Scene* scene = engine.scene();
        if (!scene) break;
        state = menu.step(*scene, engine.fixedFrameTime());
        for (; progress && shownPresses < menu.pressed().size(); ++shownPresses)
            std::cout << "menu: press " << menu.pressed()[shownPresses] << "\n";
        if (state != MenuPilot::State::Working) break;
        engine.runFrames(1);
        menuTime += engine.fixedFrameTime();
    }
    if (state == MenuPilot::State::InGameplay) return std::nullopt;
    return "the menu did not start the run (" + (menu.problem().empty() ? "out of time" : menu.problem()) +
           ")";
}

// The bot drives the run to its end; says why the end is not a completion.
// `progress` prints a line once a second of game time.
std::optional<std::string> driveToEnd(hv::Engine& engine, Autopilot& bot, bool progress) {
    hv::Scene* playScene = engine.scene();
    int lastSecond = -1;
    int frames = 0;
    const int maxFrames = int(kRunSeconds / engine.fixedFrameTime());
    while (!bot.finished() && frames < maxFrames) {
        engine.runFrames(1);
        ++frames;
        if (engine.scene() != playScene) return "the gameplay scene was left";
        int second = int(std::floor(bot.elapsed()));
        if (progress && second != lastSecond) {
            lastSecond = second;
            progressLine(*engine.scene(), bot);
        }
    }
    if (!bot.finished()) return "not finished within " + std::to_string(int(kRunSeconds)) + " s";
    if (progress) progressLine(*engine.scene(), bot);
    if (bot.phase() != Autopilot::Phase::Completed)
        return bot.outcome() + " after " + std::to_string(int(bot.elapsed())) + " s";
    return std::nullopt;
}

// A run the bot completed, as printed. The goal completes a level even with
// a piece fallen just before it; the autoplay holds the run to its cargo.
RunResult completion(hv::Scene& scene, const Autopilot& bot, const RunSelection& choice) {
    RunResult result;
    bool lost = RunWatch::cargoLost(scene);
    char buf[200];
    bool free = choice.mode == RunMode::Free;
    std::snprintf(buf, sizeof buf, "%s %s: %s at %.1f s, route %.0f m, fuel left %s, coins %d",
                  lost ? "failed (cargo lost on the way)" : "completed", runText(choice).c_str(),
                  free ? "toured the first road" : "goal reached",
                  bot.goalReachedAt().value_or(bot.elapsed()), bot.routeLength(),
                  percent(bot.fuelAtGoal()).c_str(), RunWatch::coins());
    result.line = buf;
    if (auto left = RunWatch::timeLeft(scene))
        result.line += ", countdown left " + std::to_string(int(*left)) + " s";
    result.completed = !lost;
    return result;
}

// From the main menu through the menu to the run, and the run to its end.
RunResult playRun(hv::Engine& engine, const RunSelection& choice, bool progress) {
    if (auto why = throughMenu(engine, choice, progress))
        return {false, "failed " + runText(choice) + ": " + *why};
    // The gameplay scene has had its first frame: hand over to the bot.
    Autopilot& bot = Autopilot::attach(*engine.scene());
    if (auto why = driveToEnd(engine, bot, progress))
        return {false, "failed " + runText(choice) + ": " + *why};
    return completion(*engine.scene(), bot, choice);
}

// From a completed level back to the main menu as a player goes: the
// level-complete panel's Home, once the ads in front of it are closed.
// Returns why not, or nullopt once the menu has had its first frame.
std::optional<std::string> goHome(hv::Engine& engine) {
    float time = 0;
    bool pressed = false;
    while (time < kHomeSeconds) {
        hv::Scene* scene = engine.scene();
        if (!scene) return "no scene";
        if (pressed && scene->name() == "MainMenu") return std::nullopt;
        auto& ads = hv::HouseAdServer::current();
        if (!pressed && !ads.panel()) {
            hv::GameObject* home = scene->find(kHome);
            if (home && probe::shown(home) && !probe::press(*scene, *home)) pressed = true;
        } else if (ads.panel()) {
            if (!ads.pressClose()) ads.pressSkip();
        }
        engine.runFrames(1);
        time += engine.fixedFrameTime();
    }
    return pressed ? "the main menu did not come" : "no " + std::string(kHome) + " to press";
}

struct SeriesResult {
    int completed = 0;
    double residentAfterSecond = -1, residentAfterLast = -1;  // MiB
};

void announce(const std::string& autoplay, const std::vector<RunSelection>& runs) {
    const RunSelection& first = runs.front();
    if (runs.size() > 1)
        std::cout << "Haulvarn autoplay: " << autoplay << ", " << runs.size()
                  << " levels in a row through the menu, by day\n";
    else
        std::cout << "Haulvarn autoplay: " << runText(first) << " with truck " << first.truck.value_or(1)
                  << ", by day\n";
}

// The runs in order from the main menu, home between them, up to the first
// that does not complete.
SeriesResult playSeries(hv::Engine& engine, const std::vector<RunSelection>& runs) {
    const bool series = runs.size() > 1;
    SeriesResult out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunSelection& run = runs[i];
        if (i > 0) {
            // Played in order, each level opens the next: nothing to write.
            grantAccess(engine, run);
            if (auto why = goHome(engine)) {
                std::cout << "failed " << runText(run) << ": could not go home after " << runText(runs[i - 1])
                          << " (" << *why << ")\n";
                break;
            }
        }
        RunResult result = playRun(engine, run, !series);
        double resident = process::residentMiB();
        if (i == 1) out.residentAfterSecond = resident;
        out.residentAfterLast = resident;
        std::cout << result.line;
        if (series) std::cout << "; resident memory " << mib(resident);
        std::cout << "\n";
        if (!result.completed) break;
        ++out.completed;
    }
    return out;
}

void printSeries(const std::string& autoplay, std::size_t count, const SeriesResult& r) {
    std::cout << "autoplay " << autoplay << ": " << r.completed << " of " << count << " levels completed";
    if (r.completed == int(count) && r.residentAfterSecond >= 0)
        std::cout << "; resident memory " << mib(r.residentAfterSecond) << " after the second, "
                  << mib(r.residentAfterLast) << " after the last: grew "
                  << mib(r.residentAfterLast - r.residentAfterSecond);
    std::cout << "\n";
}

}  // namespace

int runAutoplay(const CommandLine& cmd) {
    std::string error;
    auto runs = autoplayRuns(cmd.autoplay, error);
    if (!runs) {
        std::cerr << "haulvarn: --autoplay: " << error << "\n";
        return 2;
    }
    ScratchDir scratch;
    std::filesystem::path dir = cmd.dataDir.empty() ? scratch.path() : std::filesystem::path(cmd.dataDir);
    if (dir.empty()) {
        std::cerr << "haulvarn: cannot make a temporary data folder\n";
        return 2;
    }
    hv::Engine::Options o;
    o.headless = true;
    o.dataDir = dir;
    o.seed = cmd.seed;
    hv::Engine engine(o);
    registerScenes(engine.scenes());
    RunRecorder::install(engine);
    announce(cmd.autoplay, *runs);

    // From the main menu, as a player who has just started the game.
    grantAccess(engine, runs->front());
    engine.scenes().load(1);
    engine.runFrames(2);
    hv::Log::info("first frame of MainMenu done " + std::to_string(int(process::ageMs())) +
                  " ms after the process started");

    SeriesResult result = playSeries(engine, *runs);
    if (runs->size() > 1) printSeries(cmd.autoplay, runs->size(), result);
    hv::Log::info("peak resident memory " + mib(process::peakResidentMiB()));
    return result.completed == int(runs->size()) ? 0 : 1;
}
