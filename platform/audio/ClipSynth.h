#pragma once
// The game's sounds, synthesised in code: no audio files ship with the game.
// Every clip is deterministic (same samples on every run) and short; the
// looping ones (engine, music, warning) hold a whole number of periods so
// that they loop without a click.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hv {

// The colour of one engine: how many cylinders fire per turn and how the
// exhaust rings (see ClipSynth::engine).
struct EngineTone {
    int cylinders = 6;
    float baseRpm = 1200;     // the speed the clips are made at: pitch 1
    float brightness = 0.5f;  // 0 dark, 1 bright
    float roughness = 0.3f;   // 0 even firing, 1 lumpy
};

class ClipSynth {
public:
    static constexpr int kMusicTracks = 3;

    static std::shared_ptr<AudioClip> engine();  // 1 s low rumble, loops
    // An engine at tone.baseRpm, 1 s loops: the exhaust note as it idles or
    // coasts ("<name>"), and the bark it adds under load ("<name>load"),
    // firing in step so the two layers sit on one pitch.
    static std::shared_ptr<AudioClip> engineIdle(const std::string& name, const EngineTone& tone);
    static std::shared_ptr<AudioClip> engineLoad(const std::string& name, const EngineTone& tone);
    static std::shared_ptr<AudioClip> tyreSqueal();   // 1 s loop
    static std::shared_ptr<AudioClip> brakeHiss();    // 1.1 s air released from the brakes
    static std::shared_ptr<AudioClip> reverseBeep();  // 1 s loop: a beep, then silence
    static std::shared_ptr<AudioClip> wind();         // 2 s loop
    static std::shared_ptr<AudioClip> rain();         // 2 s loop
    static std::shared_ptr<AudioClip> splash();       // 1.2 s
    static std::shared_ptr<AudioClip> pump();         // 1 s loop: motor and flowing fuel
    static std::shared_ptr<AudioClip> knock();        // 0.18 s wood and steel on the bed
    static std::shared_ptr<AudioClip> crash();        // 0.6 s steel body hitting something
    static std::shared_ptr<AudioClip> horn();         // 0.8 s two-tone truck horn
    // Track 0..kMusicTracks-1: a short melody over a bass line, loops. Other
    // numbers give nullptr.
    static std::shared_ptr<AudioClip> music(int track);
    static std::shared_ptr<AudioClip> warning();  // 0.5 s: a beep, then silence; loops
    static std::shared_ptr<AudioClip> hit();      // 0.3 s thump with noise
    static std::shared_ptr<AudioClip> click();    // 40 ms interface tick
    static std::shared_ptr<AudioClip> beep();     // 0.45 s two-note chime
};

}  // namespace hv
