/*
 * Turns the JSON text of a piece into a flat list of timed notes. load() reads the file and hands
 * its text to fromText(), which collects the parts, then walks the form with a running time,
 * parsing each section's chords and expanding each part's melody or patterns through an Expander.
 * The Expander writes straight into the Score's note and problem lists, and needs its beat and bar
 * lengths, in seconds, before the first note. Notes come out part by part within a section, so a
 * final sort puts them in the time order that playback relies on.
 */
#include "platform/audio/Score.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace hv {
namespace {

using Json = nlohmann::json;

// A chord as semitone offsets over a root without an octave, which the part supplies later. Am7/G
// has root 9, intervals 0 3 7 10, bass 7 and minor set.
struct Chord {
    int root = 0;                // semitone, C = 0
    std::vector<int> intervals;  // from the root
    int bass = -1;               // slash bass semitone, -1 none
    bool minor = false;
};

// Takes either case. Callers must test for -1 before they apply a sharp or flat, because C lowered
// by a flat is -1 too.
int noteLetter(char c) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'g' ? kSemis[c - 'a'] : -1;
}

// "A", "C#m7", "Bbmaj7", "Esus4", "G/B": nullopt-like false when unreadable.
bool parseChord(const std::string& text, Chord& out) {
    if (text.empty()) return false;
    int root = noteLetter(text[0]);
    if (root < 0) return false;
    std::size_t i = 1;
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) root += text[i++] == '#' ? 1 : -1;
    std::string rest = text.substr(i), quality = rest, slash;
    if (auto s = rest.find('/'); s != std::string::npos) {
        quality = rest.substr(0, s);
        slash = rest.substr(s + 1);
    }
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},
        {"dim", {0, 3, 6}},
        {"5", {0, 7}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}},
    };
    auto q = kQualities.find(quality);
    // The quality has to match a key exactly: an unlisted spelling rejects the whole chord instead
    // of falling back to a plain triad.
    if (q == kQualities.end()) return false;
    // An accidental can push the root out of the octave: Cb gives -1 and wraps to 11, B# gives 12
    // and wraps to 0.
    out.root = (root + 12) % 12;
    out.intervals = q->second;
    // "maj7" starts with an m as well, so it is ruled out by name. The flag picks the sixth and
    // the default seventh in chordTone().
    out.minor = quality.size() >= 1 && quality[0] == 'm' && quality.rfind("maj", 0) != 0;
    out.bass = -1;
    if (!slash.empty()) {
        int b = noteLetter(slash[0]);
        // By now the other fields of out are written, so a caller must drop the chord when this
        // returns false.
        if (b < 0) return false;
        if (slash.size() > 1) b += slash[1] == '#' ? 1 : slash[1] == 'b' ? -1 : 0;
        out.bass = (b + 12) % 12;
    }
    return true;
}

// A chord-relative step token ("5", "3'", "1,", "8"): the key, or -1.
int chordTone(const Chord& c, const std::string& token, int octave, bool useSlash) {
    if (token.empty() || !std::isdigit(static_cast<unsigned char>(token[0]))) return -1;
    int degree = token[0] - '0';
    int shift = 0;
    // Marks add up, so "1,," is two octaves down.
    for (std::size_t i = 1; i < token.size(); ++i) shift += token[i] == '\'' ? 12 : token[i] == ',' ? -12 : 0;
    const auto& iv = c.intervals;
    auto has = [&](std::size_t k) { return iv.size() > k; };
    int offset = 0;
    switch (degree) {
        case 1: offset = 0; break;
        case 2: offset = 2; break;
        // Steps 3 and 5 take whatever the chord has in that place: over a sus4 chord 3 plays the
        // fourth, over a dim chord 5 plays the flat fifth (6 semitones). The constants serve
        // chords with too few notes.
        case 3: offset = has(1) ? iv[1] : 4; break;
        case 4: offset = 5; break;
        case 5: offset = has(2) ? iv[2] : 7; break;
        case 6: offset = c.minor ? 8 : 9; break;
        // The fourth interval of an add9 chord is 14, a ninth and not a seventh; the test against
        // 12 skips it, and the seventh then follows the minor flag.
        case 7: offset = has(3) && iv[3] < 12 ? iv[3] : (c.minor ? 10 : 11); break;
        case 8: offset = 12; break;
        case 9: offset = 14; break;
        default: return -1;
    }
    // Octave 4 puts C at key 60. Am at octave 2 has its root at 36 + 9 = 45, so step 3 is key 48.
    int root = (octave + 1) * 12 + c.root;
    // Only step 1 follows the slash bass; the other steps still count from the chord's root. G/B
    // at octave 2 plays 47 for step 1 instead of 43.
    if (degree == 1 && useSlash && c.bass >= 0) root = (octave + 1) * 12 + c.bass;
    int key = root + offset + shift;
    return key >= 0 && key <= 127 ? key : -1;
}

// "c#5", "bb4", "e5": the MIDI key, or -1.
int melodyKey(const std::string& t) {
    if (t.empty()) return -1;
    int semi = noteLetter(t[0]);
    if (semi < 0) return -1;
    std::size_t i = 1;
    // The first letter is always the note, so a b counts as a flat only from the second place on:
    // "b4" is 71, "bb4" is 70. The octave is not wrapped: "cb4" is 59, just below c4.
    if (i < t.size() && (t[i] == '#' || (t[i] == 'b' && i + 1 < t.size()))) semi += t[i++] == '#' ? 1 : -1;
    if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
    int octave = t[i] - '0';
    int key = (octave + 1) * 12 + semi;
    return key >= 0 && key <= 127 ? key : -1;
}

// Drops a bar line only when it stands alone between spaces; one stuck to a token stays part of
// it.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        if (w != "|") out.push_back(w);
    return out;
}

// Keys of the General MIDI percussion map, where the key selects an instrument and not a pitch.
const std::map<std::string, int> kDrums = {
    {"kick", 36},    {"snare", 38},    {"rim", 37},    {"clap", 39},  {"hat", 42},
    {"openhat", 46}, {"pedalhat", 44}, {"ride", 51},   {"crash", 49}, {"tomlo", 45},
    {"tommid", 47},  {"tomhi", 50},    {"shaker", 70}, {"tamb", 54},  {"cowbell", 56},
};

// A small, fixed wobble so that repeated notes are not machine-identical.
int humanise(std::size_t n) { return int((n * 2654435761u) >> 28) % 9 - 4; }

// Holds references to the Score's own lists, so it must not outlive that Score. The beat and bar
// defaults equal 120 beats per minute in 4/4; fromText() replaces them.
class Expander {
public:
    Expander(std::vector<std::string>& problems, std::vector<ScoreNote>& notes)
        : m_problems(problems), m_notes(notes) {}
    std::vector<std::string>& m_problems;
    std::vector<ScoreNote>& m_notes;
    double beat = 0.5, bar = 2;

    void add(double start, double length, const ScorePart& p, int key, int velocity) {
        ScoreNote n;
        n.start = start;
        n.length = std::max(0.02, length);
        n.channel = std::uint8_t(std::clamp(p.channel, 0, 15));
        n.key = std::uint8_t(std::clamp(key, 0, 127));
        // The wobble comes from the note's index, so the same text gives the same velocities each
        // time. The floor is 1 because MIDI treats a note-on with velocity 0 as a note-off.
        n.velocity = std::uint8_t(std::clamp(velocity + humanise(m_notes.size()), 1, 127));
        m_notes.push_back(n);
    }

    // One bar of a chord-part pattern from `t0`, with `chords` over the bar.
    void chordBar(const std::string& pattern, const std::vector<Chord>& chords, double t0, const ScorePart& p,
                  int velocity, const std::string& where) {
        auto steps = words(pattern);
        if (steps.empty()) return;
        const double step = bar / double(steps.size());
        // Parts at octave 2 or lower count as bass parts and take the slash bass on step 1.
        const bool slash = p.octave <= 2;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::string& tok = steps[i];
            // A hold is consumed by the note before it, in the count below. One that opens the bar
            // or follows a rest has no note to extend and stays silent.
            if (tok == "-" || tok == ".") continue;
            // Shares the steps evenly among the bar's chords: with two chords and eight steps,
            // steps 0 to 3 use the first and 4 to 7 the second. The list must not be empty;
            // fromText() never passes an empty one.
            const Chord& c = chords[std::min(chords.size() - 1, i * chords.size() / steps.size())];
            std::vector<int> keys;
            if (tok == "c") {
                for (int iv : c.intervals) keys.push_back((p.octave + 1) * 12 + c.root + iv);
            } else if (int k = chordTone(c, tok, p.octave, slash); k >= 0) {
                keys.push_back(k);
            } else {
                m_problems.push_back(where + ": step \"" + tok + "\" is not a chord step");
                continue;
            }
            // Holds end with the bar, and a held note keeps its chord even when the next chord
            // begins under it.
            std::size_t held = 1;
            while (i + held < steps.size() && steps[i + held] == "-") ++held;
            // Sounding for 96% of its time lets a key go before the next step strikes it again. In
            // a 2 s bar of eight steps, "1 -" lasts 0.48 s. The first step gets 8 more velocity to
            // mark the bar.
            for (int k : keys)
                add(t0 + step * double(i), step * double(held) * 0.96, p, k, velocity + (i == 0 ? 8 : 0));
        }
    }

    void drumBar(const Json& pattern, double t0, const ScorePart& p, int velocity, const std::string& where) {
        for (auto it = pattern.begin(); it != pattern.end(); ++it) {
            auto drum = kDrums.find(it.key());
            if (drum == kDrums.end() || !it->is_string()) {
                m_problems.push_back(where + ": no drum \"" + it.key() + "\"");
                continue;
            }
            std::string steps;
            for (char ch : it->get<std::string>())
                if (ch != ' ' && ch != '|') steps += ch;
            if (steps.empty()) continue;
            // Each drum divides the bar by its own step count, so a hat in sixteenths can run over
            // a kick in eighths.
            const double step = bar / double(steps.size());
            for (std::size_t i = 0; i < steps.size(); ++i) {
                char ch = steps[i];
                if (ch == '.') continue;
                // At velocity 90 an accent is 112 and a soft hit 60, before add() applies the
                // wobble and the limits.
                int v = ch == 'X' ? velocity + 22 : ch == 'o' ? velocity - 30 : velocity;
                add(t0 + step * double(i), 0.12, p, drum->second, v);
            }
        }
    }

    void melody(const std::string& line, double t0, double sectionLength, const ScorePart& p, int velocity,
                const std::string& where) {
        struct Tok {
            int key;
            double length;
        };
        std::vector<Tok> toks;
        double total = 0;
        for (const std::string& w : words(line)) {
            auto colon = w.find(':');
            std::string note = w.substr(0, colon);
            double eighths = 1;
            if (colon != std::string::npos) {
                try {
                    // stod throws on text that is not a number; the -1 then makes the check below
                    // report the word.
                    eighths = std::stod(w.substr(colon + 1));
                } catch (...) {
                    eighths = -1;
                }
            }
            int key = note == "r" ? -1 : melodyKey(note);
            // Written as a negated test so that a NaN length is refused too. A refused word takes
            // up no time, so the notes after it move earlier.
            if (!(eighths > 0) || (note != "r" && key < 0)) {
                m_problems.push_back(where + ": \"" + w + "\" is not a note");
                continue;
            }
            // A beat is two eighths: at 120 beats per minute "e5:2" lasts 2 * 0.5 / 2 = 0.5 s.
            // Rests are kept with key -1, as they still move time on.
            toks.push_back({key, eighths * beat / 2});
            total += eighths * beat / 2;
        }
        if (toks.empty() || total <= 0) return;
        // Repeats the line until the section is full and cuts the last note at its end. The small
        // margin stops rounding in the summed lengths from starting one more sliver of a note.
        for (double at = 0; at < sectionLength - 1e-6;) {
            for (const Tok& t : toks) {
                if (at >= sectionLength - 1e-6) break;
                double len = std::min(t.length, sectionLength - at);
                if (t.key >= 0) add(t0 + at, len * 0.94, p, t.key, velocity);
                at += t.length;
            }
        }
    }
};

// A missing or non-integer value gives the default; an integer out of range is pulled to the
// nearest limit.
int intOf(const Json& o, const char* k, int dflt, int lo, int hi) {
    auto it = o.find(k);
    return it != o.end() && it->is_number_integer() ? std::clamp(it->get<int>(), lo, hi) : dflt;
}

}  // namespace

Score Score::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Score s;
        s.m_problems.push_back("music: cannot read " + path);
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    return fromText(text.str(), path);
}

Score Score::fromText(const std::string& json, const std::string& where) {
    Score s;
    auto problem = [&](const std::string& what) { s.m_problems.push_back(where + ": " + what); };
    // With exceptions turned off, broken text gives a discarded value, tested next.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem("not a JSON object");
        return s;
    }
    s.m_title = doc.value("title", std::string());
    s.m_tempo = std::clamp(doc.value("tempo", 120.0), 30.0, 300.0);
    const int beatsPerBar = intOf(doc, "beatsPerBar", 4, 1, 12);
    const double leadIn = std::clamp(doc.value("leadIn", 0.25), 0.0, 4.0);

    std::map<std::string, ScorePart> parts;
    if (auto p = doc.find("parts"); p != doc.end() && p->is_object())
        for (auto it = p->begin(); it != p->end(); ++it) {
            if (!it->is_object()) continue;
            ScorePart part;
            part.name = it.key();
            // The JSON library iterates an object's keys in alphabetical order, so default
            // channels follow the part names and not their order in the text. Adding a part can
            // shift them.
            part.channel = intOf(*it, "channel", int(parts.size()), 0, 15);
            part.program = intOf(*it, "program", 0, 0, 127);
            part.octave = intOf(*it, "octave", 4, 0, 8);
            part.volume = intOf(*it, "volume", 100, 0, 127);
            part.pan = intOf(*it, "pan", 64, 0, 127);
            part.reverb = intOf(*it, "reverb", 40, 0, 127);
            parts[part.name] = part;
            s.m_parts.push_back(part);
        }
    const Json patterns = doc.value("patterns", Json::object());
    const Json melodies = doc.value("melodies", Json::object());
    const Json sections = doc.value("sections", Json::object());

    Expander x(s.m_problems, s.m_notes);
    x.beat = 60.0 / s.m_tempo;
    x.bar = x.beat * beatsPerBar;

    // Time starts after the lead-in, so the piece opens with that much silence, and it counts
    // towards the length.
    double t = leadIn;
    const Json form = doc.value("form", Json::array());
    for (const Json& name : form) {
        if (!name.is_string() || !sections.contains(name.get<std::string>())) {
            problem("the form names a section that does not exist: " + name.dump());
            continue;
        }
        const std::string sec = name.get<std::string>();
        const Json& section = sections[sec];
        const int bars = intOf(section, "bars", 4, 1, 256);
        const int velocity = intOf(section, "velocity", 90, 1, 127);
        std::vector<std::vector<Chord>> chords;
        for (const std::string& w : words(section.value("chords", std::string()))) {
            std::vector<Chord> inBar;
            std::stringstream split(w);
            for (std::string one; std::getline(split, one, ',');) {
                Chord c;
                if (parseChord(one, c))
                    inBar.push_back(c);
                else
                    problem("section " + sec + ": \"" + one + "\" is not a chord");
            }
            // A word with no readable chord adds no bar, so the chords after it move one bar
            // earlier.
            if (!inBar.empty()) chords.push_back(inBar);
        }
        // Part names share the section object with "bars", "velocity" and "chords", so a part must
        // not use one of those names.
        for (const auto& [partName, part] : parts) {
            auto use = section.find(partName);
            if (use == section.end()) continue;
            const std::string at = "section " + sec + ", " + partName;
            // Melodies are looked up before patterns, so a name found in both plays the melody. It
            // covers the whole section at once, hence no bar loop.
            if (part.channel != 9 && use->is_string() && melodies.contains(use->get<std::string>())) {
                const Json& m = melodies[use->get<std::string>()];
                if (m.is_string()) x.melody(m.get<std::string>(), t, x.bar * bars, part, velocity + 5, at);
                continue;
            }
            // A pattern, or a list of them taken bar by bar in turn.
            std::vector<std::string> names;
            if (use->is_string()) names.push_back(use->get<std::string>());
            if (use->is_array())
                for (const Json& n : *use)
                    if (n.is_string()) names.push_back(n.get<std::string>());
            if (names.empty()) continue;
            for (int b = 0; b < bars; ++b) {
                const std::string& pn = names[std::size_t(b) % names.size()];
                if (pn == "-") continue;  // a bar of rest in a list
                auto pat = patterns.find(pn);
                if (pat == patterns.end()) {
                    problem(at + ": no pattern \"" + pn + "\"");
                    // Stops at the first unknown name, so it is reported once and the part rests
                    // for the remaining bars of this section.
                    break;
                }
                double t0 = t + x.bar * b;
                if (part.channel == 9 && pat->is_object()) {
                    x.drumBar(*pat, t0, part, velocity, at);
                } else if (pat->is_string() && !chords.empty()) {
                    // The chord list wraps round: four chords over eight bars play twice. Without
                    // readable chords a chord part stays silent.
                    x.chordBar(pat->get<std::string>(), chords[std::size_t(b) % chords.size()], t0, part,
                               velocity, at);
                }
            }
        }
        // Moves on by the full section even when nothing played. Two sections of 8 bars at 2 s
        // each, after a 0.25 s lead-in, end at 32.25 s.
        t += x.bar * bars;
    }
    s.m_length = t;
    // ScoreStream searches and steps through the notes by start time. The stable sort keeps notes
    // that start together in the order they were made.
    std::stable_sort(s.m_notes.begin(), s.m_notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
    for (const auto& p : s.m_problems) Log::warning(p);
    return s;
}

}  // namespace hv
