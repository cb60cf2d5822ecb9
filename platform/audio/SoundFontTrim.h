#pragma once
// A copy of an SF2 soundfont that keeps only the presets a game plays.
// FluidSynth keeps every preset's and instrument's zones in memory however
// few it plays (some megabytes for a General MIDI font); a font trimmed to
// the dozen instruments of the game's music costs a fraction of that. The
// sample data is copied whole: FluidSynth loads only the samples it plays.
#include <set>
#include <string>
#include <utility>

namespace hv {

class SoundFontTrim {
public:
    using Preset = std::pair<int, int>;  // bank, program

    // Writes to `to` the font at `from` with only `keep`'s presets (those
    // the font has), replacing `to` whole (AtomicFile). False, with the
    // reason in `error`, when `from` is not a soundfont it can read or `to`
    // cannot be written.
    static bool write(const std::string& from, const std::string& to, const std::set<Preset>& keep,
                      std::string& error);
};

}  // namespace hv
