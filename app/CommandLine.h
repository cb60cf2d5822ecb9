#pragma once
// The game's command line (a contract with the tools that script the game;
// options are only ever added):
//   haulvarn                          the game in a window
//   haulvarn --headless --script FILE run a scenario script
//   haulvarn --headless --autoplay career:1 | timetrial:N | parking:N | free
//                                     (or career:all, career:A-B: levels in a row)
//   --data-dir DIR  --seed N  --screenshot FILE.png --frames N  --bench  --events
//   --size WxH                        the window's size; headless, the display the
//                                     interface is laid out and pictured for
//   --demo                            the headless demo that scripts/play runs
//   --record-audio FILE.wav           a script's run is mixed as a player hears it
//                                     (music through FluidSynth) and written out
//   haulvarn --replay FILE [--headless] play a recorded run back
//   --help, --version
// A mistake (an unknown option, a missing or bad value) is reported with the
// usage line and exit status 2.
#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    std::string script;
    std::string autoplay;
    std::string replay;
    std::string dataDir;
    std::uint64_t seed = 20261223;
    std::string screenshot;
    int frames = -1;
    int width = 0, height = 0;  // --size; 0: the default
    bool bench = false;
    bool events = false;
    bool demo = false;
    bool help = false;
    std::string recordAudio;  // --record-audio FILE.wav: a script run keeps its mix
    bool version = false;
};

// Returns the parsed line, or nullopt with `error` set to what was wrong.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error);
// The synopsis, one line per group of options.
const char* commandLineUsage();
// --help: the synopsis, every option and the scenario commands.
const std::string& commandLineHelp();
// --version: "haulvarn VERSION (build ID)".
std::string versionLine();
