#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace {
template <class T>
bool number(const char* text, T& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

const char* commandLineUsage() {
    return "usage: haulvarn [--headless] [--script FILE | --autoplay MODE:N | --demo]\n"
           "                [--data-dir DIR] [--seed N] [--screenshot FILE.png --frames N]\n"
           "                [--bench] [--events]\n"
           "  MODE:N is career:N, timetrial:N, parking:N or free; MODE:all or MODE:A-B\n"
           "  plays that mode's levels in a row, through the menu each time\n";
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--script") {
            auto v = value("a script file");
            if (!v) return std::nullopt;
            c.script = v;
        } else if (a == "--autoplay") {
            auto v = value("MODE:N");
            if (!v) return std::nullopt;
            c.autoplay = v;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            c.dataDir = v;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v || !number(v, c.seed)) {
                if (v) error = "--seed needs a whole number, got " + std::string(v);
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            auto v = value("a .png file");
            if (!v) return std::nullopt;
            c.screenshot = v;
        } else if (a == "--frames") {
            auto v = value("a number");
            if (!v || !number(v, c.frames) || c.frames < 0) {
                if (v) error = "--frames needs a whole number >= 0, got " + std::string(v);
                return std::nullopt;
            }
        } else if (a == "--bench") {
            c.bench = true;
        } else if (a == "--events") {
            c.events = true;
        } else if (a == "--demo") {
            c.demo = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (!c.script.empty() && !c.autoplay.empty()) {
        error = "--script and --autoplay cannot be combined";
        return std::nullopt;
    }
    return c;
}
