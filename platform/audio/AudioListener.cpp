/*
 * Keeps the master volume, the bus volumes and the pause flag in one state per engine, reached
 * through static methods, so a listener component holds none of it and several would report the
 * same values. The volume setters clamp to 0..1 and ignore NaN, so readers need not check the
 * range again.
 */
#include "platform/audio/AudioListener.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace hv {

namespace {
struct ListenerState {
    float volume = 1;
    // An initialiser shorter than the array leaves the rest at 0, so an added bus needs its own 1
    // here or it starts silent.
    float buses[kAudioBuses] = {1, 1, 1};
    bool paused = false;
};

ListenerState& state() { return perEngine<ListenerState>(); }
}  // namespace

float AudioListener::volume() { return state().volume; }

void AudioListener::setVolume(float v) {
    if (!std::isnan(v)) state().volume = clamp01(v);
}

float AudioListener::busVolume(AudioBus bus) { return state().buses[std::size_t(bus)]; }

void AudioListener::setBusVolume(AudioBus bus, float v) {
    if (!std::isnan(v)) state().buses[std::size_t(bus)] = clamp01(v);
}

bool AudioListener::paused() { return state().paused; }
void AudioListener::setPaused(bool on) { state().paused = on; }

void AudioListener::reflect(Reflector& r) {
    // Explicit: a lambda without captures would also convert to bool.
    r.field("volume", std::function<FieldValue()>([] { return FieldValue{volume()}; }));
    r.field("paused", std::function<FieldValue()>([] { return FieldValue{paused()}; }));
    r.field("musicBus", std::function<FieldValue()>([] { return FieldValue{busVolume(AudioBus::Music)}; }));
    r.field("effectsBus",
            std::function<FieldValue()>([] { return FieldValue{busVolume(AudioBus::Effects)}; }));
    r.field("interfaceBus",
            std::function<FieldValue()>([] { return FieldValue{busVolume(AudioBus::Interface)}; }));
}

}  // namespace hv
