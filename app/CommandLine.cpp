/*
 * Turns the program's arguments into a CommandLine, or into one error message for the first thing
 * that does not fit. parseCommandLine() tries each argument as a flag through flagOf(), then as a
 * row of kValueOptions, whose take function checks and stores the argument that follows. Rules
 * between options wait for consistent() at the end, so the order in which options are given does
 * not matter to them. The usage, help and version texts are built here too.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

#include "app/HeadlessRuns.h"
#include "platform/core/BuildId.h"
#include "scripting/ScenarioRunner.h"

namespace {
// Accepts the text only when all of it is the number: "12" passes, while "12x", " 12", "+12" and
// an empty text are refused. With "12x" `out` has already become 12 when this returns false, so
// callers must go by the result and not by the value.
template <class T>
bool number(const char* text, T& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

const char* commandLineUsage() {
    return "usage: haulvarn [--headless] [--script FILE | --autoplay MODE:N | --replay FILE | --demo]\n"
           "                [--data-dir DIR] [--seed N] [--screenshot FILE.png --frames N]\n"
           "                [--bench] [--events] [--size WxH] [--record-audio FILE.wav]\n"
           "                [--help] [--version]\n";
}

const std::string& commandLineHelp() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::string help =
        std::string(
            "Haulvarn, a cargo-truck driving game. Without options it opens the game in a window.\n") +
        commandLineUsage() +
        "  --headless            no window, sound or GPU (scripts, the autopilot, benchmarks)\n"
        "  --script FILE         run a scenario script; exit 0 when every expectation held\n"
        "  --autoplay MODE:N     the autopilot plays career:N, timetrial:N, parking:N or free;\n"
        "                        MODE:all or MODE:A-B plays that mode's levels in a row\n"
        "  --replay FILE         play a recorded run back (the data folder's replays/ keeps the last\n"
        "                        20); headless it exits 0 when it ends as recorded, 1 when not, 2\n"
        "                        when the file is refused\n"
        "  --demo                the headless demo: the autopilot plays career level 1\n"
        "  --data-dir DIR        where saves live (default $XDG_DATA_HOME/haulvarn)\n"
        "  --seed N              seed of the game's randomness\n"
        "  --screenshot FILE.png --frames N   write the frame after N frames\n"
        "  --bench               frame-time benchmark     --events  print the stored analytics events\n"
        "  --size WxH            the window's size; headless, the display laid out and pictured\n"
        "  --record-audio FILE.wav   with --script: the run's mix, as a player hears it, to a file\n"
        "  HAULVARN_ASSETS=DIR   read the assets from DIR instead of beside the program\n"
        "  HAULVARN_SOUNDFONT=FILE.sf2   the music's General MIDI soundfont\n"
        "Scenario commands, one a line (# comments): load SCENE, frames N, wait SECONDS, press PATH,\n"
        "  toggle PATH on|off, call TYPE.OP [ARG], key NAME, pad BUTTON,\n"
        "  drive THROTTLE STEER SECS, autopilot [SECONDS], teleport PATH X Y Z [YAW], prefs set|settext KEY VALUE,\n"
        "  ads UNIT ready|empty, ads finish completed|skipped|failed, print PATH|TYPE.FIELD|pref KEY|bodies,\n"
        "  mark PATH, screenshot FILE.png, expect active|interactable|text|fill|field|pref|moved|scene|\n"
        "  timescale|log|nolog|event|noevent|count|sky|focus ...\n";
    return help;
}

std::string versionLine() {
    std::string id = hv::BuildId::ofThisProgram();
    // A program without a build id still gets a complete line, with "unknown" in its place.
    return std::string("haulvarn ") + HAULVARN_VERSION + " (build " + (id.empty() ? "unknown" : id) + ")";
}

namespace {

// The options that stand alone.
bool* flagOf(CommandLine& c, const std::string& option) {
    // The pointer leads into `c` itself, so the caller sets the field through it. nullptr means
    // only that the option is not a flag; it may still be one that takes a value.
    if (option == "--headless") return &c.headless;
    if (option == "--bench") return &c.bench;
    if (option == "--events") return &c.events;
    if (option == "--demo") return &c.demo;
    if (option == "--help" || option == "-h") return &c.help;
    if (option == "--version") return &c.version;
    return nullptr;
}

bool takeAutoplay(CommandLine& c, const std::string& v, std::string& error) {
    c.autoplay = v;
    std::string why;
    // The list of runs is built just to check the text and then dropped. The text is what is kept,
    // and runAutoplay() expands it again, so both go by the same rules.
    if (autoplayRuns(c.autoplay, why)) return true;
    error = "--autoplay: " + why;
    return false;
}

bool takeSeed(CommandLine& c, const std::string& v, std::string& error) {
    if (number(v.c_str(), c.seed)) return true;
    error = "--seed needs a whole number >= 0, got \"" + v + "\"";
    return false;
}

// As the scenario runner caps `frames`: a screenshot after an hour of
// frames at most, never a run that does not end.
bool takeFrames(CommandLine& c, const std::string& v, std::string& error) {
    // The parsed value is already in c.frames when the range is tested, and both ends of the range
    // are allowed.
    if (number(v.c_str(), c.frames) && c.frames >= 0 && c.frames <= ScenarioRunner::kMaxFrames) return true;
    error = "--frames needs a whole number from 0 to " + std::to_string(ScenarioRunner::kMaxFrames) +
            ", got \"" + v + "\"";
    return false;
}

bool takeSize(CommandLine& c, const std::string& size, std::string& error) {
    auto x = size.find('x');
    // The split is at the first lower-case x: "1280x720" gives 1280 and 720, while "1280x720x2"
    // fails because "720x2" is not wholly a number. The bounds are inclusive, from 320x200 to
    // 16384x16384.
    if (x != std::string::npos && number(size.substr(0, x).c_str(), c.width) &&
        number(size.substr(x + 1).c_str(), c.height) && c.width >= 320 && c.height >= 200 &&
        c.width <= 16384 && c.height <= 16384)
        return true;
    error = "--size needs WIDTHxHEIGHT in pixels, at least 320x200, got " + size;
    return false;
}

// The field is a template argument, so each use is a plain function that fits ValueOption::take.
// It accepts whatever it is given; consistent() treats an empty script, replay or audio path as an
// option not given.
template <std::string CommandLine::*field>
bool takeText(CommandLine& c, const std::string& v, std::string&) {
    c.*field = v;
    return true;
}

// The options that take the argument after them: what they need, and how
// they take it (false, with `error` set, when it does not fit).
struct ValueOption {
    const char* name;
    // Completes the message "OPTION needs ..." when the command line ends before the value, as in
    // "--seed needs a number".
    const char* what;
    bool (*take)(CommandLine& c, const std::string& value, std::string& error);
};

// A new option with a value needs a row here and its own lines in the usage and help texts, which
// are not made from this table.
constexpr ValueOption kValueOptions[] = {
    {"--script", "a script file", takeText<&CommandLine::script>},
    {"--autoplay", "MODE:N", takeAutoplay},
    {"--replay", "a recorded run's file", takeText<&CommandLine::replay>},
    {"--data-dir", "a folder", takeText<&CommandLine::dataDir>},
    {"--seed", "a number", takeSeed},
    {"--screenshot", "a .png file", takeText<&CommandLine::screenshot>},
    {"--frames", "a number", takeFrames},
    {"--size", "WIDTHxHEIGHT", takeSize},
    {"--record-audio", "a .wav file", takeText<&CommandLine::recordAudio>},
};

const ValueOption* valueOption(const std::string& option) {
    for (const ValueOption& o : kValueOptions)
        if (option == o.name) return &o;
    return nullptr;
}

// What the options ask of each other.
bool consistent(const CommandLine& c, std::string& error) {
    // Checked once everything is parsed, so --record-audio may stand before the --script it
    // depends on.
    if (!c.recordAudio.empty() && c.script.empty()) {
        error = "--record-audio records a --script run";
        return false;
    }
    // Each text that is set counts as 1, so any two of the three give 2 and are refused.
    if (int(!c.script.empty()) + int(!c.autoplay.empty()) + int(!c.replay.empty()) > 1) {
        error = "--script, --autoplay and --replay cannot be combined";
        return false;
    }
    return true;
}

}  // namespace

// On failure the half-filled CommandLine is discarded and `error` says why. A repeated value
// option overwrites the earlier one, so the last counts. --help does not end the parsing: an
// unknown option after it is still an error.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (bool* flag = flagOf(c, a)) {
            *flag = true;
            continue;
        }
        const ValueOption* o = valueOption(a);
        if (!o) {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = a + " needs " + o->what;
            return std::nullopt;
        }
        // Steps onto the value here, and the loop's own increment then passes it. The value is
        // taken as it stands, so one that begins with dashes is not read as an option.
        if (!o->take(c, argv[++i], error)) return std::nullopt;
    }
    if (!consistent(c, error)) return std::nullopt;
    return c;
}
