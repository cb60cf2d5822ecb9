#pragma once
// One sound to be heard this frame, as a backend receives it: a source's
// clip or one of its one-shots, at its playback position.
#include <cstdint>
#include <memory>

namespace hv {

class AudioClip;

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
};

}  // namespace hv
