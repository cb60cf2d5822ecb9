// Music as note data: reading a score, expanding its patterns into notes,
// and playing it as a stream that goes on seamlessly, loops and seeks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Score.h"
#include "platform/audio/ScoreStream.h"

namespace hv {
namespace scoretest {

// 120 bpm: a beat is 0.5 s, a bar 2 s. No lead-in, so bar 1 starts at 0.
const char* kSong = R"({
  "tempo": 120, "leadIn": 0,
  "parts": {"bass": {"channel": 3, "program": 33, "octave": 2},
            "keys": {"channel": 1, "program": 4, "octave": 4},
            "lead": {"channel": 0, "program": 80, "octave": 5},
            "drums": {"channel": 9}},
  "patterns": {"roots": "1 - 5 8", "stab": "c . . .", "beat": {"kick": "x.x.", "snare": ".X.."}},
  "melodies": {"hook": "e5:2 g5:2"},
  "sections": {"A": {"bars": 2, "chords": "Am G/B", "bass": "roots", "keys": "stab", "drums": "beat", "lead": "hook"}},
  "form": ["A", "A"]
})";

// The notes of one channel in the score's own order, so that an index into the result follows the
// time of the notes.
std::vector<ScoreNote> on(const Score& s, int channel) {
    std::vector<ScoreNote> out;
    for (const auto& n : s.notes())
        if (n.channel == channel) out.push_back(n);
    return out;
}

TEST(Score, PatternsBecomeTheNotesOfEachBar) {
    Score s = Score::fromText(kSong, "song");
    EXPECT_TRUE(s.problems().empty());
    EXPECT_DOUBLE_EQ(s.length(), 8.0) << "two sections of two bars of 2 s";

    // Bass: "1 - 5 8" in quarters: the root held two beats, the fifth, the octave.
    auto bass = on(s, 3);
    // Four bars of three notes: the dash lengthens the note before it and makes none of its own.
    ASSERT_EQ(bass.size(), 4u * 3);
    EXPECT_EQ(bass[0].key, 45) << "A2";
    // Two beats of 0.5 s, sounding for 96 % of that time: 0.96 s, which leaves a small gap before
    // the next note.
    EXPECT_NEAR(bass[0].length, 2 * 0.5 * 0.96, 1e-9) << "held through the dash";
    EXPECT_EQ(bass[1].key, 52) << "E3, the fifth";
    EXPECT_DOUBLE_EQ(bass[1].start, 1.0);
    EXPECT_EQ(bass[2].key, 57) << "A3, the octave";
    // The first note of the second bar, since each bar has three.
    EXPECT_EQ(bass[3].key, 47) << "G/B: the bass takes the B";

    auto keys = on(s, 1);
    ASSERT_EQ(keys.size(), 4u * 3) << "a triad on each bar's first beat";
    // A4, C5 and E5: A minor built upwards from its root in the part's octave 4.
    EXPECT_EQ(keys[0].key, 69);
    EXPECT_EQ(keys[1].key, 72);
    EXPECT_EQ(keys[2].key, 76);

    auto drums = on(s, 9);
    // Each drum has its own row in the pattern, and both capital and small x strike.
    EXPECT_EQ(drums.size(), 4u * 3) << "two kicks and a snare a bar";
    auto lead = on(s, 0);
    // Two quarters (1 s) repeated over each section's 4 s.
    ASSERT_EQ(lead.size(), 16u) << "the two-note hook repeats to fill each section";
    EXPECT_EQ(lead[0].key, 76);
    EXPECT_DOUBLE_EQ(lead[1].start, 0.5);
    EXPECT_DOUBLE_EQ(lead[2].start, 1.0);
    // Notes of all channels together are sorted by start time, not grouped by part.
    for (std::size_t i = 1; i < s.notes().size(); ++i) EXPECT_LE(s.notes()[i - 1].start, s.notes()[i].start);
}

TEST(Score, WhatCannotBeReadIsNamedAndLeftOut) {
    struct Case {
        const char* json;
        const char* problem;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"form": ["X"], "sections": {}})", "does not exist"},
        {R"({"parts": {"k": {"channel": 1}}, "patterns": {"p": "c"},
             "sections": {"A": {"bars": 1, "chords": "Hm", "k": "p"}}, "form": ["A"]})",
         "is not a chord"},
        {R"({"parts": {"k": {"channel": 1}}, "patterns": {"p": "1 q"},
             "sections": {"A": {"bars": 1, "chords": "C", "k": "p"}}, "form": ["A"]})",
         "is not a chord step"},
        {R"({"parts": {"l": {"channel": 0}}, "melodies": {"m": "c5 x9:2"},
             "sections": {"A": {"bars": 1, "chords": "C", "l": "m"}}, "form": ["A"]})",
         "is not a note"},
        {R"({"parts": {"d": {"channel": 9}}, "patterns": {"p": {"gong": "x"}},
             "sections": {"A": {"bars": 1, "chords": "C", "d": "p"}}, "form": ["A"]})",
         "no drum"},
    };
    for (const Case& c : cases) {
        Score s = Score::fromText(c.json, "bad");
        // Asserted, because front() on an empty list would be undefined.
        ASSERT_FALSE(s.problems().empty()) << c.problem;
        // Only the first problem is compared, so each case holds a single mistake and is otherwise
        // readable.
        EXPECT_NE(s.problems().front().find(c.problem), std::string::npos) << s.problems().front();
    }
    // A file that is not there gives an empty score, not an exception.
    EXPECT_TRUE(Score::load("/no/such/piece.json").empty());
}

// Reads `seconds` of a stream from `from` in reads of `chunk` frames.
std::vector<float> play(ScoreStream& st, double from, double seconds, std::size_t chunk) {
    const int rate = AudioClip::kSampleRate;
    // Two floats for each frame, left and right.
    std::vector<float> out(std::size_t(seconds * rate) * 2);
    std::size_t frames = out.size() / 2;
    for (std::size_t done = 0; done < frames; done += chunk) {
        // The last read is shorter when the length is not a multiple of chunk; without this it
        // would write past the end of out.
        std::size_t n = std::min(chunk, frames - done);
        // The position is worked out anew from the frame count, so rounding doesn't add up and
        // each read begins where the one before it ended.
        st.read(from + double(done) / rate, out.data() + 2 * done, n, rate);
    }
    return out;
}

// Root mean square over a range of floats, not frames: 0 to 200 covers 100 stereo frames. The
// default end is cut to the size, and an empty range gives 0 instead of dividing by zero.
double rms(const std::vector<float>& v, std::size_t from = 0, std::size_t to = ~std::size_t(0)) {
    to = std::min(to, v.size());
    double s = 0;
    for (std::size_t i = from; i < to; ++i) s += double(v[i]) * v[i];
    return to > from ? std::sqrt(s / double(to - from)) : 0;
}

TEST(ScoreStream, PlaysTheSameHoweverItIsReadAndGoesOnRoundTheLoop) {
    auto score = std::make_shared<Score>(Score::fromText(kSong, "song"));
    // Each stream keeps its own place, so both can read the one score without disturbing each
    // other.
    ScoreStream a(score), b(score);
    auto whole = play(a, 0, 3, 44100 * 3);
    auto pieces = play(b, 0, 3, 735);  // one frame's worth at a time
    ASSERT_EQ(whole.size(), pieces.size());
    double diff = 0;
    for (std::size_t i = 0; i < whole.size(); ++i)
        diff = std::max(diff, double(std::fabs(whole[i] - pieces[i])));
    EXPECT_LT(diff, 1e-5) << "notes start on their sample, not on a read's edge";
    EXPECT_GT(rms(whole), 0.01) << "audible";

    // Past the end and round to the start: what rings on carries over.
    ScoreStream loop(score);
    // 8 s is the whole song, so the read at 0 that follows goes on round the loop and is not a
    // jump.
    play(loop, 0, 8, 735);
    auto after = play(loop, 0, 0.05, 735);
    EXPECT_GT(rms(after, 0, 200), 0.001) << "the last notes still ring";

    // A jump starts again from there: the same as a fresh stream started there.
    ScoreStream jumped(score), fresh(score);
    // This stream stands at 1 s, so the read at 4 s doesn't follow on and counts as a jump. Its
    // notes from the first second must not ring into the new place.
    play(jumped, 0, 1, 735);
    auto x = play(jumped, 4, 0.5, 735), y = play(fresh, 4, 0.5, 735);
    EXPECT_NEAR(rms(x), rms(y), 1e-6);
}

TEST(ScoreStream, TheGamesPiecesHaveMelodyHarmonyBassAndDrums) {
    for (const char* file : {"menu.json", "drive1.json", "drive2.json", "drive3.json"}) {
        SCOPED_TRACE(file);
        Score s = Score::load((std::filesystem::path(HAULVARN_SOURCE_DIR) / "assets/music" / file).string());
        // The text after << is only evaluated when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(s.problems().empty()) << s.problems().front();
        EXPECT_GE(s.length(), 90);
        int drums = 0, bass = 0, high = 0, chords = 0;
        for (std::size_t i = 0; i < s.notes().size(); ++i) {
            const ScoreNote& n = s.notes()[i];
            // Drums are taken out first, because their keys choose an instrument and not a pitch.
            // Notes from 52 to 71 are counted in none of these groups.
            if (n.channel == 9)
                ++drums;
            else if (n.key < 52)
                ++bass;
            else if (n.key >= 72)
                ++high;
            // Looks at neighbours in the sorted list, so a triad whose notes stand together counts
            // twice, once for each note after its first.
            if (i > 0 && n.channel != 9 && s.notes()[i - 1].start == n.start &&
                s.notes()[i - 1].channel == n.channel)
                ++chords;
        }
        EXPECT_GT(drums, 100);
        EXPECT_GT(bass, 50);
        EXPECT_GT(high, 50) << "a melody above the rest";
        EXPECT_GT(chords, 20) << "notes struck together";
    }
}

}  // namespace scoretest
}  // namespace hv
