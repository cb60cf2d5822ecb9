#include "scripting/ScenarioScript.h"

#include <fstream>
#include <sstream>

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
            line.words = {"#error", error};
        }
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ScenarioScript s;
        s.file = file;
        s.error = "cannot read the script";
        return s;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    return parseScenario(file, buf.str());
}
