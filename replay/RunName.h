#pragma once
// How a recorded run names what was played: "career:3", "timetrial:1",
// "parking:2", "free" (the --autoplay spelling), and the same for a file
// name ("career_03").
#include <string>

struct RunSelection;

std::string runName(const RunSelection& run);
std::string fileNameOf(const std::string& runName);
