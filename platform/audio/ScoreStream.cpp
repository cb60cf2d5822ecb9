/*
 * Plays a Score on demand, sending its notes to a synthesiser between short stretches of
 * rendering. read() chooses the synthesiser, decides whether the call follows on from the last
 * one, and calls seek() when it does not. It then renders up to the next start or end of a note,
 * lets finished notes go through release(), and starts those due.
 */
#include "platform/audio/ScoreStream.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/MusicSynth.h"

namespace hv {
namespace {
// The one FluidSynth serves one piece at a time: the stream that last began
// on it.
const ScoreStream* g_fluidOwner = nullptr;
}  // namespace

ScoreStream::ScoreStream(std::shared_ptr<const Score> score) : m_score(std::move(score)) {}

void ScoreStream::seek(double seconds, NoteSynth* synth) {
    // These notes sound on the old synthesiser, so they are let go before the pointer changes. On
    // the first call the list is empty and the null pointer is not used.
    for (const Held& h : m_held) m_synth->noteOff(h.channel, h.key);
    m_held.clear();
    m_synth = synth;
    m_synth->begin(*m_score);
    if (synth != &m_fallback) g_fluidOwner = this;
    const auto& notes = m_score->notes();
    // Finds the first note starting at or after the target; one already under way there is not
    // struck again.
    m_next = std::size_t(std::lower_bound(notes.begin(), notes.end(), seconds,
                                          [](const ScoreNote& n, double t) { return n.start < t; }) -
                         notes.begin());
    m_head = seconds;
}

void ScoreStream::release(double until) {
    for (std::size_t i = 0; i < m_held.size();) {
        if (m_held[i].end <= until) {
            m_synth->noteOff(m_held[i].channel, m_held[i].key);
            // The last entry fills the gap, so i stays put to test it too.
            m_held[i] = m_held.back();
            m_held.pop_back();
        } else {
            ++i;
        }
    }
}

void ScoreStream::read(double seconds, float* stereo, std::size_t frames, int sampleRate) {
    NoteSynth* fluid = MusicSynth::fluid();
    NoteSynth* want = fluid ? fluid : &m_fallback;
    const double length = m_score->length();
    const double oneFrame = 1.0 / sampleRate;
    if (m_synth && std::fabs(seconds) < oneFrame && m_head >= length - oneFrame) {
        // Round the loop: the notes go on from the top, the last ones ringing out.
        for (Held& h : m_held) h.end -= m_head;
        // Must come before the jump test, which then sees a head of 0 and no jump.
        m_next = 0;
        m_head = 0;
    }
    bool jumped = !m_synth || std::fabs(seconds - m_head) > 2 * oneFrame;
    if (jumped || m_synth != want || (want == fluid && g_fluidOwner != this)) seek(seconds, want);

    const auto& notes = m_score->notes();
    std::size_t done = 0;
    while (done < frames) {
        // Render up to the next note that starts or ends, then play it.
        double next = m_head + double(frames - done) / sampleRate;
        if (m_next < notes.size()) next = std::min(next, notes[m_next].start);
        for (const Held& h : m_held) next = std::min(next, h.end);
        // A note due slightly before the head would give a negative count, hence the floor at 0.
        auto n = std::size_t(std::max(0.0, std::round((next - m_head) * sampleRate)));
        n = std::min(n, frames - done);
        if (n > 0) {
            m_synth->render(stereo + 2 * done, n);
            done += n;
            m_head += double(n) / sampleRate;
        }
        // Rounding can leave an event up to half a frame ahead, so that still counts as due.
        const double now = m_head + 0.5 / sampleRate;
        // Ends go before starts, or the note-off of a repeated key would silence its new note.
        release(now);
        while (m_next < notes.size() && notes[m_next].start <= now) {
            const ScoreNote& note = notes[m_next++];
            m_synth->noteOn(note.channel, note.key, note.velocity);
            m_held.push_back({note.start + note.length, note.channel, note.key});
        }
        if (n == 0 && (m_next >= notes.size() || notes[m_next].start > now) &&
            std::none_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.end <= now; })) {
            // Nothing due at this instant: render one frame to move on.
            m_synth->render(stereo + 2 * done, 1);
            ++done;
            m_head += 1.0 / sampleRate;
        }
    }
}

}  // namespace hv
