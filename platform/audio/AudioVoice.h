#pragma once
// One sound to be heard this frame, as a backend receives it: a source's
// clip or one of its one-shots, at its playback position, and the ear it is
// heard by.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

namespace hv {

class AudioClip;

// What a sound belongs to in the mix: each bus has its own volume
// (AudioListener::busVolume), and the recording backend keeps each apart.
enum class AudioBus : unsigned char { Music, Effects, Interface };
inline constexpr std::size_t kAudioBuses = 3;

struct AudioVoice {
    // Together unique to one playback: the same pair across frames is the
    // same sound going on; a restart or a new one-shot gets a new serial.
    const void* source = nullptr;
    std::uint64_t serial = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // seconds into the clip
    float gain = 0;       // volume x listener volume; 0 when muted
    float pitch = 1;      // playback rate
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    // A spatial voice is heard from `worldPosition` (metres): quieter with
    // distance beyond minDistance, silent at maxDistance, panned by where it
    // is relative to the ear and shifted in pitch by their closing speed.
    bool spatial = false;
    Vec3 worldPosition, velocity;  // velocity in m/s
    float minDistance = 5, maxDistance = 250;
};

// The listener as the mixer needs it: where it is, which way is right, how
// fast it moves. Without an ear every voice is heard as if not spatial.
struct AudioEar {
    bool present = false;
    Vec3 position, right{1, 0, 0}, velocity;
};

}  // namespace hv
