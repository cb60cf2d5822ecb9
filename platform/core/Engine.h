#pragma once
// The engine: owns the scene list, the input, the store and the backends, and
// runs the frame loop. Frame order:
//   1. input (backends poll events; background loads advance; the scene's
//      systems take what is theirs: the interface routes pointer and keys)
//   2. fixed physics steps at 1/60 s of game time (at most kMaxFixedSteps a
//      frame), each: components' fixedUpdate(), then the scene systems'
//      fixedStep() with their contacts
//   3. first frames, then every-frame steps (update)
//   4. due scheduled calls and routines; scene systems' frameStep()
//   5. after-frame steps (lateUpdate)
//   6. destruction sweep, then a requested scene switch
//   7. rendering and the immediate-mode GUI pass (windowed, or when a
//      screenshot is asked for); audio backends mix
// One engine exists at a time; Engine::current() reaches it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"

namespace hv {

class Prefs;

// An output or input device: the null backends do nothing, the windowed ones
// poll SDL, draw the scene and mix audio. Rendering never changes game state.
class EngineBackend {
public:
    virtual ~EngineBackend() = default;
    virtual void pollInput(Input& input) {}
    virtual void present(Scene& scene, float unscaledDt) {}
    // True when present() must run this frame (a window, or a screenshot).
    virtual bool wantsPresent() const { return false; }
};

class Engine {
public:
    struct Options {
        std::filesystem::path dataDir;  // empty: Application::defaultDataPath()
        bool headless = true;
        std::uint64_t seed = 20261223;
        bool openStore = true;  // false: an in-memory store (unit tests)
    };
    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull() { return s_current; }
    // Distinct for every engine made in this process (never 0), for state
    // that lives as long as one engine, e.g. the master volume.
    std::uint64_t id() const { return m_id; }

    SceneManager& scenes() { return m_scenes; }
    Scene* scene() const { return m_scenes.active(); }
    Input& input() { return m_input; }
    Prefs& prefs() { return *m_prefs; }
    void addBackend(std::unique_ptr<EngineBackend> backend);
    template <class T>
    T* findBackend() const {
        for (auto& b : m_backends)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One frame of `unscaledDt` real seconds.
    void frame(float unscaledDt);
    // Headless: frames at the fixed frame time.
    void runFrames(int count);
    float fixedFrameTime() const { return m_frameTime; }
    void setFixedFrameTime(float dt) { m_frameTime = dt; }

    // Where the frame loop is, for a recorded run that puts calls back where
    // they were made: Between outside frame(), then the steps in order.
    enum class Phase { Between, Input, Fixed, Update, Scheduled, Late, End };
    Phase phase() const { return m_phase; }
    // 0-based index of the fixed step being run in this frame (Fixed only).
    int fixedStepIndex() const { return m_fixedStep; }

    static constexpr int kMaxFixedSteps = 8;

private:
    static inline Engine* s_current = nullptr;
    static inline std::uint64_t s_lastId = 0;
    std::uint64_t m_id = ++s_lastId;
    SceneManager m_scenes;
    Input m_input;
    std::unique_ptr<Prefs> m_prefs;
    std::vector<std::unique_ptr<EngineBackend>> m_backends;
    double m_fixedAccumulator = 0;
    float m_frameTime = 1.f / 60.f;
    Phase m_phase = Phase::Between;
    int m_fixedStep = 0;
};

// The state of a service that lives as long as one engine (the listener's
// volume, the display's size, the notice on show): the first use under a
// later engine of the same process (tests make many) starts it afresh from
// T{}; with no engine it is the state of "none". Main thread only.
template <class T>
T& perEngine() {
    static std::uint64_t owner = 0;
    static T value{};
    const Engine* engine = Engine::currentOrNull();
    std::uint64_t now = engine ? engine->id() : 0;
    if (owner != now) {
        owner = now;
        value = T{};
    }
    return value;
}

}  // namespace hv
