// Loading one scene from the other, as the game does: "GamePlay" from the
// main menu (the career run the menu left in Prefs) and "MainMenu" from a
// level being played. One load per iteration, timed from the request to
// the end of the new scene's first frame; the loading panel's dots are the
// menu's own animation, not part of the load. The way back is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/GameplayRig.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLoads = 20;

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}

template <class Load, class Back>
void timeLoads(benchmark::State& state, GameplayRig& rig, Load load, Back back) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        load();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.PauseTiming();
        back();
        state.ResumeTiming();
    }
    report(state, ms);
}

void BM_LoadGamePlayFromMenu(benchmark::State& state) {
    int level = GameplayRig::busiestCareerLevel();
    GameplayRig rig;
    rig.chooseCareer(level);
    rig.loadMenu();
    timeLoads(
        state, rig, [&] { rig.loadGamePlay(); }, [&] { rig.loadMenu(); });
    state.SetLabel("target: median <= 50 ms");
}
BENCHMARK(BM_LoadGamePlayFromMenu)->Unit(benchmark::kMillisecond)->Iterations(kLoads);

void BM_LoadMenuFromGamePlay(benchmark::State& state) {
    int level = GameplayRig::busiestCareerLevel();
    GameplayRig rig;
    rig.startCareer(level);
    rig.beginDriving();
    timeLoads(
        state, rig, [&] { rig.loadMenu(); },
        [&] {
            rig.loadGamePlay();
            rig.beginDriving();
        });
    state.SetLabel("target: median <= 50 ms");
}
BENCHMARK(BM_LoadMenuFromGamePlay)->Unit(benchmark::kMillisecond)->Iterations(kLoads);

}  // namespace
