#pragma once
// The player's mix: a volume for each bus (music, effects, interface), kept
// in Prefs as whole percentages ("MusicVolume", "EffectsVolume",
// "InterfaceVolume", 100 when absent), applied to the engine's buses. The
// sound switch ("SoundToggle" 1) silences the effects and interface buses on
// top of their volumes; the music switch mutes the music's source, so its
// volume is kept for when the music comes back.
#include "platform/audio/AudioVoice.h"

class AudioSettings {
public:
    static constexpr int kStep = 10;  // percent per press of a volume button

    // Sets every bus from the store. Scenes call it when they start and the
    // settings after every change.
    static void apply();
    // 0-100, as stored.
    static int volume(hv::AudioBus bus);
    // Stores `percent` (clamped to 0-100) for the bus and applies it.
    static void setVolume(hv::AudioBus bus, int percent);
    static const char* key(hv::AudioBus bus);
};
