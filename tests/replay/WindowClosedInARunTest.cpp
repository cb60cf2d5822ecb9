// The game window closed in the middle of a run, as a window manager's
// close button does (SDL hears it as a window close): the game ends
// through its own shutdown with status 0, the run is kept as a left
// recording and the store holds what was saved. The game runs in a child
// process with its real scenes in a window on an X server of the test's
// own; needs Xvfb and GL, skips without them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TestEngine.h"
#include "XvfbServer.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SmallFile.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/store/Prefs.h"
#include "replay/RunRecorder.h"
#include "replay/RunRecording.h"
#include "scenes/SceneList.h"
#include "scripting/ScenarioRunner.h"
#include "scripting/SceneProbe.h"

#include <SDL.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kIntoARun =
    "prefs set mode 3\nprefs set StartTruckLevel 1\nprefs set TruckNo 1\nload GamePlay\n"
    "press cutbtn/cutscenoff\npress Canvas2/briefing/canvason\ndrive 1 0 1\nprefs set Coins 321\n";

// In the child: the game in a window, into a run; then the window's close.
[[noreturn]] void playAndCloseTheWindow(const std::string& display, const fs::path& data) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    int status = 0;
    {
        hv::Engine::Options o;
        o.dataDir = data;
        o.headless = false;
        hv::Engine engine(o);
        registerScenes(engine.scenes());
        RunRecorder::install(engine);
        probe::enterScriptMode();
        std::string error;
        auto gl = hv::GlRenderBackend::create({}, error);
        if (!gl) ::_exit(77);  // no GL here: nothing to test
        engine.addBackend(std::move(gl));
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        if (runner.run(parseScenario("run", kIntoARun)) != 0) ::_exit(4);
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&close);
        for (int i = 0; i < 10 && !hv::Application::quitRequested(); ++i)
            engine.frame(engine.fixedFrameTime());
        if (!hv::Application::quitRequested()) status = 3;
    }
    ::_exit(status);
}

TEST(WindowClosedInARun, TheGameEndsWithStatusZeroAndEverythingSaved) {
    hvtest::XvfbServer x(170);
    if (!x.up()) GTEST_SKIP() << "no Xvfb to open a window on";
    const fs::path data = hvtest::freshDir("closed-in-a-run");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) playAndCloseTheWindow(x.display(), data);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no windowed GL 3.3 on this display";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "3: the close did not end the game; 4: the run did not start";

    // The run is kept, ended as left.
    std::vector<fs::path> runs;
    for (const auto& f : fs::directory_iterator(data / "replays")) runs.push_back(f.path());
    ASSERT_EQ(runs.size(), 1u);
    std::string bytes, why = hv::SmallFile::read(runs[0], std::size_t(64) << 20, bytes);
    ASSERT_TRUE(why.empty()) << why;
    auto run = RunRecording::decode(bytes, why);
    ASSERT_TRUE(run) << why;
    EXPECT_EQ(run->outcome, RunRecording::Outcome::Left);
    EXPECT_GT(run->frameTimes.size(), 60u);
    // The store opens whole, with what the run saved.
    hv::Engine::Options o;
    o.dataDir = data;
    hv::Engine after(o);
    EXPECT_EQ(after.prefs().GetInt("Coins"), 321);
    EXPECT_EQ(after.prefs().GetInt("mode"), 3);
    for (const auto& f : fs::directory_iterator(data))
        EXPECT_EQ(f.path().filename().string().find("damaged"), std::string::npos) << f.path();
    fs::remove_all(data);
}

}  // namespace
