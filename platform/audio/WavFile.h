#pragma once
// Writes interleaved stereo float samples as a 16-bit PCM WAV file, for
// recordings of the mix. Returns false, with the reason in `error`, when the
// file cannot be written.
#include <string>
#include <vector>

namespace hv {

class WavFile {
public:
    static bool writeStereo(const std::string& path, const std::vector<float>& stereo, int sampleRate,
                            std::string& error);
};

}  // namespace hv
