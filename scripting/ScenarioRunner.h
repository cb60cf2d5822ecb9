#pragma once
// Runs a scenario script against a headless engine. Every failed expectation
// or command prints "FAIL file:line: command: expected ..., got ..." and the
// run goes on; the last line is "N passed, M failed" (N counts expectations
// that held, M failed expectations and commands).
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scripting/ScenarioScript.h"

namespace hv {
class Engine;
class GameObject;
}  // namespace hv

// Outcome of one command: empty when it held, else "expected ..., got ...".
using StepResult = std::optional<std::string>;

class ScenarioRunner {
public:
    // The most one command may run: an hour of game time, or its frames at
    // 60 per second (the command line's --frames takes the same cap).
    static constexpr float kMaxCommandSeconds = 3600.f;
    static constexpr int kMaxFrames = 216000;

    ScenarioRunner(hv::Engine& engine, std::ostream& out);

    // Runs every line; returns the number of failures.
    int run(const ScenarioScript& script);
    // Runs one command (tests and the demo).
    StepResult execute(const ScenarioLine& line);

    int passed() const { return m_passed; }
    int failed() const { return m_failed; }

    // Runs frames until `done` or `maxFrames`; returns whether done.
    bool runUntil(const std::function<bool()>& done, int maxFrames);

private:
    using Words = std::vector<std::string>;
    StepResult load(const Words& w);
    StepResult press(const Words& w);
    StepResult toggle(const Words& w);
    StepResult call(const Words& w);
    StepResult prefs(const Words& w);
    StepResult print(const Words& w);
    struct Expectation;
    static const Expectation* expectation(const std::string& name);
    // The usage line of the expectation `w` names, for words that do not fit it.
    static StepResult anotherForm(const Words& w);
    StepResult expect(const Words& w);
    StepResult expectActive(const Words& w);  // active and interactable
    StepResult expectText(const Words& w);
    StepResult expectFill(const Words& w);
    StepResult expectField(const Words& w);
    StepResult expectPref(const Words& w);
    StepResult expectMoved(const Words& w);
    StepResult expectScene(const Words& w);
    StepResult expectTimescale(const Words& w);
    StepResult expectCount(const Words& w);
    StepResult expectSky(const Words& w);
    StepResult expectFocus(const Words& w);
    StepResult teleport(const Words& w);
    StepResult drive(const Words& w);
    StepResult autopilot(const Words& w);
    StepResult ads(const Words& w);
    StepResult screenshot(const Words& w);
    StepResult expectLog(const Words& w);    // log and nolog
    StepResult expectEvent(const Words& w);  // event and noevent

    hv::GameObject* find(const std::string& path) const;
    void frames(int n);

    hv::Engine& m_engine;
    std::ostream& m_out;
    int m_passed = 0;
    int m_failed = 0;
    std::uint64_t m_logCursor = 0;
    std::size_t m_eventCursor = 0;
    std::map<std::string, hv::Vec3> m_marks;
};
