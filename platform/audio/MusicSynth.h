#pragma once
// The music's synthesiser: FluidSynth with a General MIDI soundfont, both
// found at run time. FluidSynth (libfluidsynth.so.3) is opened with dlopen,
// so the game starts and plays its built-in synthesiser when the library or
// the soundfont is missing, saying so in one log line.
//
// The soundfont loads on a worker thread (startLoading), so the first frame
// never waits for it; until it is ready music plays through the built-in
// synthesiser. Headless runs never call startLoading: they load no soundfont.
// There is one FluidSynth instance for the process: one piece plays at a
// time, and a stream that finds another one was playing takes it over.
//
// The soundfont: $HAULVARN_SOUNDFONT, else Debian's small TimGM6mb
// (timgm6mb-soundfont), else the system's default General MIDI soundfont.
// What is loaded is a copy cut down to the instruments of the pieces in
// assets/music/ (SoundFontTrim), made once in $XDG_CACHE_HOME/haulvarn.
#include <memory>
#include <string>

#include "platform/audio/NoteSynth.h"

namespace hv {

class MusicSynth {
public:
    static constexpr float kGain = 0.8f;

    // Starts loading FluidSynth and the soundfont in the background; later
    // calls do nothing.
    static void startLoading();
    // Loads now on the calling thread (offline recordings); true when
    // FluidSynth is ready.
    static bool loadNow();
    // FluidSynth once ready, else nullptr. Main thread.
    static NoteSynth* fluid();
    // The soundfont file that will be or was used; empty when none exists.
    static std::string soundfontPath();
};

}  // namespace hv
