/*
 * Feeds a recorded run back through the engine and checks that it ends the same way. start()
 * installs the hooks and restores the recorded state before the scene is built, then step() runs
 * one frame at a time. During a frame the engine calls back into pollInput(), stepped() and
 * tapped(), which hand out calls and driving inputs in recorded order through two cursors,
 * m_nextCall and m_nextInput. The first end() fixes the outcome, after which no further recorded
 * call is made; matches() and summary() then read the result.
 */
#include "replay/RunReplayer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/ads/HouseAdServer.h"
#include "platform/core/BuildId.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/OpCalls.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "play/RunReport.h"

namespace {

// The object at `path` ("a/b/c" from a root), first match by name at each step.
hv::GameObject* objectAt(hv::Scene& scene, const std::string& path) {
    // Null only until the first name is found, which is what selects the roots. For "a/b", "a" is
    // sought among the roots, `from` becomes 2 and "b" is sought among its children. There is no
    // backtracking: if the first live "a" has no "b", a second "a" is not tried.
    hv::GameObject* at = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        const auto& among = at ? at->children() : scene.roots();
        hv::GameObject* next = nullptr;
        for (hv::GameObject* o : among)
            if (o->name() == name && !o->isDestroyed()) {
                next = o;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

// Null when the path leads nowhere or the object has no such component; of several with the same
// type name the first is taken.
hv::Component* componentAt(hv::Scene& scene, const std::string& path, const std::string& type) {
    hv::GameObject* o = objectAt(scene, path);
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

// Compares the bytes, so 0.0 and -0.0 differ while a NaN equals an identical NaN, the reverse of
// ==.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool samePose(hv::Vec3 p, hv::Quat q, hv::Vec3 p2, hv::Quat q2) {
    return sameBits(p.x, p2.x) && sameBits(p.y, p2.y) && sameBits(p.z, p2.z) && sameBits(q.x, q2.x) &&
           sameBits(q.y, q2.y) && sameBits(q.z, q2.z) && sameBits(q.w, q2.w);
}

// For messages only: two positions that samePose() tells apart can print alike at three decimals.
std::string pose(hv::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

std::string RunReplayer::refusal(const RunRecording& rec) {
    const std::string& here = hv::BuildId::ofThisProgram();
    if (rec.build == here && rec.version == HAULVARN_VERSION) return {};
    return "it was recorded by another build (haulvarn " + rec.version + ", build " +
           (rec.build.empty() ? "unknown" : rec.build) + "; this is haulvarn " + HAULVARN_VERSION +
           ", build " + (here.empty() ? "unknown" : here) +
           "), and a run plays back the same only on the build that made it";
}

RunReplayer& RunReplayer::start(hv::Engine& engine, RunRecording recording) {
    auto player = std::unique_ptr<RunReplayer>(new RunReplayer(engine, std::move(recording)));
    // Taken before the engine gets ownership below; moving the unique_ptr leaves the object where
    // it is, so the reference stays valid.
    RunReplayer& p = *player;
    engine.addBackend(std::move(player));
    hv::HouseAdServer::current().setScriptMode(true);
    hv::Prefs& prefs = engine.prefs();
    // The store, the randomness and the clock go in before the load, so that whatever is read
    // while the scene is built sees the recorded values.
    prefs.together([&] {
        for (const StoredValue& v : p.m_rec.store) {
            if (auto* i = std::get_if<int>(&v.value))
                prefs.SetInt(v.key, *i);
            else
                prefs.SetString(v.key, std::get<std::string>(v.value));
        }
    });
    hv::Random::seed(p.m_rec.seed);
    // An unusable state only logs a warning: playback goes on and the comparison at the end shows
    // whether it mattered.
    if (!hv::Random::setState(p.m_rec.randomness))
        hv::Log::warning("replay: the recorded randomness is not usable");
    hv::Time::restore(p.m_rec.clock);
    engine.scenes().load("GamePlay");
    // Applied at once, so that the scene stands before the first step().
    engine.scenes().applyPendingLoad();
    return p;
}

RunReplayer::RunReplayer(hv::Engine& engine, RunRecording recording)
    : m_engine(engine), m_rec(std::move(recording)) {
    hv::Scene::setStepObserver([this](hv::Component& c, bool after) { stepped(c, after); });
    hv::VehicleController::setInputTap(
        [this](hv::VehicleController& truck, hv::DrivingInput& input) { tapped(truck, input); });
    // Only the recording's own calls go through.
    hv::OpCalls::setObserver(
        [this](hv::Component&, std::string_view, const hv::OpArg&) { return m_putting; });
    RunReport::setListener([this](RunReport::Outcome o) {
        end(o == RunReport::Outcome::Completed ? RunRecording::Outcome::Completed
                                               : RunRecording::Outcome::Failed);
    });
}

// The hooks are static and capture `this`, so they must be cleared here or they would call into a
// destroyed object.
RunReplayer::~RunReplayer() {
    hv::Scene::setStepObserver(nullptr);
    hv::VehicleController::setInputTap(nullptr);
    hv::OpCalls::setObserver(nullptr);
    RunReport::setListener(nullptr);
}

// Stops at the first call that is not due, even if later ones would be: calls are never reordered.
// The cursor moves on before put() runs, so a call that leads back in here is not made twice, and
// a call that ends the run holds back the rest.
template <class Due>
void RunReplayer::runCalls(Due due) {
    while (!m_ended && m_nextCall < m_rec.calls.size() && due(m_rec.calls[m_nextCall]))
        put(m_rec.calls[m_nextCall++]);
}

void RunReplayer::put(const RecordedCall& call) {
    hv::Scene* scene = m_engine.scene();
    hv::Component* target = scene ? componentAt(*scene, call.targetPath, call.targetType) : nullptr;
    if (!target) {
        hv::Log::warning("replay: no " + call.targetType + " at " + call.targetPath + " for " + call.op);
        ++m_result.misplaced;
        return;
    }
    // Opens the OpCalls observer for this one operation. An operation that throws a std::exception
    // counts as misplaced and playback goes on, with the flag cleared on that path too.
    m_putting = true;
    try {
        if (!hv::OpCalls::call(*target, call.op, call.arg)) {
            hv::Log::warning("replay: " + call.targetType + " has no operation " + call.op);
            ++m_result.misplaced;
        }
    } catch (const std::exception& e) {
        hv::Log::warning("replay: " + call.targetType + "." + call.op + ": " + e.what());
        ++m_result.misplaced;
    }
    m_putting = false;
}

bool RunReplayer::step() {
    if (m_finished) return false;
    // Calls made between the frames, also after the last one (a script's end).
    runCalls([this](const RecordedCall& c) {
        return c.frame == m_frame && c.at == RecordedCall::At::BeforeFrame;
    });
    // Checked after the calls above, because one of them may itself end the run with an outcome
    // other than Left.
    if (!m_ended && m_frame >= m_rec.frameTimes.size()) end(RunRecording::Outcome::Left);
    if (!m_ended) {
        m_inFrame = true;
        m_engine.frame(m_rec.frameTimes[m_frame]);
        m_inFrame = false;
        // A call whose place never came is made at the end of its frame.
        std::size_t before = m_nextCall;
        runCalls([this](const RecordedCall& c) { return c.frame == m_frame; });
        m_result.misplaced += int(m_nextCall - before);
        // Moves on only after the leftover calls, since their test and those in the hooks compare
        // with m_frame.
        ++m_frame;
    }
    m_finished = m_ended;
    return !m_finished;
}

void RunReplayer::pollInput(hv::Input&) {
    runCalls([this](const RecordedCall& c) {
        // Takes the frame's Input calls whatever their afterType, so those next in line are made
        // before any callback of that phase could claim them.
        return c.frame == m_frame && c.at == RecordedCall::At::InPhase && c.phase == hv::Engine::Phase::Input;
    });
}

void RunReplayer::stepped(hv::Component& c, bool after) {
    if (m_ended || m_nextCall >= m_rec.calls.size()) return;
    const hv::Engine::Phase phase = m_engine.phase();
    const int fixedStep = m_engine.fixedStepIndex();
    auto here = [&](const RecordedCall& call) {
        return call.frame == m_frame && call.at == RecordedCall::At::InPhase && call.phase == phase &&
               (phase != hv::Engine::Phase::Fixed || call.fixedStep == fixedStep);
    };
    // Most callbacks have nothing due, so the next call alone is tested before any path is built
    // and compared.
    if (!here(m_rec.calls[m_nextCall])) return;
    if (!after) {
        // Calls made before the phase's first callback.
        runCalls([&](const RecordedCall& call) { return here(call) && call.afterType.empty(); });
        return;
    }
    // Type and path must both match, since objects may share a component type and one object may
    // hold several types.
    runCalls([&](const RecordedCall& call) {
        return here(call) && call.afterType == c.typeName() && call.afterPath == c.gameObject().path();
    });
}

void RunReplayer::tapped(hv::VehicleController& truck, hv::DrivingInput& input) {
    if (m_ended) return;
    m_truck = &truck;
    // One input is used up for each tap, not for each frame. Past the last recorded one the truck
    // gets a default input, and the cursor still advances.
    input = m_nextInput < m_rec.inputs.size() ? m_rec.inputs[m_nextInput] : hv::DrivingInput{};
    ++m_nextInput;
    // Kept at each tap because a run that ends as Left reports this pose; end() reads the truck
    // afresh only for the other outcomes.
    m_result.position = truck.gameObject().transform().position();
    m_result.rotation = truck.gameObject().transform().rotation();
}

void RunReplayer::end(RunRecording::Outcome outcome) {
    if (m_ended) return;
    m_ended = true;
    m_result.outcome = outcome;
    // Between frames m_frame already names the next one, so one is taken off. With 600 recorded
    // frames that run out, m_frame is 600 and the result 599; an outcome during the last frame
    // gives 599 as well.
    m_result.frame = std::int64_t(m_frame) - (m_inFrame ? 0 : 1);
    if (outcome != RunRecording::Outcome::Left && m_truck) {
        m_result.position = m_truck->gameObject().transform().position();
        m_result.rotation = m_truck->gameObject().transform().rotation();
    }
}

bool RunReplayer::matches() const {
    // Signed, so that a recording without frames gives -1, which is also what end() yields before
    // any frame.
    const std::int64_t lastFrame = std::int64_t(m_rec.frameTimes.size()) - 1;
    return m_ended && m_result.outcome == m_rec.outcome && m_result.frame == lastFrame &&
           samePose(m_result.position, m_result.rotation, m_rec.position, m_rec.rotation) &&
           m_result.misplaced == 0;
}

std::string RunReplayer::summary() const {
    std::string line = std::string("replay of ") + m_rec.run + ": " +
                       RunRecording::toString(m_result.outcome) + " at frame " +
                       std::to_string(m_result.frame) + ", truck at " + pose(m_result.position);
    if (matches()) return line + "; the same outcome and final pose as the recording";
    const std::int64_t lastFrame = std::int64_t(m_rec.frameTimes.size()) - 1;
    line += "; the recording ended " + std::string(RunRecording::toString(m_rec.outcome)) + " at frame " +
            std::to_string(lastFrame) + " with the truck at " + pose(m_rec.position);
    if (m_result.outcome == m_rec.outcome && m_result.frame == lastFrame)
        line += " (the poses differ in their last bits)";
    if (m_result.misplaced > 0)
        line += "; " + std::to_string(m_result.misplaced) + " calls did not find their place";
    return line;
}
