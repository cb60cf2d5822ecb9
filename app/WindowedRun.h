#pragma once
// The runs that draw: the game in a window (runWindowed, in HeadlessRuns.h)
// and a headless screenshot, both with the same scenes as every other run.
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace hv {
class GlRenderBackend;
}

// `--headless --screenshot FILE.png --frames N`: loads scene 0, runs N
// frames at the fixed frame time, and writes the picture (SDL's offscreen
// driver, no display needed).
int runHeadlessScreenshot(const CommandLine& cmd);

// The game's window as --size asks (with the game's icon); `paced` waits
// for the display's frames. nullptr with a line on standard error when no
// window can be opened.
std::unique_ptr<hv::GlRenderBackend> openGameWindow(const CommandLine& cmd, bool paced);
