/*
 * Writes the fixed 44-byte WAV header and then each float as a 16-bit integer, low byte first
 * whatever the host's byte order.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace hv {
namespace {
void put16(std::ofstream& o, std::uint16_t v) {
    char b[2] = {char(v & 0xff), char(v >> 8)};
    o.write(b, 2);
}
void put32(std::ofstream& o, std::uint32_t v) {
    put16(o, std::uint16_t(v & 0xffff));
    put16(o, std::uint16_t(v >> 16));
}
}  // namespace

bool WavFile::writeStereo(const std::string& path, const std::vector<float>& stereo, int sampleRate,
                          std::string& error) {
    std::ofstream o(path, std::ios::binary);
    if (!o) {
        error = "cannot write " + path;
        return false;
    }
    const auto bytes = std::uint32_t(stereo.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36.
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 2);
    put32(o, std::uint32_t(sampleRate));
    // Bytes per second, at 4 bytes per stereo frame: 44100 Hz gives 176400.
    put32(o, std::uint32_t(sampleRate) * 4);
    put16(o, 4);
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    for (float s : stereo) {
        // Clamping would let NaN through, so non-finite samples become silence; 0.5 is stored as
        // 16384.
        float c = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
        put16(o, std::uint16_t(std::int16_t(std::lround(c * 32767.f))));
    }
    if (!o) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace hv
