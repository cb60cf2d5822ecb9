#include "platform/core/Engine.h"

#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"

namespace hv {

Engine::Engine(Options options) {
    if (s_current) throw std::logic_error("only one Engine may exist at a time");
    s_current = this;
    Time::s = Time::kStart;
    Application::reset();
    Application::setHeadless(options.headless);
    Random::seed(options.seed);
    auto dir = options.dataDir.empty() ? Application::defaultDataPath() : options.dataDir;
    Application::setDataPath(dir);
    if (options.openStore) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!ec) Log::setFile(dir / "haulvarn.log");
        m_prefs = Prefs::open(dir);
    } else {
        m_prefs = Prefs::inMemory();
    }
    Prefs::setInstance(m_prefs.get());
}

Engine::~Engine() {
    // The last chance for changes kept while the store could not be
    // written, before the scenes' last saves (the decoration files wait
    // for the coins of a purchase to be saved).
    m_prefs->trySavingNow();
    m_scenes.unloadAll();
    m_backends.clear();
    Prefs::setInstance(nullptr);
    m_prefs.reset();
    Log::setFile({});
    s_current = nullptr;
}

Engine& Engine::current() {
    if (!s_current) throw std::logic_error("no Engine exists: create one before using the scene");
    return *s_current;
}

void Engine::addBackend(std::unique_ptr<EngineBackend> backend) { m_backends.push_back(std::move(backend)); }

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !Application::quitRequested(); ++i) frame(m_frameTime);
}

void Engine::frame(float unscaledDt) {
    auto& t = Time::s;
    t.frame++;
    t.unscaledDelta = unscaledDt;
    t.delta = double(unscaledDt) * t.scale;
    t.realClock += unscaledDt;
    t.clock += t.delta;

    // 1. input
    m_phase = Phase::Input;
    m_input.beginFrame();
    // By index: a service polled here may deliver notifications whose
    // handlers install another backend.
    for (std::size_t i = 0; i < m_backends.size(); ++i) m_backends[i]->pollInput(m_input);
    Application::pollOpeners();
    m_prefs->retrySavingIfDue();
    m_scenes.advanceBackgroundLoads();

    Scene* scene = m_scenes.active();
    if (scene) {
        scene->inputStep(m_input);
        // 2. fixed physics steps; the accumulator counts game time only.
        m_fixedAccumulator += t.delta;
        int steps = 0;
        m_phase = Phase::Fixed;
        while (m_fixedAccumulator + 1e-9 >= Time::kFixedStep && steps < kMaxFixedSteps) {
            m_fixedStep = steps;
            scene->fixedStep(Time::kFixedStep);
            m_fixedAccumulator -= Time::kFixedStep;
            ++steps;
        }
        // Beyond the cap the simulation falls behind rather than spiral.
        if (steps == kMaxFixedSteps && m_fixedAccumulator > Time::kFixedStep) m_fixedAccumulator = 0;
        // 3. first frames and every-frame steps
        m_phase = Phase::Update;
        scene->updateStep();
        // 4. scheduled calls and routines
        m_phase = Phase::Scheduled;
        scene->runScheduled(t.clock, t.realClock, t.frame, t.scale > 0);
        // 5. after-frame steps
        m_phase = Phase::Late;
        scene->lateUpdateStep();
        // 6. destruction, then the scene switch
        m_phase = Phase::End;
        scene->sweep(t.clock);
    }
    m_phase = Phase::End;
    if (m_scenes.applyPendingLoad()) m_fixedAccumulator = 0;

    // 7. rendering and sound
    if (Scene* shown = m_scenes.active()) {
        for (auto& b : m_backends)
            if (b->wantsPresent()) b->present(*shown, unscaledDt);
    }
    m_phase = Phase::Between;
}

}  // namespace hv
