#pragma once
// The game's sounds, synthesised in code: no audio files ship with the game.
// Every clip is deterministic (same samples on every run) and short; the
// looping ones (engine, music, warning) hold a whole number of periods so
// that they loop without a click.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace hv {

class ClipSynth {
public:
    static constexpr int kMusicTracks = 3;

    static std::shared_ptr<AudioClip> engine();  // 1 s low rumble, loops
    static std::shared_ptr<AudioClip> horn();    // 0.8 s two-tone truck horn
    // Track 0..kMusicTracks-1: a short melody over a bass line, loops. Other
    // numbers give nullptr.
    static std::shared_ptr<AudioClip> music(int track);
    static std::shared_ptr<AudioClip> warning();  // 0.5 s: a beep, then silence; loops
    static std::shared_ptr<AudioClip> hit();      // 0.3 s thump with noise
    static std::shared_ptr<AudioClip> click();    // 40 ms interface tick
};

}  // namespace hv
