// Haulvarn: command line, choice of backends and the main loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/BenchRun.h"
#include "app/CommandLine.h"
#include "app/HeadlessRuns.h"
#include "app/WindowedRun.h"

// The first option that matches decides the run, so the order of the tests settles mixed command
// lines: --script with --bench runs the script.
int main(int argc, char** argv) {
    std::string error;
    auto cmd = parseCommandLine(argc, argv, error);
    if (!cmd) {
        std::fprintf(stderr, "haulvarn: %s\n%s", error.c_str(), commandLineUsage());
        return 2;
    }
    if (cmd->help) {
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    }
    if (cmd->version) {
        std::puts(versionLine().c_str());
        return 0;
    }
    if (cmd->events) return printStoredEvents(*cmd);
    if (!cmd->script.empty()) return runScript(*cmd);
    if (!cmd->autoplay.empty()) return runAutoplay(*cmd);
    if (!cmd->replay.empty()) return runReplay(*cmd);
    if (cmd->bench) return runBench(*cmd);
    // Has to come before the next test, which takes every headless run still left. Without
    // --headless, a --screenshot request goes on to the window, unless --demo is given.
    if (cmd->headless && !cmd->screenshot.empty()) return runHeadlessScreenshot(*cmd);
    if (cmd->demo || cmd->headless) return runDemo(*cmd);
    return runWindowed(*cmd);
}
