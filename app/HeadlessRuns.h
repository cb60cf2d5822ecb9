#pragma once
// The ways the program runs, one function each; they return the exit status.
#include "app/CommandLine.h"

int runScript(const CommandLine& cmd);
int runAutoplay(const CommandLine& cmd);
int runDemo(const CommandLine& cmd);
int runWindowed(const CommandLine& cmd);
int printStoredEvents(const CommandLine& cmd);
