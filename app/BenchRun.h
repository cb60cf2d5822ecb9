#pragma once
// `--bench`: frame-time percentiles of the game drawing the busiest career
// level along a fixed camera path (in a window, or offscreen with --headless).
#include "app/CommandLine.h"

int runBench(const CommandLine& cmd);
