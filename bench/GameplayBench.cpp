// Headless play of the busiest career level: the truck driving its route
// with cargo on board, traffic, pedestrians and zones live, one engine frame
// of 1/60 s per iteration. A run is 900 frames (15 s of play) from a fresh
// level, short of the goal, so every frame is a frame of driving; the
// median of those frames is the figure (the mean is Google Benchmark's).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/GameplayRig.h"
#include "platform/core/Engine.h"
#include "replay/RunRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 900;
constexpr float kCruise = 8.f;  // m/s, about what a careful player holds with cargo

void report(benchmark::State& state, std::vector<double>& us, int level, int cars) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[std::min(us.size() - 1, us.size() * 95 / 100)];
    state.counters["level"] = level;
    state.counters["cars"] = cars;
}

// Plays `cars` traffic cars' worth of the busiest level, with the run
// recorder on when `recorded` (as every run outside the benchmarks is).
void playBusiestLevel(benchmark::State& state, int cars, bool recorded = false) {
    int level = GameplayRig::busiestCareerLevel();
    GameplayRig rig;
    if (recorded) RunRecorder::install(rig.engine());
    rig.startCareer(level);
    rig.beginDriving();
    int onRoad = rig.setTraffic(cars);
    if (onRoad < cars || (cars == 0 && onRoad != 0)) {
        state.SkipWithError("the level's traffic could not be brought to the asked number");
        return;
    }
    std::vector<double> us;
    us.reserve(kFrames);
    for (auto _ : state) {
        rig.steer(kCruise);
        auto t0 = Clock::now();
        rig.engine().frame(1.f / 60.f);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (!rig.playing()) {
            state.SkipWithError("the run ended while it was being measured");
            break;
        }
    }
    report(state, us, level, rig.trafficCount());
}

void BM_GameplayFrameBusiestLevel(benchmark::State& state) {
    playBusiestLevel(state, 20);
    state.SetLabel("target: median <= 55 us per frame");
}
BENCHMARK(BM_GameplayFrameBusiestLevel)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The same while the run is recorded for its replay: the frame's steps are
// watched and every fixed step's input kept.
void BM_GameplayFrameRecorded(benchmark::State& state) {
    playBusiestLevel(state, 20, true);
    state.SetLabel("target: within 5% of the unrecorded frame");
}
BENCHMARK(BM_GameplayFrameRecorded)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// How the frame grows with traffic; the cars beyond the level's own come
// from its generators, spread along their roads.
void BM_GameplayFrameTraffic(benchmark::State& state) {
    playBusiestLevel(state, int(state.range(0)));
    state.SetLabel("target: no worse than linear in cars");
}
BENCHMARK(BM_GameplayFrameTraffic)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFrames)
    ->ArgName("cars")
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Arg(500);

}  // namespace
