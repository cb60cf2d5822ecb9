// One engine frame with 1,000 active objects, each with an every-frame step.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {

struct Spinner : hv::ComponentOf<Spinner> {
    static constexpr const char* kTypeName = "Spinner";
    float angle = 0;
    // The rate is 90 a second, so a frame of 1/60 s adds 1.5. The angle is left to grow without
    // wrapping.
    void update() override { angle += 90.f * hv::Time::deltaTime(); }
};

void BM_EngineFrame1000Objects(benchmark::State& state) {
    hv::Log::setEcho(false);
    hv::Engine::Options o;
    o.openStore = false;
    hv::Engine engine(o);
    engine.scenes().registerScene("Bench", [](hv::Scene& s) {
        // 100 groups, each with 9 children, and a Spinner on groups and children alike: 100 x (1 +
        // 9) = 1,000 updates a frame.
        for (int i = 0; i < 100; ++i) {
            auto& group = s.createObject("group");
            group.addComponent<Spinner>();
            for (int j = 0; j < 9; ++j) s.createObject("item", &group).addComponent<Spinner>();
        }
    });
    engine.scenes().load(0);
    // The scene switch and first frame happen here, before timing starts.
    engine.runFrames(2);
    for (auto _ : state) engine.frame(1.f / 60.f);
    state.SetLabel("target: <= 50 us per frame");
}
BENCHMARK(BM_EngineFrame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
