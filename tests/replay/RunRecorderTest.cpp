// The recorder and the playback inside one process, on a small scene of
// components that keep a journal: a call put back must land at the same
// point of the same frame, among the same steps, as it was made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "TestFiles.h"
#include "platform/core/OpCalls.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "replay/RunRecorder.h"
#include "replay/RunReplayer.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> journal;

std::string frameNote(const std::string& what) { return what + "@" + std::to_string(hv::Time::frameCount()); }

// Notes each update and fixed step; binds "poke", which notes itself.
class Noter : public hv::ComponentOf<Noter> {
public:
    static constexpr const char* kTypeName = "Noter";
    void update() override { journal.push_back(frameNote(gameObject().name())); }
    void fixedUpdate() override { journal.push_back(frameNote(gameObject().name() + ".fixed")); }
    void poke(int n) { journal.push_back(frameNote("poke" + std::to_string(n))); }
    void reflect(hv::Reflector& r) override { r.ops (*this)("poke", &Noter::poke); }
};

// On the frames given, in its update, calls poke(frame) of the object "target"
// (in its fixed step when `inFixed`), as a button would.
class Poker : public hv::ComponentOf<Poker> {
public:
    static constexpr const char* kTypeName = "Poker";
    std::vector<std::uint64_t> frames;
    bool inFixed = false;
    void update() override {
        if (!inFixed) maybePoke();
    }
    void fixedUpdate() override {
        if (inFixed && ++m_fixedThisFrame == 1) maybePoke();
    }
    void lateUpdate() override { m_fixedThisFrame = 0; }

private:
    void maybePoke() {
        for (std::uint64_t f : frames)
            if (hv::Time::frameCount() == f)
                hv::OpCalls::call(*scene().find("target")->getComponent<Noter>(), "poke", int(f));
    }
    int m_fixedThisFrame = 0;
};

void build(hv::Scene& s, bool inFixed) {
    s.createObject("first").addComponent<Noter>();
    auto& poker = s.createObject("poker").addComponent<Poker>();
    poker.frames = {4, 9};
    poker.inFixed = inFixed;
    s.createObject("target").addComponent<Noter>();
    s.createObject("last").addComponent<Noter>();
}

struct Session {
    explicit Session(fs::path dir, bool inFixed = false) {
        hv::Log::setEcho(false);
        hv::Engine::Options o;
        o.dataDir = std::move(dir);
        o.openStore = false;
        engine = std::make_unique<hv::Engine>(o);
        engine->scenes().registerScene("GamePlay", [inFixed](hv::Scene& s) { build(s, inFixed); });
    }
    std::unique_ptr<hv::Engine> engine;
};

// Records a session of `frames` frames with a call between frames 6 and 7;
// returns the file and leaves the journal of the run in `seen`.
fs::path record(const fs::path& dir, bool inFixed, std::vector<std::string>& seen) {
    Session s(dir, inFixed);
    RunRecorder& recorder = RunRecorder::install(*s.engine);
    s.engine->scenes().load("GamePlay");
    s.engine->runFrames(1);  // the build, at the end of this frame
    journal.clear();
    s.engine->runFrames(6);
    hv::OpCalls::call(*s.engine->scene()->find("last")->getComponent<Noter>(), "poke", 100);
    s.engine->runFrames(6);
    seen = journal;
    EXPECT_TRUE(recorder.recording());
    s.engine.reset();  // the run is left: the recorder writes it
    auto files = RunRecorder::files();
    return files.empty() ? fs::path() : files.back();
}

}  // namespace

TEST(RunRecorder, ACallIsPutBackAtThePointOfTheFrameItWasMade) {
    for (bool inFixed : {false, true}) {
        const fs::path dir = hvtest::freshDir("recorder");
        std::vector<std::string> original;
        fs::path file = record(dir, inFixed, original);
        ASSERT_FALSE(file.empty());
        std::string error;
        auto rec = RunRecording::decode(testfiles::slurp(file), error);
        ASSERT_TRUE(rec) << error;
        ASSERT_EQ(rec->calls.size(), 3u);
        EXPECT_EQ(rec->calls[0].at, RecordedCall::At::InPhase);
        EXPECT_EQ(rec->calls[0].phase, inFixed ? hv::Engine::Phase::Fixed : hv::Engine::Phase::Update);
        EXPECT_EQ(rec->calls[0].afterPath, "first") << "the step before the poker's";
        EXPECT_EQ(rec->calls[0].targetPath, "target");
        EXPECT_EQ(rec->calls[1].at, RecordedCall::At::BeforeFrame);
        EXPECT_EQ(rec->outcome, RunRecording::Outcome::Left);
        EXPECT_EQ(rec->frameTimes.size(), 12u);

        // The playback's own poker is refused; the recorded calls land where
        // the original ones did.
        Session s(hvtest::freshDir("playback"), inFixed);
        journal.clear();
        RunReplayer& player = RunReplayer::start(*s.engine, *rec);
        while (player.step()) {}
        EXPECT_EQ(journal, original) << (inFixed ? "in a fixed step" : "in the updates");
        EXPECT_EQ(player.result().misplaced, 0);
        EXPECT_TRUE(player.matches()) << player.summary();
        // The call sits between the steps around the poker's, in both.
        auto at = std::find(original.begin(), original.end(), "poke4@4");
        ASSERT_TRUE(at != original.begin() && at != original.end() && at + 1 != original.end());
        EXPECT_EQ(*(at - 1), inFixed ? "first.fixed@4" : "first@4");
        EXPECT_EQ(*(at + 1), inFixed ? "target.fixed@4" : "target@4");
    }
}

TEST(RunRecorder, KeepsTheLastTwentyRuns) {
    Session s(hvtest::freshDir("kept"));
    RunRecorder& recorder = RunRecorder::install(*s.engine);
    std::vector<fs::path> written;
    for (int i = 0; i < RunRecorder::kKept + 3; ++i) {
        s.engine->scenes().load("GamePlay");
        s.engine->runFrames(2);
        if (!recorder.lastFile().empty()) written.push_back(recorder.lastFile());
    }
    s.engine->runFrames(1);
    auto kept = RunRecorder::files();
    ASSERT_EQ(kept.size(), std::size_t(RunRecorder::kKept));
    ASSERT_EQ(written.size(), std::size_t(RunRecorder::kKept + 2)) << "each load ended the run before it";
    EXPECT_EQ(kept.back(), written.back()) << "the newest stays";
    EXPECT_FALSE(fs::exists(written.front())) << "the oldest goes";
}
