#pragma once
// The ways the program runs, one function each; they return the exit status.
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "scripting/MenuPilot.h"

int runScript(const CommandLine& cmd);
int runAutoplay(const CommandLine& cmd);
int runDemo(const CommandLine& cmd);
// --replay FILE, headless or in a window (app/ReplayRun.cpp).
int runReplay(const CommandLine& cmd);
int runWindowed(const CommandLine& cmd);
int printStoredEvents(const CommandLine& cmd);

// The runs an --autoplay text asks for: one ("career:3"), or a mode's levels
// in a row ("career:all", "career:2-5"); nullopt with `error` set.
std::optional<std::vector<RunSelection>> autoplayRuns(const std::string& text, std::string& error);
