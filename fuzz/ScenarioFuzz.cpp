// Fuzzes the scenario parser: scripts are written by hand and passed on the
// command line, so any text must parse without crashing, and what it yields
// must be usable by the runner (no empty line, line numbers in order).
// Every word must also survive being written back quoted: quoting a word and
// splitting the result gives the word again, which is what lets a tool
// generate scripts from values that hold spaces, quotes or backslashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "scripting/ScenarioScript.h"

namespace {

std::string quoted(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void checkRequote(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& w : words) line += (line.empty() ? "" : " ") + quoted(w);
    std::vector<std::string> again;
    std::string error;
    FUZZ_CHECK(splitScenarioWords(line, again, error), error + ": " + line);
    FUZZ_CHECK(again == words, "quoted words split differently: " + line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    ScenarioScript script = parseScenario("fuzz.scenario", text);
    FUZZ_CHECK(script.error.empty(), script.error);
    int last = 0;
    for (const auto& line : script.lines) {
        FUZZ_CHECK(!line.words.empty(), "an empty line reached the runner");
        FUZZ_CHECK(line.number > last, "line numbers out of order");
        last = line.number;
        checkRequote(line.words);
    }

    // The splitter on its own, with the whole input as one line (newlines
    // and all), as a caller with a single command would use it.
    std::vector<std::string> words;
    std::string error;
    if (splitScenarioWords(text, words, error))
        checkRequote(words);
    else
        FUZZ_CHECK(!error.empty(), "a refused line gives no reason");
    return 0;
}
