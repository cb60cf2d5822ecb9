/*
 * Brings up FluidSynth in the background and hands it out as a NoteSynth once it is ready.
 * startLoading() runs load() on its own thread, which picks a soundfont, cuts it down to the
 * instruments of the pieces and opens the library with it. fluid() looks in without waiting and
 * takes the result over; loadNow() waits for it first. The shared State has no lock around its
 * result, so fluid() and loadNow() belong on one thread.
 */
#include "platform/audio/MusicSynth.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Score.h"
#include "platform/audio/SoundFontTrim.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace hv {
namespace {

// The few FluidSynth calls the game makes, looked up in the library.
#define HV_FLUID_FUNCTIONS(X)     \
    X(new_fluid_settings)         \
    X(delete_fluid_settings)      \
    X(fluid_settings_setnum)      \
    X(fluid_settings_setint)      \
    X(new_fluid_synth)            \
    X(delete_fluid_synth)         \
    X(fluid_synth_sfload)         \
    X(fluid_synth_program_change) \
    X(fluid_synth_bank_select)    \
    X(fluid_synth_cc)             \
    X(fluid_synth_noteon)         \
    X(fluid_synth_noteoff)        \
    X(fluid_synth_all_sounds_off) \
    X(fluid_synth_write_float)    \
    X(fluid_set_log_function)

// Function pointers filled in at run time, so the game starts without the library. Their types
// come from the FluidSynth header, and one macro list makes both the pointers and the lookups, so
// a new call needs adding in that list alone.
struct FluidApi {
    void* lib = nullptr;
#define HV_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    HV_FLUID_FUNCTIONS(HV_FLUID_POINTER)
#undef HV_FLUID_POINTER

    bool open(std::string& error) {
        lib = dlopen("libfluidsynth.so.3", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) {
            error = "FluidSynth (libfluidsynth.so.3) is not installed";
            return false;
        }
        bool ok = true;
        // A missing function clears ok for good. After open() succeeds no pointer is null, which
        // is why the calls elsewhere do not check.
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            ok = ok && fn;
        };
#define HV_FLUID_LOOKUP(name) get(name, #name);
        HV_FLUID_FUNCTIONS(HV_FLUID_LOOKUP)
#undef HV_FLUID_LOOKUP
        if (!ok) error = "FluidSynth's library lacks a function the game needs";
        return ok;
    }
};

// The other methods need an open() that succeeded, since they use synth unchecked. After a failed
// open() the object can only be destroyed, and the destructor frees whatever was made.
class FluidSynth : public NoteSynth {
public:
    FluidApi api;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    ~FluidSynth() override {
        // The synth goes first because it uses the settings. Both are null if the library did not
        // open, so no unset pointer is called.
        if (synth) api.delete_fluid_synth(synth);
        if (settings) api.delete_fluid_settings(settings);
        // The library stays loaded: unloading it at exit gains nothing.
    }
    bool open(const std::string& soundfont, std::string& error) {
        if (!api.open(error)) return false;
        // FluidSynth's own messages would repeat ours; errors come back as results.
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            api.fluid_set_log_function(level, nullptr, nullptr);
        settings = api.new_fluid_settings();
        if (!settings) {
            error = "FluidSynth does not start";
            return false;
        }
        // The settings are filled in before the synth is made, because it reads them as it is
        // created.
        api.fluid_settings_setnum(settings, "synth.sample-rate", AudioClip::kSampleRate);
        api.fluid_settings_setnum(settings, "synth.gain", kGainSetting);
        api.fluid_settings_setint(settings, "synth.polyphony", 40);  // the pieces hold 20 or so notes at once
        api.fluid_settings_setint(settings, "synth.chorus.active", 0);
        // Reverb stays on for the amount that begin() sends for each part.
        api.fluid_settings_setint(settings, "synth.reverb.active", 1);
        api.fluid_settings_setint(settings, "synth.cpu-cores", 1);
        // Samples of the instruments the pieces use only, not the whole font.
        api.fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = api.new_fluid_synth(settings);
        if (!synth) {
            error = "FluidSynth does not start";
            return false;
        }
        if (api.fluid_synth_sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) {
            error = "the soundfont " + soundfont + " does not load";
            return false;
        }
        return true;
    }
    void begin(const Score& score) override {
        // Channel -1 means all channels, so nothing of the previous piece rings on.
        api.fluid_synth_all_sounds_off(synth, -1);
        for (const ScorePart& p : score.parts()) {
            if (p.channel == 9) {
                // The bank takes effect with the program change that follows, so this order
                // matters. Drums use kit 0 of bank 128 whatever program the part names.
                api.fluid_synth_bank_select(synth, 9, 128);
                api.fluid_synth_program_change(synth, 9, 0);
            } else {
                api.fluid_synth_bank_select(synth, p.channel, 0);
                api.fluid_synth_program_change(synth, p.channel, p.program);
            }
            // Controllers 7, 10 and 91 are volume, pan and reverb send.
            api.fluid_synth_cc(synth, p.channel, 7, p.volume);
            api.fluid_synth_cc(synth, p.channel, 10, p.pan);
            api.fluid_synth_cc(synth, p.channel, 91, p.reverb);
        }
    }
    void noteOn(int channel, int key, int velocity) override {
        api.fluid_synth_noteon(synth, channel, key, velocity);
    }
    void noteOff(int channel, int key) override { api.fluid_synth_noteoff(synth, channel, key); }
    void render(float* stereo, std::size_t frames) override {
        // Left and right go into the same buffer, from offsets 0 and 1 in steps of 2: frame 3
        // lands in stereo[6] and stereo[7].
        api.fluid_synth_write_float(synth, int(frames), stereo, 0, 2, stereo, 1, 2);
    }
    static constexpr double kGainSetting = MusicSynth::kGain;
};

// The loader's result passes from loading to ready. If it was null, failed is set instead, so that
// fluid() does not ask the emptied future again.
struct State {
    std::once_flag started;
    std::future<std::unique_ptr<FluidSynth>> loading;
    std::unique_ptr<FluidSynth> ready;
    bool failed = false;
};
State& synthState() {
    // Lives until the program exits, where the future's destructor waits for a load still running.
    static State s;
    return s;
}

// The instruments the game's pieces play, bank and program (the drum kit is
// bank 128).
std::set<SoundFontTrim::Preset> presetsOfThePieces() {
    std::set<SoundFontTrim::Preset> out;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty loop instead of an exception, and the
    // empty set makes trimmedSoundfont() keep the whole font.
    for (const auto& entry : std::filesystem::directory_iterator(Assets::file("music"), ec)) {
        if (entry.path().extension() != ".json") continue;
        const Score piece = Score::load(entry.path().string());
        for (const ScorePart& p : piece.parts())
            out.insert(p.channel == 9 ? SoundFontTrim::Preset{128, 0} : SoundFontTrim::Preset{0, p.program});
    }
    return out;
}

// The soundfont cut down to the pieces' instruments, made once and kept in
// the user's cache folder; the whole font when that cannot be made.
std::string trimmedSoundfont(const std::string& font) {
    namespace fs = std::filesystem;
    auto presets = presetsOfThePieces();
    if (presets.empty()) return font;
    std::error_code ec;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // XDG_CACHE_HOME wins, then .cache under HOME; an empty variable counts as unset. With neither
    // there is nowhere to keep a trimmed font.
    fs::path dir = xdg && *xdg ? fs::path(xdg) : home && *home ? fs::path(home) / ".cache" : fs::path();
    if (dir.empty()) return font;
    dir /= "haulvarn";
    // The file name is a hash of the font's path, its size and the presets, so a change in one of
    // them leads to a new file. Program 33 of bank 0 adds "|0:33"; the set is ordered, so the
    // order of the folder listing does not matter.
    std::string key = font + "|" + std::to_string(fs::file_size(font, ec));
    for (const auto& [bank, program] : presets) {
        key += '|';
        key += std::to_string(bank) + ':' + std::to_string(program);
    }
    fs::path trimmed = dir / ("music-" + std::to_string(std::hash<std::string>{}(key)) + ".sf2");
    if (fs::exists(trimmed, ec)) return trimmed.string();
    fs::create_directories(dir, ec);
    std::string error;
    if (!SoundFontTrim::write(font, trimmed.string(), presets, error)) {
        Log::info("music: the whole soundfont is loaded: " + error);
        return font;
    }
    return trimmed.string();
}

// Runs on the loader thread. A null result means no FluidSynth, with the reason logged here; a
// synth that opened only halfway is freed on return.
std::unique_ptr<FluidSynth> load() {
    std::string path = MusicSynth::soundfontPath();
    if (!path.empty()) path = trimmedSoundfont(path);
    std::string error;
    auto synth = std::make_unique<FluidSynth>();
    if (path.empty())
        error = "no General MIDI soundfont is installed";
    else if (synth->open(path, error)) {
        // Reading the soundfont leaves its scratch memory free but resident
        // in this thread's heap: hand it back.
        malloc_trim(0);
        return synth;
    }
    Log::warning("music: " + error + "; playing the built-in synthesiser");
    return nullptr;
}

}  // namespace

std::string MusicSynth::soundfontPath() {
    namespace fs = std::filesystem;
    // A variable that is set decides alone: if its file does not exist the result is empty, and
    // the system fonts below are not tried.
    if (const char* env = std::getenv("HAULVARN_SOUNDFONT"); env && *env) return fs::exists(env) ? env : "";
    for (const char* p : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                          "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        std::error_code ec;
        if (fs::exists(p, ec)) return p;
    }
    return "";
}

void MusicSynth::startLoading() {
    State& s = synthState();
    // The explicit async policy matters: a deferred task would never report ready to the zero wait
    // in fluid(). Further calls do nothing.
    std::call_once(s.started, [&] { s.loading = std::async(std::launch::async, load); });
}

bool MusicSynth::loadNow() {
    startLoading();
    State& s = synthState();
    // Once fluid() has taken the result the future is no longer valid and must not be waited on.
    if (s.loading.valid()) s.loading.wait();
    return fluid() != nullptr;
}

// Null while loading, after a failure or before startLoading(). The synth stays owned by the
// State, so callers must not delete it.
NoteSynth* MusicSynth::fluid() {
    State& s = synthState();
    if (!s.ready && !s.failed && s.loading.valid() &&
        s.loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // get() hands over the result once and leaves the future invalid.
        s.ready = s.loading.get();
        s.failed = !s.ready;
        if (s.ready) Log::info("music: FluidSynth with " + soundfontPath());
    }
    return s.ready.get();
}

}  // namespace hv
