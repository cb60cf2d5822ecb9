/*
 * Gathers a run's recording from the engine's hooks and writes it to a file when the run ends. A
 * scene build opens the recording, pollInput() adds a frame to it, the step observer, input tap
 * and call observer supply what happens within the frame, and the run report closes it. They share
 * m_run, which holds a value only while a run is open; outside one, no frame, input or call is
 * recorded. Closing goes through ended(), which saves and then empties m_run, so a second report
 * of the same run finds nothing to write.
 */
#include "replay/RunRecorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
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
#include "play/RunSelection.h"
#include "replay/RunName.h"

namespace fs = std::filesystem;

namespace {

std::vector<StoredValue> storeNow(const hv::Prefs& prefs) {
    std::vector<StoredValue> out;
    for (const std::string& key : prefs.keys()) {
        // A key of any type but Int is kept as text, which matches the two kinds a StoredValue is
        // encoded as.
        if (prefs.typeOf(key) == hv::PrefType::Int)
            out.push_back({key, prefs.GetInt(key)});
        else
            out.push_back({key, prefs.GetString(key)});
    }
    return out;
}

// "20261224-221530-123-career_03.replay": sorted by name is sorted by time.
fs::path freshName(const fs::path& folder, const std::string& run) {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // Padded to three digits below, so that 7 ms becomes "007"; unpadded, two names from the same
    // second could sort in the wrong order.
    int ms =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    char stamp[48];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = std::string(stamp) + "-" +
                       (ms < 10    ? "00"
                        : ms < 100 ? "0"
                                   : "") +
                       std::to_string(ms) + "-" + fileNameOf(run);
    fs::path file = folder / (base + ".replay");
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as a taken name too. The
    // first clash gets "-2" before the extension, the next "-3".
    for (int n = 2; fs::exists(fs::symlink_status(file, ec)); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".replay");
    return file;
}

}  // namespace

RunRecorder& RunRecorder::install(hv::Engine& engine) {
    // The constructor is private, out of reach of std::make_unique. The reference is taken before
    // the move because `recorder` no longer owns the object afterwards.
    auto recorder = std::unique_ptr<RunRecorder>(new RunRecorder(engine));
    RunRecorder& r = *recorder;
    engine.addBackend(std::move(recorder));
    return r;
}

RunRecorder::RunRecorder(hv::Engine& engine) : m_engine(engine) {
    engine.scenes().setBuildListener([this](const std::string& scene) { beforeBuild(scene); });
    hv::Scene::setStepObserver([this](hv::Component& c, bool after) { stepped(c, after); });
    hv::VehicleController::setInputTap(
        [this](hv::VehicleController& truck, hv::DrivingInput& input) { tapped(truck, input); });
    hv::OpCalls::setObserver([this](hv::Component& target, std::string_view op, const hv::OpArg& arg) {
        return called(target, op, arg);
    });
    RunReport::setListener([this](RunReport::Outcome o) {
        ended(o == RunReport::Outcome::Completed ? RunRecording::Outcome::Completed
                                                 : RunRecording::Outcome::Failed);
    });
}

RunRecorder::~RunRecorder() {
    if (m_run) {
        m_truck = nullptr;  // the scene may be gone already
        ended(RunRecording::Outcome::Left);
    }
    // The hooks captured `this`, so they are cleared before the object goes; a later call through
    // one would reach a destroyed recorder.
    m_engine.scenes().setBuildListener(nullptr);
    hv::Scene::setStepObserver(nullptr);
    hv::VehicleController::setInputTap(nullptr);
    hv::OpCalls::setObserver(nullptr);
    RunReport::setListener(nullptr);
}

void RunRecorder::beforeBuild(const std::string& scene) {
    // The scene before is gone: a run still open there was left.
    m_truck = nullptr;
    if (m_run) ended(RunRecording::Outcome::Left);
    if (scene != "GamePlay") return;
    RunRecording run;
    run.version = HAULVARN_VERSION;
    run.build = hv::BuildId::ofThisProgram();
    run.run = runName(RunSelection::read());
    // Randomness, clocks and store are taken before the scene is built, so that whatever the build
    // draws or writes comes after this state and is not already part of it.
    run.seed = hv::Random::lastSeed();
    run.randomness = hv::Random::state();
    run.clock = hv::Time::snapshot();
    run.store = storeNow(m_engine.prefs());
    m_run = std::move(run);
}

void RunRecorder::pollInput(hv::Input&) {
    // Cleared even when no run is open: a call in the new frame must not be placed after a
    // callback of the frame before.
    m_last = nullptr;
    if (!m_run) return;
    // A run longer than a recording holds is kept up to there, as left.
    if (m_run->frameTimes.size() >= RunRecording::kMaxFrames ||
        m_run->inputs.size() >= RunRecording::kMaxSteps || m_run->calls.size() >= RunRecording::kMaxCalls) {
        m_truck = nullptr;  // a left run ends where its last step began
        ended(RunRecording::Outcome::Left);
        return;
    }
    // Each entry opens a frame, so from here on the current frame's index is frameTimes.size() -
    // 1.
    m_run->frameTimes.push_back(hv::Time::unscaledDeltaTime());
}

void RunRecorder::stepped(hv::Component& c, bool after) {
    // Only finished callbacks count, so a call made from inside a callback is placed after the one
    // that finished before it.
    if (!after || !m_run) return;
    m_last = &c;
    m_lastPhase = m_engine.phase();
    m_lastFixedStep = m_engine.fixedStepIndex();
}

void RunRecorder::tapped(hv::VehicleController& truck, const hv::DrivingInput& input) {
    if (!m_run) return;
    m_run->inputs.push_back(input);
    m_truck = &truck;
    // Kept at each input step so that the recording still has a last position and rotation when
    // m_truck has been cleared, as it is once the scene is gone.
    m_run->position = truck.gameObject().transform().position();
    m_run->rotation = truck.gameObject().transform().rotation();
}

bool RunRecorder::called(hv::Component& target, std::string_view op, const hv::OpArg& arg) {
    if (!m_run) return true;
    RecordedCall call;
    const hv::Engine::Phase phase = m_engine.phase();
    // A call between frames belongs ahead of the next frame. With five frames recorded it gets
    // frame 5, while a call inside the fifth gets frame 4 and its phase. The empty test also keeps
    // size() - 1 below from wrapping round.
    if (phase == hv::Engine::Phase::Between || m_run->frameTimes.empty()) {
        call.frame = std::uint32_t(m_run->frameTimes.size());
    } else {
        call.frame = std::uint32_t(m_run->frameTimes.size() - 1);
        call.at = RecordedCall::At::InPhase;
        call.phase = phase;
        call.fixedStep = std::uint8_t(m_engine.fixedStepIndex());
        // The last callback places the call only if it ran in this same phase and fixed step.
        // Otherwise the call came before any callback had finished there, and afterPath stays
        // empty.
        if (m_last && m_lastPhase == phase && m_lastFixedStep == m_engine.fixedStepIndex()) {
            call.afterPath = m_last->gameObject().path();
            call.afterType = m_last->typeName();
        }
    }
    call.targetPath = target.gameObject().path();
    call.targetType = target.typeName();
    call.op = std::string(op);
    call.arg = arg;
    m_run->calls.push_back(std::move(call));
    return true;
}

void RunRecorder::ended(RunRecording::Outcome outcome) {
    if (!m_run) return;
    m_run->outcome = outcome;
    // While the truck can still be reached, its pose now replaces the one from its last input
    // step.
    if (m_truck) {
        m_run->position = m_truck->gameObject().transform().position();
        m_run->rotation = m_truck->gameObject().transform().rotation();
    }
    save();
    if (outcome == RunRecording::Outcome::Failed && !m_lastFile.empty())
        hv::Log::info("replay of this run: " + m_lastFile.string() +
                      " (haulvarn --replay FILE plays it back)");
    m_run.reset();
}

fs::path RunRecorder::folder() { return hv::Application::dataPath() / "replays"; }

std::vector<fs::path> RunRecorder::files() {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error-code forms do not throw: if the folder is missing, the iterator starts at its end
    // and the list comes back empty.
    for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".replay" && it->is_regular_file(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

void RunRecorder::save() {
    // Without a data folder there is nowhere to write, and the run is dropped without a message.
    if (hv::Application::dataPath().empty()) return;
    std::error_code ec;
    fs::create_directories(folder(), ec);
    fs::path file = freshName(folder(), m_run->run);
    std::string error = ec ? ec.message() : hv::AtomicFile::write(file, m_run->encode());
    if (!error.empty()) {
        hv::Log::warning("the replay of this run cannot be saved to " + file.string() + " (" + error + ")");
        return;
    }
    m_lastFile = file;
    // The oldest go once more than kKept are kept.
    auto kept = files();
    // files() is sorted oldest first, so 22 files with kKept at 20 lose entries 0 and 1. Adding
    // kKept to i, instead of subtracting it from the unsigned size, keeps the test right when
    // there are fewer files.
    for (std::size_t i = 0; i + kKept < kept.size(); ++i) fs::remove(kept[i], ec);
}
