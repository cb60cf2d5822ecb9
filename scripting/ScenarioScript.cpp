/*
 * Turns a scenario file into numbered lists of words in three layers: loadScenario vets the file
 * and reads it whole, parseScenario cuts the text into lines, and splitScenarioWords cuts a line
 * into words. A file that cannot be used is reported in the script's `error`, with no lines. A
 * badly quoted line instead stays among the lines as an entry of its own, so the lines around it
 * are still parsed.
 */
#include "scripting/ScenarioScript.h"

#include <filesystem>
#include <fstream>
#include <sstream>

// Quotes and '#' count only where a word begins: a#b is one word, while "a"b gives two, a and b.
// An empty pair of quotes gives an empty word. On failure `words` still holds those split before
// the open quote.
bool splitScenarioWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                // A backslash before any other character stays in the word, as does one that ends
                // the line.
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

ScenarioScript parseScenario(const std::string& file, const std::string& text) {
    ScenarioScript script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        ScenarioLine line;
        line.number = number;
        std::string error;
        if (!splitScenarioWords(raw, line.words, error)) {
            // Replaces the words split so far, so the faulty command cannot run in part.
            line.words = {"#error", error};
        }
        // Skipped lines have been counted already, so numbers still match the file.
        if (line.words.empty()) continue;
        auto start = raw.find_first_not_of(" \t");
        line.text = raw.substr(start == std::string::npos ? 0 : start);
        while (!line.text.empty() && (line.text.back() == '\r' || line.text.back() == ' '))
            line.text.pop_back();
        script.lines.push_back(std::move(line));
    }
    return script;
}

ScenarioScript loadScenario(const std::string& file) {
    ScenarioScript refused;
    refused.file = file;
    // Only a file of text, of a size a script has: a folder reads as an
    // empty script (which would pass), a device such as /dev/zero never ends.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        refused.error = "cannot read the script: there is no such file";
        return refused;
    }
    if (std::filesystem::is_directory(status)) {
        refused.error = "is a folder, not a script";
        return refused;
    }
    if (!std::filesystem::is_regular_file(status)) {
        refused.error = "is not a regular file, so it is not read as a script";
        return refused;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxScenarioBytes) {
        refused.error = "is " + std::to_string(size) + " bytes; a script may hold at most " +
                        std::to_string(kMaxScenarioBytes) + " bytes";
        return refused;
    }
    std::ifstream in(file, std::ios::binary);
    // One byte over the limit tells a full script from one too long: 4194304 bytes pass, 4194305
    // do not.
    std::string text(kMaxScenarioBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    // A file shorter than the buffer sets both eof and fail, which is the normal case; fail
    // without eof means the open or the read went wrong.
    if (in.bad() || (!in && !in.eof())) {
        refused.error = "cannot read the script";
        return refused;
    }
    // The file grew while it was read.
    if (text.size() > kMaxScenarioBytes) {
        refused.error =
            "holds more than " + std::to_string(kMaxScenarioBytes) + " bytes, the most a script may";
        return refused;
    }
    return parseScenario(file, text);
}
