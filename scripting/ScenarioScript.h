#pragma once
// Parsing of scenario scripts: one command per line, '#' starts a comment,
// texts with spaces in double quotes (\" and \\ escape inside quotes).
#include <cstddef>
#include <string>
#include <vector>

struct ScenarioLine {
    int number = 0;    // 1-based line in the file
    std::string text;  // the command as written, without comment
    std::vector<std::string> words;
};

struct ScenarioScript {
    std::string file;
    std::vector<ScenarioLine> lines;
    std::string error;  // non-empty when the text could not be read
};

// The largest script read: far beyond any script written by hand.
inline constexpr std::size_t kMaxScenarioBytes = 4u << 20;

ScenarioScript parseScenario(const std::string& file, const std::string& text);
// Reads a regular file of at most kMaxScenarioBytes; anything else gives a
// script whose `error` says why.
ScenarioScript loadScenario(const std::string& file);
// Splits one line into words; returns false with `error` on an open quote.
bool splitScenarioWords(const std::string& line, std::vector<std::string>& words, std::string& error);
