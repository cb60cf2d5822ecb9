/*
 * Keeps the mix in the store alone: setVolume writes a percentage and calls apply, which reads
 * each bus back through volume and hands the engine a gain from 0 to 1.
 */
#include "menu/AudioSettings.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "play/PrefKeys.h"
#include "platform/store/Prefs.h"

const char* AudioSettings::key(hv::AudioBus bus) {
    switch (bus) {
        case hv::AudioBus::Music: return keys::kMusicVolume;
        case hv::AudioBus::Effects: return keys::kEffectsVolume;
        case hv::AudioBus::Interface: return keys::kInterfaceVolume;
    }
    return keys::kEffectsVolume;
}

int AudioSettings::volume(hv::AudioBus bus) {
    // Clamped on reading too, so a stored 250 plays as 100 and -5 as 0.
    return std::clamp(hv::Prefs::instance()->GetInt(key(bus), 100), 0, 100);
}

void AudioSettings::setVolume(hv::AudioBus bus, int percent) {
    hv::Prefs::instance()->SetInt(key(bus), std::clamp(percent, 0, 100));
    apply();
}

void AudioSettings::apply() {
    const bool soundOff = hv::Prefs::instance()->GetInt(keys::kSoundToggle, 0) == 1;
    for (hv::AudioBus bus : {hv::AudioBus::Music, hv::AudioBus::Effects, hv::AudioBus::Interface}) {
        float v = float(volume(bus)) / 100.f;
        // Changes the local gain, not the store, so a 70 comes back as 0.7 once sound is on and
        // apply runs again.
        if (soundOff && bus != hv::AudioBus::Music) v = 0;
        hv::AudioListener::setBusVolume(bus, v);
    }
}
