#pragma once
// The runs that draw: the game in a window (runWindowed, in HeadlessRuns.h)
// and a headless screenshot, both with the same scenes as every other run.
#include "app/CommandLine.h"

// `--headless --screenshot FILE.png --frames N`: loads scene 0, runs N
// frames at the fixed frame time, and writes the picture (SDL's offscreen
// driver, no display needed).
int runHeadlessScreenshot(const CommandLine& cmd);
