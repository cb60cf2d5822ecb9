// `--autoplay MODE:N`: the bot goes through the menu to the chosen run and
// plays it, printing its progress once a second of game time and the
// outcome. Exit status 0 when the level is completed, 1 when the run fails
// or does not end, 2 for a bad choice or no data folder.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/HeadlessRuns.h"
#include "app/ScratchDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "play/Timer.h"
#include "scenes/SceneList.h"
#include "scripting/Autopilot.h"
#include "scripting/MenuPilot.h"
#include "scripting/RunWatch.h"

namespace {

constexpr float kMenuSeconds = 90;   // unscaled: the menu, its ads and the loading panel
constexpr float kRunSeconds = 1200;  // game time of the run itself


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
    if (Timer* t = scene.findObjectOfType<Timer>()) std::cout << "  time left " << Timer::clock(t->min, t->sec);
    std::cout << "\n";
}

}  // namespace

int runAutoplay(const CommandLine& cmd) {
    std::string error;
    auto choice = RunChoice::parse(cmd.autoplay, error);
    if (!choice) {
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

    std::cout << "Haulvarn autoplay: " << choice->text() << " with truck " << choice->truck() << ", by day\n";
    MenuPilot menu(*choice);
    for (const std::string& line : menu.grantAccess(engine.prefs()))
        std::cout << "store: the run is not open yet; granted " << line << "\n";

    // From the main menu, as a player who has just started the game.
    engine.scenes().load(1);
    engine.runFrames(2);
    float menuTime = 0;
    std::size_t shownPresses = 0;
    MenuPilot::State state = MenuPilot::State::Working;
    while (state == MenuPilot::State::Working && menuTime < kMenuSeconds) {
        hv::Scene* scene = engine.scene();
        if (!scene) break;
        state = menu.step(*scene, engine.fixedFrameTime());
        for (; shownPresses < menu.pressed().size(); ++shownPresses)
            std::cout << "menu: press " << menu.pressed()[shownPresses] << "\n";
        if (state != MenuPilot::State::Working) break;
        engine.runFrames(1);
        menuTime += engine.fixedFrameTime();
    }
    if (state != MenuPilot::State::InGameplay) {
        std::cout << "failed " << choice->text() << ": the menu did not start the run ("
                  << (menu.problem().empty() ? "out of time" : menu.problem()) << ")\n";
        return 1;
    }

    // The gameplay scene has had its first frame: hand over to the bot.
    Autopilot& bot = Autopilot::attach(*engine.scene());
    hv::Scene* playScene = engine.scene();
    int lastSecond = -1;
    int frames = 0;
    const int maxFrames = int(kRunSeconds / engine.fixedFrameTime());
    while (!bot.finished() && frames < maxFrames) {
        engine.runFrames(1);
        ++frames;
        if (engine.scene() != playScene) {
            std::cout << "failed " << choice->text() << ": the gameplay scene was left\n";
            return 1;
        }
        int second = int(std::floor(bot.elapsed()));
        if (second != lastSecond) {
            lastSecond = second;
            progressLine(*engine.scene(), bot);
        }
    }
    if (!bot.finished()) {
        std::cout << "failed " << choice->text() << ": not finished within " << int(kRunSeconds) << " s\n";
        return 1;
    }
    progressLine(*engine.scene(), bot);
    if (bot.phase() != Autopilot::Phase::Completed) {
        std::cout << "failed " << choice->text() << ": " << bot.outcome() << " after " << int(bot.elapsed())
                  << " s\n";
        return 1;
    }
    // The goal completes a level even with a piece fallen just before it;
    // the autoplay holds the run to its cargo.
    bool lost = RunWatch::cargoLost(*engine.scene());
    char buf[200];
    bool free = choice->mode == RunChoice::Mode::Free;
    std::snprintf(buf, sizeof buf, "%s %s: %s at %.1f s, route %.0f m, fuel left %s, coins %d",
                  lost ? "failed (cargo lost on the way)" : "completed", choice->text().c_str(),
                  free ? "toured the first road" : "goal reached", bot.goalReachedAt().value_or(bot.elapsed()),
                  bot.routeLength(), percent(bot.fuelAtGoal()).c_str(), RunWatch::coins());
    std::cout << buf;
    if (auto left = RunWatch::timeLeft(*engine.scene())) std::cout << ", countdown left " << int(*left) << " s";
    std::cout << "\n";
    return lost ? 1 : 0;
}
