#pragma once
// A piece of music as note data: parts (a General MIDI instrument each),
// sections of bars with one chord per bar (or two, "Am,G"), and a form that
// strings sections together. Read from a small JSON text of our own and
// expanded into timed note events that a synthesiser plays.
//
//   {"title": "...", "tempo": 120, "beatsPerBar": 4, "leadIn": 0.25,
//    "parts": {"bass": {"channel": 2, "program": 33, "octave": 2,
//                       "volume": 100, "pan": 64, "reverb": 30}, ...},
//    "patterns": {"drive": "1 - 1 . 5 - 8 -", "beat": {"kick": "x...x...", ...}},
//    "melodies": {"hook": "e5:2 d5 c5 r:2 a4:4"},
//    "sections": {"A": {"bars": 8, "chords": "Am F C G Am F E E",
//                       "bass": "drive", "drums": "beat", "lead": "hook"}},
//    "form": ["A", "A"]}
//
// Patterns give one bar, a token a step (the bar split evenly):
//   chord parts  1 3 5 7 chord tones, 8 and 9 an octave up, 2 4 6 scale
//                steps; ' raises and , lowers an octave; "c" the whole
//                chord; "-" holds the last note; "." rests.
//   drums        an object of step strings per drum (kick, snare, rim, clap,
//                hat, openhat, pedalhat, ride, crash, tomlo, tommid, tomhi,
//                shaker, tamb, cowbell): "x" hit, "X" accent, "o" soft, "." rest.
// A section names a pattern for each part it plays (parts it leaves out
// rest). A melody is a list of notes ("c#5", "bb4", "r" for a rest), each
// with its length in eighths after a colon (1 when left out); it starts at
// the section's first bar and repeats to fill the section.
//
// Reading fails softly: what cannot be read is named in problems() and
// left out; a score with no notes is empty().
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

struct ScoreNote {
    double start = 0, length = 0;  // seconds
    std::uint8_t channel = 0, key = 60, velocity = 90;
};

struct ScorePart {
    std::string name;
    int channel = 0;   // 0-15; 9 is the drum kit
    int program = 0;   // General MIDI 0-127
    int octave = 4;    // the octave chord roots are placed in
    int volume = 100;  // 0-127
    int pan = 64;      // 0 left, 127 right
    int reverb = 40;   // 0-127
};

class Score {
public:
    static Score fromText(const std::string& json, const std::string& where);
    static Score load(const std::string& path);

    const std::string& title() const { return m_title; }
    double length() const { return m_length; }                       // seconds, to the end of the last bar
    double tempo() const { return m_tempo; }                         // beats per minute
    const std::vector<ScoreNote>& notes() const { return m_notes; }  // by start time
    const std::vector<ScorePart>& parts() const { return m_parts; }
    const std::vector<std::string>& problems() const { return m_problems; }
    bool empty() const { return m_notes.empty(); }

private:
    std::string m_title;
    double m_tempo = 120, m_length = 0;
    std::vector<ScoreNote> m_notes;
    std::vector<ScorePart> m_parts;
    std::vector<std::string> m_problems;
};

}  // namespace hv
